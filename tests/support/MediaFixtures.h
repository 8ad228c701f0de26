#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

// Small media files made at test time with the command-line tools that the
// test machine has (ffmpeg, espeak-ng), so that no large binaries are kept.
namespace MediaFixtures {

inline bool run(const QString &program, const QStringList &args, QString *error = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

// ffmpeg with the given arguments, quiet, overwriting the output.
inline bool ffmpeg(const QStringList &args, QString *error = nullptr) {
    return run(QStringLiteral("ffmpeg"),
               QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                           QStringLiteral("error"), QStringLiteral("-y"),
                           QStringLiteral("-nostdin")} +
                   args,
               error);
}

// Speech in the voice the recognizer handles best, as a WAV file.
inline bool speak(const QString &text, const QString &wavPath, QString *error = nullptr) {
    return run(QStringLiteral("espeak-ng"),
               {QStringLiteral("-v"), QStringLiteral("en-us+klatt"), QStringLiteral("-s"),
                QStringLiteral("150"), QStringLiteral("-w"), wavPath, text},
               error);
}

// Sentences spoken one after the other with a second of silence between
// them (espeak's own pauses are too short to end an utterance).
inline bool speakSentences(const QStringList &sentences, const QString &wavPath,
                           QString *error = nullptr) {
    QStringList parts;
    const QString silence = wavPath + QStringLiteral(".silence.wav");
    if (!run(QStringLiteral("sox"),
             {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
              QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
              silence, QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("1")},
             error))
        return false;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString part = wavPath + QStringLiteral(".%1.wav").arg(i);
        if (!speak(sentences[i], part, error))
            return false;
        if (i > 0)
            parts << silence;
        parts << part;
    }
    const bool ok = run(QStringLiteral("sox"), parts + QStringList{wavPath}, error);
    for (const QString &p : parts)
        QFile::remove(p);
    return ok;
}

// Puts an audio file into an MP4 movie with a small video track and AAC sound.
inline bool movieFrom(const QString &audioPath, const QString &mp4Path, QString *error = nullptr) {
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=blue:s=64x48:r=5"), QStringLiteral("-i"), audioPath,
                   QStringLiteral("-shortest"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                   QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                   QStringLiteral("64k"), mp4Path},
                  error);
}

} // namespace MediaFixtures
