#pragma once

#include "engines/GeneratedNote.h"
#include "engines/OnDeviceModelError.h"
#include "model/Models.h"
#include "platform/async/CancelToken.h"
#include "platform/languagemodel/GenerationSchema.h"
#include "platform/languagemodel/LanguageModel.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <memory>

// A section as the on-device model generates it.
struct GenSection {
    QString heading;
    QStringList points;

    static const GenerationSchema &generationSchema();
    // From generated content, by property name.
    static GenSection fromContent(const QJsonObject &content);
    QJsonObject generatedContent() const;
};

// The whole note as the on-device model generates it.
struct GenMindMap {
    QString title;
    QString overview;
    QList<GenSection> sections;
    QStringList actionItems;

    static const GenerationSchema &generationSchema();
    static GenMindMap fromContent(const QJsonObject &content);
    QJsonObject generatedContent() const;
};

// The on-device note writer: the system language model fills in a note of a
// fixed form, and the mind map is derived from its sections. No state.
namespace OnDeviceModelClient {

// The session's instructions.
QString instructions();

// Writes the note for document. Throws OnDeviceModelError, or passes on other
// failures (a cancellation) unchanged.
QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token);
// The same on a given model (the system's default model above).
QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token,
                                        std::shared_ptr<const LanguageModel> model);

QString buildPrompt(const MindMapDocument &document);
QList<MapNode> buildNodeTree(const QString &title, const QList<NoteSection> &sections,
                             const QStringList &actionItems);
// Lower-cased letters and numbers of text, at most 40 characters as the user
// sees them.
QString slugify(const QString &text);

// The text that unavailable carries for the model's reason.
QString unavailableReasonText(LanguageModel::UnavailableReason reason);

} // namespace OnDeviceModelClient
