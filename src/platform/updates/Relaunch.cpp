/*
 * Keeps the program and backup paths until the caller runs the relaunch, then starts that program
 * detached so it outlives this process.
 */
#include "platform/updates/Relaunch.h"

#include <QProcess>

#include <utility>

Relaunch &Relaunch::shared() {
    static Relaunch relaunch;
    return relaunch;
}

void Relaunch::request(const QString &program, const QString &backup) {
    m_program = program;
    m_backup = backup;
    emit requested();
}

bool Relaunch::runPending() {
    if (m_program.isEmpty())
        return false;
    // Emptied before the start, so a second call returns false.
    const QString program = std::exchange(m_program, QString());
    return QProcess::startDetached(program, {QString::fromLatin1(finishArgument), m_backup});
}
