/*
 * Offers two verbs on top of Transcriber: one turns an audio file into text while reporting
 * progress, the other lists the spoken languages. Both block on an asynchronous call through
 * Async::runToEnd, so the verb returns with its output complete.
 */
#include "Verb.h"
#include "capture/Transcriber.h"
#include "platform/async/RunToEnd.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <exception>

Verb transcribeVerb() {
    return {"transcribe", "transcribe FILE    print progress lines, then the transcript of FILE",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args.size() != 1) {
                    err << "usage: quillory-tool transcribe FILE" << Qt::endl;
                    return 2;
                }
                try {
                    // The callback holds out by reference, which works because the wait ends
                    // before this function returns. Progress shares the output with the transcript
                    // and comes first; half done prints as progress 0.500. Qt::endl flushes each
                    // line, so a reader at the other end of a pipe can follow along.
                    const QString text = Async::runToEnd(
                        Transcriber::transcribeFile(args[0], [&out](double fraction) {
                            out << "progress " << QString::number(fraction, 'f', 3) << Qt::endl;
                        }));
                    out << text << Qt::endl;
                    return 0;
                } catch (const Failure &error) {
                    // Progress lines may already have been printed by now, so the exit status
                    // tells whether a transcript follows.
                    err << args[0] << ": " << error.description() << Qt::endl;
                    return 1;
                }
            }};
}

Verb languagesVerb() {
    return {"languages", "languages          list the spoken languages: id, tab, name",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (!args.isEmpty()) {
                    err << "usage: quillory-tool languages" << Qt::endl;
                    return 2;
                }
                for (const SpeechLanguage &language :
                     Async::runToEnd(Transcriber::speechLanguages()))
                    out << language.id << '\t' << language.name << Qt::endl;
                return 0;
            }};
}
