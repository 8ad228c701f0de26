/*
 * Registers the bundled fonts once and then asks the shared FontLibrary and the theme for faces by
 * style, PostScript name and family. The tests build on that one registration, since the library
 * is a single object they all share. Others hand font bytes straight to the static readers and
 * compare the tables with what Qt reads, or expect nothing from damaged data.
 */
#include "TestMain.h"

#include "platform/fonts/FontLibrary.h"
#include "ui/theme/FontService.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>

// The bundled fonts as the application registers them at launch: every
// style's face is found under its own name, in the right face.
class TestFontLibrary : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this slot before the other tests. Without it the shared library would not have the
    // faces they look up.
    void initTestCase() { FontService::shared().registerFonts(); }

    void everyBundledFileIsRegistered() {
        const QStringList files = FontService::fontFileLocations(QStringLiteral(":"));
        // The fixed number makes the test fail when a bundled font is added or lost, so it has to
        // be changed together with the set of fonts.
        QCOMPARE(files.size(), 40);
        // Equal counts mean one face per file: a font that fails to register or repeats a known
        // face would leave the library short.
        QCOMPARE(FontLibrary::shared().faces().size(), files.size());
        QVERIFY(QFile::exists(QStringLiteral(":/Fonts/licenses/fonts-inter.txt")));
    }

    void stylesDrawInTheirStandIns_data() {
        QTest::addColumn<FontStyle>("style");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("styleName");
        // The weight asked for and the face drawn can differ, because a style may map weights to
        // its own faces: this one is asked for Bold and draws Regular, as parma does, and roma
        // turns Normal into Extra Light.
        QTest::newRow("milano") << FontStyle::Milano << int(QFont::Bold) << "Inter"
                                << "Regular";
        // This style follows the weight it is asked for: Bold draws the Bold face and, in the next
        // row, Light the Light one.
        QTest::newRow("torino bold") << FontStyle::Torino << int(QFont::Bold) << "League Spartan"
                                     << "Bold";
        QTest::newRow("torino light") << FontStyle::Torino << int(QFont::Light) << "League Spartan"
                                      << "Light";
        QTest::newRow("como medium") << FontStyle::Como << int(QFont::Medium) << "Lato"
                                     << "Medium";
        QTest::newRow("bologna") << FontStyle::Bologna << int(QFont::Normal) << "Roboto"
                                 << "Light";
        QTest::newRow("verona") << FontStyle::Verona << int(QFont::Normal) << "Cabin"
                                << "Regular";
        QTest::newRow("firenze") << FontStyle::Firenze << int(QFont::Normal) << "Open Sans"
                                 << "Light";
        QTest::newRow("venezia") << FontStyle::Venezia << int(QFont::Normal) << "Vollkorn"
                                 << "Regular";
        QTest::newRow("parma") << FontStyle::Parma << int(QFont::Bold) << "Karla"
                               << "Regular";
        QTest::newRow("siena semibold") << FontStyle::Siena << int(QFont::DemiBold) << "Manrope"
                                        << "SemiBold";
        QTest::newRow("roma") << FontStyle::Roma << int(QFont::Normal) << "Inter"
                              << "Extra Light";
        QTest::newRow("lucca regular") << FontStyle::Lucca << int(QFont::Normal) << "Sora"
                                       << "Regular";
        QTest::newRow("lucca light") << FontStyle::Lucca << int(QFont::Light) << "Sora"
                                     << "Light";
        QTest::newRow("amalfi") << FontStyle::Amalfi << int(QFont::Normal) << "Cantarell"
                                << "Regular";
        QTest::newRow("trieste") << FontStyle::Trieste << int(QFont::Normal) << "EB Garamond"
                                 << "12 Regular";
        QTest::newRow("capri") << FontStyle::Capri << int(QFont::Normal) << "Quicksand"
                               << "Regular";
        QTest::newRow("genova") << FontStyle::Genova << int(QFont::Bold) << "JetBrains Mono"
                                << "Light";
    }
    void stylesDrawInTheirStandIns() {
        QFETCH(FontStyle, style);
        QFETCH(int, weight);
        QFETCH(QString, family);
        QFETCH(QString, styleName);
        const QFont font = themeFont(style, 20, QFont::Weight(weight));
        // QFontInfo tells which font was really matched, whereas QFont would repeat the request
        // even if Qt had substituted another family.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        // Spaces are dropped on both sides, so "Extra Light" and "ExtraLight" count as the same
        // style name.
        QCOMPARE(info.styleName().remove(QLatin1Char(' ')),
                 QString(styleName).remove(QLatin1Char(' ')));
        // The Genova style is drawn smaller: a request for 20 gives 18 pixels. The other styles in
        // the table keep the 20.
        QCOMPARE(info.pixelSize(), style == FontStyle::Genova ? 18 : 20);
    }

    void postScriptNamesAnswerThroughTheirStandIns() {
        FontLibrary &library = FontLibrary::shared();
        // The font answers with the very PostScript name that was asked for, so a caller can store
        // that name and ask for it again.
        const auto created = library.createFont(QStringLiteral("InterTight-Regular"), 13);
        QCOMPARE(created.postScriptName, QStringLiteral("InterTight-Regular"));
        QVERIFY(library.fontWithName(QStringLiteral("Inter-Regular"), 13).has_value());
        // The two lookups treat an unknown name differently: createFont still returns a font,
        // under another name, while fontWithName returns no value.
        const auto missing = library.createFont(QStringLiteral("NoSuchFace-Regular"), 13);
        QVERIFY(missing.postScriptName != QStringLiteral("NoSuchFace-Regular"));
        QVERIFY(!library.fontWithName(QStringLiteral("NoSuchFace-Regular"), 13).has_value());
    }

    void familyMembersComeInWeightOrder() {
        // The family asked for is answered by the members of another one, as the first name below
        // shows.
        const auto members = FontLibrary::shared().familyMembers(QStringLiteral("Futura"));
        QStringList names;
        QList<int> weights;
        for (const auto &m : members) {
            // A member without a name or weight class becomes an empty string or -1, which then
            // shows up as a difference in the comparisons.
            names.append(m.postScriptName.value_or(QString()));
            weights.append(m.weightClass.value_or(-1));
        }
        QCOMPARE(names.first(), QStringLiteral("LeagueSpartan-ExtraLight"));
        // These are the library's own weight classes, not QFont weights. In the table of the next
        // test ExtraLight is 2, Regular 5, SemiBold 8 and Bold 9, so a rising list runs from the
        // lightest face to the heaviest.
        QCOMPARE(weights, (QList<int>{2, 3, 5, 6, 8, 9, 10, 12}));
        QVERIFY(FontLibrary::shared().familyMembers(QStringLiteral("No Such Family")).isEmpty());
    }

    void styleNamesGiveWeightClasses_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("expected");
        QTest::newRow("semibold") << "SemiBold" << 8;
        // Neither the capital letter nor the added "Italic" changes the class: it is 8, as for
        // "SemiBold".
        QTest::newRow("semibold italic") << "Semibold Italic" << 8;
        QTest::newRow("extra light") << "Extra Light" << 2;
        // The name contains "Bold", which alone gives 9, so the longer word must be recognized
        // first to reach 10.
        QTest::newRow("extrabold") << "ExtraBold" << 10;
        QTest::newRow("bold") << "Bold" << 9;
        QTest::newRow("regular") << "Regular" << 5;
        // Italic says nothing about weight, so there is no value; -1 stands for that in the table.
        QTest::newRow("italic alone") << "Italic" << -1;
    }
    void styleNamesGiveWeightClasses() {
        QFETCH(QString, style);
        QFETCH(int, expected);
        QCOMPARE(FontLibrary::weightClassOfStyle(style).value_or(-1), expected);
    }

    // A file's tables read through its table directory are byte for byte
    // those a raw font of the file gives.
    void tablesReadAsARawFontReadsThem_data() {
        QTest::addColumn<QString>("file");
        // One row per bundled font, labelled with its file name, so a failure tells which font it
        // concerns.
        for (const QString &file : FontService::fontFileLocations(QStringLiteral(":")))
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }
    void tablesReadAsARawFontReadsThem() {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // The size is needed to build the raw font but has no influence on the tables read from
        // it.
        const QRawFont raw(data, 12);
        QVERIFY(raw.isValid());
        for (const char *tag : {"name", "OS/2", "cmap"}) {
            const QByteArray table = FontLibrary::fontTable(data, tag);
            // Checked before the comparison, because two empty arrays would compare equal and hide
            // a table that neither side found.
            QVERIFY(!table.isEmpty());
            QCOMPARE(table, raw.fontTable(tag));
        }
        // A tag the directory does not list gives an empty array.
        QVERIFY(FontLibrary::fontTable(data, "none").isEmpty());
        QVERIFY(FontLibrary::readFace(data));
    }

    void whatIsNoFontFileGivesNoFace_data() {
        QTest::addColumn<QByteArray>("data");
        QFile f(QStringLiteral(":/Fonts/Inter-Regular.otf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray font = f.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a font file at all, only words");
        // The header of such a font takes 12 bytes and each directory record 16, so 20 bytes end
        // in the middle of the first record.
        QTest::newRow("directory cut short") << font.left(20);
        // 2000 bytes have room for a directory of up to 124 records (12 + 16 * 124 = 1996). Here
        // the place and length of a table must be checked against the end of the data before it is
        // read.
        QTest::newRow("tables cut off") << font.left(2000);
    }
    void whatIsNoFontFileGivesNoFace() {
        QFETCH(QByteArray, data);
        QVERIFY(FontLibrary::fontTable(data, "name").isEmpty());
        QVERIFY(!FontLibrary::readFace(data));
    }

    void aSecondFileWithTheSameFaceAddsNothing() {
        // The count is taken at the start, so the test does not depend on how many fonts are
        // bundled.
        const qsizetype before = FontLibrary::shared().faces().size();
        // This face has been in the library since initTestCase, so registering it again reports
        // failure. So does the missing file below, and neither may change the count.
        QVERIFY(
            !FontLibrary::shared().registerFontFile(QStringLiteral(":/Fonts/Inter-Regular.otf")));
        QVERIFY(!FontLibrary::shared().registerFontFile(QStringLiteral(":/Fonts/NoSuchFile.ttf")));
        QCOMPARE(FontLibrary::shared().faces().size(), before);
        // The refused second registration leaves the first in place, and the face can still be
        // found.
        QVERIFY(FontLibrary::shared().fontWithName(QStringLiteral("Inter-Regular"), 12));
    }
};

QUILLORY_TEST_MAIN(TestFontLibrary)
#include "tst_fontlibrary.moc"
