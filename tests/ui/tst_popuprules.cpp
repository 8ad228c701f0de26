/*
 * Pins down the popup rules with tables of input and expected output: where a menu opens, how tall
 * it is, which row is lit or reached by key, which clicks and keys open it, and what the dialogs
 * show and submit. Qt Test runs a slot named x_data before x, then calls x once per row, and
 * QFETCH reads the columns by name. The click and key tests put the same row to PopupRules and to
 * Popups, so the two entry points have to agree. The hover and choose tests instead drive a
 * PopupMenuState through a sequence of calls, because there the order decides the result.
 */
#include "TestMain.h"

#include "ui/popups/PopupMenuItem.h"
#include "ui/popups/PopupMenuState.h"
#include "ui/popups/PopupRules.h"
#include "ui/popups/PopupTexts.h"
#include "ui/popups/Popups.h"
#include "ui/theme/ThemeColors.h"

#include <QJSEngine>
#include <QSignalSpy>

using std::nullopt;
using std::optional;

class TestPopupRules : public QObject {
    Q_OBJECT
private slots:
    // The expected origins fit x = min(point x, width - 200) and y = min(point y, height - (39 *
    // count + 12)). Four rows thus reserve 168, and in an area 400 high a click at y = 390 moves
    // up to 232.
    void menuOrigin_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("room enough")
            << QPointF(100, 50) << QSizeF(800, 600) << 4 << QPointF(100, 50);
        QTest::newRow("near the bottom")
            << QPointF(100, 390) << QSizeF(800, 400) << 4 << QPointF(100, 232);
        QTest::newRow("50 from the right edge")
            << QPointF(750, 50) << QSizeF(800, 600) << 4 << QPointF(600, 50);
        // The axes are limited independently: 800 - 200 = 600 across and 600 - (39 + 12) = 549
        // down.
        QTest::newRow("corner") << QPointF(799, 599) << QSizeF(800, 600) << 1 << QPointF(600, 549);
        // Without rows 12 still stay reserved at the bottom, 600 - 12 = 588, while x = 10 has room
        // and is kept.
        QTest::newRow("no items") << QPointF(10, 599) << QSizeF(800, 600) << 0 << QPointF(10, 588);
        // The point lies past both limits, 150 - 200 = -50 and 100 - 168 = -68, and the negative
        // origin is the expected result. Clamping it to 0 would fail this row.
        QTest::newRow("too small, no lower bound")
            << QPointF(20, 20) << QSizeF(150, 100) << 4 << QPointF(-50, -68);
    }
    void menuOrigin() {
        QFETCH(QPointF, point);
        QFETCH(QSizeF, area);
        QFETCH(int, count);
        QFETCH(QPointF, origin);
        QCOMPARE(PopupRules::menuOrigin(point, area, count), origin);
    }

    // A row takes 38 and neighbours are 1 apart, so four rows give 4 * 38 + 3 = 155. The empty
    // menu is a case of its own: 39 * count - 1 would yield -1 there instead of 0.
    void menuHeight_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("height");
        QTest::newRow("empty") << 0 << 0.0;
        QTest::newRow("one") << 1 << 38.0;
        QTest::newRow("four") << 4 << 155.0;
    }
    void menuHeight() {
        QFETCH(int, count);
        QFETCH(qreal, height);
        QCOMPARE(PopupRules::menuHeight(count), height);
    }

    // Each row is one hover event (+ enters, - leaves) in arrival order.
    void hover_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("hovered");
        QTest::newRow("enter") << QStringList{QStringLiteral("+a")} << QStringLiteral("a");
        QTest::newRow("leave, then enter next")
            << QStringList{QStringLiteral("+a"), QStringLiteral("-a"), QStringLiteral("+b")}
            << QStringLiteral("b");
        // The leave of a arrives when b is already lit. It must be ignored because it names
        // another row; clearing on any leave would end with nothing hovered.
        QTest::newRow("enter next, then leave")
            << QStringList{QStringLiteral("+a"), QStringLiteral("+b"), QStringLiteral("-a")}
            << QStringLiteral("b");
        // Traced: a, b, then -a is ignored, c, -b is ignored, d, -c is ignored. Every leave here
        // comes late, and d stays lit.
        QTest::newRow("fast across rows")
            << QStringList{QStringLiteral("+a"), QStringLiteral("+b"), QStringLiteral("-a"),
                           QStringLiteral("+c"), QStringLiteral("-b"), QStringLiteral("+d"),
                           QStringLiteral("-c")}
            << QStringLiteral("d");
        // -a is ignored because b is lit, but -b names the lit row and clears it. An empty string
        // stands for no hovered row.
        QTest::newRow("leave the menu") << QStringList{QStringLiteral("+a"), QStringLiteral("+b"),
                                                       QStringLiteral("-a"), QStringLiteral("-b")}
                                        << QStringLiteral("");
    }
    // Replays the events on a fresh state. The first character selects enter or leave and mid(1)
    // is the row's id, so ids may have any length.
    void hover() {
        QFETCH(QStringList, events);
        QFETCH(QString, hovered);
        PopupMenuState state;
        for (const QString &event : events) {
            if (event.startsWith(u'+'))
                state.enter(event.mid(1));
            else
                state.leave(event.mid(1));
        }
        QCOMPARE(state.hovered(), hovered);
    }

    // The slot deletes both the state and the item while choose() is still running. To pass,
    // choose() has to take the action out of the item before it emits dismissRequested, and must
    // touch neither object after the signal returns.
    void chooseDismissesFirstEvenWhenTheMenuGoes() {
        QJSEngine engine;
        // The log is a property of the global object, so the item's function and the later
        // evaluate() calls all reach the same array.
        engine.globalObject().setProperty(QStringLiteral("log"), engine.newArray());
        auto *item = new PopupMenuItem;
        // The outer parentheses make this an expression, so evaluate() returns the function
        // itself; a bare function declaration would not give a callable value.
        item->setAction(engine.evaluate(QStringLiteral("(function() { log.push('action') })")));
        auto *state = new PopupMenuState;
        // Sender and receiver live in the same thread, so the connection is direct and the lambda
        // runs inside the emit. That puts 'dismiss' into the log before choose() can go on to the
        // action.
        connect(state, &PopupMenuState::dismissRequested, this, [&] {
            engine.evaluate(QStringLiteral("log.push('dismiss')"));
            // The caller removes the menu, its items with it, at once.
            delete state;
            delete item;
        });
        state->choose(item);
        QCOMPARE(engine.evaluate(QStringLiteral("log.join(',')")).toString(),
                 QStringLiteral("dismiss,action"));

        // An entry without an action only dismisses.
        PopupMenuItem plain;
        PopupMenuState other;
        // Nothing deletes the objects in this half, so they can live on the stack. The count of 1
        // shows that a missing action neither suppresses the signal nor repeats it.
        QSignalSpy dismissed(&other, &PopupMenuState::dismissRequested);
        other.choose(&plain);
        QCOMPARE(dismissed.count(), 1);
    }

    // QUuid::fromString() gives a null id for malformed text, so the first check proves the string
    // is a well-formed UUID. The second shows that two items built alike still differ.
    void itemsHaveTheirOwnIdentity() {
        PopupMenuItem a, b;
        QVERIFY(!QUuid::fromString(a.uuid()).isNull());
        QVERIFY(a.uuid() != b.uuid());
    }

    // Hovering changes text and background: the text turns to paper and the former text colour
    // becomes the background. The marker depends on destructive alone, red or blue, and hovering
    // leaves it as it is.
    void menuRowColors_data() {
        QTest::addColumn<AppTheme>("theme");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("marker");
        // The expected colours come from ThemeColors itself, so these rows check which role goes
        // where, not the RGB values. A palette change does not break them.
        for (AppTheme theme : {AppTheme::Vintage, AppTheme::Modern}) {
            const QByteArray name = theme == AppTheme::Modern ? "modern " : "vintage ";
            const QColor ink = ThemeColors::ink(theme), paper = ThemeColors::paper(theme),
                         red = ThemeColors::red(theme), blue = ThemeColors::blue(theme);
            QTest::newRow(name + "plain") << theme << false << false << ink << paper << blue;
            QTest::newRow(name + "plain hovered") << theme << false << true << paper << ink << blue;
            QTest::newRow(name + "destructive") << theme << true << false << red << paper << red;
            QTest::newRow(name + "destructive hovered")
                << theme << true << true << paper << red << red;
        }
    }
    void menuRowColors() {
        QFETCH(AppTheme, theme);
        QFETCH(bool, destructive);
        QFETCH(bool, hovered);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(QColor, marker);
        const auto colors = PopupRules::menuRowColors(theme, destructive, hovered);
        QCOMPARE(colors.text, text);
        QCOMPARE(colors.background, background);
        QCOMPARE(colors.marker, marker);
    }

    void secondaryClick_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("secondary");
        // The values must have exactly the types of their columns, as QTestData checks them when
        // they are streamed. That is why an empty modifier set is spelled out as
        // Qt::KeyboardModifiers().
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << true;
        QTest::newRow("right with shift")
            << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << false;
        QTest::newRow("control left")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        // Control has to be tested as one bit among others: with Shift held as well, the left
        // button still counts as secondary. An equality test against ControlModifier would fail
        // here.
        QTest::newRow("control shift left")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << true;
        QTest::newRow("alt left") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier)
                                  << false;
        // Control turns only the left button into a secondary click; the middle button stays what
        // it is.
        QTest::newRow("control middle")
            << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    }
    void secondaryClick() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, secondary);
        QCOMPARE(PopupRules::isSecondaryClick(button, modifiers), secondary);
        // Popups takes the modifiers as a plain int, so the same flags are passed converted.
        QCOMPARE(Popups::isSecondaryClick(button, int(modifiers)), secondary);
    }

    // The keys that open a context menu from the keyboard.
    void menuKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu") << int(Qt::Key_Menu) << Qt::KeyboardModifiers() << true;
        QTest::newRow("shift F10")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << false;
        // Unlike Control with a click, Shift must be the only modifier with F10. A test for the
        // Shift bit alone would wrongly open the menu here.
        QTest::newRow("control shift F10")
            << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier)
            << false;
        QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    }
    void menuKey() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        QCOMPARE(PopupRules::isMenuKey(key, modifiers), opens);
        QCOMPARE(Popups::isMenuKey(key, int(modifiers)), opens);
    }

    // Arrow keys walk a menu's rows round and round; nothing lit yet means
    // Down starts at the top and Up at the bottom.
    void rowAfterKey_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        // The keys are cast because the column holds int and a Qt::Key would not match its type. A
        // current of -1 means that no row is lit.
        QTest::newRow("down from none") << 4 << -1 << int(Qt::Key_Down) << 0;
        // Up from none needs its own case. Wrapping -1 like a real row would give (-1 - 1 + 4) % 4
        // = 2, not the last row 3.
        QTest::newRow("up from none") << 4 << -1 << int(Qt::Key_Up) << 3;
        QTest::newRow("down") << 4 << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("down wraps") << 4 << 3 << int(Qt::Key_Down) << 0;
        QTest::newRow("up wraps") << 4 << 0 << int(Qt::Key_Up) << 3;
        QTest::newRow("home") << 4 << 2 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 4 << 0 << int(Qt::Key_End) << 3;
        // A result of -1 says that the key does not move the highlight, which differs from
        // returning the current row 1.
        QTest::newRow("tab moves nothing") << 4 << 1 << int(Qt::Key_Tab) << -1;
        // With no rows there is nothing to go to, and the count must be checked before any modulo,
        // since dividing by 0 is undefined.
        QTest::newRow("empty menu") << 0 << -1 << int(Qt::Key_Down) << -1;
        QTest::newRow("one row") << 1 << 0 << int(Qt::Key_Down) << 0;
    }
    void rowAfterKey() {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(int, row);
        QCOMPARE(PopupRules::rowAfterKey(count, current, key), row);
    }

    // The panel keeps 24 of the area free and is at most maxWidth wide: 464 - 24 = 440 just fits,
    // 400 - 24 = 376 is narrower. For an area of 10 the difference is -14, and the width stops at
    // 0.
    void dialogPanelWidth_data() {
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<qreal>("area");
        QTest::addColumn<qreal>("width");
        QTest::newRow("wide area") << 440.0 << 1100.0 << 440.0;
        QTest::newRow("just wide enough") << 440.0 << 464.0 << 440.0;
        QTest::newRow("narrower") << 440.0 << 400.0 << 376.0;
        QTest::newRow("tiny") << 440.0 << 10.0 << 0.0;
    }
    void dialogPanelWidth() {
        QFETCH(qreal, maxWidth);
        QFETCH(qreal, area);
        QFETCH(qreal, width);
        QCOMPARE(PopupRules::dialogPanelWidth(maxWidth, area), width);
    }

    // Vintage has thick lines, square corners, wide tracking and capitals; modern has thin lines,
    // rounded corners and text as written. QCOMPARE compares doubles relative to their size, so an
    // expected 0.0 has to be met exactly.
    void looksPerTheme() {
        const PopupLook vintage = PopupRules::look(AppTheme::Vintage);
        QCOMPARE(vintage.panelLineWidth, 3.0);
        QCOMPARE(vintage.dividerHeight, 3.0);
        QVERIFY(vintage.upperCase);
        QCOMPARE(vintage.menuTracking, 1.0);
        QCOMPARE(vintage.titleTracking, 1.5);
        QCOMPARE(vintage.markRadius, 0.0);
        QCOMPARE(vintage.markStrokeWidth, 1.5);
        QCOMPARE(vintage.swatchRadius, 0.0);
        QCOMPARE(vintage.sectionRadius, 0.0);
        QCOMPARE(vintage.sectionStrokeWidth, 1.5);
        // The label must agree with the look's upperCase flag. The ellipsis has no capital form
        // and passes through unchanged.
        QCOMPARE(PopupRules::label(AppTheme::Vintage, QStringLiteral("Rename…")),
                 QString(QStringLiteral("RENAME…")));

        const PopupLook modern = PopupRules::look(AppTheme::Modern);
        QCOMPARE(modern.panelLineWidth, 1.0);
        QCOMPARE(modern.dividerHeight, 1.0);
        QVERIFY(!modern.upperCase);
        QCOMPARE(modern.menuTracking, 0.0);
        QCOMPARE(modern.titleTracking, 0.0);
        QCOMPARE(modern.markRadius, 4.0);
        QCOMPARE(modern.markStrokeWidth, 1.0);
        QCOMPARE(modern.swatchRadius, 6.0);
        QCOMPARE(modern.sectionRadius, 10.0);
        QCOMPARE(modern.sectionStrokeWidth, 1.0);
        QCOMPARE(PopupRules::label(AppTheme::Modern, QStringLiteral("Rename…")),
                 QString(QStringLiteral("Rename…")));
    }

    // A chosen index wins over the position, and either is reduced by the count: 9 % 7 = 2, 25 %
    // 22 = 3, 30 % 22 = 8.
    void shownColorIndex_data() {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hasChosen");
        QTest::newRow("automatic, modern position 9") << QVariant() << 9 << 7 << 2 << false;
        // A null variant of type nullptr_t is still valid, unlike QVariant(), so a check of
        // isValid() alone would take it for a choice.
        QTest::newRow("automatic from null")
            << QVariant::fromValue(nullptr) << 9 << 7 << 2 << false;
        QTest::newRow("chosen") << QVariant(4) << 9 << 7 << 4 << true;
        QTest::newRow("chosen as a JS number") << QVariant(4.0) << 9 << 7 << 4 << true;
        QTest::newRow("chosen beyond the palette") << QVariant(25) << 0 << 22 << 3 << true;
        QTest::newRow("automatic beyond the palette") << QVariant() << 30 << 22 << 8 << false;
        // 0 is a real choice. Testing the value for truth instead of presence would fall back to
        // the position and show 5.
        QTest::newRow("chosen 0") << QVariant(0) << 5 << 22 << 0 << true;
    }
    void shownColorIndex() {
        QFETCH(QVariant, chosen);
        QFETCH(int, position);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(bool, hasChosen);
        QCOMPARE(Popups::shownColorIndex(chosen, position, count), index);
        QCOMPARE(Popups::hasChosenColor(chosen), hasChosen);
    }

    // An invalid QVariant as the submitted title means that there is nothing to rename to. It is
    // distinct from an empty string.
    void renameText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QVariant>("submitted");
        QTest::newRow("empty") << "" << false << QVariant();
        QTest::newRow("spaces only") << "   " << false << QVariant();
        QTest::newRow("spaces and tabs") << " \t " << false << QVariant();
        QTest::newRow("trimmed") << QStringLiteral("  Weekly plan \t") << true
                                 << QVariant(QStringLiteral("Weekly plan"));
        // Only spaces and tabs disable the button; submit trims line breaks
        // too and then has nothing to hand on.
        QTest::newRow("line breaks only") << "\n \n" << true << QVariant();
        // Trimming stops at the ends; the two spaces between the words survive.
        QTest::newRow("inner spaces kept")
            << QStringLiteral("a  b") << true << QVariant(QStringLiteral("a  b"));
    }
    void renameText() {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QVariant, submitted);
        QCOMPARE(PopupRules::canRename(text), enabled);
        QCOMPARE(Popups::submittedTitle(text), submitted);
    }

    void texts() {
        // The question puts curly quotes around the title and leaves straight quotes inside it as
        // they are, without escaping.
        QCOMPARE(PopupTexts::deleteQuestion(QStringLiteral("Plan \"B\"")),
                 QString::fromUtf8("Do you really want to delete \u201CPlan \"B\"\u201D?"));
        QCOMPARE(PopupTexts::renameTitle(), QString(QStringLiteral("Rename Quillory")));
        QCOMPARE(PopupTexts::deleteTitle(), QString(QStringLiteral("Delete Quillory")));
        QCOMPARE(PopupTexts::automaticHelp(),
                 QString(QStringLiteral(
                     "Let Quillory choose the colour from the map's place in the list")));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included below it,
// where the class is complete.
QUILLORY_TEST_MAIN(TestPopupRules)
#include "tst_popuprules.moc"
