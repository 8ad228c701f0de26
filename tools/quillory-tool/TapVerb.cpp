/*
 * Records what the computer plays into a file for a fixed time, then stops the tap.
 */
#include "Verb.h"
#include "capture/SystemAudioTap.h"

#include <QThread>

Verb tapVerb() {
    return {
        "tap", "tap --seconds N FILE   record what the computer plays for N seconds into a clip",
        [](const QStringList &args, QTextStream &out, QTextStream &err) {
            bool ok = false;
            // The size is tested before args[1] is read, so a short line leaves seconds at 0 and
            // ok false. "0", "-5" and "abc" all end in the usage text and 2.
            const int seconds = args.size() == 3 ? args[1].toInt(&ok) : 0;
            if (args.size() != 3 || args[0] != QLatin1String("--seconds") || !ok || seconds <= 0) {
                err << "usage: quillory-tool tap --seconds N FILE" << Qt::endl;
                return 2;
            }
            SystemAudioTap tap;
            SystemAudioTap::StartError error;
            if (!tap.start(args[2], &error)) {
                // A set failure names the capture step and its status; without one the reason is
                // in writerError.
                if (error.failure)
                    err << "capture failed at \"" << error.failure->step << "\" (status "
                        << error.failure->status << ")" << Qt::endl;
                else
                    err << args[2] << ": " << error.writerError << Qt::endl;
                tap.stop();
                return 1;
            }
            out << "recording " << tap.defaultOutputUID() << " into " << args[2] << Qt::endl;
            QThread::sleep(seconds);
            tap.stop();
            return 0;
        }};
}
