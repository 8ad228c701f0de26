#include "TestMain.h"

#include "views/home/MapFilter.h"
#include "views/home/MapSearch.h"

namespace {

MindMapDocument document(const QString &title, const QString &overview = {},
                         const QStringList &labels = {}) {
    MindMapDocument d;
    d.title = title;
    d.note.overview = overview;
    for (const QString &label : labels)
        d.nodes.append({label, std::nullopt, label});
    return d;
}

// Letters whose case folding is not plain ASCII: the sharp s, the Greek
// sigmas, Deseret (outside the basic plane), the dotted and dotless i, and
// a text holding the separator character the search uses between fields.
QList<MindMapDocument> library() {
    return {
        document(QStringLiteral("Straße plans"), QStringLiteral("Budget review")),
        document(QStringLiteral("ΣΟΦΙΑ"), QStringLiteral("λόγος"),
                 {QStringLiteral("Root"), QStringLiteral("Hiring  pipeline")}),
        document(QString::fromUcs4(U"\U00010400\U00010401 notes"), QStringLiteral(""),
                 {QStringLiteral("İstanbul trip")}),
        document(QStringLiteral("Idle"),
                 QStringLiteral("one") + QChar(u'\0') + QStringLiteral("two"),
                 {QStringLiteral("ıı")}),
        document(QStringLiteral("plan B"), QStringLiteral(""), {QStringLiteral("Another PLAN")})};
}

} // namespace

class TestMapSearch : public QObject {
    Q_OBJECT
private slots:
    // Whatever the letters, the prepared search lists exactly what the
    // plain filter lists.
    void sameAsFilter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("locale");
        const QStringList searches{QStringLiteral(""),
                                   QStringLiteral("P"),
                                   QStringLiteral("σ"),
                                   QStringLiteral("PLA"),
                                   QStringLiteral("PLAN"),
                                   QStringLiteral("straße"),
                                   QStringLiteral("STRASSE"),
                                   QStringLiteral("σοφια"),
                                   QStringLiteral("ΛΌΓΟΣ"),
                                   QString::fromUcs4(U"\U00010428\U00010429"),
                                   QStringLiteral("istanbul"),
                                   QStringLiteral("İSTANBUL"),
                                   QStringLiteral("II"),
                                   QStringLiteral("hiring  pipe"),
                                   QStringLiteral("one") + QChar(u'\0') + QStringLiteral("two"),
                                   QStringLiteral("plans") + QChar(u'\0') +
                                       QStringLiteral("budget"),
                                   QStringLiteral("zebra")};
        for (const char *locale : {"en_US", "tr_TR"}) {
            for (const QString &search : searches)
                QTest::addRow("%s %s", locale, qPrintable(search))
                    << search << QString::fromUtf8(locale);
        }
    }
    void sameAsFilter() {
        QFETCH(QString, search);
        QFETCH(QString, locale);
        const QList<MindMapDocument> documents = library();
        MapSearch prepared;
        prepared.setDocuments(documents);
        QCOMPARE(prepared.matches(search, QLocale(locale)),
                 MapFilter(search, QLocale(locale)).apply(documents));
    }

    // Typing letter by letter and erasing again narrows and widens from
    // earlier results; each step still lists what the filter lists, also
    // after a document's title or labels change between keystrokes.
    void typingAndChanges() {
        QList<MindMapDocument> documents{
            document(QStringLiteral("plan one")), document(QStringLiteral("planet")),
            document(QStringLiteral("other"), QStringLiteral(""), {QStringLiteral("plant")}),
            document(QStringLiteral("Plan"))};
        MapSearch prepared;
        prepared.setDocuments(documents);
        const QString typed = QStringLiteral("plant");
        QStringList steps;
        for (qsizetype i = 1; i <= typed.size(); ++i)
            steps.append(typed.left(i));
        for (qsizetype i = typed.size() - 1; i >= 0; --i)
            steps.append(typed.left(i));
        for (const QString &step : steps)
            QCOMPARE(prepared.matches(step), MapFilter(step).apply(documents));

        QCOMPARE(prepared.matches(QStringLiteral("plan")), (QList<int>{0, 1, 2, 3}));
        documents[1].title = QStringLiteral("moon");
        documents[2].nodes[0].label = QStringLiteral("tree");
        documents.append(document(QStringLiteral("plane")));
        prepared.setDocuments(documents);
        QCOMPARE(prepared.matches(QStringLiteral("plan")), (QList<int>{0, 3, 4}));
        QCOMPARE(prepared.matches(QStringLiteral("plane")), (QList<int>{4}));
        QCOMPARE(prepared.matches(QStringLiteral("moo")), (QList<int>{1}));
    }

    // The texts are folded on a worker as the documents arrive, before any
    // search; a list that changes while the worker is at it (one text
    // changed, one document new) ends folded too, as does one that changes
    // while a later text is folded, and the folded texts find what the
    // filter finds, in both kinds of locale.
    void foldedBeforeTheFirstSearch_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("common case rules") << QStringLiteral("en_US");
        QTest::newRow("own case rules") << QStringLiteral("tr_TR");
    }
    void foldedBeforeTheFirstSearch() {
        QFETCH(QString, locale);
        const QLocale was;
        QLocale::setDefault(QLocale(locale));
        QList<MindMapDocument> documents = library();
        MapSearch prepared;
        prepared.setDocuments(documents);
        QVERIFY(!prepared.isFolded());
        documents[0].title = QStringLiteral("Strasse plans");
        documents.append(document(QStringLiteral("İzmir")));
        prepared.setDocuments(documents);
        QTRY_VERIFY(prepared.isFolded());
        // Then a worker given only a text in the middle of the list, whose
        // list changes again before it delivers.
        documents[documents.size() / 2].title = QStringLiteral("Grüße");
        prepared.setDocuments(documents);
        documents.prepend(document(QStringLiteral("Moose")));
        prepared.setDocuments(documents);
        QTRY_VERIFY(prepared.isFolded());
        for (const QString &search :
             {QStringLiteral("STRASSE"), QStringLiteral("izmir"), QStringLiteral("plan"),
              QStringLiteral("σοφια"), QStringLiteral("grüsse"), QStringLiteral("moose")})
            QCOMPARE(prepared.matches(search), MapFilter(search).apply(documents));
        QLocale::setDefault(was);
    }

    // A search that comes before the worker is done still finds everything.
    void searchBeforeTheWorkerIsDone() {
        const QList<MindMapDocument> documents = library();
        MapSearch prepared;
        prepared.setDocuments(documents);
        QCOMPARE(prepared.matches(QStringLiteral("plan")),
                 MapFilter(QStringLiteral("plan")).apply(documents));
        QVERIFY(prepared.isFolded());
        // The worker's late texts change nothing.
        QTest::qWait(50);
        QCOMPARE(prepared.matches(QStringLiteral("plan ")),
                 MapFilter(QStringLiteral("plan ")).apply(documents));
    }
};

QUILLORY_TEST_MAIN(TestMapSearch)
#include "tst_mapsearch.moc"
