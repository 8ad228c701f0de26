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
    return {document("Straße plans", "Budget review"),
            document("ΣΟΦΙΑ", "λόγος", {"Root", "Hiring  pipeline"}),
            document(QString::fromUcs4(U"\U00010400\U00010401 notes"), "", {"İstanbul trip"}),
            document("Idle", QStringLiteral("one") + QChar(u'\0') + QStringLiteral("two"), {"ıı"}),
            document("plan B", "", {"Another PLAN"})};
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
        const QStringList searches{"",
                                   "PLAN",
                                   "straße",
                                   "STRASSE",
                                   "σοφια",
                                   "ΛΌΓΟΣ",
                                   QString::fromUcs4(U"\U00010428\U00010429"),
                                   "istanbul",
                                   "İSTANBUL",
                                   "II",
                                   "hiring  pipe",
                                   QStringLiteral("one") + QChar(u'\0') + QStringLiteral("two"),
                                   QStringLiteral("plans") + QChar(u'\0') +
                                       QStringLiteral("budget"),
                                   "zebra"};
        for (const char *locale : {"en_US", "tr_TR"}) {
            for (const QString &search : searches)
                QTest::addRow("%s %s", locale, qPrintable(search)) << search << QString(locale);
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
        QList<MindMapDocument> documents{document("plan one"), document("planet"),
                                         document("other", "", {"plant"}), document("Plan")};
        MapSearch prepared;
        prepared.setDocuments(documents);
        const QString typed = "plant";
        QStringList steps;
        for (qsizetype i = 1; i <= typed.size(); ++i)
            steps.append(typed.left(i));
        for (qsizetype i = typed.size() - 1; i >= 0; --i)
            steps.append(typed.left(i));
        for (const QString &step : steps)
            QCOMPARE(prepared.matches(step), MapFilter(step).apply(documents));

        QCOMPARE(prepared.matches("plan"), (QList<int>{0, 1, 2, 3}));
        documents[1].title = "moon";
        documents[2].nodes[0].label = "tree";
        documents.append(document("plane"));
        prepared.setDocuments(documents);
        QCOMPARE(prepared.matches("plan"), (QList<int>{0, 3, 4}));
        QCOMPARE(prepared.matches("plane"), (QList<int>{4}));
        QCOMPARE(prepared.matches("moo"), (QList<int>{1}));
    }
};

QUILLORY_TEST_MAIN(TestMapSearch)
#include "tst_mapsearch.moc"
