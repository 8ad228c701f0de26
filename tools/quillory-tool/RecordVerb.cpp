#include "DataFolder.h"
#include "DataFolderAccess.h"
#include "DocumentCoding.h"
#include "Recorder.h"
#include "UserDefaults.h"
#include "Verb.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QDir>
#include <QTimer>

namespace {

QCoro::Task<int> record(int seconds, QTextStream &out, QTextStream &err) {
    Recorder recorder;
    co_await recorder.start();
    if (!recorder.isRecording()) {
        err << recorder.errorMessage() << Qt::endl;
        co_return 1;
    }
    out << "session " << DocumentCoding::uuidText(recorder.session().id) << Qt::endl;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(seconds * 1000);
    co_await timer;
    if (recorder.isPaused() && !recorder.pauseReason().isEmpty())
        out << "paused: " << recorder.pauseReason() << Qt::endl;
    const QString audioFolder = DataFolder::path() + QStringLiteral("/Audio");
    QDir().mkpath(audioFolder);
    const Recorder::Audio audio = co_await recorder.stop(audioFolder);
    for (const QString &file : audio.files)
        out << "file " << file << Qt::endl;
    out << "duration " << QString::number(audio.duration, 'f', 2) << Qt::endl;
    co_return 0;
}

} // namespace

Verb recordVerb() {
    return {"record",
            "record --seconds N [--meeting]   record the microphone (and, with --meeting, the\n"
            "                   call audio) into the journal for N seconds, then finalize it",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                QStringList rest = args;
                const bool meeting = rest.removeAll(QStringLiteral("--meeting")) > 0;
                bool ok = false;
                const int seconds = rest.size() == 2 ? rest[1].toInt(&ok) : 0;
                if (rest.size() != 2 || rest[0] != QLatin1String("--seconds") || !ok ||
                    seconds <= 0) {
                    err << "usage: quillory-tool record --seconds N [--meeting]" << Qt::endl;
                    return 2;
                }
                return withDataFolderLocked(err, [&] {
                    // Meeting Mode is a setting the recorder reads as it goes;
                    // the user's own value comes back afterwards.
                    const QString key = QStringLiteral("recordCallAudio");
                    UserDefaults &defaults = UserDefaults::shared();
                    const QVariant before = defaults.value(key);
                    defaults.setValue(key, meeting);
                    const int status = QCoro::waitFor(record(seconds, out, err));
                    if (before.isValid())
                        defaults.setValue(key, before);
                    else
                        defaults.remove(key);
                    return status;
                });
            }};
}
