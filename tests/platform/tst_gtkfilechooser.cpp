#include "TestMain.h"

#include "platform/windowing/GtkFileChooser.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>

// What GTK's file chooser is given: the file types of a Qt name filter, in
// patterns that match whatever the case of a file's name; and no dialog
// where GTK cannot show one. The journey opens the dialog itself, on the X
// display.
class TestGtkFileChooser : public QObject {
    Q_OBJECT
private slots:
    void nameFilters_data() {
        QTest::addColumn<QString>("nameFilter");
        QTest::addColumn<QString>("name");
        // The patterns, one space between each.
        QTest::addColumn<QString>("patterns");
        QTest::newRow("named") << "Audio and movies (*.mp3 *.m4a *.mov)"
                               << "Audio and movies"
                               << "*.mp3 *.m4a *.mov";
        QTest::newRow("spaces around") << "  Audio   ( *.wav  *.aac ) "
                                       << "Audio"
                                       << "*.wav *.aac";
        QTest::newRow("patterns alone") << "*.wav *.aac"
                                        << "*.wav *.aac"
                                        << "*.wav *.aac";
        QTest::newRow("no name") << "(*.wav)"
                                 << "*.wav"
                                 << "*.wav";
        QTest::newRow("brackets in a pattern") << "Tracks (*.[ot]ga)"
                                               << "Tracks"
                                               << "*.[ot]ga";
    }
    void nameFilters() {
        QFETCH(QString, nameFilter);
        QFETCH(QString, name);
        QFETCH(QString, patterns);
        const GtkFileChooser::Filter filter = GtkFileChooser::parseNameFilter(nameFilter);
        QCOMPARE(filter.name, name);
        QCOMPARE(filter.patterns.join(QLatin1Char(' ')), patterns);
    }

    void patternsIgnoreCase_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("gtkPattern");
        QTest::newRow("lower case") << "*.mp3"
                                    << "*.[mM][pP]3";
        QTest::newRow("upper case") << "*.MP3"
                                    << "*.[mM][pP]3";
        QTest::newRow("no letters") << "*.123"
                                    << "*.123";
        QTest::newRow("non-ASCII letter") << "*.ä"
                                          << "*.[äÄ]";
        QTest::newRow("already bracketed") << "*.[ot]ga"
                                           << "*.[ot]ga";
    }
    void patternsIgnoreCase() {
        QFETCH(QString, pattern);
        QFETCH(QString, gtkPattern);
        QCOMPARE(GtkFileChooser::caseInsensitivePattern(pattern), gtkPattern);
    }

    // Offscreen, as on a display GTK cannot open, nothing shows and nothing
    // is reported: the caller shows its own dialog.
    void noDialogWithoutADisplay() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        GtkFileChooser chooser;
        QSignalSpy accepted(&chooser, &GtkFileChooser::accepted);
        QSignalSpy rejected(&chooser, &GtkFileChooser::rejected);
        QVERIFY(!chooser.openFiles(nullptr, QStringLiteral("Import"), QDir::homePath(),
                                   {QStringLiteral("Audio (*.wav)")}));
        QCoreApplication::processEvents();
        QCOMPARE(accepted.size() + rejected.size(), 0);
    }
};

QUILLORY_TEST_MAIN(TestGtkFileChooser)
#include "tst_gtkfilechooser.moc"
