/*
 * Checks a detached signature through libsodium, which is loaded at run time, and answers false
 * for every failure, so callers can't tell a missing library or unreadable file from a bad
 * signature. The file variant maps the content and hands it to the in-memory check.
 */
#include "platform/updates/ArchiveSignature.h"

#include "platform/updates/Libsodium.h"

#include <QFile>

namespace ArchiveSignature {

bool verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey) {
    static_assert(publicKeySize == crypto_sign_PUBLICKEYBYTES);
    static_assert(signatureSize == crypto_sign_BYTES);
    // Without the library nothing can be shown to be signed: the archive is
    // refused, as one with a wrong signature.
    if (!Libsodium::load() || Libsodium::api().sodium_init() < 0)
        return false;
    // The library call takes no length for the signature or the key and reads the full fixed
    // sizes, so a shorter array would be read past its end.
    if (signature.size() != signatureSize || publicKey.size() != publicKeySize)
        return false;
    return Libsodium::api().crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

bool verifyFile(const QString &path, const QByteArray &signature, const QByteArray &publicKey) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // An empty file can't be mapped, so its content is checked as empty data.
    if (size == 0)
        return verify(QByteArray(), signature, publicKey);
    uchar *mapped = file.map(0, size);
    if (!mapped)
        return false;
    // fromRawData does not copy: the array points into the mapping, which must stay in place until
    // verify has returned.
    const bool valid =
        verify(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(size)),
               signature, publicKey);
    file.unmap(mapped);
    return valid;
}

} // namespace ArchiveSignature
