/*
 * Builds the two texts Claude works from: fixed instructions, and a message made from one
 * document. The message is a list of blocks in a set order: the existing map, the earlier
 * recordings, the newest recording, and a closing instruction. Blocks with nothing to hold are
 * left out, while the closing instruction is always there. Whether the document already has nodes
 * decides both the first block and the wording of the last, so the two must keep using the same
 * test.
 */
#include "engines/ClaudeClient.h"
#include "model/DocumentCoding.h"
#include "platform/locale/DateTimeText.h"

namespace ClaudeClient {

const QString &systemText() {
    // The text is built on the first call and shared afterwards. It is a UTF-16 literal because it
    // holds characters outside Latin-1, such as the arrows in the example. The member names it
    // mentions must match what the reply is decoded by: readReply looks for "title" and "nodes" by
    // exactly these names, so renaming one only here would make replies unreadable.
    static const QString text = QString::fromUtf16(
        u"You turn spoken voice notes into a clean structured note and a detailed mind map.\n"
        u"\n"
        u"The speaker talks freely: they repeat themselves, jump between topics, correct "
        u"themselves and use filler words. Your job is to understand what they mean and organise "
        u"it.\n"
        u"\n"
        u"Capture everything concrete. Every platform, tool, product, place, audience, number, "
        u"price, percentage, time frame and name the speaker mentions must appear in both the note "
        u"and the map. Drop only filler and repetition, never substance.\n"
        u"\n"
        u"Write the note:\n"
        u"- title: a short, specific title for the whole mind map (2 to 6 words).\n"
        u"- overview: two or three plain sentences on what this is about.\n"
        u"- sections: one section per main branch of the map, in the same order, each with a "
        u"heading and concise bullet points.\n"
        u"- actionItems: concrete next steps the speaker mentioned or clearly implied. Empty if "
        u"there are none.\n"
        u"\n"
        u"Build the mind map as a tree in `nodes`:\n"
        u"- Exactly one root node (parentId null) whose label is the central topic.\n"
        u"- Main branches for each major theme the speaker covered. A few minutes of speech "
        u"usually gives 5 to 9 main branches.\n"
        u"- Under each branch, group related ideas into sub-branches, then list the specifics "
        u"under them. For example: Outreach → YouTubers → \"Pull emails from channel profiles\". "
        u"Go 3 to 4 levels deep where the speaker gave that much detail; keep it shallow where "
        u"they didn't.\n"
        u"- When the speaker lists items (channels, tools, audiences, formats), give each item its "
        u"own node.\n"
        u"- Labels are specific phrases of 2 to 10 words, never full sentences. Keep the speaker's "
        u"specifics in the label: \"Commission: 15% of yearly contract value\", not "
        u"\"Commission\".\n"
        u"- If the speaker raised questions or left decisions open, add an \"Open Decisions\" "
        u"branch for them.\n"
        u"- Give every node a unique id.\n"
        u"\n"
        u"If this is a meeting or a conversation between several people, add a \"Decisions\" "
        u"branch for what was agreed, write each action item with its owner and deadline when they "
        u"were said (\"Kessa: send the budget by Friday\"), and keep open questions in \"Open "
        u"Decisions\".\n"
        u"\n"
        u"When an existing mind map is provided, the new recording adds to it:\n"
        u"- Keep the existing nodes, their ids and their structure unless the speaker clearly "
        u"changes or corrects them.\n"
        u"- Attach new ideas under the branch they belong to; create new branches only for "
        u"genuinely new themes.\n"
        u"- Rewrite the note so it covers everything from all recordings as one coherent document, "
        u"not a log.\n"
        u"\n"
        u"Always write in English: the title, the note and every mind map node, even when the "
        u"recording is in Hindi or any other language (translate it into natural English). Keep "
        u"the names of people, companies and products as they are.");
    return text;
}

QString buildPrompt(const MindMapDocument &document) {
    const DateTimeText dates;
    QStringList parts;
    if (!document.nodes.isEmpty()) {
        QString title = document.title;
        // The title sits inside a double-quoted attribute, so a quote in it would end the
        // attribute early: Plan "B" is sent as Plan 'B'. Only this local copy changes, not the
        // document.
        title.replace(QLatin1Char('"'), QLatin1Char('\''));
        const auto nodes = DocumentCoding::encode(document.nodes, DocumentCoding::Layout::Compact);
        // The nodes go out with their ids, which the instructions ask Claude to keep. If encoding
        // fails, an empty list stands in and the message is still built.
        parts.append(QStringLiteral("<existing_mind_map title=\"") + title +
                     QStringLiteral("\">\n") +
                     (nodes ? QString::fromUtf8(*nodes) : QStringLiteral("[]")) +
                     QStringLiteral("\n</existing_mind_map>"));
    }
    // Stops one short of the end, as the last recording gets its own block below. With three
    // recordings, indexes 0 and 1 are earlier ones; with one or none the loop does not run.
    for (qsizetype i = 0; i + 1 < document.recordings.size(); ++i) {
        const Recording &r = document.recordings[i];
        parts.append(QStringLiteral("<earlier_recording date=\"") + dates.format(r.date) +
                     QStringLiteral("\">\n") + r.transcript +
                     QStringLiteral("\n</earlier_recording>"));
    }
    if (!document.recordings.isEmpty()) {
        // New means last in the list; the dates are only printed and never compared. The check
        // above is needed because last() must not be called on an empty list.
        const Recording &r = document.recordings.last();
        QString part =
            QStringLiteral("<new_recording date=\"") + dates.format(r.date) + QLatin1Char('"');
        // An unset isText counts as speech, so the source is named only for text known to be
        // pasted.
        if (r.isText.value_or(false))
            part += QStringLiteral(" source=\"pasted text\"");
        part += QStringLiteral(">\n") + r.transcript + QStringLiteral("\n</new_recording>");
        parts.append(part);
    }
    parts.append(document.nodes.isEmpty()
                     ? QStringLiteral("Build the note and mind map from this recording.")
                     : QStringLiteral("Merge the new recording into the existing mind map and "
                                      "rewrite the note to cover all recordings."));
    // A first recording without a map gives two parts, the recording and the build instruction,
    // with a blank line between them.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace ClaudeClient
