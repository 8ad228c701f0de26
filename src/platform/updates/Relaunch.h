#pragma once

#include <QObject>
#include <QString>

// The relaunch an installed update asks for: once this process has quit,
// the new program starts and is told which previous copy to remove. Main
// thread only.
class Relaunch : public QObject {
    Q_OBJECT
public:
    // The argument that hands the new copy the previous one's folder.
    static constexpr char finishArgument[] = "--finish-update";

    static Relaunch &shared();

    // Asks the application to quit (through requested) and remembers what
    // to start afterwards.
    void request(const QString &program, const QString &backup);
    bool isPending() const { return !m_program.isEmpty(); }
    // Starts the remembered program on its own; call it after the event
    // loop has ended. False when nothing was pending or it did not start.
    bool runPending();

signals:
    void requested();

private:
    QString m_program;
    QString m_backup;
};
