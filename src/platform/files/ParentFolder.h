#pragma once

#include <QByteArray>
#include <QString>

// A path's folder, opened without following a link in its place, with the
// path's last component: the data folder's files are read, made, renamed
// and removed through their folder with the system's *at calls and
// O_NOFOLLOW, so a link put in place of one of our folders, or of one of our
// files, leads nowhere. The folders above are taken as they are: the data
// folder itself may live behind a link of the user's.
class ParentFolder {
public:
    explicit ParentFolder(const QString &path);
    ~ParentFolder();
    ParentFolder(const ParentFolder &) = delete;
    ParentFolder &operator=(const ParentFolder &) = delete;

    // The folder's descriptor, -1 when it could not be opened (error() says
    // why: ELOOP when a link stands in its place, ENOTDIR for a file).
    int fd() const { return m_fd; }
    int error() const { return m_error; }
    // The path's last component, for the *at calls.
    const char *name() const { return m_name.constData(); }
    QString path() const { return m_path; }

    // Opens folder itself (not a link in its place); -1 with *error set
    // otherwise. The caller closes it.
    static int open(const QString &folder, int *error = nullptr);

    // Writes to the log that a link was passed over, and why.
    static void logSkippedLink(const QString &path, const char *what);

private:
    QString m_path;
    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
};
