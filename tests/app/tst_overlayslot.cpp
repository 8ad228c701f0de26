/*
 * Checks which single overlay OverlaySlot::choose() picks when several want to show at once, and
 * which update stages updateStageNeedsPrompt() lets through. The rows pin an order: processing
 * first, then settings, then recovery, then the update prompt, while a recording screen holds back
 * the last three. Each row fills in a complete set of inputs, so a changed order shows up as a
 * failure of the row that names the rule.
 */
#include "TestMain.h"
#include "app/OverlaySlot.h"

using OverlaySlot::Overlay;

// QFETCH looks a column up by its type, so Inputs has to be known to the meta-type system before
// it can stand in the table.
Q_DECLARE_METATYPE(OverlaySlot::Inputs)

class TestOverlaySlot : public QObject {
    Q_OBJECT

private slots:
    void precedence_data() {
        QTest::addColumn<OverlaySlot::Inputs>("inputs");
        QTest::addColumn<Overlay>("overlay");

        // busy, settings, recording, sessions, postponed, update stage
        QTest::newRow("nothing") << OverlaySlot::Inputs{false, false, false,
                                                        0,     false, QStringLiteral("idle")}
                                 << Overlay::None;
        // Settings, two sessions and a found update all ask together here, and busy still wins
        // over them.
        QTest::newRow("busy beats everything")
            << OverlaySlot::Inputs{true, true, false, 2, false, QStringLiteral("found")}
            << Overlay::Processing;
        QTest::newRow("busy covers a recording screen")
            << OverlaySlot::Inputs{true, false, true, 0, false, QStringLiteral("idle")}
            << Overlay::Processing;
        QTest::newRow("settings before recovery and update")
            << OverlaySlot::Inputs{false, true, false, 1, false, QStringLiteral("found")}
            << Overlay::Settings;
        // Only busy gets past the recording flag. With the flag set and busy unset, settings,
        // sessions and a running download each end in None.
        QTest::newRow("settings wait for the recording screen")
            << OverlaySlot::Inputs{false, true, true, 0, false, QStringLiteral("idle")}
            << Overlay::None;
        QTest::newRow("recovery before update")
            << OverlaySlot::Inputs{false, false, false, 1, false, QStringLiteral("failed")}
            << Overlay::Recovery;
        QTest::newRow("recovery put off")
            << OverlaySlot::Inputs{false, false, false, 1, true, QStringLiteral("idle")}
            << Overlay::None;
        // A postponed session no longer takes the slot: one is waiting, yet the choice moves on to
        // the update stage. The same flags with the stage "idle" give None in the row above.
        QTest::newRow("recovery put off lets the update through")
            << OverlaySlot::Inputs{false, false, false, 1, true, QStringLiteral("upToDate")}
            << Overlay::Update;
        QTest::newRow("recovery waits for the recording screen")
            << OverlaySlot::Inputs{false, false, true, 2, false, QStringLiteral("idle")}
            << Overlay::None;
        QTest::newRow("update found")
            << OverlaySlot::Inputs{false, false, false, 0, false, QStringLiteral("found")}
            << Overlay::Update;
        QTest::newRow("update waits for processing")
            << OverlaySlot::Inputs{true, false, false, 0, false, QStringLiteral("found")}
            << Overlay::Processing;
        QTest::newRow("update waits for the recording screen")
            << OverlaySlot::Inputs{false, false, true, 0, false, QStringLiteral("downloading")}
            << Overlay::None;
        QTest::newRow("no prompt while checking")
            << OverlaySlot::Inputs{false, false, false, 0, false, QStringLiteral("checking")}
            << Overlay::None;
    }

    void precedence() {
        QFETCH(OverlaySlot::Inputs, inputs);
        QFETCH(Overlay, overlay);
        QCOMPARE(OverlaySlot::choose(inputs), overlay);
    }

    void stagesThatNeedThePrompt_data() {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("needed");
        // The stage name doubles as the row's tag. The stages "upToDate", "offline" and "failed"
        // need the prompt just as "found" does.
        for (const char *stage :
             {"found", "downloading", "installing", "upToDate", "offline", "failed"})
            QTest::newRow(stage) << QString::fromLatin1(stage) << true;
        QTest::newRow("idle") << "idle" << false;
        QTest::newRow("checking") << "checking" << false;
    }

    void stagesThatNeedThePrompt() {
        QFETCH(QString, stage);
        QFETCH(bool, needed);
        QCOMPARE(OverlaySlot::updateStageNeedsPrompt(stage), needed);
    }
};

QUILLORY_TEST_MAIN(TestOverlaySlot)
#include "tst_overlayslot.moc"
