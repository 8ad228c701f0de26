#pragma once

#include "model/CompactText.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// The document records. All are plain values: copying one copies all of it,
// and records refer to one another only through ids.

struct MapNode {
    QString id;
    std::optional<QString> parentId; // absent for the root
    QString label;

    friend bool operator==(const MapNode &, const MapNode &) = default;
};

struct NoteSection {
    QString heading;
    QStringList points;

    friend bool operator==(const NoteSection &, const NoteSection &) = default;
};

struct StructuredNote {
    QString overview;
    QList<NoteSection> sections;
    QStringList actionItems;

    friend bool operator==(const StructuredNote &, const StructuredNote &) = default;
};

class ProcessingState {
public:
    enum class Case { Idle, Transcribing, Summarizing, Failed };

    ProcessingState() = default;
    static ProcessingState idle() { return ProcessingState(Case::Idle, {}); }
    static ProcessingState transcribing() { return ProcessingState(Case::Transcribing, {}); }
    static ProcessingState summarizing() { return ProcessingState(Case::Summarizing, {}); }
    static ProcessingState failed(const QString &message) {
        return ProcessingState(Case::Failed, message);
    }

    Case kind() const { return m_case; }
    bool isFailed() const { return m_case == Case::Failed; }
    // The failure's message; empty for the other cases.
    QString message() const { return m_message; }

    friend bool operator==(const ProcessingState &, const ProcessingState &) = default;

private:
    ProcessingState(Case c, const QString &message) : m_case(c), m_message(message) {}
    Case m_case = Case::Idle;
    QString m_message;
};

struct Recording {
    QUuid id = QUuid::createUuid();
    QDateTime date = QDateTime::currentDateTimeUtc();
    double duration = 0;    // seconds; 0 for a typed note
    QString audioFileName;  // inside the audio folder; empty for a typed note
    CompactText transcript; // empty until transcribed
    std::optional<bool> isText;
    // An import's: the name of the file the user chose, which its problems
    // name rather than the copy's; absent for recorded audio and notes.
    std::optional<QString> sourceName;

    friend bool operator==(const Recording &, const Recording &) = default;
};

struct MindMapDocument {
    QUuid id = QUuid::createUuid();
    QString title = QStringLiteral("Untitled Quillory");
    std::optional<bool> titleLocked;
    std::optional<QDateTime> deletedAt; // present: in the Trash since then
    std::optional<bool> masked;
    std::optional<qint64> coverColor;
    std::optional<qint64> coverColorModern;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();
    QDateTime updatedAt = createdAt;
    QList<Recording> recordings;
    StructuredNote note;
    QList<MapNode> nodes;
    ProcessingState state;
    std::optional<QList<QUuid>> builtRecordingIds;

    // The first node without a parent.
    std::optional<MapNode> rootNode() const;
    // The nodes whose parent is parentId, in list order.
    QList<MapNode> children(const QString &parentId) const;
    // The material not yet built into the map.
    QList<Recording> unbuiltRecordings() const;

    friend bool operator==(const MindMapDocument &, const MindMapDocument &) = default;
};

size_t qHash(const MapNode &node, size_t seed = 0);
size_t qHash(const NoteSection &section, size_t seed = 0);
size_t qHash(const StructuredNote &note, size_t seed = 0);
size_t qHash(const ProcessingState &state, size_t seed = 0);
size_t qHash(const Recording &recording, size_t seed = 0);
size_t qHash(const MindMapDocument &document, size_t seed = 0);
