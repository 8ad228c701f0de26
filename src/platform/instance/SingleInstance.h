#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running copy per data folder: the copy that holds the folder listens
// on a local socket named after the folder, and a later launch hands it the
// files it was asked to open instead of starting a second copy. The socket
// lives in the user's runtime folder and only the user may connect.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Handoff {
        Delivered,     // a running copy has the files
        NoRunningCopy, // nothing listens
        Failed,        // a copy answered but did not confirm
    };
    // Sends the files (absolute paths) to the running copy and waits for
    // its confirmation. Blocks for at most timeoutMs.
    Handoff forward(const QStringList &files, int timeoutMs = 5000) const;

    // Starts listening, replacing a socket left by a copy that no longer
    // runs: call only while holding the data folder's lock.
    bool listen();

    QString serverName() const { return m_name; }
    // The key a data folder is known by (a digest of its absolute path):
    // names what belongs to one data folder among the user's private files.
    static QString folderKey(const QString &dataFolder);

signals:
    // A later launch handed over these files.
    void filesReceived(const QStringList &files);

private:
    void accept();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
