/*
 * Checks the measures and shapes that differ between the themes, and that a Theme object keeps up
 * when the appearance changes. The first tests call plain functions of ThemeStyle and
 * BlockButtonStyle, where the theme is an argument and no state is kept. The last two work on a
 * Theme, once set directly through setAppearance() and once through followStore() on the shared
 * store. They count the changed signal, so the order of their calls matters.
 */
#include "TestMain.h"

#include "store/MindMapStore.h"
#include "ui/theme/BlockButtonStyle.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QSignalSpy>

class TestThemeStyle : public QObject {
    Q_OBJECT
private slots:
    // Vintage draws the given line width unchanged. Modern knows two widths here, with the step
    // exactly at 4: 3.9 still gives 1, 4.0 gives 2.
    void cardBorders_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<qreal>("lineWidth");
        QTest::addColumn<qreal>("border");
        QTest::newRow("modern 3.9") << AppTheme::Modern << 3.9 << 1.0;
        QTest::newRow("modern 4") << AppTheme::Modern << 4.0 << 2.0;
        QTest::newRow("modern 3") << AppTheme::Modern << 3.0 << 1.0;
        QTest::newRow("vintage 3") << AppTheme::Vintage << 3.0 << 3.0;
        QTest::newRow("vintage 3.9") << AppTheme::Vintage << 3.9 << 3.9;
    }
    void cardBorders() {
        QFETCH(AppTheme, theme);
        QFETCH(qreal, lineWidth);
        QFETCH(qreal, border);
        QCOMPARE(ThemeStyle::cardBorderWidth(theme, lineWidth), border);
    }

    // The focus ring stands clear of the control in the accent, with
    // corners concentric to the control's; over the accent it turns ink.
    void focusMark_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<qreal>("controlRadius");
        QTest::addColumn<QColor>("over");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("radius");
        // A default QColor is invalid and means that no colour under the mark is given; the ring
        // then keeps the accent.
        const QColor none;
        const QColor modernBlue = ThemeColors::blue(AppTheme::Modern);
        const QColor vintageBlue = ThemeColors::blue(AppTheme::Vintage);
        // The ring lies outside the control, so its radius has to grow with the distance to stay
        // concentric: 10 + 3 = 13.
        QTest::newRow("modern rounded")
            << AppTheme::Modern << 10.0 << none << modernBlue << 2.0 << 13.0;
        // A square control keeps a square ring. Adding the 3 here too would round corners that the
        // control does not have.
        QTest::newRow("modern square")
            << AppTheme::Modern << 0.0 << none << modernBlue << 2.0 << 0.0;
        QTest::newRow("modern over the accent")
            << AppTheme::Modern << 10.0 << modernBlue << ThemeColors::ink(AppTheme::Modern) << 2.0
            << 13.0;
        // A valid colour that is not the accent changes nothing; ink is for the case where the
        // ring would vanish in its own colour.
        QTest::newRow("modern over paper")
            << AppTheme::Modern << 10.0 << ThemeColors::paper(AppTheme::Modern) << modernBlue << 2.0
            << 13.0;
        QTest::newRow("vintage keeps square corners")
            << AppTheme::Vintage << 10.0 << none << vintageBlue << 3.0 << 0.0;
        QTest::newRow("vintage over the accent")
            << AppTheme::Vintage << 0.0 << vintageBlue << ThemeColors::ink(AppTheme::Vintage) << 3.0
            << 0.0;
    }
    void focusMark() {
        QFETCH(AppTheme, theme);
        QFETCH(qreal, controlRadius);
        QFETCH(QColor, over);
        QFETCH(QColor, color);
        QFETCH(qreal, width);
        QFETCH(qreal, radius);
        const ThemeStyle::FocusMark mark = ThemeStyle::focusMark(theme, controlRadius, over);
        QCOMPARE(mark.color, color);
        QCOMPARE(mark.width, width);
        QCOMPARE(mark.radius, radius);
        QVERIFY(mark.gap > 0);
        // Seen against the paper around the control in either theme.
        QVERIFY(mark.color != ThemeColors::paper(theme));
    }

    // The vintage shadow is a hard copy in ink, moved by the given 8 both ways. The modern one is
    // soft and falls straight down, by 10 with a blur of 24.
    void surfacesPerTheme() {
        QCOMPARE(ThemeStyle::radius(AppTheme::Modern), 10.0);
        QCOMPARE(ThemeStyle::radius(AppTheme::Vintage), 0.0);
        QVERIFY(ThemeStyle::clips(AppTheme::Modern));
        QVERIFY(!ThemeStyle::clips(AppTheme::Vintage));
        const auto vintage = ThemeStyle::panelShadow(AppTheme::Vintage, 8);
        QVERIFY(!vintage.soft);
        QCOMPARE(vintage.color, ThemeColors::ink(AppTheme::Vintage));
        QCOMPARE(vintage.dx, 8.0);
        QCOMPARE(vintage.dy, 8.0);
        const auto modern = ThemeStyle::panelShadow(AppTheme::Modern, 8);
        QVERIFY(modern.soft);
        QCOMPARE(modern.dx, 0.0);
        QCOMPARE(modern.dy, 10.0);
        QCOMPARE(modern.blur, 24.0);
        // The alpha is stored as an integer and comes back slightly off 0.1, so it is compared in
        // rounded percent.
        QCOMPARE(qRound(modern.color.alphaF() * 100), 10);
    }

    // Rounding cuts the corners but must not shrink the shape, so both outlines fill the whole
    // rectangle. The points inside and outside then tell the corner forms apart.
    void shapeOutlines() {
        const QRectF rect(0, 0, 60, 40);
        const QPainterPath square = ThemeStyle::shapePath(rect, 0);
        QCOMPARE(square.boundingRect(), rect);
        QVERIFY(square.contains(QPointF(0.2, 0.2)));

        const QPainterPath rounded = ThemeStyle::shapePath(rect, 10);
        QCOMPARE(rounded.boundingRect(), rect);
        QVERIFY(!rounded.contains(QPointF(0.5, 0.5)));
        QVERIFY(rounded.contains(QPointF(30, 20)));
        // The corner's midpoint lies on the circular arc of the radius.
        const qreal arc = 10 * (1 - M_SQRT1_2);
        QVERIFY(rounded.contains(QPointF(arc + 0.05, arc + 0.05)));
        QVERIFY(!rounded.contains(QPointF(arc - 0.05, arc - 0.05)));

        // Radius 10 on a 22 × 22 square: nearly round.
        const QPainterPath small = ThemeStyle::shapePath(QRectF(0, 0, 22, 22), 10);
        // The arc's centre is at (10, 10), so this point is 7.5 * 1.414 = 10.6 away and outside.
        // The next one lies under the flat piece left between x = 10 and 12.
        QVERIFY(!small.contains(QPointF(2.5, 2.5)));
        QVERIFY(small.contains(QPointF(11, 0.5)));
    }

    // The tip is in the middle of the top edge and the base fills the bottom edge. Polygons
    // compare point by point, so the order counts too: tip, right, left.
    void triangleInItsBox() {
        QCOMPARE(ThemeStyle::triangle(QRectF(0, 0, 10, 8)),
                 QPolygonF({QPointF(5, 0), QPointF(10, 8), QPointF(0, 8)}));
    }

    // The themes answer a press differently: vintage moves the button by 2 and keeps it opaque,
    // modern fades it to 0.7 and leaves it in place.
    void blockButtons() {
        const auto vintage =
            BlockButtonStyle::forTheme(AppTheme::Vintage, FontStyle::Torino, false);
        QCOMPARE(BlockButtonStyle::label(AppTheme::Vintage, QStringLiteral("Done")),
                 QStringLiteral("DONE"));
        QCOMPARE(vintage.horizontalPadding, 18.0);
        QCOMPARE(vintage.verticalPadding, 11.0);
        QCOMPARE(vintage.letterSpacing, 1.2);
        QCOMPARE(vintage.borderWidth, 3.0);
        QCOMPARE(vintage.pressedOffset, 2.0);
        QCOMPARE(vintage.pressedOpacity, 1.0);
        QCOMPARE(vintage.font.pixelSize(), 14);
        // With true as the third argument the horizontal padding drops from 18 to 8.
        QCOMPARE(BlockButtonStyle::forTheme(AppTheme::Vintage, FontStyle::Torino, true)
                     .horizontalPadding,
                 8.0);

        const auto modern = BlockButtonStyle::forTheme(AppTheme::Modern, FontStyle::Parma, false);
        QCOMPARE(BlockButtonStyle::label(AppTheme::Modern, QStringLiteral("Done")),
                 QStringLiteral("Done"));
        QCOMPARE(modern.horizontalPadding, 14.0);
        QCOMPARE(modern.verticalPadding, 8.0);
        QCOMPARE(modern.radius, 10.0);
        QCOMPARE(modern.borderColor, QColor(235, 235, 235));
        QCOMPARE(modern.borderWidth, 1.0);
        QCOMPARE(modern.pressedOpacity, 0.7);
        QCOMPARE(modern.pressedOffset, 0.0);
        QCOMPARE(modern.font.pixelSize(), 13);
    }

    void themeFollowsTheAppearance() {
        Theme theme(nullptr);
        // Sets a known appearance before the spy is attached, so the counts below do not depend on
        // how a new Theme starts out.
        theme.setAppearance(AppTheme::Vintage, FontStyle::Torino);
        QSignalSpy changed(&theme, &Theme::changed);
        // Setting the same pair again must stay silent; listeners would otherwise update for
        // nothing.
        theme.setAppearance(AppTheme::Vintage, FontStyle::Torino);
        QCOMPARE(changed.count(), 0);
        theme.setAppearance(AppTheme::Modern, FontStyle::Torino);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(theme.ink(), QColor(10, 10, 10));
        QCOMPARE(theme.swatchCount(), 7);
        // The first choice belongs to vintage, so under modern the empty second one counts and the
        // position 3 decides.
        QCOMPARE(theme.coverSwatchOf(QVariant(5), QVariant(), 3),
                 ThemeColors::modernPalette().at(3));
        // A new font alone is a change too, although the theme stays modern.
        theme.setAppearance(AppTheme::Modern, FontStyle::Genova);
        QCOMPARE(changed.count(), 2);
        // The requested size is adjusted to the font: 15 comes out as 14 pixels with Genova.
        QCOMPARE(theme.fontOf(15, QFont::Bold).pixelSize(), 14);
    }

    void themeFollowsTheStore() {
        MindMapStore &store = MindMapStore::shared();
        // The store is shared by the whole process, so the test first sets the values it relies on
        // instead of trusting what is there.
        store.appearance()->setAppTheme(AppTheme::Vintage);
        store.appearance()->setVintageFont(FontStyle::Torino);
        Theme theme(nullptr);
        theme.followStore();
        QCOMPARE(theme.appTheme(), AppTheme::Vintage);
        QSignalSpy changed(&theme, &Theme::changed);
        // The font is stored without a signal, as vintage is showing. It takes effect after the
        // switch to modern below, where fontStyle() returns Genova.
        store.appearance()->setModernFont(FontStyle::Genova); // not the active theme's
        QCOMPARE(changed.count(), 0);
        store.appearance()->setAppTheme(AppTheme::Modern);
        // At least one signal is asked for, not exactly one, so the switch may announce theme and
        // font separately.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(theme.paper(), QColor(Qt::white));
        QCOMPARE(theme.fontStyle(), FontStyle::Genova);
        // Modern is active now, so the same setter reaches the Theme at once.
        store.appearance()->setModernFont(FontStyle::Parma);
        QCOMPARE(theme.fontStyle(), FontStyle::Parma);
        store.appearance()->setAppTheme(AppTheme::Vintage);
        QCOMPARE(theme.ink(), QColor(17, 17, 17));
    }
};

QUILLORY_TEST_MAIN(TestThemeStyle)
#include "tst_themestyle.moc"
