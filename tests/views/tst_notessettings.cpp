/*
 * Checks the arithmetic behind the notes page's text size and column, and the settings object that
 * applies it to the stored values. The static functions are tested with tables of inputs: what
 * size to draw for a stored value, where a step lands, and how wide the column is and where it
 * starts. The later tests build NotesSettings objects over the shared AppSettings, write through
 * the controls or straight to the user defaults, and read the result back from the other side.
 */
#include "TestMain.h"
#include "model/AppSettings.h"
#include "platform/settings/UserDefaults.h"
#include "views/map/notes/NotesSettings.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

// The notes page's column and text-size settings: reading what is stored,
// stepping and clamping, and the column's width.
class TestNotesSettings : public QObject {
    Q_OBJECT
private:
    // Both are shared objects over the same stored values: what a test writes to the defaults is
    // what a NotesSettings built on appSettings reads.
    UserDefaults &defaults = UserDefaults::shared();
    AppSettings &appSettings = AppSettings::shared();

private slots:
    // Runs before each test and before each row of a table, so a test starts with nothing stored.
    void init() { defaults.clear(); }

    // Three outcomes are covered. A usable number is drawn as it is, even a little outside the
    // controls' range of 0.85 to 2.5. A value that is missing, unreadable, not finite, zero or
    // negative gives 1.0. A finite positive number that is far out is brought to the nearer end of
    // the range.
    void drawnScale_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("drawn");
        QTest::newRow("absent") << QVariant() << 1.0;
        QTest::newRow("in range") << QVariant(1.6) << 1.6;
        // A number may come back from the file as text. This one is the kind of value that steps
        // of 0.15 leave just under 1.3, and it has to be kept without rounding.
        QTest::newRow("as text from the file")
            << QVariant(QStringLiteral("1.2999999999999998")) << 1.2999999999999998;
        // Outside the controls' range but drawable: used as stored.
        QTest::newRow("below the controls") << QVariant(0.8) << 0.8;
        QTest::newRow("above the controls") << QVariant(3.0) << 3.0;
        // Values no page can be drawn at.
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 1.0;
        // Qt converts the text "nan" to a number successfully, so a check that the conversion
        // worked is not enough; the result has to be tested as well.
        QTest::newRow("nan as text") << QVariant(QStringLiteral("nan")) << 1.0;
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << 1.0;
        QTest::newRow("zero") << QVariant(0.0) << 1.0;
        QTest::newRow("negative") << QVariant(-1.5) << 1.0;
        QTest::newRow("garbage text") << QVariant(QStringLiteral("large")) << 1.0;
        // Positive and finite, so these two are clamped to 0.85 and 2.5 and do not fall back to
        // 1.0.
        QTest::newRow("absurdly small") << QVariant(0.001) << 0.85;
        QTest::newRow("absurdly large") << QVariant(1e9) << 2.5;
    }
    void drawnScale() {
        QFETCH(QVariant, stored);
        QFETCH(double, drawn);
        QCOMPARE(NotesSettings::drawnScale(stored), drawn);
    }

    // A step adds the delta and then clamps, whatever the starting size: 0.9 - 0.15 = 0.75 becomes
    // 0.85, and 2.4 + 0.15 = 2.55 becomes 2.5. A start outside the range lands on the nearer end,
    // so 3.0 - 0.15 = 2.85 gives 2.5 and 0.5 + 0.15 = 0.65 gives 0.85.
    void stepped_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("percent");
        QTest::newRow("smaller from 0.9 clamps") << 0.9 << -0.15 << 0.85 << QStringLiteral("85%");
        QTest::newRow("larger from 2.4 clamps") << 2.4 << 0.15 << 2.5 << QStringLiteral("250%");
        QTest::newRow("larger at the top stays") << 2.5 << 0.15 << 2.5 << QStringLiteral("250%");
        QTest::newRow("smaller at the bottom stays")
            << 0.85 << -0.15 << 0.85 << QStringLiteral("85%");
        // 1.15 has no exact binary form, so the percentage must be rounded; cutting off the
        // fraction could show 114%.
        QTest::newRow("larger from 1") << 1.0 << 0.15 << 1.15 << QStringLiteral("115%");
        QTest::newRow("smaller from far above") << 3.0 << -0.15 << 2.5 << QStringLiteral("250%");
        QTest::newRow("larger from far below") << 0.5 << 0.15 << 0.85 << QStringLiteral("85%");
    }
    void stepped() {
        QFETCH(double, scale);
        QFETCH(double, delta);
        QFETCH(double, result);
        QFETCH(QString, percent);
        const double stepped = NotesSettings::stepped(scale, delta);
        // QCOMPARE allows doubles a tiny relative difference, so rounding errors from the addition
        // do not fail the row.
        QCOMPARE(stepped, result);
        QCOMPARE(NotesSettings::percentTextFor(stepped), percent);
    }

    // The expected bounds for the centred column fit 760 * (1 + (scale - 1) / 4) and do not drop
    // below 760: 1.6 gives 760 * 1.15 = 874, and 0.85 stays at 760. The column sits in the middle
    // of the room, so at 1.6 it starts at (2000 - 874) / 2 = 563.
    void columnWidth_data() {
        QTest::addColumn<bool>("centered");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("x");
        QTest::newRow("centred at 0.85") << true << 0.85 << 2000.0 << 760.0 << 620.0;
        QTest::newRow("centred at 1") << true << 1.0 << 2000.0 << 760.0 << 620.0;
        QTest::newRow("centred at 1.6") << true << 1.6 << 2000.0 << 874.0 << 563.0;
        QTest::newRow("centred at 2.5") << true << 2.5 << 2000.0 << 1045.0 << 477.5;
        // Below the bound the padding of 32 a side decides: 700 - 64 = 636, starting at 32.
        QTest::newRow("centred, narrower than the bound") << true << 1.0 << 700.0 << 636.0 << 32.0;
        // Full width ignores the scale and takes what is left after 40 a side: 2000 - 80 = 1920.
        QTest::newRow("full width") << false << 1.0 << 2000.0 << 1920.0 << 40.0;
        QTest::newRow("full width at 2.5") << false << 2.5 << 1100.0 << 1020.0 << 40.0;
        // 30 - 64 is negative, so the width stops at 0 while the start stays at the padding.
        QTest::newRow("no room") << true << 1.0 << 30.0 << 0.0 << 32.0;
    }
    void columnWidth() {
        QFETCH(bool, centered);
        QFETCH(double, scale);
        QFETCH(double, available);
        QFETCH(double, width);
        QFETCH(double, x);
        QCOMPARE(NotesSettings::columnWidthFor(centered, scale, available), width);
        QCOMPARE(NotesSettings::columnXFor(centered, scale, available), x);
        QCOMPARE(NotesSettings::horizontalPaddingFor(centered), centered ? 32.0 : 40.0);
    }

    // With nothing stored the page is centred at 100%. Reading these values must not write them,
    // which the last check shows by finding the key still absent.
    void defaultsWhenAbsent() {
        NotesSettings settings(appSettings);
        QVERIFY(settings.centered());
        QCOMPARE(settings.scale(), 1.0);
        QCOMPARE(settings.percentText(), QStringLiteral("100%"));
        QCOMPARE(settings.columnMaxWidth(), 760.0);
        QVERIFY(!defaults.contains(AppSettings::notesTextScaleKey));
    }

    // The controls write the user defaults, and every settings object (one
    // per page) follows at once.
    void controlsStoreAndOthersFollow() {
        NotesSettings controls(appSettings);
        NotesSettings other(appSettings);
        // The spy watches the object that is not operated, so it counts changes that arrive
        // through the shared settings.
        QSignalSpy changed(&other, &NotesSettings::changed);
        controls.larger();
        controls.larger();
        // Written as the same sum as the two steps, which start from the default of 1.0. The label
        // rounds the result to 130%.
        QCOMPARE(defaults.value(AppSettings::notesTextScaleKey).toDouble(), 1.0 + 0.15 + 0.15);
        QCOMPARE(other.percentText(), QStringLiteral("130%"));
        controls.setCentered(false);
        QVERIFY(!other.centered());
        // Without centring there is no upper bound, expressed as infinity, so the available room
        // alone limits the column.
        QVERIFY(std::isinf(other.columnMaxWidth()));
        QCOMPARE(other.horizontalPadding(), 40.0);
        // Two steps and the switch to full width make three changes. The check is a minimum, so an
        // extra signal for one change is accepted.
        QVERIFY(changed.count() >= 3);
        controls.reset();
        QCOMPARE(other.scale(), 1.0);
        // The slider's value is clamped before it is stored: 7.0 becomes 2.5 and 0.2 becomes 0.85.
        controls.slideTo(7.0);
        QCOMPARE(other.scale(), 2.5);
        controls.slideTo(0.2);
        QCOMPARE(other.scale(), 0.85);
    }

    // A damaged stored size is drawn at a usable size, but stays in the file
    // until the user changes the size; the next step starts from the size
    // that is drawn.
    void damagedScaleIsLeftUntilChanged() {
        defaults.setValue(AppSettings::notesTextScaleKey, QStringLiteral("nan"));
        NotesSettings settings(appSettings);
        QCOMPARE(settings.scale(), 1.0);
        QCOMPARE(settings.percentText(), QStringLiteral("100%"));
        // Reading the size has left the damaged text in place.
        QCOMPARE(defaults.value(AppSettings::notesTextScaleKey).toString(), QStringLiteral("nan"));
        // The step starts from the drawn 1.0, not from the stored text: 1.0 - 0.15 = 0.85. This is
        // the first write, and it replaces the damaged value.
        settings.smaller();
        QCOMPARE(defaults.value(AppSettings::notesTextScaleKey).toDouble(), 0.85);
    }

    // A stored 0.8 is drawn at 80%, but a step goes through the clamp. "Smaller" therefore ends at
    // 0.85, slightly larger than before, because 0.8 - 0.15 = 0.65 is below the range.
    void storedOutOfRangeDrawsAsStored() {
        defaults.setValue(AppSettings::notesTextScaleKey, 0.8);
        NotesSettings settings(appSettings);
        QCOMPARE(settings.percentText(), QStringLiteral("80%"));
        QCOMPARE(settings.columnMaxWidth(), 760.0);
        settings.smaller();
        QCOMPARE(settings.scale(), 0.85);
    }
};

QUILLORY_TEST_MAIN(TestNotesSettings)
#include "tst_notessettings.moc"
