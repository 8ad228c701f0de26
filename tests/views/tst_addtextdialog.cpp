#include "TestMain.h"
#include "views/map/notes/AddTextDialogModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

// The add-note dialog's words, count and enabling, and pasting.
class TestAddTextDialog : public QObject {
    Q_OBJECT
private slots:
    void appended_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::newRow("into nothing")
            << QString() << QStringLiteral("pasted") << QStringLiteral("pasted");
        QTest::newRow("after a line feed") << QStringLiteral("mine\n") << QStringLiteral("pasted")
                                           << QStringLiteral("mine\npasted");
        QTest::newRow("after other text")
            << QStringLiteral("mine") << QStringLiteral("pasted") << QStringLiteral("mine\npasted");
        QTest::newRow("after a space") << QStringLiteral("mine ") << QStringLiteral("pasted")
                                       << QStringLiteral("mine \npasted");
    }
    void appended() {
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QCOMPARE(AddTextDialogModel::appended(text, pasted), result);
    }

    void blankAndCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<QString>("count");
        QTest::newRow("empty") << QString() << true << true << QStringLiteral("0 words");
        QTest::newRow("spaces and line breaks")
            << QStringLiteral("  \n\n \t") << true << false << QStringLiteral("0 words");
        QTest::newRow("one word") << QStringLiteral("word") << false << false
                                  << QStringLiteral("1 word");
        QTest::newRow("two words, many blanks")
            << QStringLiteral("one    \n\n\n   two") << false << false << QStringLiteral("2 words");
    }
    void blankAndCount() {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QFETCH(bool, placeholder);
        QFETCH(QString, count);
        AddTextDialogModel dialog;
        dialog.setText(text);
        QCOMPARE(dialog.isBlank(), blank);
        QCOMPARE(dialog.showsPlaceholder(), placeholder);
        QCOMPARE(dialog.wordCountText(), count);
    }

    void words_data() {
        QTest::addColumn<QVariant>("mapTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("descriptionStart");
        QTest::newRow("new document")
            << QVariant() << QStringLiteral("New Note") << QStringLiteral("Create Quillory")
            << QStringLiteral("Type or paste your thoughts");
        QTest::newRow("addition") << QVariant(QStringLiteral("Launch plan"))
                                  << QStringLiteral("Add Note · Launch plan")
                                  << QStringLiteral("Add to Quillory")
                                  << QStringLiteral("Paste notes, a message or any text.");
        QTest::newRow("addition to an untitled document")
            << QVariant(QString()) << QStringLiteral("Add Note · ")
            << QStringLiteral("Add to Quillory") << QStringLiteral("Paste notes");
    }
    void words() {
        QFETCH(QVariant, mapTitle);
        QFETCH(QString, title);
        QFETCH(QString, add);
        QFETCH(QString, descriptionStart);
        AddTextDialogModel dialog;
        dialog.setMapTitle(mapTitle);
        QCOMPARE(dialog.title(), title);
        QCOMPARE(dialog.addLabel(), add);
        QVERIFY(dialog.description().startsWith(descriptionStart));
    }

    void pasteAppendsTheClipboardText() {
        AddTextDialogModel dialog;
        QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
        dialog.paste();
        QCOMPARE(dialog.text(), QStringLiteral("from the clipboard"));
        dialog.paste();
        QCOMPARE(dialog.text(), QStringLiteral("from the clipboard\nfrom the clipboard"));
    }

    void pasteOfAnImageChangesNothing() {
        AddTextDialogModel dialog;
        dialog.setText(QStringLiteral("mine"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
        dialog.paste();
        QCOMPARE(dialog.text(), QStringLiteral("mine"));
    }
};

QUILLORY_TEST_MAIN(TestAddTextDialog)
#include "tst_addtextdialog.moc"
