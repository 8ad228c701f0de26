/*
 * Drives HomeListModel without a view: lists of documents, a search text and a set of selected ids
 * go in, and the rows, roles and change signals that come out are compared with what a view would
 * need. document(), titles() and colorAt() build the input and read the rows back through data().
 * Spies are attached after the first setDocuments, so the initial filling isn't counted and the
 * numbers belong to the later steps. Several tests also run a QAbstractItemModelTester, which
 * fails them when the signals and the rows disagree.
 */
#include "TestMain.h"

#include "model/DocumentCoding.h"
#include "ui/theme/ThemeColors.h"
#include "views/home/HomeListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Relies on a new document getting an id of its own, since the model tells rows apart by id. A
// colour left out stays nullopt, which differs from colour 0.
MindMapDocument document(const QString &title, std::optional<qint64> coverColor = {},
                         std::optional<qint64> coverColorModern = {}) {
    MindMapDocument d;
    d.title = title;
    d.coverColor = coverColor;
    d.coverColorModern = coverColorModern;
    return d;
}

// Reads through data() in row order, as a view does, so it also works inside a signal handler to
// show what the model offers at that moment.
QStringList titles(const HomeListModel &model) {
    QStringList list;
    for (int row = 0; row < model.count(); ++row)
        list.append(model.data(model.index(row), HomeListModel::TitleRole).toString());
    return list;
}

// An invalid QVariant means no chosen colour. Testing isValid() first matters because toLongLong()
// turns an invalid value into 0, which is a colour index in its own right.
std::optional<qint64> colorAt(const HomeListModel &model, int row, int role) {
    const QVariant value = model.data(model.index(row), role);
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

} // namespace

// Each test builds its own model and documents, so they share no state and can run in any order.
class TestHomeListModel : public QObject {
    Q_OBJECT
private slots:
    // Rows follow the store's order; a search lists the matches in that
    // order and the count follows.
    void orderAndSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all") << QStringLiteral("")
                             << QStringList{QStringLiteral("Alpha plan"), QStringLiteral("Beta"),
                                            QStringLiteral("Gamma plan"), QStringLiteral("Delta")};
        QTest::newRow("some") << QStringLiteral("PLAN")
                              << QStringList{QStringLiteral("Alpha plan"),
                                             QStringLiteral("Gamma plan")};
        QTest::newRow("none") << "zzz" << QStringList{};
    }
    void orderAndSearch() {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        model.setDocuments(
            {document(QStringLiteral("Alpha plan")), document(QStringLiteral("Beta")),
             document(QStringLiteral("Gamma plan")), document(QStringLiteral("Delta"))});
        QSignalSpy counts(&model, &HomeListModel::countChanged);
        model.setSearch(search);
        QCOMPARE(titles(model), listed);
        // "all" sets an empty search on an unfiltered list, so four rows stay four and nothing is
        // emitted. "some" goes from 4 to 2 and "none" from 4 to 0, each with one signal, however
        // many rows go.
        QCOMPARE(counts.size(), listed.size() == 4 ? 0 : 1);
    }

    // A document without a chosen colour takes the colour of its place in
    // the filtered list; a chosen one shows wherever it stands, and an index
    // beyond 32 bits is reduced into the palette.
    void swatchByFilteredPosition_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<int>>("swatches");
        // Documents: A (none), b (vintage 5), C (none), D (vintage 2^33 + 1,
        // modern 10).
        QTest::newRow("vintage, all") << AppTheme::Vintage << "" << QList<int>{0, 5, 2, 9};
        // "c" keeps C and cD. C has no colour and moves from row 2 to row 0, so its swatch changes
        // from 2 to 0, while the chosen colour of cD stays 9 in row 1.
        QTest::newRow("vintage, filtered") << AppTheme::Vintage << "c" << QList<int>{0, 9};
        QTest::newRow("vintage, upper case") << AppTheme::Vintage << "B" << QList<int>{5};
        // b has a vintage colour but no modern one, so here it falls back to its row, 1, rather
        // than to 5.
        QTest::newRow("modern, all") << AppTheme::Modern << "" << QList<int>{0, 1, 2, 3};
        // cD stands alone in row 0 and still shows swatch 3, so the 3 comes from its modern index
        // 10 and not from its row.
        QTest::newRow("modern, filtered") << AppTheme::Modern << "d" << QList<int>{3};
    }
    void swatchByFilteredPosition() {
        QFETCH(AppTheme, theme);
        QFETCH(QString, search);
        QFETCH(QList<int>, swatches);
        HomeListModel model;
        // Cut to 32 bits this would be 1 and give swatch 1; expecting 9 proves that the reduction
        // works on the full 64-bit value.
        const qint64 big = (qint64(1) << 33) + 1; // 8589934593 = 22 × 390451572 + 9
        model.setDocuments({document(QStringLiteral("A")), document(QStringLiteral("b"), 5),
                            document(QStringLiteral("C")),
                            document(QStringLiteral("cD"), big, 10)});
        model.setSearch(search);
        QCOMPARE(model.count(), swatches.size());
        for (int row = 0; row < model.count(); ++row) {
            const ThemeSwatch shown = ThemeColors::coverSwatch(
                theme, colorAt(model, row, HomeListModel::CoverColorRole),
                colorAt(model, row, HomeListModel::CoverColorModernRole), row);
            QCOMPARE(shown, ThemeColors::swatch(theme, swatches.at(row)));
        }
    }

    // Cells keep their identity: typing more letters removes rows, taking
    // letters away inserts them again, a re-sorted store moves a row, and
    // nothing is reset.
    void rowsKeepIdentity() {
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        QList<MindMapDocument> documents{
            document(QStringLiteral("one")), document(QStringLiteral("two")),
            document(QStringLiteral("three")), document(QStringLiteral("four"))};
        model.setDocuments(documents);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

        model.setSearch(QStringLiteral("t"));
        QCOMPARE(titles(model), (QStringList{QStringLiteral("two"), QStringLiteral("three")}));
        QCOMPARE(removed.size(), 2); // "one", then "four": two runs
        model.setSearch(QStringLiteral(""));
        QCOMPARE(titles(model), (QStringList{QStringLiteral("one"), QStringLiteral("two"),
                                             QStringLiteral("three"), QStringLiteral("four")}));
        // "one" comes back before the rows that stayed and "four" after them, so two separate runs
        // are inserted; a reset or a full refill would lose the cells of "two" and "three".
        QCOMPARE(inserted.size(), 2);

        // "three" saved anew goes first.
        documents.move(2, 0);
        documents[0].title = QStringLiteral("three");
        model.setDocuments(documents);
        QCOMPARE(titles(model), (QStringList{QStringLiteral("three"), QStringLiteral("one"),
                                             QStringLiteral("two"), QStringLiteral("four")}));
        QCOMPARE(moved.size(), 1);

        // One gone, one new.
        documents.removeAt(1);
        documents.insert(2, document(QStringLiteral("five")));
        model.setDocuments(documents);
        QCOMPARE(titles(model), (QStringList{QStringLiteral("three"), QStringLiteral("two"),
                                             QStringLiteral("five"), QStringLiteral("four")}));
        QCOMPARE(resets.size(), 0);
    }

    // A search that widens ("review p" back to "review ") only inserts the
    // rows it adds: the rows that stay are neither removed nor moved, and
    // keep their order.
    void wideningKeepsTheRowsThatStay() {
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        model.setDocuments(
            {document(QStringLiteral("review plan")), document(QStringLiteral("review budget")),
             document(QStringLiteral("a review of it")), document(QStringLiteral("review people")),
             document(QStringLiteral("reviews"))});
        model.setSearch(QStringLiteral("review p"));
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("review plan"), QStringLiteral("review people")}));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        // Flattens the runs into row numbers, so one signal for rows 1 to 2 and two signals of one
        // row both pass.
        QList<int> insertedRows;
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) {
                    for (int row = first; row <= last; ++row)
                        insertedRows.append(row);
                });
        // The trailing space counts: "reviews" has none after "review" and stays out. "a review of
        // it" matches in the middle of its title.
        model.setSearch(QStringLiteral("review "));
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("review plan"), QStringLiteral("review budget"),
                              QStringLiteral("a review of it"), QStringLiteral("review people")}));
        // "review budget" and "a review of it" land in rows 1 and 2, which pushes "review people"
        // from 1 to 3 without a move signal.
        QCOMPARE(insertedRows, (QList<int>{1, 2}));
        QCOMPARE(removed.size(), 0);
        QCOMPARE(moved.size(), 0);
        QCOMPARE(resets.size(), 0);
    }

    // A list that holds one id twice lists it once: as the first of its
    // documents that matches the search, through searches and new lists.
    void idHeldTwiceListedOnce() {
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        MindMapDocument twin = document(QStringLiteral("copy plan"));
        // The id of a temporary document, used as a fresh shared id; documents[0] is given the
        // same one below, so documents 0 and 2 are the pair.
        twin.id = document(QStringLiteral("original")).id;
        QList<MindMapDocument> documents{document(QStringLiteral("original")),
                                         document(QStringLiteral("other plan")), twin};
        documents[0].id = twin.id;
        model.setDocuments(documents);
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("original"), QStringLiteral("other plan")}));
        // "original" doesn't match, so the id is now shown by its second document, behind "other
        // plan": the same id goes from row 0 to row 1 and changes its title.
        model.setSearch(QStringLiteral("plan"));
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("other plan"), QStringLiteral("copy plan")}));
        model.setSearch(QStringLiteral(""));
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("original"), QStringLiteral("other plan")}));

        // The first copy gone: the second takes the id's row.
        documents.removeFirst();
        model.setDocuments(documents);
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("other plan"), QStringLiteral("copy plan")}));
        QCOMPARE(model.indexOf(DocumentCoding::uuidText(twin.id)), 1);
    }

    // A view reading the rows while a shorter list removes some sees each
    // remaining row with its own document, never another one's or none.
    void rowsReadWhileRemoved() {
        HomeListModel model;
        QList<MindMapDocument> documents{
            document(QStringLiteral("one")), document(QStringLiteral("two")),
            document(QStringLiteral("three")), document(QStringLiteral("four"))};
        model.setDocuments(documents);
        QList<QStringList> seen;
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&] { seen.append(titles(model)); });

        // The two removed rows are neighbours and go as one run, so one entry is expected in seen.
        // The rows that stay were documents 2 and 3 and are now 0 and 1; positions kept from the
        // old list would point past the end of the new one.
        documents.remove(0, 2);
        // Tells the new list from the old one: the handler has to read the new title already, not
        // "three".
        documents[0].title = QStringLiteral("three again");
        model.setDocuments(documents);
        QCOMPARE(seen,
                 (QList<QStringList>{{QStringLiteral("three again"), QStringLiteral("four")}}));
        QCOMPARE(titles(model),
                 (QStringList{QStringLiteral("three again"), QStringLiteral("four")}));
    }

    // Contents change with the document: a rename shows at once.
    void changedDocumentIsRead() {
        HomeListModel model;
        QList<MindMapDocument> documents{document(QStringLiteral("old"))};
        model.setDocuments(documents);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        documents[0].title = QStringLiteral("new");
        documents[0].masked = true;
        model.setDocuments(documents);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.data(model.index(0), HomeListModel::TitleRole).toString(),
                 QString(QStringLiteral("new")));
        // Masking replaces the title in ShownTitleRole, while TitleRole above still gives "new".
        // Ten signs stand for three letters, so the length isn't given away.
        QCOMPARE(model.data(model.index(0), HomeListModel::ShownTitleRole).toString(),
                 QString(10, QChar(0x2731)));
    }

    // Only a row whose document changed is announced, with the roles that
    // read what changed; what no cell shows announces nothing.
    void changedRowsAndRoles_data() {
        // Picks the branch in the test below that changes the middle document; an empty role list
        // means that no signal may come at all.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("roles");
        using R = HomeListModel::Role;
        QTest::newRow("title") << "title"
                               << QList<int>{R::TitleRole, R::ShownTitleRole,
                                             R::AccessibleNameRole};
        QTest::newRow("masked") << "masked"
                                << QList<int>{R::ShownTitleRole, R::AccessibleNameRole,
                                              R::MaskedRole};
        QTest::newRow("saved again") << "updatedAt" << QList<int>{R::DateTextRole};
        QTest::newRow("recording") << "recording" << QList<int>{R::RecordingsTextRole};
        QTest::newRow("colours") << "colors"
                                 << QList<int>{R::CoverColorRole, R::CoverColorModernRole};
        QTest::newRow("state") << "state" << QList<int>{R::StatusTextRole, R::StatusToneRole};
        // The bars depend on which nodes there are; the next row changes a label and expects no
        // signal.
        QTest::newRow("new branch") << "node" << QList<int>{R::MiniMapBarsRole};
        QTest::newRow("label only") << "label" << QList<int>{};
        QTest::newRow("transcript") << "transcript" << QList<int>{};
    }
    void changedRowsAndRoles() {
        QFETCH(QString, change);
        QFETCH(QList<int>, roles);
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        QList<MindMapDocument> documents{document(QStringLiteral("one")),
                                         document(QStringLiteral("two")),
                                         document(QStringLiteral("three"))};
        // A node and a recording in each document give the "label" and "transcript" changes an
        // element 0 to write to, and the new node a "root" to hang from.
        for (MindMapDocument &d : documents) {
            d.nodes.append({QStringLiteral("root"), std::nullopt, d.title});
            d.recordings.append(Recording());
        }
        model.setDocuments(documents);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The non-const index detaches the list before d refers into it, so writing to d can't
        // alter a copy the list still shares its data with.
        MindMapDocument &d = documents[1];
        if (change == QStringLiteral("title"))
            d.title = QStringLiteral("zwei");
        else if (change == QStringLiteral("masked"))
            d.masked = true;
        else if (change == QStringLiteral("updatedAt"))
            d.updatedAt = d.updatedAt.addSecs(60);
        else if (change == QStringLiteral("recording"))
            d.recordings.append(Recording());
        else if (change == QStringLiteral("colors"))
            d.coverColor = 3, d.coverColorModern = 4;
        else if (change == QStringLiteral("state"))
            d.state = ProcessingState::failed(QStringLiteral("No."));
        else if (change == QStringLiteral("node"))
            d.nodes.append(
                {QStringLiteral("child"), QStringLiteral("root"), QStringLiteral("Child")});
        else if (change == QStringLiteral("label"))
            d.nodes[0].label = QStringLiteral("another");
        else if (change == QStringLiteral("transcript"))
            d.recordings[0].transcript = QStringLiteral("Words.");
        model.setDocuments(documents);
        // The contents did change, so silence here proves the model compares what the cells show
        // and not the whole document.
        if (roles.isEmpty()) {
            QCOMPARE(changed.size(), 0);
            return;
        }
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
        QList<int> announced = changed.at(0).at(2).value<QList<int>>();
        std::sort(announced.begin(), announced.end());
        std::sort(roles.begin(), roles.end());
        QCOMPARE(announced, roles);
    }

    // Rows that only come, go or move announce no contents; the rows that
    // stay and change place announce their place, once per change however
    // many runs of rows it takes. A selection announces the rows whose
    // selection changed.
    void searchAndSelectionAnnounceLittle() {
        HomeListModel model;
        QAbstractItemModelTester tester(&model);
        QList<MindMapDocument> documents{
            document(QStringLiteral("one")), document(QStringLiteral("two")),
            document(QStringLiteral("three")), document(QStringLiteral("four"))};
        model.setDocuments(documents);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // The rows announced, first and last, of each signal; each one
        // announces the place alone, and every row reads its own.
        auto placesAnnounced = [&] {
            // Mistakes are added as impossible rows, so the comparison with the expected rows
            // fails and shows which rule broke: -1 for a signal with other roles than
            // PositionRole, -2 for a row whose PositionRole isn't its own number.
            QList<QPair<int, int>> rows;
            for (const QList<QVariant> &signal : std::as_const(changed)) {
                rows.append({signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row()});
                if (signal.at(2).value<QList<int>>() != QList<int>{HomeListModel::PositionRole})
                    rows.append({-1, -1});
            }
            for (int row = 0; row < model.count(); ++row) {
                if (model.data(model.index(row), HomeListModel::PositionRole).toInt() != row)
                    rows.append({-2, -2});
            }
            // Starts the next step from nothing, so a result covers the changes since the previous
            // call.
            changed.clear();
            return rows;
        };
        using Rows = QList<QPair<int, int>>;
        // "one" and "four" go in two runs; "two" and "three" move up.
        model.setSearch(QStringLiteral("t"));
        QCOMPARE(removed.size(), 2);
        // One signal for two removals: "two" goes from row 1 to 0 and "three" from 2 to 1.
        QCOMPARE(placesAnnounced(), (Rows{{0, 1}}));
        // "three" goes after "two", which keeps its place.
        model.setSearch(QStringLiteral("tw"));
        QCOMPARE(placesAnnounced(), Rows{});
        // "one", "three" and "four" come back around "two".
        model.setSearch(QStringLiteral(""));
        // The three inserted rows aren't announced. "two" moves from 0 to 1, and that is the whole
        // range.
        QCOMPARE(placesAnnounced(), (Rows{{1, 1}}));
        // "three" moves to the top, "one" and "two" down, "four" stays.
        documents.move(2, 0);
        model.setDocuments(documents);
        // "three" goes from 2 to 0, "one" from 0 to 1 and "two" from 1 to 2, so one range takes in
        // the moved row and those it pushed down.
        QCOMPARE(placesAnnounced(), (Rows{{0, 2}}));

        // Rows: three, one, two, four.
        model.setSelected({DocumentCoding::uuidText(documents.at(1).id)});
        model.setSelected({DocumentCoding::uuidText(documents.at(1).id),
                           DocumentCoding::uuidText(documents.at(2).id)});
        // placesAnnounced() cleared the spy, so these two signals come from the selections: the
        // first selects row 1, the second adds row 2 and leaves row 1 unannounced because it was
        // selected before.
        QCOMPARE(changed.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(changed.at(i).at(0).toModelIndex().row(), i + 1);
            QCOMPARE(changed.at(i).at(1).toModelIndex().row(), i + 1);
            QCOMPARE(changed.at(i).at(2).value<QList<int>>(),
                     QList<int>{HomeListModel::SelectedRole});
        }
    }

    void selectedRole() {
        HomeListModel model;
        const MindMapDocument a = document(QStringLiteral("a"));
        model.setDocuments({a, document(QStringLiteral("b"))});
        model.setSelected({DocumentCoding::uuidText(a.id)});
        QVERIFY(model.data(model.index(0), HomeListModel::SelectedRole).toBool());
        QVERIFY(!model.data(model.index(1), HomeListModel::SelectedRole).toBool());
        QCOMPARE(model.indexOf(DocumentCoding::uuidText(a.id)), 0);
        // Text that is no id gives -1 rather than a row, so callers have to test for it.
        QCOMPARE(model.indexOf(QStringLiteral("not an id")), -1);
    }
};

QUILLORY_TEST_MAIN(TestHomeListModel)
#include "tst_homelistmodel.moc"
