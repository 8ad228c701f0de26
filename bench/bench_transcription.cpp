// Real-time factor of transcription: decode + recognition time divided by the
// audio's duration, on one recognition thread, for an espeak-ng recording of
// about five minutes (or the minutes given as the first argument), with the
// word error rate against the spoken text and the peak memory.
//
//   build/bench/bench_transcription [minutes]
#include "WordErrorRate.h"
#include "platform/speech/PocketsphinxAnalyzer.h"
#include "platform/speech/SpeechModels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

// The same entries are spoken into the recording and joined as the reference text for the word
// error rate, so changing one changes both together. The list is cycled for longer recordings.
const QStringList sentences = {
    QStringLiteral("Good morning everyone and thank you for joining the weekly planning meeting."),
    QStringLiteral("The first topic today is the budget for the new office in the north building."),
    QStringLiteral("We need to finish the report before the end of the month."),
    QStringLiteral("Please send me the numbers from the last quarter as soon as you can."),
    QStringLiteral("The team agreed to move the product launch to the second week of June."),
    QStringLiteral("Customer feedback has been very positive about the new search feature."),
    QStringLiteral("We should hire two more engineers to help with the mobile application."),
    QStringLiteral("The server costs went down after we changed the storage provider."),
    QStringLiteral("Let us schedule a short review with the design group on Thursday."),
    QStringLiteral("Sarah will write the first draft of the training guide for new staff."),
    QStringLiteral("The marketing plan includes three videos and a series of blog posts."),
    QStringLiteral("Remember that the holiday party is on the twentieth of December."),
    QStringLiteral("We still have a problem with slow loading times on older phones."),
    QStringLiteral("The next step is to test the payment system with real customers."),
    QStringLiteral("Thank you all for your hard work this week and see you on Monday."),
};

// Waits up to ten minutes (600,000 ms) for the program. A program that can't start, runs out of
// that time, crashes or exits with a nonzero code gives false.
bool run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 5.0;
    QTemporaryDir dir;

    // Sentences with a second of silence between them, until the length is reached.
    const QString silence = dir.filePath(QStringLiteral("silence.wav"));
    // One second of mono 16-bit silence at 22,050 Hz. sox joins its inputs only when their rate
    // and channel count agree, so this must stay in step with the speech files.
    run(QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
         QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), silence,
         QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("1")});
    QStringList parts;
    QStringList spoken;
    double seconds = 0;
    // The length is checked before each sentence, so the recording ends with a whole sentence and
    // its pause, a little past the target: for 5 minutes, the first total at or above 300 s.
    for (int i = 0; seconds < minutes * 60; ++i) {
        const QString text = sentences[i % sentences.size()];
        const QString part = dir.filePath(QStringLiteral("s%1.wav").arg(i));
        // Each sentence is synthesized once. From the second round on its file is copied: with 15
        // sentences, s15.wav is a copy of s0.wav, which exists by then.
        if (i < sentences.size()) {
            if (!run(QStringLiteral("espeak-ng"),
                     {QStringLiteral("-v"), QStringLiteral("en-us+klatt"), QStringLiteral("-s"),
                      QStringLiteral("150"), QStringLiteral("-w"), part, text})) {
                std::fprintf(stderr, "espeak-ng failed\n");
                return 1;
            }
        } else {
            QFile::copy(dir.filePath(QStringLiteral("s%1.wav").arg(i % sentences.size())), part);
        }
        parts << part << silence;
        spoken << text;
        // The length comes from the file size: less the 44-byte WAV header, at 2 bytes a sample
        // and 22,050 samples a second, plus the second of silence. A file of 132,344 bytes counts
        // as 3 + 1 = 4 s.
        seconds += double(QFile(part).size() - 44) / (2 * 22050) + 1;
    }
    const QString recording = dir.filePath(QStringLiteral("recording.wav"));
    // Given several inputs and a last name for the output, sox writes the inputs one after another
    // into that file.
    if (!run(QStringLiteral("sox"), parts + QStringList{recording})) {
        std::fprintf(stderr, "sox failed\n");
        return 1;
    }

    const auto model = SpeechModels().model(QStringLiteral("en-US"));
    if (!model || !model->complete) {
        std::fprintf(stderr, "the pocketsphinx-en-us model is not installed\n");
        return 1;
    }
    PocketsphinxAnalyzer analyzer(*model);
    QString heard;
    double duration = 0;
    bool failed = false;
    // Results not marked final are dropped, so that no passage is counted more than once in the
    // word error rate.
    QObject::connect(&analyzer, &SpeechAnalyzer::result, [&](const SpeechResult &r) {
        if (r.isFinal)
            heard += r.text;
    });
    // The end position reported here is both the audio's duration for the real-time factor and the
    // point up to which the analyzer is told to finish. The event loop runs on until resultsEnded,
    // so the last final results still reach heard.
    QObject::connect(&analyzer, &SpeechAnalyzer::analysisReturned, [&](bool, double last) {
        duration = last;
        analyzer.finalizeAndFinish(last);
    });
    // Leaves the event loop without waiting for resultsEnded; the flag then makes main return 1
    // before any figures are printed.
    QObject::connect(&analyzer, &SpeechAnalyzer::analysisFailed, [&](const SpeechError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description));
        failed = true;
        app.quit();
    });
    QObject::connect(&analyzer, &SpeechAnalyzer::resultsEnded, &app, &QCoreApplication::quit);

    // Started after the speech files are made and the analyzer is constructed, so neither counts
    // towards the measured time.
    QElapsedTimer timer;
    timer.start();
    analyzer.analyzeSequence(recording);
    app.exec();
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    if (failed)
        return 1;

    // RUSAGE_SELF leaves out the espeak-ng and sox child processes. Linux gives ru_maxrss in
    // kilobytes, hence the division by 1024 below.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Below 1 is faster than real time: 30 s of work for 300 s of audio gives 0.100.
    std::printf("audio %.1f s, decode + recognition %.2f s, real-time factor %.3f\n", duration,
                elapsed, elapsed / duration);
    std::printf("word error rate %.1f %%, peak memory %.0f MB\n",
                100 * wordErrorRate(plainWords(spoken.join(QLatin1Char(' '))), plainWords(heard)),
                double(usage.ru_maxrss) / 1024);
    return 0;
}
