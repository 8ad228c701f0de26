#include "TestMain.h"
#include "model/DocumentCoding.h"
#include "store/DocumentLoading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The order in which the folder's files are read: by name, as a folder
// listing sorted by name gives it. Documents with equal dates keep it in the
// lists, so it must not change with how the folder is listed.
class TestDocumentLoading : public QObject {
    Q_OBJECT
private slots:
    void filesAreReadInTheFoldersOrderByName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("capitals before small letters")
            << QStringList{QStringLiteral("b.json"), QStringLiteral("B.json"),
                           QStringLiteral("a.json"), QStringLiteral("A.json")};
        QTest::newRow("digits and hyphens") << QStringList{
            QStringLiteral("10.json"), QStringLiteral("9.json"), QStringLiteral("1-a.json"),
            QStringLiteral("1.json"), QStringLiteral("1a.json")};
        QTest::newRow("hidden and accented") << QStringList{
            QStringLiteral("z.json"), QStringLiteral("\u00E9.json"), QStringLiteral(".x.json"),
            QStringLiteral("e.json"), QStringLiteral("_u.json")};
        QStringList ids;
        for (int i = 0; i < 12; ++i)
            ids.append(DocumentCoding::uuidText(QUuid::createUuid()) + QStringLiteral(".json"));
        QTest::newRow("document ids") << ids;
    }
    void filesAreReadInTheFoldersOrderByName() {
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        QHash<QUuid, QString> fileOf;
        const QDateTime sameDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        for (const QString &name : std::as_const(names)) {
            MindMapDocument d;
            d.createdAt = d.updatedAt = sameDate;
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*DocumentCoding::encode(d, DocumentCoding::Layout::Pretty));
            fileOf.insert(d.id, name);
        }
        QStringList read;
        for (const MindMapDocument &d : DocumentLoading::readFolder(dir.path()))
            read.append(fileOf.value(d.id));
        const QStringList listed =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        QCOMPARE(read, listed);
    }
};

QUILLORY_TEST_MAIN(TestDocumentLoading)
#include "tst_documentloading.moc"
