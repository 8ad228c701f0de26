/*
 * Builds a prompt from a document, has a language model fill in a fixed schema, and turns the
 * answer into a titled note with a mind map tree. generateNote drives this: it checks that the
 * model can be used, opens a session, awaits the content, and passes the parsed GenMindMap to
 * noteFrom. The schemas and the fromContent methods must agree on property names, because a
 * missing key reads as empty text or an empty list and not as an error. Nothing is kept between
 * calls but the constant schemas.
 */
#include "engines/OnDeviceModelClient.h"

#include "engines/ondevice/SystemLanguageModel.h"
#include "model/DocumentCoding.h"
#include "platform/languagemodel/GenerationError.h"
#include "platform/languagemodel/LanguageModelSession.h"

#include <QJsonArray>
#include <QTextBoundaryFinder>

namespace {

// A value that is no array gives an empty list. An element that is no string becomes an empty
// string, which noteFrom later drops from a section's points.
QStringList texts(const QJsonValue &value) {
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out.append(v.toString());
    return out;
}

// Whether text holds a character outside the horizontal white space (spaces,
// tabs and the other Unicode space separators; a line feed is not one).
bool hasVisibleCharacter(const QString &text) {
    // Goes by whole code points, so that a character outside the basic plane is judged once and
    // not as two surrogate halves.
    for (const char32_t c : text.toUcs4())
        if (c != U'\t' && QChar::category(c) != QChar::Separator_Space)
            return true;
    return false;
}

} // namespace

const GenerationSchema &GenSection::generationSchema() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. GenMindMap's schema points at this object and relies on that.
    static const GenerationSchema schema{
        QStringLiteral("GenSection"),
        {{QStringLiteral("heading"), GenerationSchema::Type::Text, QString(), nullptr},
         {QStringLiteral("points"), GenerationSchema::Type::TextList,
          QStringLiteral(
              "Concise bullet points that keep every distinct idea, detail, number and name."),
          nullptr}}};
    return schema;
}

GenSection GenSection::fromContent(const QJsonObject &content) {
    return {content.value(QStringLiteral("heading")).toString(),
            texts(content.value(QStringLiteral("points")))};
}

QJsonObject GenSection::generatedContent() const {
    return {{QStringLiteral("heading"), heading},
            {QStringLiteral("points"), QJsonArray::fromStringList(points)}};
}

// The sections property refers to GenSection's schema through a shared_ptr whose deleter does
// nothing: the schema is a static object, and a normal deleter would try to free it.
const GenerationSchema &GenMindMap::generationSchema() {
    static const GenerationSchema schema{
        QStringLiteral("GenMindMap"),
        {{QStringLiteral("title"), GenerationSchema::Type::Text,
          QStringLiteral("A short, specific title for the whole mind map, 2 to 6 words."), nullptr},
         {QStringLiteral("overview"), GenerationSchema::Type::Text,
          QStringLiteral("Two or three plain sentences on what this is about."), nullptr},
         {QStringLiteral("sections"), GenerationSchema::Type::RecordList, QString(),
          std::shared_ptr<const GenerationSchema>(&GenSection::generationSchema(),
                                                  [](const GenerationSchema *) {})},
         {QStringLiteral("actionItems"), GenerationSchema::Type::TextList,
          QStringLiteral("Concrete next steps the speaker mentioned. Empty if none."), nullptr}}};
    return schema;
}

// An element of sections that is no object turns into a section without heading or points, which
// noteFrom then leaves out.
GenMindMap GenMindMap::fromContent(const QJsonObject &content) {
    GenMindMap map;
    map.title = content.value(QStringLiteral("title")).toString();
    map.overview = content.value(QStringLiteral("overview")).toString();
    for (const QJsonValue &s : content.value(QStringLiteral("sections")).toArray())
        map.sections.append(GenSection::fromContent(s.toObject()));
    map.actionItems = texts(content.value(QStringLiteral("actionItems")));
    return map;
}

// Writes the same property names that fromContent reads, so a map written here can be read back by
// it.
QJsonObject GenMindMap::generatedContent() const {
    QJsonArray list;
    for (const GenSection &s : sections)
        list.append(s.generatedContent());
    return {{QStringLiteral("title"), title},
            {QStringLiteral("overview"), overview},
            {QStringLiteral("sections"), list},
            {QStringLiteral("actionItems"), QJsonArray::fromStringList(actionItems)}};
}

namespace OnDeviceModelClient {

QString instructions() {
    // The four field names in the list are the properties of GenMindMap's schema; a change to one
    // needs the same change in the other.
    return QStringLiteral(
        "You turn spoken voice notes into a clean structured note.\n"
        "\n"
        "The speaker talks freely: they repeat themselves, jump between topics, correct themselves "
        "and use filler words. Understand what they mean and organise it.\n"
        "\n"
        "- title: a short, specific title (2 to 6 words).\n"
        "- overview: two or three plain sentences on what this is about.\n"
        "- sections: group the ideas into clear themes, each with a short heading (1 to 4 words) "
        "and bullet points of 2 to 10 words each. Every platform, tool, audience, number and name "
        "the speaker mentions gets its own point; drop only filler.\n"
        "- actionItems: concrete next steps the speaker mentioned. Empty if there are none. Do not "
        "also repeat them as a section.\n"
        "\n"
        "If this is a meeting or a conversation between several people, also cover: what was "
        "decided (a \"Decisions\" section), each action item with who will do it and by when if "
        "they said so (\"Kessa: send the budget by Friday\"), and questions left open.\n"
        "\n"
        "Always write in English: the title, the note and every mind map node, even when the "
        "recording is in Hindi or any other language (translate it into natural English). Keep the "
        "names of people, companies and products as they are.");
}

// Each text starts in lower case and ends with a full stop because OnDeviceModelError::unavailable
// sets it after a colon and adds another sentence behind it.
QString unavailableReasonText(LanguageModel::UnavailableReason reason) {
    switch (reason) {
    case LanguageModel::UnavailableReason::deviceNotEligible:
        return QStringLiteral("this computer doesn't support it.");
    case LanguageModel::UnavailableReason::appleIntelligenceNotEnabled:
        return QStringLiteral("it is turned off.");
    case LanguageModel::UnavailableReason::modelNotReady:
        return QStringLiteral("the model is still downloading. Try again in a few minutes.");
    case LanguageModel::UnavailableReason::other:
        break;
    }
    return QStringLiteral("it can't be used right now.");
}

// Steps 6 to 8: blank points and emptied sections go, the tree is derived.
GeneratedNote noteFrom(const GenMindMap &generated) {
    // A section survives with at least one visible point: the points "Budget" and " " leave
    // "Budget", while " " alone removes the section and its heading.
    QList<NoteSection> sections;
    for (const GenSection &s : generated.sections) {
        QStringList kept;
        for (const QString &p : s.points)
            if (hasVisibleCharacter(p))
                kept.append(p);
        if (!kept.isEmpty())
            sections.append({s.heading, kept});
    }
    GeneratedNote result;
    result.title = generated.title;
    result.note = {generated.overview, sections, generated.actionItems};
    // The tree is built from the filtered sections, as the note is, so a dropped point shows up in
    // neither.
    result.nodes = buildNodeTree(generated.title, sections, generated.actionItems);
    return result;
}

QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token) {
    co_return co_await generateNote(std::move(document), std::move(token),
                                    SystemLanguageModel::defaultModel());
}

QCoro::Task<GeneratedNote> generateNote(MindMapDocument document, CancelToken token,
                                        std::shared_ptr<const LanguageModel> model) {
    // Asked before a session exists, so that the user gets the model's own reason and not the
    // general failure text.
    const LanguageModel::Availability availability = model->availability();
    if (!availability.available)
        throw OnDeviceModelError::unavailable(unavailableReasonText(availability.reason));

    // A local of the coroutine, so the session lives on while the response is awaited.
    LanguageModelSession session(model, instructions());
    // Built apart from its co_await (see Async.h).
    auto response = session.respond(buildPrompt(document), GenMindMap::generationSchema(), true,
                                    GenerationOptions{}, token);
    QJsonObject content;
    try {
        content = co_await std::move(response);
    } catch (const GenerationError &error) {
        // Too long an input gets a message of its own because the user can act on it; the other
        // kinds share the general one.
        if (error.kind() == GenerationError::Kind::exceededContextWindowSize)
            throw OnDeviceModelError::tooLong();
        throw OnDeviceModelError::failed();
    }
    co_return noteFrom(GenMindMap::fromContent(content));
}

QString buildPrompt(const MindMapDocument &document) {
    // Just the last recording goes into the prompt. What earlier ones contributed reaches the
    // model through the existing note, if there is one.
    const QString transcript = document.recordings.isEmpty()
                                   ? QString()
                                   : document.recordings.last().transcript.toString();
    // A document without nodes has no map to merge into, so its title and note are left out and
    // the model is asked for a first version.
    if (document.nodes.isEmpty())
        return QStringLiteral("<new_recording>\n") + transcript +
               QStringLiteral(
                   "\n</new_recording>\n\nBuild the note and mind map from this recording.");
    // If the note can't be encoded, an empty object takes its place and the request still goes
    // out.
    const auto json = DocumentCoding::encode(document.note, DocumentCoding::Layout::Compact);
    return QStringLiteral("<existing_note title=\"") + document.title + QStringLiteral("\">\n") +
           (json ? QString::fromUtf8(*json) : QStringLiteral("{}")) +
           QStringLiteral("\n</existing_note>\n\n<new_recording>\n") + transcript +
           QStringLiteral(
               "\n</new_recording>\n\nMerge the new recording into the existing note: keep "
               "its sections, add new points under the section they belong to, and add "
               "new sections only for genuinely new themes.");
}

// Lists each parent before its children, with the root first. A section "Budget" with two points
// and one action item gives root, s0-budget, s0-budget-p0, s0-budget-p1, s1-nextsteps and
// s1-nextsteps-p0.
QList<MapNode> buildNodeTree(const QString &title, const QList<NoteSection> &sections,
                             const QStringList &actionItems) {
    QList<MapNode> nodes{{QStringLiteral("root"), std::nullopt, title}};
    QList<NoteSection> branches = sections;
    bool hasNextSteps = false;
    // A heading such as "My next steps" already covers the action items, so the extra branch below
    // is left out and the map doesn't show them twice.
    for (const NoteSection &s : sections)
        hasNextSteps =
            hasNextSteps || s.heading.contains(QStringLiteral("next step"), Qt::CaseInsensitive);
    if (!hasNextSteps && !actionItems.isEmpty())
        branches.append({QStringLiteral("Next Steps"), actionItems});
    for (qsizetype i = 0; i < branches.size(); ++i) {
        // The index keeps ids apart when headings give the same slug or an empty one: two sections
        // called "Ideas" become s0-ideas and s1-ideas.
        const QString branchId =
            QLatin1Char('s') + QString::number(i) + QLatin1Char('-') + slugify(branches[i].heading);
        nodes.append({branchId, QStringLiteral("root"), branches[i].heading});
        for (qsizetype j = 0; j < branches[i].points.size(); ++j)
            nodes.append({branchId + QStringLiteral("-p") + QString::number(j), branchId,
                          branches[i].points[j]});
    }
    return nodes;
}

// Walks the text by grapheme clusters, so a letter keeps its combining marks and counts once. The
// limit counts kept clusters, not skipped ones: "Q3 Budget!" gives "q3budget" with a count of 8.
QString slugify(const QString &text) {
    const QString lower = text.toLower();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lower);
    QString out;
    int kept = 0;
    qsizetype start = 0;
    // toNextBoundary gives -1 once the end has been passed, which ends the loop for short texts.
    for (qsizetype end = graphemes.toNextBoundary(); end >= 0 && kept < 40;
         start = end, end = graphemes.toNextBoundary()) {
        const QString cluster = lower.mid(start, end - start);
        // The first code point decides for the whole cluster; value(0) gives 0 for an empty one,
        // which is neither letter nor number.
        const char32_t first = cluster.toUcs4().value(0);
        if (QChar::isLetterOrNumber(first)) {
            out += cluster;
            ++kept;
        }
    }
    return out;
}

} // namespace OnDeviceModelClient
