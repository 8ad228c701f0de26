/*
 * Answers a request for a note by rule: the prompt is split into a transcript and perhaps an
 * earlier note, NoteWriter writes or merges, and the result is laid out as JSON in the shape of
 * the schema. generate runs these steps in order, after two checks that throw before any writing
 * starts. The note passes between the steps as a plain value, and nothing is stored in the model
 * from one call to the next.
 */
#include "engines/ondevice/EmbeddedNoteModel.h"

#include "engines/ondevice/NoteWriter.h"
#include "platform/languagemodel/GenerationError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Counts unbroken runs of letters and digits, so "it's $29" is three: "it", "s" and "29".
// Punctuation adds nothing.
int words(const QString &text) {
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    int n = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

std::optional<WrittenNote> noteFromJson(const QString &title, const QString &json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Broken JSON gives a null document, which fails this test just as an array does. The caller
    // then has no earlier note and writes from the transcript alone.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    WrittenNote note;
    note.title = title;
    // A missing key or a value of another type reads as an empty string or list, so a partial note
    // is still accepted.
    note.overview = o.value(QStringLiteral("overview")).toString();
    for (const QJsonValue &s : o.value(QStringLiteral("sections")).toArray()) {
        WrittenSection section;
        section.heading = s.toObject().value(QStringLiteral("heading")).toString();
        for (const QJsonValue &p : s.toObject().value(QStringLiteral("points")).toArray())
            section.points.append(p.toString());
        note.sections.append(section);
    }
    for (const QJsonValue &a : o.value(QStringLiteral("actionItems")).toArray())
        note.actionItems.append(a.toString());
    return note;
}

// Matches parts of words, so "point" also finds "keyPoints". Only the property's text is lowered:
// the words passed in must already be lower case.
bool mentions(const GenerationSchema::Property &p, std::initializer_list<const char *> words) {
    const QString text = p.name.toLower() + QLatin1Char(' ') + p.description.toLower();
    for (const char *w : words)
        if (text.contains(QLatin1String(w)))
            return true;
    return false;
}

// Goes by type alone, not by name: each text gets the heading and each list of texts the points.
// Records inside a section stay empty, so the nesting ends here.
QJsonObject section(const WrittenSection &s, const GenerationSchema &schema) {
    QJsonObject o;
    for (const GenerationSchema::Property &p : schema.properties) {
        switch (p.type) {
        case GenerationSchema::Type::Text:
            o[p.name] = s.heading;
            break;
        case GenerationSchema::Type::TextList:
            o[p.name] = QJsonArray::fromStringList(s.points);
            break;
        case GenerationSchema::Type::Record:
            o[p.name] = QJsonObject{};
            break;
        case GenerationSchema::Type::RecordList:
            o[p.name] = QJsonArray{};
            break;
        }
    }
    return o;
}

} // namespace

EmbeddedNoteModel::Prompt EmbeddedNoteModel::readPrompt(const QString &prompt) {
    // Greedy, so the transcript runs to the last closing tag, and one spoken or pasted inside it
    // does not cut it short.
    static const QRegularExpression recording(
        QStringLiteral("<new_recording>\\n(.*)\\n</new_recording>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Lazy, so the note's JSON ends at the first closing tag that follows a line break. The anchor
    // accepts the element only at the very start of the prompt.
    static const QRegularExpression existing(
        QStringLiteral("^<existing_note title=\"(.*)\">\\n(.*)\\n</existing_note>"),
        QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::InvertedGreedinessOption);
    Prompt out;
    const auto r = recording.match(prompt);
    if (!r.hasMatch()) {
        out.transcript = prompt;
        return out;
    }
    out.transcript = r.captured(1);
    const auto e = existing.match(prompt);
    if (e.hasMatch()) {
        // The title runs to the last '">' of its line: titles may hold quotes.
        static const QString opening = QStringLiteral("<existing_note title=\"");
        const QString firstLine = prompt.section(QLatin1Char('\n'), 0, 0);
        // The 2 takes off the closing quote and bracket. With the title Q3 the line has 26
        // characters and the opening 22, which leaves 26 - 22 - 2 = 2.
        const QString title = firstLine.mid(opening.size(), firstLine.size() - opening.size() - 2);
        out.existing = noteFromJson(title, e.captured(2));
    }
    return out;
}

// Gives each property of a known type a value, empty if need be, so the keys asked for are
// present. The first matching test wins: a text described as "title that sums up the overview"
// gets the title.
QJsonObject EmbeddedNoteModel::fill(const WrittenNote &note, const GenerationSchema &schema) {
    QJsonObject o;
    for (const GenerationSchema::Property &p : schema.properties) {
        switch (p.type) {
        case GenerationSchema::Type::Text:
            if (mentions(p, {"title", "name", "heading"}))
                o[p.name] = note.title;
            else if (mentions(p, {"overview", "summary", "sentences", "abstract"}))
                o[p.name] = note.overview;
            else
                o[p.name] = QString();
            break;
        case GenerationSchema::Type::TextList:
            // Tested before points, so "bullet points of next steps" gets the action items.
            if (mentions(p, {"action", "next step", "task", "todo", "to-do"}))
                o[p.name] = QJsonArray::fromStringList(note.actionItems);
            else if (mentions(p, {"point", "bullet"})) {
                QStringList all;
                for (const WrittenSection &s : note.sections)
                    all += s.points;
                o[p.name] = QJsonArray::fromStringList(all);
            } else
                o[p.name] = QJsonArray{};
            break;
        case GenerationSchema::Type::Record:
            // A nested record is filled from the same whole note, by the same rules.
            o[p.name] = p.record ? fill(note, *p.record) : QJsonObject{};
            break;
        case GenerationSchema::Type::RecordList: {
            QJsonArray sections;
            if (p.record)
                for (const WrittenSection &s : note.sections)
                    sections.append(section(s, *p.record));
            o[p.name] = sections;
            break;
        }
        }
    }
    return o;
}

QJsonObject EmbeddedNoteModel::generate(const QString &instructions, const QString &prompt,
                                        const GenerationSchema &schema, bool includeSchema) const {
    if (schema.properties.isEmpty())
        throw GenerationError(GenerationError::Kind::unsupportedSchema);
    // The whole prompt counts, with its tags and the JSON of an earlier note, but the schema only
    // when it is to be included.
    const int input =
        words(instructions) + words(prompt) + (includeSchema ? words(schema.promptText()) : 0);
    // Exactly 12000 words still pass; 12001 throw.
    if (input > contextWindowWords)
        throw GenerationError(GenerationError::Kind::exceededContextWindowSize);
    const Prompt p = readPrompt(prompt);
    const WrittenNote note =
        p.existing ? NoteWriter::merge(*p.existing, p.transcript) : NoteWriter::write(p.transcript);
    return fill(note, schema);
}
