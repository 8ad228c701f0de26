#pragma once

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Points the data, config and cache folders at a fresh temporary folder
// before anything reads a location, so a test never touches a real home.
class TestSandbox {
public:
    TestSandbox() {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::abort();
        }
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toLocal8Bit());
        // A run against the PipeWire server of scripts/test: this process
        // and every program it starts talk to that one.
        if (qgetenv("QUILLORY_SOUND_SERVER") == "pipewire") {
            const QByteArray server = qgetenv("QUILLORY_PIPEWIRE_SERVER");
            qputenv("PULSE_SERVER",
                    server.isEmpty() ? QByteArray("unix:/no-pipewire-server") : server);
        }
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

#define QUILLORY_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[]) {                                                             \
        TestSandbox sandbox;                                                                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QGuiApplication app(argc, argv);                                                           \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
