/*
 * Drives the add-note dialog's model without a window: text goes in through setText or through
 * edits on its QTextDocument, and the labels, the blank state and the word count are read back.
 * Pasting takes two steps, as textWithPaste returns the combined text and the caller hands it to
 * setText. The paste slots put their own content on the clipboard first, because the clipboard is
 * shared by the whole process and keeps what an earlier slot left there.
 */
#include "TestMain.h"
#include "views/map/notes/AddTextDialogModel.h"
#include "views/map/notes/NotesFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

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
        // A line feed is put between the old text and the pasted text unless the old text is empty
        // or already ends in one. Here "mine\n" gets no second line feed.
        QTest::newRow("after a line feed") << QStringLiteral("mine\n") << QStringLiteral("pasted")
                                           << QStringLiteral("mine\npasted");
        QTest::newRow("after other text")
            << QStringLiteral("mine") << QStringLiteral("pasted") << QStringLiteral("mine\npasted");
        // A trailing space does not count as a separator: it stays, and the line feed follows it.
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
        // Blank and placeholder differ here: whitespace alone leaves the note blank, but the
        // placeholder is shown just for text of length zero.
        QTest::newRow("spaces and line breaks")
            << QStringLiteral("  \n\n \t") << true << false << QStringLiteral("0 words");
        QTest::newRow("one word") << QStringLiteral("word") << false << false
                                  << QStringLiteral("1 word");
        // A run of spaces and line breaks separates words once, so the blanks between "one" and
        // "two" add nothing to the count.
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
        // An invalid QVariant stands for a new document, and a valid one holding a string for an
        // addition to an existing map.
        QTest::newRow("new document")
            << QVariant() << QStringLiteral("New Note") << QStringLiteral("Create Quillory")
            << QStringLiteral("Type or paste your thoughts");
        QTest::newRow("addition") << QVariant(QStringLiteral("Launch plan"))
                                  << QStringLiteral("Add Note · Launch plan")
                                  << QStringLiteral("Add to Quillory")
                                  << QStringLiteral("Paste notes, a message or any text.");
        // An empty title is still a title: the QVariant is valid, so the dialog uses the wording
        // for an addition and its title ends after the separator and a space.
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

    // The count follows edits anywhere in the text, each touching one or a
    // few of its lines: within a line, across line breaks, joining and
    // splitting lines, and undone.
    void countFollowsEdits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("count");
        // Six words in 27 characters. Line breaks sit at positions 7 and 23, and each counts as
        // one position for the cursor, so offsets in the string are also cursor positions.
        const QString three = QStringLiteral("one two\nthree four five\nsix");
        QTest::newRow("a word typed into a line")
            << three << 4 << 0 << QStringLiteral("and ") << QStringLiteral("7 words");
        // Position 10 lies inside "three", which becomes "th ree": one word more.
        QTest::newRow("a word split by a space")
            << three << 10 << 0 << QStringLiteral(" ") << QStringLiteral("7 words");
        QTest::newRow("two words joined")
            << three << 3 << 1 << QString() << QStringLiteral("5 words");
        // Removing the break at 7 makes "twothree", so two lines and two words merge at once.
        QTest::newRow("two lines joined into one word")
            << three << 7 << 1 << QString() << QStringLiteral("5 words");
        // The break goes in before "four", where a space already parts the words, so the lines
        // change but the count stays at 6.
        QTest::newRow("a line split")
            << three << 14 << 0 << QStringLiteral("\n") << QStringLiteral("6 words");
        // Positions 4 to 23 go, both line breaks among them, which leaves "one six" on a single
        // line.
        QTest::newRow("lines removed across breaks")
            << three << 4 << 20 << QString() << QStringLiteral("2 words");
        QTest::newRow("everything removed")
            << three << 0 << int(three.size()) << QString() << QStringLiteral("0 words");
        // Inserts "a", "b" and "c" with an empty line between them, in front of "three": 6 + 3 =
        // 9.
        QTest::newRow("lines inserted in the middle")
            << three << 8 << 0 << QStringLiteral("a b\n\nc\n") << QStringLiteral("9 words");
    }
    void countFollowsEdits() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(QString, count);
        AddTextDialogModel dialog;
        dialog.setText(text);
        QCOMPARE(dialog.wordCountText(), QStringLiteral("6 words"));
        QTextCursor cursor(dialog.textDocument());
        cursor.setPosition(position);
        // KeepAnchor selects the characters to remove, and insertText then replaces the selection.
        // With removed at 0 it is a plain insertion, and with empty text a plain deletion.
        cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
        cursor.insertText(inserted);
        QCOMPARE(dialog.wordCountText(), count);
        // The count kept while editing must agree with one taken afresh from the whole text.
        QCOMPARE(dialog.wordCountText(),
                 NotesFormat::wordCount(NotesFormat::countWords(dialog.text())));
        // A single undo has to take back the whole edit and no more, leaving the text given to
        // setText, and the count has to follow it.
        dialog.textDocument()->undo();
        QCOMPARE(dialog.text(), text);
        QCOMPARE(dialog.wordCountText(), QStringLiteral("6 words"));
    }

    // A note of megabytes pasted after typed text keeps every character and
    // counts every word.
    void largePasteKeepsTextAndCount() {
        QString large;
        qsizetype words = 0;
        // The size is checked once per line, so the text ends with a complete line slightly past
        // five million characters, and words holds the exact number added.
        for (int line = 0; large.size() < 5'000'000; ++line) {
            for (int w = 0; w < 40; ++w, ++words)
                large += QStringLiteral("word%1 ").arg(line % 97);
            large += QLatin1Char('\n');
        }
        AddTextDialogModel dialog;
        dialog.setText(QStringLiteral("typed first"));
        QGuiApplication::clipboard()->setText(large);
        dialog.setText(dialog.textWithPaste());
        // The 12 extra characters are the 11 of "typed first" and the line feed put in before the
        // paste. Those two typed words are the + 2 in the count below.
        QCOMPARE(dialog.text().size(), large.size() + 12);
        QVERIFY(dialog.text() == QStringLiteral("typed first\n") + large);
        QCOMPARE(dialog.wordCountText(), NotesFormat::wordCount(words + 2));
        QVERIFY(!dialog.isBlank());
    }

    void pasteAppendsTheClipboardText() {
        AddTextDialogModel dialog;
        QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
        dialog.setText(dialog.textWithPaste());
        QCOMPARE(dialog.text(), QStringLiteral("from the clipboard"));
        // The second paste finds text without a closing line feed, so the two copies end up on
        // separate lines.
        dialog.setText(dialog.textWithPaste());
        QCOMPARE(dialog.text(), QStringLiteral("from the clipboard\nfrom the clipboard"));
    }

    void pasteOfAnImageChangesNothing() {
        AddTextDialogModel dialog;
        dialog.setText(QStringLiteral("mine"));
        QImage image(4, 4, QImage::Format_RGB32);
        // QImage leaves its pixels uninitialised, so they are filled before the image is used.
        image.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(image);
        // The clipboard now holds an image and no text, so textWithPaste has to return the current
        // text as it is, without an added line feed.
        dialog.setText(dialog.textWithPaste());
        QCOMPARE(dialog.text(), QStringLiteral("mine"));
    }
};

QUILLORY_TEST_MAIN(TestAddTextDialog)
#include "tst_addtextdialog.moc"
