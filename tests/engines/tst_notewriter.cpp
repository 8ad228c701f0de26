#include "TestMain.h"
#include "engines/OnDeviceModelClient.h"
#include "engines/ondevice/ActionItemFinder.h"
#include "engines/ondevice/EmbeddedNoteModel.h"
#include "engines/ondevice/NoteWriter.h"
#include "engines/ondevice/PointWriter.h"
#include "engines/ondevice/SpeechCleaner.h"
#include "engines/ondevice/SpokenText.h"
#include "engines/ondevice/TranscriptReader.h"
#include "model/Models.h"
#include "platform/languagemodel/GenerationError.h"

#include <QJsonArray>

namespace {

QString cleaned(const QString &text) {
    QStringList out;
    for (const Utterance &u : SpeechCleaner::clean(TranscriptReader::read(text)))
        out.append(SpokenText::render(u.tokens));
    return out.join(QStringLiteral(" | "));
}

const WrittenSection *sectionHolding(const WrittenNote &note, const QString &text) {
    for (const WrittenSection &s : note.sections)
        for (const QString &p : s.points)
            if (p.contains(text, Qt::CaseInsensitive))
                return &s;
    return nullptr;
}

QStringList pointsOf(const WrittenNote &note, bool decisions) {
    QStringList out;
    for (const WrittenSection &s : note.sections)
        if ((s.heading == QLatin1String("Decisions")) == decisions)
            out += s.points;
    return out;
}

int words(const QString &text) {
    return SpokenText::wordCount(SpokenText::tokenize(text));
}

} // namespace

class TestNoteWriter : public QObject {
    Q_OBJECT
private slots:
    void cleaning_data() {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("meant");
        // Filler.
        QTest::newRow("hesitations") << "So, um, the budget is, uh, forty thousand."
                                     << "the budget is forty thousand";
        QTest::newRow("you know, I mean") << "It's, you know, for designers, I mean freelancers."
                                          << "It's for designers freelancers";
        QTest::newRow("like as filler") << "The demo was, like, really slow, like 40 seconds."
                                        << "The demo was really slow, 40 seconds";
        QTest::newRow("like as a verb stays") << "I like the new logo and it looks like a bird."
                                              << "I like the new logo and it looks like a bird";
        QTest::newRow("sort of") << "It's sort of a dashboard for what kind of data we keep."
                                 << "It's a dashboard for what kind of data we keep";
        QTest::newRow("stutter") << "We, we need the the new server."
                                 << "We need the new server";
        // Self-corrections.
        QTest::newRow("weekday") << "Let's meet on Tuesday, no wait, Thursday at noon."
                                 << "Let's meet on Thursday at noon";
        QTest::newRow("number") << "The budget is 40 thousand, actually 45 thousand."
                                << "The budget is 45 thousand";
        QTest::newRow("repeated word anchors") << "Send it to Maria, sorry, to Marta."
                                               << "Send it to Marta";
        QTest::newRow("second word anchors") << "We need tomato seeds, no wait, pepper seeds."
                                             << "We need pepper seeds";
        QTest::newRow("name in place") << "Ask Jonah Reyes, sorry, Jonah Park about it."
                                       << "Ask Jonah Park about it";
        QTest::newRow("new clause replaces a false start")
            << "We could go to the beach, no wait, we have the review that day."
            << "we have the review that day";
        QTest::newRow("dash restart") << "So the - we should ship on Monday."
                                      << "we should ship on Monday";
        QTest::newRow("next sentence corrects") << "The launch is on Tuesday. No, wait. Thursday."
                                                << "The launch is on Thursday";
        QTest::newRow("scratch that") << "We use Slack. Scratch that. We use Teams."
                                      << "We use Teams";
        QTest::newRow("actually without a correction") << "Actually, the demo went well."
                                                       << "the demo went well";
        QTest::newRow("sorry without a correction stays") << "Sorry I'm late, the train stopped."
                                                          << "Sorry I'm late, the train stopped";
    }
    void cleaning() {
        QFETCH(QString, spoken);
        QFETCH(QString, meant);
        QCOMPARE(cleaned(spoken), meant);
    }

    void actionItems_data() {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("item"); // empty: not a next step
        QTest::newRow("we need to") << "So we need to send the budget by Friday."
                                    << "Send the budget by Friday";
        QTest::newRow("I'll") << "I'll call the printer tomorrow."
                              << "Call the printer tomorrow";
        QTest::newRow("let's") << "Let's book the venue this week."
                               << "Book the venue this week";
        QTest::newRow("remember to") << "Remember to ask Mara for the logo."
                                     << "Ask Mara for the logo";
        QTest::newRow("named person") << "Kessa will send the budget by Friday."
                                      << "Kessa: send the budget by Friday";
        QTest::newRow("request with name") << "Bram, can you check the contract?"
                                           << "Bram: check the contract";
        QTest::newRow("going to") << "We're going to test it with five users."
                                  << "Test it with five users";
        QTest::newRow("the thing we need to do")
            << "The next thing we need to do is hire a designer."
            << "Hire a designer";
        QTest::newRow("negated") << "We shouldn't change the name."
                                 << "";
        QTest::newRow("opinion") << "I'll say the demo went well."
                                 << "";
        QTest::newRow("question") << "Should we use Slack?"
                                  << "";
        QTest::newRow("statement") << "The budget is 40 thousand."
                                   << "";
    }
    void actionItems() {
        QFETCH(QString, spoken);
        QFETCH(QString, item);
        const QList<Utterance> u = SpeechCleaner::clean(TranscriptReader::read(spoken));
        QCOMPARE(u.size(), 1);
        const auto found = ActionItemFinder::find(u.first(), {});
        QCOMPARE(found ? found->item : QString(), item);
    }

    // What the note makes of one sentence said on its own.
    void sentenceRoles_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QStringList>("decisions");
        QTest::addColumn<QStringList>("actionItems");
        const QStringList none;
        // Talk about the talk.
        QTest::newRow("greeting and thanks")
            << "Hello folks, thanks for dialling in so early." << none << none << none;
        QTest::newRow("opening") << "Okay, let's get going." << none << none << none;
        QTest::newRow("closing") << "Right, that's everything from me for today." << none << none
                                 << none;
        QTest::newRow("parting") << "Cheers, talk to you on Monday." << none << none << none;
        QTest::newRow("the note itself") << "So those are the next steps." << none << none << none;
        QTest::newRow("welcome") << "Good evening, welcome to the class." << none << none << none;
        QTest::newRow("thanks inside a fact stay")
            << "Thanks to the new rota, nobody works two weekends in a row."
            << QStringList{QStringLiteral(
                   "Thanks to the new rota, nobody works two weekends in a row")}
            << none << none;
        // Points.
        QTest::newRow("point keeps its facts")
            << "The printer on the second floor jams twice a week."
            << QStringList{QStringLiteral("The printer on the second floor jams twice a week")}
            << none << none;
        QTest::newRow("a reason is a point of its own")
            << "The bus from Leeds was forty minutes late, because the driver took the wrong road."
            << QStringList{QStringLiteral("The bus from Leeds was forty minutes late"),
                           QStringLiteral("The driver took the wrong road")}
            << none << none;
        QTest::newRow("an opening phrase stays with its clause")
            << "After the storm, we found two broken windows."
            << QStringList{QStringLiteral("After the storm, we found two broken windows")} << none
            << none;
        QTest::newRow("hedge and aside go")
            << "Maybe the shed needs a new roof, if that's okay."
            << QStringList{QStringLiteral("The shed needs a new roof")} << none << none;
        // Decisions.
        QTest::newRow("decided to")
            << "We decided to move the market to Sundays." << none
            << QStringList{QStringLiteral("Move the market to Sundays")} << none;
        QTest::newRow("all agreed on")
            << "After some back and forth we all agreed on a budget of six hundred euros." << none
            << QStringList{QStringLiteral("A budget of six hundred euros")} << none;
        // Action items.
        QTest::newRow("named owner and date")
            << "Nadia will book the hall by the third of March." << none << none
            << QStringList{QStringLiteral("Nadia: book the hall by the third of March")};
        QTest::newRow("a wish that names an errand")
            << "I want to order new curtains for the lounge." << none << none
            << QStringList{QStringLiteral("Order new curtains for the lounge")};
        QTest::newRow("a wish that is no errand")
            << "I want to grow more herbs next year."
            << QStringList{QStringLiteral("I want to grow more herbs next year")} << none << none;
        QTest::newRow("time said first")
            << "For Monday, please sketch two logo ideas." << none << none
            << QStringList{QStringLiteral("Sketch two logo ideas for Monday")};
        QTest::newRow("a role as owner")
            << "Our designer is going to send the mock-ups on Friday." << none << none
            << QStringList{QStringLiteral("Designer: send the mock-ups on Friday")};
        QTest::newRow("due date") << "The tax forms are due next Tuesday." << none << none
                                  << QStringList{QStringLiteral("Tax forms due next Tuesday")};
        QTest::newRow("deadline after an aside")
            << "Please water the tomatoes, the big ones by the door, before Saturday." << none
            << none << QStringList{QStringLiteral("Water the tomatoes before Saturday")};
        QTest::newRow("don't forget to")
            << "Don't forget to renew the parking permit." << none << none
            << QStringList{QStringLiteral("Renew the parking permit")};
        QTest::newRow("everyone should")
            << "Everyone should bring a packed lunch on the trip." << none << none
            << QStringList{QStringLiteral("Bring a packed lunch on the trip")};
        QTest::newRow("a request to talk is no task")
            << "Could you begin by describing your first job?"
            << QStringList{QStringLiteral("Could you begin by describing your first job?")} << none
            << none;
    }
    void sentenceRoles() {
        QFETCH(QString, sentence);
        QFETCH(QStringList, points);
        QFETCH(QStringList, decisions);
        QFETCH(QStringList, actionItems);
        const WrittenNote note = NoteWriter::write(sentence);
        QCOMPARE(pointsOf(note, false), points);
        QCOMPARE(pointsOf(note, true), decisions);
        QCOMPARE(note.actionItems, actionItems);
    }

    void titles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("announced topic, place left out")
            << "Morning all. The main topic today is the spring bake sale at Elm Primary. We "
               "raised ninety pounds last year. Gemma will bring the tables."
            << "Spring Bake Sale";
        QTest::newRow("lecture subject, clause left out")
            << "Today's lecture is about volcanic islands and why they sink. Hawaii is the "
               "classic case. The islands sink as the plate cools."
            << "Volcanic Islands";
        QTest::newRow("of-phrase compounded")
            << "We need to plan the launch of the newsletter. It goes out monthly."
            << "Newsletter Launch";
        QTest::newRow("the plan for")
            << "Hi everyone. We need to settle the plan for the street party on Oak Lane. The "
               "council wants the form by June."
            << "Street Party Plan";
        QTest::newRow("ideas get their kind")
            << "Quick thoughts about the garden shed before I forget. It could hold the bikes."
            << "Garden Shed Ideas";
        QTest::newRow("a date is no part of the title")
            << "This call is to plan the charity quiz on the fifth of May. We have ten teams."
            << "Charity Quiz";
        QTest::newRow("a guest and what they do")
            << "Welcome back. Today I am talking with Omar Haddad, who repairs clocks in his "
               "shop in Leith. He started at sixteen."
            << "Omar Haddad on Repairing Clocks";
        QTest::newRow("no announcement: the word said most")
            << "The kiln cracked again. The kiln needs a new element. We fire the kiln on "
               "Thursdays. Glaze orders are late."
            << "Kiln Notes";
        // As a recognizer writes: one sentence per utterance, no commas, no
        // capitals but the first.
        QTest::newRow("heard: a long word heard three times")
            << "Okay the main topic is the flower show at the park. The flower show needs "
               "tables and chairs. Tables for the flower show cost money this year. We need "
               "more tables from the school. Maybe ask the church for the big ones. Then the "
               "show can go on."
            << "Flower Notes";
        QTest::newRow("heard: only short common words recur")
            << "That said it is a sad day for the old town. The sad part is the hat on the "
               "wall. Sad but the hat is okay in the end. Then we go home and eat. It was a long "
               "day and we are tired now so that is it."
            << "Voice Note";
        QTest::newRow("heard: nothing sure, but a kind")
            << "Today the lecture is on rock and how it forms. The lab is on a monday at the "
               "back of the hall. Read the hand out before you come to the lab. Bring a pen and "
               "a book for the notes you take in class."
            << "Lecture Notes";
    }
    void titles() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(NoteWriter::write(text).title, title);
    }

    // A recording in which the recognizer heard nothing.
    void silentRecording() {
        const QString placeholder = QStringLiteral("(No speech detected.)");
        const WrittenNote note = NoteWriter::write(placeholder);
        QCOMPARE(note.title, MindMapDocument().title);
        QVERIFY(note.overview.isEmpty());
        QVERIFY(note.sections.isEmpty());
        QVERIFY(note.actionItems.isEmpty());
        const QList<MapNode> nodes = OnDeviceModelClient::buildNodeTree(note.title, {}, {});
        QCOMPARE(nodes.size(), 1);
        WrittenNote existing;
        existing.title = QStringLiteral("Choir");
        existing.sections = {{QStringLiteral("Songs"), {QStringLiteral("Four songs for May")}}};
        QCOMPARE(NoteWriter::merge(existing, placeholder), existing);
    }

    // The form of a note: short points, short headings, tasks only once.
    void shapeRules() {
        const WrittenNote note = NoteWriter::write(QStringLiteral(
            "Good morning, thanks for coming. The main topic is the summer reading club at the "
            "Westgate library. Last summer two hundred and forty children signed up, and most of "
            "them finished at least six books, which was more than we expected. We agreed to "
            "keep the reading challenge at six books. We also decided that the prize day moves "
            "to the town hall, because the library garden is too small for the families. The "
            "printed reading logs ran out in July, so this year we will print five hundred of "
            "them. Farah will order the stickers and the badges by the end of May. Leon is going "
            "to ask three local authors to visit in August. Should we open the club to teenagers "
            "as well? Don't forget to update the website before the schools break up. So those "
            "are the action items, see you all next Thursday."));
        QVERIFY(!note.sections.isEmpty());
        QStringList points;
        for (const WrittenSection &s : note.sections) {
            QVERIFY2(words(s.heading) >= 1 && words(s.heading) <= 4, qPrintable(s.heading));
            QVERIFY2(!s.heading.contains(QLatin1String("step"), Qt::CaseInsensitive),
                     qPrintable(s.heading));
            points += s.points;
        }
        QList<int> lengths;
        for (const QString &p : points) {
            QVERIFY2(words(p) >= 2 && words(p) <= 12, qPrintable(p));
            QVERIFY2(!p.contains(QLatin1String("thanks"), Qt::CaseInsensitive) &&
                         !p.contains(QLatin1String("action items"), Qt::CaseInsensitive) &&
                         !p.contains(QLatin1String("see you"), Qt::CaseInsensitive),
                     qPrintable(p));
            lengths.append(words(p));
        }
        std::sort(lengths.begin(), lengths.end());
        QVERIFY(lengths[lengths.size() / 2] <= 8);
        QCOMPARE(note.actionItems,
                 (QStringList{QStringLiteral("Farah: order the stickers and the badges by the "
                                             "end of May"),
                              QStringLiteral("Leon: ask three local authors to visit in August"),
                              QStringLiteral("Update the website before the schools break up")}));
        for (const QString &item : note.actionItems)
            for (const QString &p : points)
                QVERIFY2(!p.contains(item.section(QStringLiteral(": "), -1), Qt::CaseInsensitive),
                         qPrintable(p));
        QCOMPARE(note.title, QStringLiteral("Summer Reading Club"));
        const QStringList decisions = pointsOf(note, true);
        QVERIFY(decisions.contains(QStringLiteral("Keep the reading challenge at six books")));
        QVERIFY(sectionHolding(note, QStringLiteral("teenagers")));
        QVERIFY(!note.overview.contains(QLatin1String("action item")));
        QVERIFY2(note.overview.contains(QLatin1String("It was agreed to keep the reading "
                                                      "challenge at six books")),
                 qPrintable(note.overview));
    }

    void speakerCommitments() {
        const WrittenNote note = NoteWriter::write(QStringLiteral(
            "Kessa: I'll send the budget by Friday.\nBram: Okay. We decided to launch in May.\n"
            "Kessa: Who owns the press kit?\nBram: I can't say yet."));
        QCOMPARE(note.actionItems, QStringList{QStringLiteral("Kessa: send the budget by Friday")});
        const WrittenSection *decisions = sectionHolding(note, QStringLiteral("launch in May"));
        QVERIFY(decisions);
        QCOMPARE(decisions->heading, QStringLiteral("Decisions"));
        const WrittenSection *open = sectionHolding(note, QStringLiteral("press kit"));
        QVERIFY(open);
        QCOMPARE(open->heading, QStringLiteral("Open Questions"));
        QVERIFY(note.overview.startsWith(QStringLiteral("A conversation between Kessa and Bram")));
    }

    void points_data() {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("points");
        QTest::newRow("padding goes")
            << "So I think that we basically just need a really simple landing page."
            << QStringList{QStringLiteral("We need a simple landing page")};
        QTest::newRow("one point per platform")
            << QStringLiteral("We will launch on iOS, Android and the web in March.")
            << QStringList{QStringLiteral("We will launch on iOS in March"),
                           QStringLiteral("We will launch on Android in March"),
                           QStringLiteral("We will launch on the web in March")};
        QTest::newRow("list after the verb")
            << QStringLiteral(
                   "The episodes are, one on pricing, one on clients, and one on burnout.")
            << QStringList{QStringLiteral("The episodes are one on pricing"),
                           QStringLiteral("The episodes are one on clients"),
                           QStringLiteral("The episodes are one on burnout")};
        QTest::newRow("long sentence split at a clause joint")
            << QStringLiteral(
                   "The landing page needs a signup form for the waitlist, and we want the pricing "
                   "table below the demo video.")
            << QStringList{QStringLiteral("The landing page needs a signup form for the waitlist"),
                           QStringLiteral("We want the pricing table below the demo video")};
        QTest::newRow("praise tail goes")
            << "We moved the docs to Notion, which is great."
            << QStringList{QStringLiteral("We moved the docs to Notion")};
        QTest::newRow("no idea") << "That's about it." << QStringList{};
    }
    void points() {
        QFETCH(QString, sentence);
        QFETCH(QStringList, points);
        const QList<Utterance> u = SpeechCleaner::clean(TranscriptReader::read(sentence));
        QCOMPARE(PointWriter::points(u.isEmpty() ? QStringList() : u.first().tokens), points);
    }

    // Transcripts as the recognizer hands them over, one run of words or one
    // sentence per utterance, give short points and a root that names more
    // than its only branch.
    void noteShape_data() {
        QTest::addColumn<QString>("transcript");
        QTest::addColumn<int>("sections");
        QTest::addColumn<int>("actionItems");
        const QStringList garden = {
            QStringLiteral("okay so this is the plan for the garden this spring"),
            QStringLiteral(
                "the compost bin is full and it needs turning every week until the end of april"),
            QStringLiteral("we want to grow tomatoes along the south fence because that side gets "
                           "the most sun "
                           "in the afternoon"),
            QStringLiteral(
                "last year the tomatoes split after the heavy rain so this year we will water them "
                "less and we will put straw around the plants to keep the soil even"),
            QStringLiteral("there is a leaking pipe under the outside tap and the water runs "
                           "straight into the "
                           "path"),
            QStringLiteral("the whole budget for the garden is two hundred dollars"),
            QStringLiteral("most of that goes on seeds and soil and a new hose"),
            QStringLiteral("the beans can go in the raised bed next to the shed"),
            QStringLiteral("i need to call the plumber about the leaking pipe on monday"),
            QStringLiteral("we should buy the tomato seeds this weekend"),
            QStringLiteral("remember to order ten bags of soil before the end of the month")};
        QTest::newRow("one unpunctuated run") << garden.join(QLatin1Char(' ')) << 2 << 4;
        QStringList sentences;
        for (const QString &s : garden)
            sentences.append(SpokenText::capitalizedFirst(s) + QLatin1Char('.'));
        QTest::newRow("one sentence per utterance") << sentences.join(QLatin1Char(' ')) << 2 << 3;
        QTest::newRow("a run without joints")
            << "the new hose from the garden centre on the corner of the high street near the "
               "station costs forty dollars with the brass fittings for the outside tap at the "
               "back of the house next to the kitchen window"
            << 1 << 0;
        QTest::newRow("a misheard pair said throughout")
            << "The top post is full. We turn the top post every week. The top post goes on the "
               "tomatoes. The top post needs more leaves."
            << 1 << 0;
        QTest::newRow("noise heard as fillers")
            << "Ah. Oh. Ahh the compost ahh. Oh the compost bin is full. Hmm. The compost needs "
               "turning. Oh oh."
            << 1 << 0;
    }
    void noteShape() {
        QFETCH(QString, transcript);
        QFETCH(int, sections);
        QFETCH(int, actionItems);
        const WrittenNote note = NoteWriter::write(transcript);
        QList<NoteSection> noteSections;
        QStringList leaves = note.actionItems;
        for (const WrittenSection &s : note.sections) {
            noteSections.append({s.heading, s.points});
            leaves += s.points;
        }
        for (const QString &leaf : leaves)
            QVERIFY2(SpokenText::wordCount(SpokenText::tokenize(leaf)) <= 25, qPrintable(leaf));
        QCOMPARE(note.sections.size(), sections);
        QCOMPARE(note.actionItems.size(), actionItems);
        // Every content word of the transcript stays in a leaf.
        const QStringList said = SpokenText::contentStems(SpokenText::tokenize(transcript));
        const QStringList kept =
            SpokenText::contentStems(SpokenText::tokenize(leaves.join(QStringLiteral(" "))));
        QStringList lost;
        for (const QString &s : said)
            if (!kept.contains(s) && s != QLatin1String("ahh"))
                lost.append(s);
        QVERIFY2(lost.size() <= said.size() / 10, qPrintable(lost.join(QLatin1Char(' '))));

        const QList<MapNode> nodes =
            OnDeviceModelClient::buildNodeTree(note.title, noteSections, note.actionItems);
        QStringList branches;
        for (const MapNode &n : nodes)
            if (n.parentId == QStringLiteral("root"))
                branches.append(n.label.toLower());
        QVERIFY2(branches.size() > 1 || !branches.contains(note.title.toLower()),
                 qPrintable(note.title));
        for (const QString &label : branches + QStringList{note.title.toLower()})
            for (const QString &word : label.split(QLatin1Char(' ')))
                QVERIFY2(!QStringList({QStringLiteral("ah"), QStringLiteral("ahh"),
                                       QStringLiteral("oh"), QStringLiteral("hmm")})
                              .contains(word),
                         qPrintable(label));
    }

    void themesAndRepeats() {
        const WrittenNote note = NoteWriter::write(QStringLiteral(
            "The garden needs new soil in the raised beds. The garden fence is broken near the "
            "gate. The raised beds get sun in the morning. The garden hose leaks at the tap. "
            "The kitchen tiles cost 40 dollars a box. The kitchen sink leaks under the cabinet. "
            "The kitchen lights flicker at night. The kitchen tiles are 40 dollars a box. "
            "The garden fence is broken near the gate, I mean it's really broken."));
        QCOMPARE(note.sections.size(), 2);
        QCOMPARE(note.sections[0].heading, QStringLiteral("Garden"));
        QCOMPARE(note.sections[1].heading, QStringLiteral("Kitchen"));
        QCOMPARE(note.sections[0].points.size(), 4); // the fence, said twice, is one point
        QCOMPARE(note.sections[1].points.size(), 3); // so are the tiles
        QVERIFY(sectionHolding(note, QStringLiteral("raised beds get sun")) == &note.sections[0]);
        // The word said most often names it; two themes are not joined by "and".
        QCOMPARE(note.title, QStringLiteral("Garden Notes"));
        QVERIFY(!note.overview.isEmpty());
    }

    void mergeKeepsSectionsAndAddsNewThemes() {
        WrittenNote existing;
        existing.title = QStringLiteral("House \"jobs\"");
        existing.overview = QStringLiteral("Old.");
        existing.sections = {
            {QStringLiteral("Garden"), {QStringLiteral("New soil for the beds")}},
            {QStringLiteral("Kitchen"), {QStringLiteral("Tiles cost 40 dollars")}}};
        existing.actionItems = {QStringLiteral("Buy soil")};
        const WrittenNote merged = NoteWriter::merge(
            existing, QStringLiteral("The garden gate squeaks. The car needs new tyres before "
                                     "winter. The car battery is weak. We need to buy soil."));
        QCOMPARE(merged.title, existing.title);
        QCOMPARE(merged.sections.size(), 3);
        QCOMPARE(merged.sections[0].points,
                 (QStringList{QStringLiteral("New soil for the beds"),
                              QStringLiteral("The garden gate squeaks")}));
        QCOMPARE(merged.sections[1], existing.sections[1]);
        QCOMPARE(merged.sections[2].heading, QStringLiteral("Car"));
        QCOMPARE(merged.actionItems, QStringList{QStringLiteral("Buy soil")});
    }

    void promptsAndSchema() {
        const auto plain = EmbeddedNoteModel::readPrompt(QStringLiteral("just words"));
        QCOMPARE(plain.transcript, QStringLiteral("just words"));
        QVERIFY(!plain.existing);
        const auto merge = EmbeddedNoteModel::readPrompt(QStringLiteral(
            "<existing_note title=\"A \"quoted\" title\">\n{\"actionItems\":[],\"overview\":\"O\","
            "\"sections\":[{\"heading\":\"H\",\"points\":[\"p\"]}]}\n</existing_note>\n\n"
            "<new_recording>\nline one\nline two\n</new_recording>\n\nMerge ..."));
        QCOMPARE(merge.transcript, QStringLiteral("line one\nline two"));
        QVERIFY(merge.existing);
        QCOMPARE(merge.existing->title, QStringLiteral("A \"quoted\" title"));
        QCOMPARE(merge.existing->sections,
                 (QList<WrittenSection>{{QStringLiteral("H"), {QStringLiteral("p")}}}));

        // Another record type gets the same note by the meaning of its fields.
        auto item = std::make_shared<GenerationSchema>(GenerationSchema{
            QStringLiteral("Topic"),
            {{QStringLiteral("name"), GenerationSchema::Type::Text, QString(), nullptr},
             {QStringLiteral("bullets"), GenerationSchema::Type::TextList, QString(), nullptr}}});
        const GenerationSchema summary{
            QStringLiteral("Summary"),
            {{QStringLiteral("headline"), GenerationSchema::Type::Text,
              QStringLiteral("The title."), nullptr},
             {QStringLiteral("todo"), GenerationSchema::Type::TextList, QString(), nullptr},
             {QStringLiteral("topics"), GenerationSchema::Type::RecordList, QString(), item},
             {QStringLiteral("mood"), GenerationSchema::Type::Text, QString(), nullptr}}};
        const WrittenNote note{QStringLiteral("T"),
                               QStringLiteral("O"),
                               {{QStringLiteral("H"), {QStringLiteral("p")}}},
                               {QStringLiteral("a")}};
        const QJsonObject filled = EmbeddedNoteModel::fill(note, summary);
        QCOMPARE(filled.value(QStringLiteral("headline")).toString(), QStringLiteral("T"));
        QCOMPARE(filled.value(QStringLiteral("todo")).toArray(), QJsonArray{QStringLiteral("a")});
        QCOMPARE(filled.value(QStringLiteral("topics")).toArray(),
                 (QJsonArray{
                     QJsonObject{{QStringLiteral("name"), QStringLiteral("H")},
                                 {QStringLiteral("bullets"), QJsonArray{QStringLiteral("p")}}}}));
        QCOMPARE(filled.value(QStringLiteral("mood")).toString(), QString());
    }

    void contextWindow() {
        const GenerationSchema schema{
            QStringLiteral("S"),
            {{QStringLiteral("title"), GenerationSchema::Type::Text, {}, nullptr}}};
        EmbeddedNoteModel model;
        const QString fits =
            QStringLiteral("word ").repeated(EmbeddedNoteModel::contextWindowWords - 2);
        QVERIFY(!model.generate(QStringLiteral("be brief"), fits, schema, false).isEmpty());
        try {
            model.generate(QStringLiteral("be brief"), fits, schema,
                           true); // the schema tips it over
            QFAIL("no error");
        } catch (const GenerationError &e) {
            QCOMPARE(e.kind(), GenerationError::Kind::exceededContextWindowSize);
        }
    }
};

QUILLORY_TEST_MAIN(TestNoteWriter)
#include "tst_notewriter.moc"
