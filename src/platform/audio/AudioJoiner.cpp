/*
 * Builds one timeline segment per part out of lazy openers, lets the mixer pull samples through
 * them, and pushes the mixed blocks into an M4A encoder. Input and encoder errors both come back
 * through the mixer's error string. The steps depend on each other: the encoder must finish before
 * the rename, and a failure at any step leads to the removal of the temporary file.
 */
#include "platform/audio/AudioJoiner.h"

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/M4aEncoder.h"
#include "platform/audio/TimelineMixer.h"
#include "platform/files/RegularFile.h"

#include <QFile>

#include <cstdio>
#include <memory>

namespace AudioJoiner {

namespace {

// The lambda holds the file by shared_ptr, so copies of the reader share one decoder and its
// position, and the file stays open until the last copy is gone.
TimelineMixer::Reader readerOf(std::shared_ptr<AudioFileReader> file) {
    return [file](qint16 *buffer, qsizetype max, QString *error) -> qsizetype {
        const qint64 n = file->read(buffer, max);
        if (n < 0)
            *error = file->error().description;
        return qsizetype(n);
    };
}

// A file with no audio track opens as an input that ends at once: it adds
// nothing to the timeline and the next segment closes up behind it.
TimelineMixer::Opener fileInput(const QString &path) {
    // Nothing is opened until this lambda is called; building the segment list touches no file.
    return [path](QString *error) -> TimelineMixer::Reader {
        auto file = std::make_shared<AudioFileReader>();
        if (file->open(path))
            return readerOf(file);
        if (file->error().kind == AudioError::Kind::NoAudioStream)
            return [](qint16 *, qsizetype, QString *) { return qsizetype(0); };
        *error = file->error().description;
        // An empty reader means failure, unlike the reader above that returns 0 samples.
        return {};
    };
}

} // namespace

bool join(const QList<Part> &parts, const QString &output, QString *error) {
    QList<TimelineMixer::Segment> segments;
    for (const Part &part : parts) {
        TimelineMixer::Segment segment{fileInput(part.mic), {}};
        for (const Clip &clip : part.calls)
            segment.clips.append({clip.offset, fileInput(clip.path)});
        segments.append(segment);
    }

    // Written beside the output and renamed over it only when complete, so a
    // failed join leaves no partial file behind.
    const QString partial = output + QStringLiteral(".part");
    M4aEncoder encoder;
    bool ok = encoder.open(partial);
    if (ok) {
        ok = TimelineMixer::mix(
            segments,
            [&encoder](const qint16 *samples, qsizetype count, QString *writeError) {
                if (encoder.write(samples, count))
                    return true;
                *writeError = encoder.errorString();
                return false;
            },
            error);
        // Checked before finish(), so an empty timeline never gets a completed file.
        if (ok && encoder.samplesWritten() == 0) {
            *error = QStringLiteral("none of the recorded pieces holds any audio");
            ok = false;
        }
        if (ok && !encoder.finish()) {
            *error = encoder.errorString();
            ok = false;
        }
    } else {
        *error = encoder.errorString();
    }
    // Both names lie in the same folder, so the rename replaces the output in one step. finish()
    // has already closed the file by now.
    if (ok && std::rename(QFile::encodeName(partial).constData(),
                          QFile::encodeName(output).constData()) != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(output, qt_error_string(errno));
        ok = false;
    }
    if (!ok)
        RegularFile::remove(partial);
    return ok;
}

} // namespace AudioJoiner
