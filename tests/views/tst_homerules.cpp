/*
 * Checks the rules behind the home screen as plain function calls: which documents a search lists,
 * what a card shows and says, how a layout name is read, where a menu lands and how hover and
 * selection change. No view or store is built; a test makes its input with document() or tree(),
 * or from literals, and compares the returned value. Many tests are fed by a slot of the same name
 * ending in _data, whose rows hold input and expected result side by side. layoutNames is the one
 * test here that reads and writes UserDefaults, so its rows have to set up the stored key
 * themselves.
 */
#include "TestMain.h"

#include "views/home/CardRules.h"
#include "views/home/HomeLayout.h"
#include "views/home/HomeRules.h"
#include "views/home/HomeStyle.h"
#include "views/home/HomeTexts.h"
#include "views/home/MapFilter.h"

#include "platform/settings/UserDefaults.h"

namespace {

// The first label becomes the root, with no parent, and the later ones hang directly from it,
// since node ids are the list positions and "0" is the root's. Without labels the document has no
// nodes at all, so a search can then match just the title or the overview.
MindMapDocument document(const QString &title, const QString &overview = QString(),
                         const QStringList &labels = {}) {
    MindMapDocument d;
    d.title = title;
    d.note.overview = overview;
    for (int i = 0; i < labels.size(); ++i)
        d.nodes.append(MapNode{QString::number(i),
                               i == 0 ? std::nullopt : std::optional(QStringLiteral("0")),
                               labels.at(i)});
    return d;
}

// A root with the given number of grandchildren under each of its children.
MindMapDocument tree(const QList<int> &grandchildren) {
    MindMapDocument d;
    // The root is added before the loop, so tree({}) is a document with one node and not an empty
    // one. miniMapBars_data uses that to tell "root alone" from "no nodes".
    d.nodes.append(MapNode{QStringLiteral("root"), std::nullopt, QStringLiteral("Root")});
    // The position in the list names the child: tree({0, 2}) gives root, c0, c1, c1g0 and c1g1, so
    // c0 is a leaf and c1 has two children.
    for (int c = 0; c < grandchildren.size(); ++c) {
        const QString child = QStringLiteral("c%1").arg(c);
        d.nodes.append(MapNode{child, QString(QStringLiteral("root")), child});
        for (int g = 0; g < grandchildren.at(c); ++g)
            d.nodes.append(
                MapNode{QStringLiteral("%1g%2").arg(child).arg(g), child, QStringLiteral("leaf")});
    }
    return d;
}

} // namespace

// QtTest runs the private slots as tests, and a slot with a _data partner once for each row of
// that table. Column names and types in the partner must agree with the QFETCH lines, as they are
// matched at run time and not by the compiler.
class TestHomeRules : public QObject {
    Q_OBJECT
private slots:
    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("listed");
        // The document: title "Café Plans", overview "Budget review for
        // Q3", nodes "Root" and "Hiring  pipeline" (two blanks).
        QTest::newRow("empty lists all") << ""
                                         << "en_US" << true;
        // Lower-casing has to reach accented letters too: É must meet the é of the title, not just
        // C, A and F their small forms.
        QTest::newRow("title, other case") << "CAFÉ"
                                           << "en_US" << true;
        QTest::newRow("title, small letters") << "plans"
                                              << "en_US" << true;
        // Case is ignored but the accent is not stripped, so e and é stay different letters.
        QTest::newRow("accent is significant") << "cafe"
                                               << "en_US" << false;
        QTest::newRow("overview") << "review FOR"
                                  << "en_US" << true;
        QTest::newRow("a node label") << "hiring  pipe"
                                      << "en_US" << true;
        // The label has two blanks between the words and the search has one. The search is sought
        // as one run of characters, so it fails here, although both "hiring" and "pipe" occur in
        // the label.
        QTest::newRow("not split into words") << "hiring pipe"
                                              << "en_US" << false;
        // A lone blank counts as text to look for, and the title has one between its two words.
        QTest::newRow("one blank is sought") << " "
                                             << "en_US" << true;
        // Nothing follows "Plans" in the title, so the kept blank finds no partner. Trimming the
        // search would turn this row to true, and so would joining title and overview with a blank
        // before searching.
        QTest::newRow("trailing blank is kept") << "plans "
                                                << "en_US" << false;
        QTest::newRow("nowhere") << "zebra"
                                 << "en_US" << false;
        // Turkish capital dotted I lowers to the plain i only in Turkish.
        QTest::newRow("turkish dotted capital") << "HİRİNG"
                                                << "tr_TR" << true;
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(QString, locale);
        QFETCH(bool, listed);
        const MindMapDocument d =
            document(QStringLiteral("Café Plans"), QStringLiteral("Budget review for Q3"),
                     {QStringLiteral("Root"), QStringLiteral("Hiring  pipeline")});
        // The locale is handed to the filter by the row, so the result of the case rules does not
        // hang on the language of the machine running the test.
        QCOMPARE(MapFilter(search, QLocale(locale)).matches(d), listed);
    }

    // The store's order is kept, and a masked document is found by its
    // hidden title.
    void filterKeepsOrderAndFindsMasked() {
        MindMapDocument masked = document(QStringLiteral("Secret launch"));
        masked.masked = true;
        const QList<MindMapDocument> documents{
            document(QStringLiteral("Launch day")), document(QStringLiteral("Groceries")), masked,
            document(QStringLiteral("Other"), QStringLiteral("launch notes"))};
        // apply() returns positions in the list it was given, not documents. "Groceries" at 1
        // drops out, and the last document gets in through its overview, as its title is "Other".
        QCOMPARE(MapFilter(QStringLiteral("launch")).apply(documents), (QList<int>{0, 2, 3}));
        QCOMPARE(MapFilter(QStringLiteral("")).apply(documents), (QList<int>{0, 1, 2, 3}));
    }

    void shownTitle_data() {
        // The flag has three states: true, false and absent. The last two must give the same card.
        QTest::addColumn<std::optional<bool>>("masked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accessible");
        // The mask is ten characters long while the title "Plans" has five, so the title's length
        // does not show through. The spoken name is words instead of the marks.
        QTest::newRow("masked") << std::optional<bool>(true) << QString(10, QChar(0x2731))
                                << "Masked mind map";
        QTest::newRow("false") << std::optional<bool>(false) << "Plans"
                               << "Plans";
        QTest::newRow("absent") << std::optional<bool>() << "Plans"
                                << "Plans";
    }
    void shownTitle() {
        QFETCH(std::optional<bool>, masked);
        QFETCH(QString, title);
        QFETCH(QString, accessible);
        MindMapDocument d = document(QStringLiteral("Plans"));
        d.masked = masked;
        QCOMPARE(CardRules::shownTitle(d), title);
        QCOMPARE(CardRules::accessibleName(d), accessible);
    }

    void recordingsText_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Zero takes the plural; the singular is for exactly one.
        QTest::newRow("none") << 0 << "0 recordings";
        QTest::newRow("one") << 1 << "1 recording";
        QTest::newRow("two") << 2 << "2 recordings";
    }
    void recordingsText() {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(HomeTexts::recordings(count), text);
    }

    // What a reader hears after a card's name: what the card shows under
    // its title, in its order, empty parts left out.
    void cardDetails_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("recordings");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("details");
        QTest::newRow("all") << "Mar 5, 2025"
                             << "2 recordings"
                             << "Processing"
                             << "Mar 5, 2025 \u00b7 2 recordings \u00b7 Processing";
        QTest::newRow("no status") << "Mar 5, 2025"
                                   << "1 recording"
                                   << ""
                                   << "Mar 5, 2025 \u00b7 1 recording";
        // A status made of a blank counts as empty, so no separator is left hanging at the end.
        QTest::newRow("blank status") << "Mar 5, 2025"
                                      << "0 recordings"
                                      << " "
                                      << "Mar 5, 2025 \u00b7 0 recordings";
    }
    void cardDetails() {
        QFETCH(QString, date);
        QFETCH(QString, recordings);
        QFETCH(QString, status);
        QFETCH(QString, details);
        QCOMPARE(HomeTexts::cardDetails(date, recordings, status), details);
    }

    // Only a title with marks piled on a letter is cut at its row.
    void titleOverflows_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("overflows");
        // The test is about marks per letter, not their total or the title's length: three accents
        // spread over three letters pass, five on one Z do not, and 10000 plain letters pass. The
        // table leaves open where between one and five the limit lies.
        QTest::newRow("plain") << "Garden plan" << false;
        QTest::newRow("one accent each")
            << QStringLiteral("Cafe\u0301 re\u0301sume\u0301") << false;
        QTest::newRow("stacked marks")
            << QStringLiteral("Z\u0351\u036b\u0343\u036a\u0302algo") << true;
        QTest::newRow("long") << QString(10000, QLatin1Char('a')) << false;
        QTest::newRow("empty") << "" << false;
    }
    void titleOverflows() {
        QFETCH(QString, title);
        QFETCH(bool, overflows);
        QCOMPARE(HomeStyle::titleOverflows(title), overflows);
    }

    void dateText() {
        // Noon in local time keeps the date well away from midnight on both sides.
        const QDateTime date(QDate(2025, 3, 5), QTime(12, 0));
        QCOMPARE(CardRules::dateText(date, QLocale(QStringLiteral("en_US"))),
                 QString(QStringLiteral("Mar 5, 2025")));
        // The German text is checked by its parts, which leaves order and punctuation to Qt's
        // locale data. The whole text is printed on failure, since the parts alone would not show
        // what went wrong.
        const QString german = CardRules::dateText(date, QLocale(QStringLiteral("de_DE")));
        QVERIFY2(german.contains(QStringLiteral("5")) && german.contains(QStringLiteral("2025")) &&
                     german.contains(QStringLiteral("Mär")),
                 qPrintable(german));
    }

    void status_data() {
        QTest::addColumn<ProcessingState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        using T = CardRules::Tone;
        // The tone travels through the table as an int, and status() casts its result the same way
        // before comparing.
        QTest::newRow("idle") << ProcessingState::idle() << "" << int(T::None);
        QTest::newRow("transcribing")
            << ProcessingState::transcribing() << "Transcribing\u2026" << int(T::Blue);
        QTest::newRow("summarizing")
            << ProcessingState::summarizing() << "Building mind map\u2026" << int(T::Blue);
        // This one failure is recognised by its message and shown in blue as a step still to do,
        // not as an error. Rewording the message where it is produced would turn such cards red.
        QTest::newRow("not built") << ProcessingState::failed(QStringLiteral(
                                          "This recording hasn't been turned into a mind map yet."))
                                   << "Not built yet" << int(T::Blue);
        // The message is compared whole: one more blank at the end is enough to make it an
        // ordinary failure.
        QTest::newRow("not built, one blank more")
            << ProcessingState::failed(
                   QStringLiteral("This recording hasn't been turned into a mind map yet. "))
            << "Needs attention" << int(T::Red);
        // Other failures share one short text; the message itself does not appear on the card.
        QTest::newRow("interrupted") << ProcessingState::failed(QStringLiteral(
                                            "Processing was interrupted. Retry to finish it."))
                                     << "Needs attention" << int(T::Red);
    }
    void status() {
        QFETCH(ProcessingState, state);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const auto status = CardRules::status(state);
        QCOMPARE(status.text, text);
        QCOMPARE(int(status.tone), tone);
    }

    void statusCase() {
        // Vintage sets labels in capitals and Modern leaves them as written. The ellipsis has no
        // case and passes through unchanged.
        QCOMPARE(HomeStyle::label(AppTheme::Vintage, QStringLiteral("Transcribing\u2026")),
                 QString(QStringLiteral("TRANSCRIBING\u2026")));
        QCOMPARE(HomeStyle::label(AppTheme::Modern, QStringLiteral("Not built yet")),
                 QString(QStringLiteral("Not built yet")));
    }

    void miniMapBars_data() {
        QTest::addColumn<MindMapDocument>("document");
        QTest::addColumn<QList<qreal>>("bars");
        QTest::newRow("no nodes") << MindMapDocument() << QList<qreal>{};
        QTest::newRow("root alone") << tree({}) << QList<qreal>{};
        // A bar is 30 wide plus 14 for each sub-branch, up to 114: none gives 30, one gives 44,
        // six give 30 + 84 = 114, and nine would give 156 but stay at 114.
        QTest::newRow("widths by sub-branches")
            << tree({0, 1, 6, 9}) << QList<qreal>{30, 44, 114, 114};
        // Five bars at most, taken from the front in node order. The fifth child has four
        // sub-branches, hence 30 + 56 = 86; the wider ones behind it are left out.
        QTest::newRow("first five of eight")
            << tree({0, 1, 2, 3, 4, 5, 6, 7}) << QList<qreal>{30, 44, 58, 72, 86};
        // A root is a node without a parent id. Node "a" names a parent that is not in the
        // document, which does not make it a root, so there are no bars although "b" hangs from
        // it.
        MindMapDocument orphaned;
        orphaned.nodes = {
            MapNode{QStringLiteral("a"), QString(QStringLiteral("missing")), QStringLiteral("A")},
            MapNode{QStringLiteral("b"), QString(QStringLiteral("a")), QStringLiteral("B")}};
        QTest::newRow("every node has a parent") << orphaned << QList<qreal>{};
    }
    void miniMapBars() {
        QFETCH(MindMapDocument, document);
        QFETCH(QList<qreal>, bars);
        QCOMPARE(CardRules::miniMapBars(document), bars);
    }

    void layoutNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<std::optional<HomeLayout>>("parsed");
        QTest::addColumn<HomeLayout>("loaded");
        QTest::newRow("grid") << "grid" << std::optional(HomeLayout::Grid) << HomeLayout::Grid;
        QTest::newRow("list") << "list" << std::optional(HomeLayout::List) << HomeLayout::List;
        // Parsing is exact, capitals included, and gives nothing for an unknown name. Loading then
        // falls back to Grid, so a stray stored value still yields a usable layout.
        QTest::newRow("capital G") << "Grid" << std::optional<HomeLayout>() << HomeLayout::Grid;
        QTest::newRow("other") << "tiles" << std::optional<HomeLayout>() << HomeLayout::Grid;
        // The null string stands for a key that is not stored at all.
        QTest::newRow("absent") << QString() << std::optional<HomeLayout>() << HomeLayout::Grid;
    }
    void layoutNames() {
        QFETCH(QString, stored);
        QFETCH(std::optional<HomeLayout>, parsed);
        QFETCH(HomeLayout, loaded);
        QCOMPARE(homeLayoutFromRawValue(stored), parsed);
        // The key has to be removed and not just left alone: the row before this one ended by
        // storing List, which would otherwise be loaded here.
        if (stored.isNull())
            UserDefaults::shared().remove(QStringLiteral("homeLayout"));
        else
            UserDefaults::shared().setValue(QStringLiteral("homeLayout"), stored);
        QCOMPARE(loadHomeLayout(), loaded);
        storeHomeLayout(HomeLayout::List);
        QCOMPARE(UserDefaults::shared().string(QStringLiteral("homeLayout")),
                 std::optional<QString>(QStringLiteral("list")));
    }

    void menuPoints() {
        // The two points are added: 40 + 12 and 200 + 30.
        QCOMPARE(HomeRules::menuPointAtClick({40, 200}, {12, 30}), QPointF(52, 230));
        // The button's right edge is at 336 and its bottom at 136, so the menu starts 190 left of
        // the one and 6 below the other.
        QCOMPARE(HomeRules::menuPointBelowButton(QRectF(300, 110, 36, 26)), QPointF(146, 142));
    }

    void hover_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QString>("after");
        QTest::newRow("enter") << ""
                               << "A" << true << "A";
        QTest::newRow("enter another") << "A"
                                       << "B" << true << "B";
        QTest::newRow("leave the hovered") << "A"
                                           << "A" << false << "";
        // Moving between neighbouring cards can deliver the enter of B before the leave of A. A
        // leave therefore clears the hover just when it names the hovered card; without that check
        // B would lose its highlight.
        QTest::newRow("late leave of the last") << "B"
                                                << "A" << false << "B";
    }
    void hover() {
        QFETCH(QString, current);
        QFETCH(QString, id);
        QFETCH(bool, inside);
        QFETCH(QString, after);
        QCOMPARE(HomeRules::hoverAfter(current, id, inside), after);
    }

    void selectAll_data() {
        using Set = QSet<QString>;
        QTest::addColumn<Set>("selected");
        QTest::addColumn<Set>("listed");
        QTest::addColumn<bool>("readsNone");
        QTest::addColumn<Set>("after");
        QTest::newRow("nothing selected") << Set{} << Set{QStringLiteral("a"), QStringLiteral("b")}
                                          << false << Set{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("all listed")
            << Set{QStringLiteral("a"), QStringLiteral("b")}
            << Set{QStringLiteral("a"), QStringLiteral("b")} << true << Set{};
        // "b" is listed but not selected, so the button still offers to select all. The result is
        // the listed set itself, not a union, which is how the unlisted "x" falls away.
        QTest::newRow("hidden ones dropped")
            << Set{QStringLiteral("a"), QStringLiteral("x")}
            << Set{QStringLiteral("a"), QStringLiteral("b")} << false
            << Set{QStringLiteral("a"), QStringLiteral("b")};
        // An empty list would trivially count as wholly selected, so it needs its own case to keep
        // the button from reading "none". Toggling still drops "x", because the listed set it
        // takes over is empty.
        QTest::newRow("nothing listed") << Set{QStringLiteral("x")} << Set{} << false << Set{};
        QTest::newRow("nothing at all") << Set{} << Set{} << false << Set{};
    }
    void selectAll() {
        using Set = QSet<QString>;
        QFETCH(Set, selected);
        QFETCH(Set, listed);
        QFETCH(bool, readsNone);
        QFETCH(Set, after);
        QCOMPARE(HomeRules::selectsNone(selected, listed), readsNone);
        QCOMPARE(HomeRules::toggledAll(selected, listed), after);
    }

    // The header's buttons get what is left after the insets (2 × 32), the
    // mark (86), three spacings (3 × 14), the title and the 16-point space.
    void headerButtonRoom() {
        // The parts are written out so that a changed measure can be found in the sum; the result
        // is 692.
        QCOMPARE(HomeRules::headerButtonRoom(1100, 200), 1100.0 - 64 - 86 - 42 - 200 - 16);
    }

    void texts() {
        QCOMPARE(HomeTexts::noteHelp(),
                 QString(QStringLiteral("Start a mind map by typing or pasting text (Ctrl+T)")));
        QCOMPARE(HomeTexts::selectedCount(3), QString(QStringLiteral("3 selected")));
        // The argument is the present state and the text names the action that changes it, so true
        // gives "Unmask".
        QCOMPARE(HomeTexts::maskEntry(true), QString(QStringLiteral("Unmask Title")));
        QCOMPARE(HomeTexts::maskEntry(false), QString(QStringLiteral("Mask Title")));
        QCOMPARE(HomeTexts::renameItem(), QString(QStringLiteral("Rename\u2026")));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included after it, as the .moc line below does.
QUILLORY_TEST_MAIN(TestHomeRules)
#include "tst_homerules.moc"
