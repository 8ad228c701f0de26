#pragma once

#include "engines/ondevice/WrittenNote.h"
#include "platform/languagemodel/LanguageModel.h"

#include <optional>

// The model behind SystemLanguageModel: reads the prompt, writes a note with
// NoteWriter and pours it into the requested schema.
//
// The prompt is either plain text (a transcript), or tagged: a
// "<new_recording>" element holding the transcript, optionally after an
// "<existing_note title="...">" element holding the note as JSON, in which
// case the new recording is merged into that note.
//
// Filling a schema goes by the meaning of each property, read from its name
// and description: a text about a title gets the title, one about an
// overview or summary (or "sentences") the overview; a list of texts about
// next steps, actions or tasks gets the action items, one about points or
// bullets the points; a list of records gets the sections (their text
// property the heading, their list the points). Anything else is left empty.
class EmbeddedNoteModel : public LanguageModel {
public:
    // The context window, in words of instructions, prompt and schema.
    static constexpr int contextWindowWords = 12000;

    Availability availability() const override { return Availability::ready(); }
    QJsonObject generate(const QString &instructions, const QString &prompt,
                         const GenerationSchema &schema, bool includeSchema) const override;

    struct Prompt {
        QString transcript;
        std::optional<WrittenNote> existing; // with its title
    };
    static Prompt readPrompt(const QString &prompt);
    static QJsonObject fill(const WrittenNote &note, const GenerationSchema &schema);
};
