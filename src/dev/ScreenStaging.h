#pragma once

#include <QUuid>

#include <optional>

class MindMapStore;

// The states that quillory --screen stages in the data folder in use, so a
// screenshot shows the real screen with something in it.
namespace ScreenStaging {

// The id of the newest live document, if any.
std::optional<QUuid> newestMap(const MindMapStore &store);
// A run of four documents: one done, one transcribing at a half, two
// waiting.
void stageProcessingRun(MindMapStore &store);
// Two unfinished sessions with a few seconds of audio each, the second
// adding to the newest document when there is one.
void stageUnfinishedSessions(MindMapStore &store);

} // namespace ScreenStaging
