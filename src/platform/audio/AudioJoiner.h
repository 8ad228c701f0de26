#pragma once

#include <QList>
#include <QString>

// Joins recorded pieces into one M4A file: microphone segments decoded to
// 16 kHz mono and laid end to end, call clips mixed in where they were
// recorded (see TimelineMixer), then encoded once as AAC. Decoding, mixing
// and encoding stream block by block, so memory stays small for any length.
//
// Synchronous and bound to no thread: callers run it on a worker thread.
namespace AudioJoiner {

struct Clip {
    QString path;
    double offset = 0; // seconds from the start of its segment
};

struct Part {
    QString mic;
    QList<Clip> calls;
};

// Writes the joined audio to output, replacing a file there, and returns
// true. A segment that cannot be opened or decoded fails the join, as do an
// encoding or write failure and a timeline without a single sample; a
// segment without an audio track is left out with its clips; a clip that
// cannot be opened or has no audio is left out. On failure nothing is left
// at output (a file that was there before stays) and *error says why.
bool join(const QList<Part> &parts, const QString &output, QString *error);

} // namespace AudioJoiner
