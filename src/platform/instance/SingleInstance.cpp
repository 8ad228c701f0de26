/*
 * Derives a local socket path from the data folder and passes file lists over it between two
 * launches. forward() connects, writes one length-prefixed message and waits for a single
 * confirming byte. On the other side, listen() claims the path and accept() reassembles the
 * message, answers with that byte and emits filesReceived.
 */
#include "platform/instance/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr char confirmation = '1';
// A message larger than this is not a list of file names.
constexpr qint64 maxMessageBytes = 1 << 20;

} // namespace

QString SingleInstance::folderKey(const QString &dataFolder) {
    // Made absolute first, so a relative and a full path to one folder give the same key. The key
    // is 16 hex digits, the first 64 bits of the digest.
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
}

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent) : QObject(parent) {
    const QString hash = folderKey(dataFolder);
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    m_name = runtime + QStringLiteral("/quillory-") + hash;
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Handoff SingleInstance::forward(const QStringList &files, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return Handoff::NoRunningCopy;
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << files;
    }
    // Writing the byte array puts its 4-byte length in front, which tells the receiver when the
    // message is whole. An empty list makes a 4-byte message (a zero count) and so 8 bytes on the
    // socket.
    QDataStream framed(&socket);
    framed << message;
    if (!socket.waitForBytesWritten(timeoutMs))
        return Handoff::Failed;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return Handoff::Failed;
    }
    char answer = 0;
    socket.getChar(&answer);
    return answer == confirmation ? Handoff::Delivered : Handoff::Failed;
}

bool SingleInstance::listen() {
    if (m_server)
        return true;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A leftover socket file would make listen() fail, so it is removed first; the access option
    // must also be set before listening.
    QLocalServer::removeServer(m_name);
    if (!server->listen(m_name)) {
        delete server;
        return false;
    }
    // Set only on success, so a failed call can be repeated.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray message;
            in >> message;
            // The message may come in pieces. An incomplete read is rolled back and retried from
            // its first byte at the next readyRead, so bytesAvailable() below counts everything
            // buffered so far.
            if (!in.commitTransaction()) {
                if (socket->bytesAvailable() > maxMessageBytes)
                    socket->abort();
                return;
            }
            QStringList files;
            QDataStream list(message);
            list >> files;
            if (list.status() != QDataStream::Ok) {
                socket->abort();
                return;
            }
            // Confirmed before the signal, so the waiting launch is not held up by whatever the
            // receivers do with the files.
            socket->putChar(confirmation);
            socket->flush();
            socket->disconnectFromServer();
            emit filesReceived(files);
        });
    }
}
