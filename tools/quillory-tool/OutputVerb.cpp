/*
 * Tells whether the default audio output counts as headphones or speakers, and names the sink
 * behind the answer. When the sink cannot be read it still prints an answer, with the reason in
 * brackets, and exits 0.
 */
#include "Verb.h"
#include "capture/SystemAudioTap.h"
#include "platform/pulse/PulseContext.h"

Verb outputVerb() {
    return {"output", "output                 print headphones or speakers for the default output",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (!args.isEmpty()) {
                    err << "usage: quillory-tool output" << Qt::endl;
                    return 2;
                }
                // Reads the sink itself to name it; the decision is the one
                // the recorder makes.
                PulseContext context;
                PulseSinkInfo sink;
                // Zero means success. The sink is asked for only after a successful connection, so
                // status keeps the first error.
                int status = context.connect();
                if (!status)
                    status = context.defaultSink(&sink);
                // A null sink stands for an unreadable output, so the sink left unfilled by an
                // error is not judged.
                const auto output = SystemAudioTap::outputFor(status ? nullptr : &sink);
                out << (output == SystemAudioTap::Output::headphones ? "headphones" : "speakers");
                if (status)
                    out << " (default output unreadable: " << PulseContext::errorText(status)
                        << ")";
                else
                    out << " (sink " << sink.name << ", \"" << sink.description << "\")";
                out << Qt::endl;
                return 0;
            }};
}
