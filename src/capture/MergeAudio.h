#pragma once

#include "platform/async/Failure.h"
#include "platform/audio/AudioJoiner.h"

#include <QList>
#include <QString>

#include <QCoroTask>

// One usable segment of a recording with the call clips recorded during it.
using JoinPart = AudioJoiner::Part;

// Joins the parts, in recording order, into one M4A file at output,
// replacing a file there: the segments back to back, each clip mixed in at
// its segment's start plus its offset and cut at its segment's end. The
// work runs on a worker thread; the coroutine resumes on the main thread.
// Throws a Failure when a segment cannot be read or the file cannot be
// written; nothing is then left at output.
QCoro::Task<> mergeAudio(QList<JoinPart> parts, QString output);
