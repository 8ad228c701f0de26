/*
 * Checks the colour functions of both themes against fixed values: the named colours, the text
 * colour chosen for a fill, and the swatches for palette, cover and branch indexes. A swatch pairs
 * a fill with its text. The vintage theme picks ink or paper from the fill's luminance, while the
 * modern palette brings its own text colours. Indexes outside a palette wrap around in both
 * directions, and the cover and branch tests build on that.
 */
#include "TestMain.h"

#include "ui/theme/ThemeColors.h"

using namespace ThemeColors;

class TestThemeColors : public QObject {
    Q_OBJECT
private slots:
    // Modern has separate greys for line and outline and a real mid grey for 0.5. Vintage answers
    // ink for all three, and its scrim is ink as well, at an alpha of 0.35.
    void namedColours_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("paper");
        QTest::addColumn<QColor>("line");
        QTest::addColumn<QColor>("outline");
        QTest::addColumn<QColor>("greyHalf");
        QTest::addColumn<QColor>("scrim");
        QTest::newRow("modern") << AppTheme::Modern << QColor(10, 10, 10) << QColor(Qt::white)
                                << QColor(235, 235, 235) << QColor(163, 163, 163)
                                << QColor::fromRgbF(0.5f, 0.5f, 0.5f)
                                << QColor::fromRgbF(0, 0, 0, 0.18f);
        QTest::newRow("vintage") << AppTheme::Vintage << QColor(17, 17, 17) << QColor(244, 239, 229)
                                 << QColor(17, 17, 17) << QColor(17, 17, 17) << QColor(17, 17, 17)
                                 << QColor::fromRgbF(17 / 255.f, 17 / 255.f, 17 / 255.f, 0.35f);
    }
    void namedColours() {
        QFETCH(AppTheme, theme);
        QFETCH(QColor, ink);
        QFETCH(QColor, paper);
        QFETCH(QColor, line);
        QFETCH(QColor, outline);
        QFETCH(QColor, greyHalf);
        QFETCH(QColor, scrim);
        // The calls are qualified because QFETCH has made local variables of the same names, which
        // hide the functions brought in by the using directive. grey() has no such namesake.
        QCOMPARE(ThemeColors::ink(theme), ink);
        QCOMPARE(ThemeColors::paper(theme), paper);
        QCOMPARE(ThemeColors::line(theme), line);
        QCOMPARE(ThemeColors::outline(theme), outline);
        QCOMPARE(grey(theme, 0.5), greyHalf);
        // QColor keeps 16 bits per channel, so the scrims are compared as rgba(), at the 8 bits
        // that are drawn. An alpha of 0.18 is 46 of 255 there.
        QCOMPARE(ThemeColors::scrim(theme).rgba(), scrim.rgba());
    }

    // The luminance split over the whole vintage palette.
    void vintageContrastSplit() {
        // The palette entries bright enough to carry ink; the others get paper.
        const QList<int> inkIndexes{2, 3, 6, 9, 11, 15, 16, 17, 21};
        QCOMPARE(vintagePalette().size(), 22);
        for (int i = 0; i < 22; ++i) {
            const ThemeSwatch s = swatch(AppTheme::Vintage, i);
            QCOMPARE(s.fill, vintagePalette().at(i));
            QCOMPARE(s.text,
                     inkIndexes.contains(i) ? ink(AppTheme::Vintage) : paper(AppTheme::Vintage));
        }
        // Two entries on either side of the split: 15 at 0.230 is in the ink list, 10 at 0.194 is
        // not. A threshold moved past either would change its text colour.
        QVERIFY(qAbs(luminance(vintagePalette().at(15)) - 0.230) < 0.001);
        QVERIFY(qAbs(luminance(vintagePalette().at(10)) - 0.194) < 0.001);
    }

    void contrastThresholdItselfGivesPaper() {
        // A grey just at and just above the threshold.
        const auto greyWithLuminance = [](qreal target) {
            const qreal c =
                target <= 0.0031308 ? target * 12.92 : 1.055 * std::pow(target, 1 / 2.4) - 0.055;
            return QColor::fromRgbF(float(c), float(c), float(c));
        };
        QCOMPARE(contrastText(AppTheme::Vintage, greyWithLuminance(0.21)),
                 paper(AppTheme::Vintage));
        QCOMPARE(contrastText(AppTheme::Modern, greyWithLuminance(0.25)), ink(AppTheme::Modern));
    }

    // In C++ the remainder takes the sign of the dividend, so a negative index needs the count
    // added: -1 % 22 is -1 and becomes 21, -8 % 7 is -1 and becomes 6.
    void swatchesWrap_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        const QColor vPaper = paper(AppTheme::Vintage), vInk = ink(AppTheme::Vintage);
        QTest::newRow("vintage 22 is 0")
            << AppTheme::Vintage << 22 << QColor(204, 30, 81) << vPaper;
        QTest::newRow("vintage 2") << AppTheme::Vintage << 2 << QColor(245, 182, 41) << vInk;
        QTest::newRow("vintage 18") << AppTheme::Vintage << 18 << QColor(30, 30, 30) << vPaper;
        QTest::newRow("modern 9 is 2")
            << AppTheme::Modern << 9 << QColor(216, 249, 153) << QColor(60, 99, 0);
        QTest::newRow("vintage -1 is 21") << AppTheme::Vintage << -1 << QColor(236, 83, 38) << vInk;
        QTest::newRow("modern -8 is 6")
            << AppTheme::Modern << -8 << QColor(255, 204, 211) << QColor(165, 0, 54);
        // The lowest int has no positive counterpart, so negating it or taking its absolute value
        // would overflow. The remainder is -2 here, which leads to entry 5.
        QTest::newRow("lowest int")
            << AppTheme::Modern << std::numeric_limits<int>::min()
            << modernPalette().at(((std::numeric_limits<int>::min() % 7) + 7) % 7).fill
            << modernPalette().at(((std::numeric_limits<int>::min() % 7) + 7) % 7).text;
    }
    void swatchesWrap() {
        QFETCH(AppTheme, theme);
        QFETCH(int, index);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        const ThemeSwatch s = swatch(theme, index);
        QCOMPARE(s.fill, fill);
        QCOMPARE(s.text, text);
    }

    // The second argument is the choice for vintage and the third the one for modern. A theme
    // ignores the other's choice and falls back to the position: modern shows 3 although 5 is
    // given for vintage.
    void coverSwatches() {
        // coverColor 5, no modern choice, shown at position 3.
        QCOMPARE(coverSwatch(AppTheme::Vintage, 5, std::nullopt, 3), swatch(AppTheme::Vintage, 5));
        QCOMPARE(coverSwatch(AppTheme::Modern, 5, std::nullopt, 3), modernPalette().at(3));
        QCOMPARE(coverSwatch(AppTheme::Modern, std::nullopt, 10, 0), modernPalette().at(3));
        QCOMPARE(coverSwatch(AppTheme::Vintage, std::nullopt, 10, 4), swatch(AppTheme::Vintage, 4));
        // Indexes beyond 32 bits are reduced into the palette, not dropped
        // for the position's colour: 2^33 + 1 is 9 modulo 22 and 2 modulo 7.
        const qint64 big = (qint64(1) << 33) + 1;
        QCOMPARE(coverSwatch(AppTheme::Vintage, big, std::nullopt, 0),
                 swatch(AppTheme::Vintage, 9));
        QCOMPARE(coverSwatch(AppTheme::Modern, std::nullopt, big, 0), modernPalette().at(2));
    }

    // The vintage rows fit a cycle of three, red at 3, blue at 4 and yellow at 5, and -1 wraps to
    // yellow. Yellow takes ink as its text, the other two paper.
    void branchSwatches() {
        const ThemeSwatch vintage = branchSwatch(AppTheme::Vintage, 4);
        QCOMPARE(vintage.fill, blue(AppTheme::Vintage));
        QCOMPARE(vintage.text, paper(AppTheme::Vintage));
        QCOMPARE(branchSwatch(AppTheme::Vintage, 3).text, paper(AppTheme::Vintage)); // red
        QCOMPARE(branchSwatch(AppTheme::Vintage, 5).fill, yellow(AppTheme::Vintage));
        QCOMPARE(branchSwatch(AppTheme::Vintage, 5).text, ink(AppTheme::Vintage));
        const ThemeSwatch modern = branchSwatch(AppTheme::Modern, 4);
        QCOMPARE(modern.fill, QColor(255, 240, 133));
        QCOMPARE(modern.text, QColor(137, 75, 0));
        QCOMPARE(branchSwatch(AppTheme::Vintage, -1).fill, yellow(AppTheme::Vintage));
    }
};

QUILLORY_TEST_MAIN(TestThemeColors)
#include "tst_themecolors.moc"
