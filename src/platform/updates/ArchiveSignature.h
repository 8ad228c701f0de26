#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update archives (detached, 64 bytes, over the whole
// archive) checked against the 32-byte public key built into the
// application.
namespace ArchiveSignature {

inline constexpr int publicKeySize = 32;
inline constexpr int signatureSize = 64;

// True only when the signature was made over exactly these bytes by the
// key's owner; a key or signature of the wrong size is never valid.
bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

// The same over the content of the file at path, which is mapped rather
// than read, so a large archive is never copied into memory.
bool verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey);

} // namespace ArchiveSignature
