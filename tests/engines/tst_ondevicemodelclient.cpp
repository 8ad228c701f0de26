/*
 * Checks how OnDeviceModelClient turns a document into a prompt and a model's answer into a note
 * with a node tree. The pure steps (prompt, slug, node tree, error wording) are called directly
 * and compared with exact text. The whole request goes through run(), which waits for
 * generateNote() and returns its note or its exception as an Outcome. Most of those runs use a
 * FakeModel, set up before the call and read afterwards to see what the client asked; the last
 * test uses the system's default model instead.
 */
#include "TestMain.h"
#include "engines/OnDeviceModelClient.h"
#include "engines/ondevice/SystemLanguageModel.h"
#include "platform/languagemodel/GenerationError.h"

#include <QJsonArray>
#include <QKeySequence>

namespace {

// A model that answers with fixed content (or fails) and records what it was
// asked.
class FakeModel : public LanguageModel {
public:
    Availability availability() const override { return m_availability; }
    QJsonObject generate(const QString &instructions, const QString &prompt,
                         const GenerationSchema &schema, bool includeSchema) const override {
        // Counted and recorded before the error is thrown, so a failing call leaves its trace too.
        ++calls;
        lastInstructions = instructions;
        lastPrompt = prompt;
        lastSchema = schema;
        lastIncludeSchema = includeSchema;
        if (error)
            error(); // throws a fresh exception on each call
        return content;
    }

    // Ready by default, so a test that says nothing about availability gets as far as generate().
    Availability m_availability = Availability::ready();
    QJsonObject content;
    // Empty means success. When set it has to throw: if it returned, generate() would go on and
    // answer with content.
    std::function<void()> error;
    // The recording fields are mutable because generate() is const and the client holds the model
    // as a pointer to const.
    mutable int calls = 0;
    mutable QString lastInstructions;
    mutable QString lastPrompt;
    mutable GenerationSchema lastSchema;
    mutable bool lastIncludeSchema = false;
};

// What one run left behind: the note after a success, the exception after a failure. The other
// member keeps its empty value.
struct Outcome {
    std::optional<GeneratedNote> note;
    std::exception_ptr error;
};

// Runs generateNote() to its end and returns in the ordinary way even when it throws, so a test
// can look at the failure and at the model's records together.
Outcome run(const MindMapDocument &document, std::shared_ptr<const LanguageModel> model,
            CancelToken token = {}) {
    Outcome outcome;
    // The coroutine uses the locals by reference, through the captures of this lambda object. Both
    // must outlive it, which holds because waitFor() below does not return before the task is
    // done.
    auto task = [&]() -> QCoro::Task<> {
        try {
            outcome.note = co_await OnDeviceModelClient::generateNote(document, token, model);
        } catch (...) {
            // An exception_ptr keeps the exception's real type, so the tests can rethrow it and
            // catch the class they expect.
            outcome.error = std::current_exception();
        }
    };
    QCoro::waitFor(task());
    return outcome;
}

// The settings name as the error texts word it, with the shortcut in the platform's own notation,
// such as "Settings (Ctrl+,)". Writing the keys out here would tie the expected texts to one
// platform.
QString settings() {
    return QStringLiteral("Settings (") +
           QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText) +
           QLatin1Char(')');
}

// One section in the JSON shape that the model answers with.
QJsonObject section(const QString &heading, const QStringList &points) {
    return {{QStringLiteral("heading"), heading},
            {QStringLiteral("points"), QJsonArray::fromStringList(points)}};
}

// Keeps the list's order, so comparing the result checks the order of the nodes as well as their
// ids.
QStringList ids(const QList<MapNode> &nodes) {
    QStringList out;
    for (const MapNode &n : nodes)
        out.append(n.id);
    return out;
}

} // namespace

class TestOnDeviceModelClient : public QObject {
    Q_OBJECT
private slots:
    void buildPromptForANewDocument() {
        MindMapDocument d;
        // With no recording the tags stay, around an empty line.
        QCOMPARE(
            OnDeviceModelClient::buildPrompt(d),
            QStringLiteral("<new_recording>\n\n</new_recording>\n\nBuild the note and mind map "
                           "from this recording."));
        Recording first, last;
        first.transcript = QStringLiteral("first words");
        last.transcript = QStringLiteral("the last words");
        // Of several recordings, the last one alone goes into the prompt: the earlier transcript
        // is absent from the expected text.
        d.recordings = {first, last};
        QCOMPARE(OnDeviceModelClient::buildPrompt(d),
                 QStringLiteral("<new_recording>\nthe last words\n</new_recording>\n\nBuild the "
                                "note and mind map from this recording."));
    }

    void buildPromptForABuiltDocument() {
        MindMapDocument d;
        d.title = QStringLiteral("The \"Q3\" plan");
        d.nodes = {{QStringLiteral("root"), std::nullopt, d.title}};
        d.note = {QStringLiteral("About it."),
                  {{QStringLiteral("Budget"), {QStringLiteral("40k")}}},
                  {QStringLiteral("Send it")}};
        Recording r;
        r.transcript = QStringLiteral("more words");
        d.recordings = {r};
        // The note is embedded as compact JSON. Its keys stand in alphabetical order, as
        // QJsonObject keeps them, not in the order of the note's fields.
        QCOMPARE(OnDeviceModelClient::buildPrompt(d),
                 QStringLiteral(
                     "<existing_note title=\"The \"Q3\" plan\">\n"
                     "{\"actionItems\":[\"Send it\"],\"overview\":\"About it.\",\"sections\":[{"
                     "\"heading\":\"Budget\",\"points\":[\"40k\"]}]}\n</existing_note>\n\n"
                     "<new_recording>\nmore words\n</new_recording>\n\nMerge the new recording "
                     "into the existing note: keep its sections, add new points under the section "
                     "they belong to, and add new sections only for genuinely new themes."));
    }

    void slugify_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slug");
        // Spaces and punctuation are dropped, not replaced by a separator, and letters become
        // lower case.
        QTest::newRow("punctuation") << "Q&A / Risks!"
                                     << "qarisks";
        QTest::newRow("hyphens and digits") << "Next-Steps 2024"
                                            << "nextsteps2024";
        // A slug is cut to 40 characters: 50 letters go in, 40 come out.
        QTest::newRow("fifty letters")
            << QString(50, QLatin1Char('A')) << QString(40, QLatin1Char('a'));
        // Accented letters stay as they are; nothing is folded to ASCII.
        QTest::newRow("accents") << QStringLiteral("Café Économie")
                                 << QStringLiteral("cafééconomie");
        // The limit counts characters as a reader sees them, not QChars. The e with its combining
        // accent is two QChars but one character, so 39 more letters fit and the slug is 41 QChars
        // long. Cutting at 40 QChars would lose the last b.
        QTest::newRow("combining mark is one character")
            << (QStringLiteral("e\u0301") + QString(45, QLatin1Char('b')))
            << (QStringLiteral("e\u0301") + QString(39, QLatin1Char('b')));
        // Letters and digits of other scripts count as such, and the Cyrillic capital is lowered
        // too.
        QTest::newRow("other scripts")
            << QStringLiteral("Планы 計画 ٣") << QStringLiteral("планы計画٣");
        // The slug can be empty, so an id can't rely on it alone; nodeTree() shows what becomes of
        // such a heading.
        QTest::newRow("symbols only") << QStringLiteral("!!! ✓ → ") << QString();
    }
    void slugify() {
        QFETCH(QString, text);
        QFETCH(QString, slug);
        QCOMPARE(OnDeviceModelClient::slugify(text), slug);
    }

    void nodeTree() {
        const QList<MapNode> nodes = OnDeviceModelClient::buildNodeTree(
            QStringLiteral("Title"),
            {{QStringLiteral("Q&A / Risks!"), {QStringLiteral("a"), QStringLiteral("b")}},
             {QStringLiteral("Q&A / Risks!"), {QStringLiteral("c")}},
             {QStringLiteral("???"), {QStringLiteral("d")}}},
            {QStringLiteral("Send it")});
        QCOMPARE(ids(nodes),
                 (QStringList{QStringLiteral("root"), QStringLiteral("s0-qarisks"),
                              QStringLiteral("s0-qarisks-p0"), QStringLiteral("s0-qarisks-p1"),
                              QStringLiteral("s1-qarisks"), QStringLiteral("s1-qarisks-p0"),
                              QStringLiteral("s2-"), QStringLiteral("s2--p0"),
                              QStringLiteral("s3-nextsteps"), QStringLiteral("s3-nextsteps-p0")}));
        QCOMPARE(nodes[0].parentId, std::nullopt);
        QCOMPARE(nodes[0].label, QStringLiteral("Title"));
        QCOMPARE(nodes[1].parentId, QStringLiteral("root"));
        QCOMPARE(nodes[2].parentId, QStringLiteral("s0-qarisks"));
        QCOMPARE(nodes[2].label, QStringLiteral("a"));
        QCOMPARE(nodes[8].label, QStringLiteral("Next Steps"));
        QCOMPARE(nodes[9].label, QStringLiteral("Send it"));
    }

    void nextStepsBranch_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("lastBranch");
        // Without action items no branch is added, so the last one is the section itself.
        QTest::newRow("no actions") << "Plan" << QStringList() << "s0-plan";
        QTest::newRow("actions") << QStringLiteral("Plan")
                                 << QStringList{QStringLiteral("x"), QStringLiteral("y")}
                                 << QStringLiteral("s1-nextsteps");
        // A section that already has this heading, in whatever case, keeps the extra branch from
        // being added, even though it holds one point against three action items.
        QTest::newRow("own next steps, fewer points")
            << QStringLiteral("NEXT STEPS")
            << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}
            << QStringLiteral("s0-nextsteps");
        // It is enough that the heading contains "next step"; it needn't be the whole heading or
        // the plural.
        QTest::newRow("heading holding next step")
            << QStringLiteral("Our next step") << QStringList{QStringLiteral("x")}
            << QStringLiteral("s0-ournextstep");
    }
    void nextStepsBranch() {
        QFETCH(QString, heading);
        QFETCH(QStringList, actions);
        QFETCH(QString, lastBranch);
        const QList<MapNode> nodes = OnDeviceModelClient::buildNodeTree(
            QStringLiteral("T"), {{heading, {QStringLiteral("p")}}}, actions);
        // Points have their section as parent, so this loop passes over them and ends on the last
        // direct child of the root.
        QString last;
        for (const MapNode &n : nodes)
            if (n.parentId == QStringLiteral("root"))
                last = n.id;
        QCOMPARE(last, lastBranch);
    }

    void errorDescriptions() {
        // The reason brings its own full stop, and the description goes straight on with the next
        // sentence.
        QCOMPARE(OnDeviceModelError::unavailable(
                     OnDeviceModelClient::unavailableReasonText(
                         LanguageModel::UnavailableReason::appleIntelligenceNotEnabled))
                     .description(),
                 QStringLiteral("The on-device writer isn't available: it is turned off. You can "
                                "switch to Claude in ") +
                     settings() + QLatin1Char('.'));
        QCOMPARE(OnDeviceModelError::tooLong().description(),
                 QStringLiteral("This recording is too long for the on-device writer. Switch to "
                                "Claude in ") +
                     settings() + QStringLiteral(" and retry."));
        QCOMPARE(OnDeviceModelError::failed().description(),
                 QStringLiteral("The on-device writer couldn't write this note. Retry, or switch "
                                "to Claude in ") +
                     settings() + QLatin1Char('.'));
    }

    void unavailableModel_data() {
        QTest::addColumn<LanguageModel::UnavailableReason>("reason");
        QTest::addColumn<QString>("text");
        QTest::newRow("device") << LanguageModel::UnavailableReason::deviceNotEligible
                                << "this computer doesn't support it.";
        QTest::newRow("off") << LanguageModel::UnavailableReason::appleIntelligenceNotEnabled
                             << "it is turned off.";
        QTest::newRow("downloading")
            << LanguageModel::UnavailableReason::modelNotReady
            << "the model is still downloading. Try again in a few minutes.";
        QTest::newRow("other") << LanguageModel::UnavailableReason::other
                               << "it can't be used right now.";
    }
    void unavailableModel() {
        QFETCH(LanguageModel::UnavailableReason, reason);
        QFETCH(QString, text);
        auto model = std::make_shared<FakeModel>();
        model->m_availability = LanguageModel::Availability::unavailable(reason);
        const Outcome o = run(MindMapDocument(), model);
        // An unavailable model must not be asked at all, so the client has to look at the
        // availability before it calls generate().
        QCOMPARE(model->calls, 0);
        try {
            // Rethrown to get at the typed error. An exception of another type isn't caught here
            // and fails the test.
            std::rethrow_exception(o.error);
        } catch (const OnDeviceModelError &e) {
            QCOMPARE(e.errorCase(), OnDeviceModelError::Case::unavailable);
            QCOMPARE(e.reason(), text);
        }
    }

    void generationErrors_data() {
        QTest::addColumn<int>("thrown"); // 0 window, 1 other generation error, 2 other failure
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::newRow("context window")
            << 0 << QString(OnDeviceModelError::Domain) << int(OnDeviceModelError::Case::tooLong);
        QTest::newRow("other generation error")
            << 1 << QString(OnDeviceModelError::Domain) << int(OnDeviceModelError::Case::failed);
        // A failure that isn't a GenerationError keeps its own domain and code instead of being
        // turned into an OnDeviceModelError.
        QTest::newRow("passed on") << 2 << QStringLiteral("Elsewhere") << 7;
    }
    void generationErrors() {
        QFETCH(int, thrown);
        QFETCH(QString, domain);
        QFETCH(int, code);
        auto model = std::make_shared<FakeModel>();
        // Called inside generate(), so the exception reaches the client from within the model's
        // call.
        model->error = [thrown] {
            if (thrown == 0)
                throw GenerationError(GenerationError::Kind::exceededContextWindowSize);
            if (thrown == 1)
                throw GenerationError(GenerationError::Kind::unsupportedSchema);
            throw Failure(QStringLiteral("Elsewhere"), 7, QStringLiteral("x"));
        };
        const Outcome o = run(MindMapDocument(), model);
        QVERIFY(!o.note);
        try {
            std::rethrow_exception(o.error);
        } catch (const Failure &e) {
            // Read through Failure, so the same two comparisons serve the rows of both domains.
            QCOMPARE(e.domain(), domain);
            QCOMPARE(e.code(), code);
        }
    }

    void cancellationPassesOn() {
        auto model = std::make_shared<FakeModel>();
        CancelToken token;
        // Cancelled before the request starts. The fake model is ready and has no error set, so
        // the failure can come from the token alone.
        token.cancel();
        const Outcome o = run(MindMapDocument(), model, token);
        try {
            std::rethrow_exception(o.error);
        } catch (const Failure &e) {
            QVERIFY(isCancellation(e));
        }
    }

    void requestAndCleanUp() {
        auto model = std::make_shared<FakeModel>();
        // The answer mixes padded text, points of different kinds of white space, a section with
        // nothing but blank points, and an empty action item, to show which of them the clean-up
        // removes.
        model->content = {{QStringLiteral("title"), QStringLiteral(" Plan ")},
                          {QStringLiteral("overview"), QStringLiteral("About it.")},
                          {QStringLiteral("sections"),
                           QJsonArray{section(QStringLiteral(" Budget "),
                                              {QStringLiteral(" 40k "), QStringLiteral("  "),
                                               QStringLiteral("\n"), QStringLiteral("\u2003\t")}),
                                      section(QStringLiteral("Next Steps"),
                                              {QStringLiteral(" "), QStringLiteral("\t")}),
                                      section(QStringLiteral("Team"), {QStringLiteral("Kessa")})}},
                          {QStringLiteral("actionItems"),
                           QJsonArray{QStringLiteral(" send it "), QStringLiteral("")}}};
        MindMapDocument d;
        Recording r;
        r.transcript = QStringLiteral("words");
        d.recordings = {r};
        const Outcome o = run(d, model);
        QVERIFY(o.note);

        QCOMPARE(model->lastInstructions, OnDeviceModelClient::instructions());
        QCOMPARE(model->lastPrompt, OnDeviceModelClient::buildPrompt(d));
        QVERIFY(model->lastIncludeSchema);
        QCOMPARE(model->lastSchema.typeName, QStringLiteral("GenMindMap"));
        QCOMPARE(model->lastSchema.properties.size(), 4);
        // These indexes depend on the order in which the schema lists its properties: the sections
        // are third, and their points come second in the section's record.
        QCOMPARE(model->lastSchema.properties[2].record->properties[1].description,
                 QStringLiteral("Concise bullet points that keep every distinct idea, detail, "
                                "number and name."));

        // The clean-up drops blank entries but doesn't trim the ones it keeps, so the title's
        // spaces survive.
        QCOMPARE(o.note->title, QStringLiteral(" Plan "));
        QCOMPARE(o.note->note.overview, QStringLiteral("About it."));
        // Points made of spaces, tabs or the wide space U+2003 are dropped, while a lone line
        // break counts as content and stays. "Next Steps" loses both its points, and a section
        // left without points goes with its heading.
        QCOMPARE(o.note->note.sections,
                 (QList<NoteSection>{
                     {QStringLiteral(" Budget "), {QStringLiteral(" 40k "), QStringLiteral("\n")}},
                     {QStringLiteral("Team"), {QStringLiteral("Kessa")}}}));
        // Action items get no such clean-up: even the empty one is passed on.
        QCOMPARE(o.note->note.actionItems,
                 (QStringList{QStringLiteral(" send it "), QStringLiteral("")}));
        // The tree is built from the cleaned sections, so Team has index 1, not 2. With the
        // model's own "Next Steps" section gone, no heading stops the extra branch, which comes
        // last with both action items, the empty one as p1.
        QCOMPARE(ids(o.note->nodes),
                 (QStringList{QStringLiteral("root"), QStringLiteral("s0-budget"),
                              QStringLiteral("s0-budget-p0"), QStringLiteral("s0-budget-p1"),
                              QStringLiteral("s1-team"), QStringLiteral("s1-team-p0"),
                              QStringLiteral("s2-nextsteps"), QStringLiteral("s2-nextsteps-p0"),
                              QStringLiteral("s2-nextsteps-p1")}));
    }

    // Runs the default model on speech with a filler word and a correction. The exact action item
    // is expected, with the pepper seeds that replaced the tomato seeds; title and sections are
    // checked just for not being empty.
    void theSystemModelWritesANote() {
        MindMapDocument d;
        Recording r;
        r.transcript = QStringLiteral(
            "So, um, the garden. We need to buy tomato seeds, no wait, pepper seeds by Saturday. "
            "The garden beds get sun in the morning. The garden fence is broken on the north side. "
            "For the kitchen, the kitchen tiles cost 40 dollars a box. The kitchen sink leaks.");
        d.recordings = {r};
        const Outcome o = run(d, SystemLanguageModel::defaultModel());
        QVERIFY(o.note);
        QVERIFY(!o.note->title.isEmpty());
        QCOMPARE(o.note->note.actionItems,
                 QStringList{QStringLiteral("Buy pepper seeds by Saturday")});
        QVERIFY(!o.note->note.sections.isEmpty());
        QCOMPARE(o.note->nodes.first().id, QStringLiteral("root"));
        // The action items' branch comes last in the tree, so its one item is the last node.
        QCOMPARE(o.note->nodes.last().label, QStringLiteral("Buy pepper seeds by Saturday"));

        // 13,000 words, 65,000 characters with their spaces: more than the model takes, so the
        // error must be tooLong.
        r.transcript = QStringLiteral("word ").repeated(13000);
        // The document holds its own copy of the recording, so the changed transcript has to be
        // put in again.
        d.recordings = {r};
        const Outcome tooLong = run(d, SystemLanguageModel::defaultModel());
        try {
            std::rethrow_exception(tooLong.error);
        } catch (const OnDeviceModelError &e) {
            QCOMPARE(e.errorCase(), OnDeviceModelError::Case::tooLong);
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included after it
// for its meta-object code to be compiled.
QUILLORY_TEST_MAIN(TestOnDeviceModelClient)
#include "tst_ondevicemodelclient.moc"
