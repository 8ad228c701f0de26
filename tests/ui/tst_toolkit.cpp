#include "TestMain.h"
#include "ui/toolkit/Toolkit.h"

#include <QKeySequence>

// The toolkit's words for keys and menu titles.
class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    // A reader says a menu title without the mark of its mnemonic.
    void withoutMnemonic_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("plain");
        QTest::newRow("first letter") << "&File"
                                      << "File";
        QTest::newRow("inner letter") << "E&xit"
                                      << "Exit";
        QTest::newRow("none") << "Help"
                              << "Help";
        QTest::newRow("an ampersand of its own") << "Recordings && Notes"
                                                 << "Recordings & Notes";
        QTest::newRow("mark and ampersand") << "&Save && Close"
                                            << "Save & Close";
        QTest::newRow("trailing mark") << "Odd&"
                                       << "Odd";
        QTest::newRow("empty") << ""
                               << "";
    }
    void withoutMnemonic() {
        QFETCH(QString, title);
        QFETCH(QString, plain);
        QCOMPARE(Toolkit::withoutMnemonic(title), plain);
    }

    // Every zoom key is a single chord with Control, and no two of the
    // lists share one (a press two shortcuts match acts on neither).
    void zoomKeys() {
        const QList<QStringList> lists{Toolkit::zoomInKeys(), Toolkit::zoomOutKeys(),
                                       Toolkit::zoomResetKeys()};
        QSet<QString> seen;
        for (const QStringList &keys : lists) {
            QVERIFY(!keys.isEmpty());
            for (const QString &key : keys) {
                const QKeySequence sequence(key);
                QCOMPARE(sequence.count(), 1);
                QVERIFY(sequence[0].keyboardModifiers() & Qt::ControlModifier);
                QVERIFY2(!seen.contains(sequence.toString()), qPrintable(key));
                seen.insert(sequence.toString());
            }
        }
        // The larger-text shortcut the tooltip names, from the main keys
        // with or without Shift and from the keypad.
        QVERIFY(Toolkit::zoomInKeys().contains(QStringLiteral("Ctrl+=")));
        QVERIFY(Toolkit::zoomInKeys().contains(QStringLiteral("Ctrl++")));
    }
};

QUILLORY_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
