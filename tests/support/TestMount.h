#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Real file systems for the faults a person meets: a disk that is full and a
// folder that cannot be written. The tests run as root (scripts/test), where
// file modes alone prove nothing, so these are real mounts: a small tmpfs
// and a read-only bind mount. Each is unmounted when the object goes.
class TestMount {
public:
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;
    ~TestMount() {
        if (m_mounted)
            run({QStringLiteral("umount"), QStringLiteral("-l"), path()});
    }

    // A tmpfs of the given size in KiB.
    static std::unique_ptr<TestMount> smallDisk(int kib) {
        std::unique_ptr<TestMount> mount(new TestMount);
        mount->m_mounted =
            run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                 QStringLiteral("-o"), QStringLiteral("size=%1k").arg(kib), QStringLiteral("tmpfs"),
                 mount->m_dir.path()});
        return mount;
    }

    // folder, seen read-only at path().
    static std::unique_ptr<TestMount> readOnlyView(const QString &folder) {
        std::unique_ptr<TestMount> mount(new TestMount);
        mount->m_mounted =
            run({QStringLiteral("mount"), QStringLiteral("--bind"), QStringLiteral("-o"),
                 QStringLiteral("ro"), folder, mount->m_dir.path()}) &&
            run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,bind,ro"),
                 mount->m_dir.path()});
        return mount;
    }

    // Makes folder itself read-only in place (a bind mount of it onto itself).
    static std::unique_ptr<TestMount> readOnlyInPlace(const QString &folder) {
        std::unique_ptr<TestMount> mount(new TestMount(folder));
        mount->m_mounted =
            run({QStringLiteral("mount"), QStringLiteral("--bind"), folder, folder}) &&
            run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,bind,ro"),
                 folder});
        return mount;
    }

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_path.isEmpty() ? m_dir.path() : m_path; }

private:
    TestMount() = default;
    explicit TestMount(QString path) : m_path(std::move(path)) {}

    static bool run(const QStringList &command) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(command.first(), command.mid(1));
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
};
