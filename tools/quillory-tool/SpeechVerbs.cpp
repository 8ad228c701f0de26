#include "Transcriber.h"
#include "Verb.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <exception>

namespace {

// Runs a task to its end in the event loop and returns its value or throws
// its error. (QCoro::waitFor never returns when a task fails before its
// first suspension.)
template <typename T> T runToEnd(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    }();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

} // namespace

Verb transcribeVerb() {
    return {"transcribe", "transcribe FILE    print progress lines, then the transcript of FILE",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                if (args.size() != 1) {
                    err << "usage: quillory-tool transcribe FILE" << Qt::endl;
                    return 2;
                }
                try {
                    const QString text =
                        runToEnd(Transcriber::transcribeFile(args[0], [&out](double fraction) {
                            out << "progress " << QString::number(fraction, 'f', 3) << Qt::endl;
                        }));
                    out << text << Qt::endl;
                    return 0;
                } catch (const Failure &error) {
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
                for (const SpeechLanguage &language : runToEnd(Transcriber::speechLanguages()))
                    out << language.id << '\t' << language.name << Qt::endl;
                return 0;
            }};
}
