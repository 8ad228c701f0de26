/*
 * Checks how a processing run is worded, coloured and measured from what the store holds. The
 * stage helper turns a list of Items into documents, saves those that are not gone, and sets the
 * run's ids, current job, finished set and step progress on the store. BatchProgress then reads
 * that store, giving a status for one document or a counter and a fraction for the run. A
 * document's weight runs from 0 to 1: transcribing covers the first half, building the map starts
 * at 0.5, and any ending counts as 1.
 */
#include "StoreRig.h"
#include "TestMain.h"
#include "store/MindMapStore.h"
#include "views/recording/processing/BatchProgress.h"

#include <QTest>

namespace {

// BatchProgress tells a cancelled document from other failures by this exact text, so the wording
// here has to match its own.
const QString cancelled = QStringLiteral("Processing was cancelled. Retry to finish it.");

// How a document of a run stands in the store: its state, whether it is
// the current job, finished, or gone from the live list.
struct Item {
    ProcessingState state;
    bool current = false;
    bool finished = false;
    // The document is not saved, but its id still belongs to the run, so the store has no state to
    // offer for it.
    bool gone = false;
};

using Items = QList<Item>;

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::optional<double>)

class TestBatchProgress : public QObject {
    Q_OBJECT

    // Puts a run of these documents into the rig's store.
    QList<QUuid> stage(StoreRig &rig, const Items &items, std::optional<double> step) {
        // Ids are collected in the order of the items, so a caller can find the document of item n
        // at index n.
        QList<QUuid> ids;
        QSet<QUuid> finished;
        for (const Item &item : items) {
            MindMapDocument document;
            document.title = QStringLiteral("Doc %1").arg(ids.size() + 1);
            document.state = item.state;
            if (!item.gone)
                rig.store->save(document);
            ids.append(document.id);
            // A run has one current job, so a row should mark at most one item as current.
            if (item.current)
                rig.store->processing()->setCurrentJob(document.id);
            if (item.finished)
                finished.insert(document.id);
        }
        rig.store->processing()->setBatch(ids);
        rig.store->processing()->setFinished(finished);
        // The step progress belongs to the run's current job, not to an item. An empty optional
        // means that nothing has been reported yet.
        rig.store->processing()->setStepProgress(step);
        return ids;
    }

private slots:
    void statusOfOneDocument_data() {
        QTest::addColumn<Item>("item");
        QTest::addColumn<std::optional<double>>("step");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("labelColor");
        QTest::addColumn<double>("weight");

        // Stands for a job without a progress report, which is not the same as a report of 0.
        const std::optional<double> none;
        QTest::newRow("queued") << Item{ProcessingState::idle()} << none << "Waiting"
                                << "muted"
                                << "muted" << 0.0;
        QTest::newRow("current, no report yet")
            << Item{ProcessingState::transcribing(), true} << none << "Transcribing\u2026"
            << "blue"
            << "blue" << 0.0;
        // Transcribing fills half of a document's weight: 0.42 / 2 = 0.21.
        QTest::newRow("current at 0.42") << Item{ProcessingState::transcribing(), true}
                                         << std::optional<double>(0.42) << "Transcribing \u00B7 42%"
                                         << "blue"
                                         << "blue" << 0.21;
        // The label cuts 99.9 down to 99%, while the weight keeps the full precision: 0.999 / 2 =
        // 0.4995.
        QTest::newRow("current at 0.999 is cut down")
            << Item{ProcessingState::transcribing(), true} << std::optional<double>(0.999)
            << "Transcribing \u00B7 99%"
            << "blue"
            << "blue" << 0.4995;
        // While the map is being built the reported step changes neither label nor weight, so 0.3
        // still gives 0.5. The label's colour differs from the status colour here.
        QTest::newRow("current summarizing")
            << Item{ProcessingState::summarizing(), true} << std::optional<double>(0.3)
            << "Building mind map\u2026"
            << "yellow"
            << "ink" << 0.5;
        // The summarizing state is lost with the unsaved document, so the current job falls back
        // to the transcribing wording.
        QTest::newRow("current and gone reads as transcribing")
            << Item{ProcessingState::summarizing(), true, false, true} << none
            << "Transcribing\u2026"
            << "blue"
            << "blue" << 0.0;
        // A current job whose state is neither transcribing nor summarizing is treated as
        // transcribing, and the step still counts: 1.0 / 2 = 0.5.
        QTest::newRow("current in another state reads as transcribing")
            << Item{ProcessingState::idle(), true} << std::optional<double>(1.0)
            << "Transcribing \u00B7 100%"
            << "blue"
            << "blue" << 0.5;
        QTest::newRow("finished") << Item{ProcessingState::idle(), false, true} << none << "Done"
                                  << "ink"
                                  << "ink" << 1.0;
        // Membership in the finished set is enough for "Done", even when the document can no
        // longer be found.
        QTest::newRow("finished and gone")
            << Item{ProcessingState::idle(), false, true, true} << none << "Done"
            << "ink"
            << "ink" << 1.0;
        // A failed document has ended too, so it weighs 1 and the run can still reach 100%.
        QTest::newRow("finished as failed")
            << Item{ProcessingState::failed(QStringLiteral("Claude is busy. Try again.")), false,
                    true}
            << none << "Needs attention"
            << "red"
            << "red" << 1.0;
        QTest::newRow("finished as cancelled")
            << Item{ProcessingState::failed(cancelled), false, true} << none << "Cancelled"
            << "red"
            << "red" << 1.0;
        // The cancellation text is compared as a whole. One more character makes it an ordinary
        // failure.
        QTest::newRow("cancellation text with a trailing space is another failure")
            << Item{ProcessingState::failed(cancelled + QLatin1Char(' ')), false, true} << none
            << "Needs attention"
            << "red"
            << "red" << 1.0;
        // The finished set decides, not the stored state: a document that failed earlier and is
        // queued again reads as waiting until this run has ended it.
        QTest::newRow("failed but not finished waits")
            << Item{ProcessingState::failed(cancelled)} << none << "Waiting"
            << "muted"
            << "muted" << 0.0;
    }

    void statusOfOneDocument() {
        QFETCH(Item, item);
        QFETCH(std::optional<double>, step);
        QFETCH(QString, label);
        QFETCH(QString, color);
        QFETCH(QString, labelColor);
        QFETCH(double, weight);

        StoreRig rig;
        // A run of one document, so ids[0] is the one under test.
        const QList<QUuid> ids = stage(rig, {item}, step);
        const BatchItemStatus status = BatchProgress::status(*rig.store, ids[0]);
        QCOMPARE(BatchProgress::label(status), label);
        QCOMPARE(BatchProgress::colorName(status), color);
        QCOMPARE(BatchProgress::labelColorName(status), labelColor);
        QCOMPARE(BatchProgress::weight(status), weight);
    }

    void counterAndPercentOfRuns_data() {
        QTest::addColumn<Items>("items");
        QTest::addColumn<std::optional<double>>("step");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("percent");

        const Item waiting{ProcessingState::idle()};
        const Item done{ProcessingState::idle(), false, true};
        const Item failed{ProcessingState::failed(QStringLiteral("No speech.")), false, true};
        const Item transcribing{ProcessingState::transcribing(), true};
        const Item building{ProcessingState::summarizing(), true};

        // An empty run has no weights to average, and its progress is expected to be 0.
        QTest::newRow("empty run") << Items{} << std::optional<double>() << "Getting ready\u2026"
                                   << "0%";
        QTest::newRow("one waiting") << Items{waiting} << std::optional<double>() << "1 recording"
                                     << "0%";
        QTest::newRow("one transcribing at 0.5")
            << Items{transcribing} << std::optional<double>(0.5) << "1 recording"
            << "25%";
        QTest::newRow("one building")
            << Items{building} << std::optional<double>(0.8) << "1 recording"
            << "50%";
        // A run of one never switches to the "of" wording, even when it is done.
        QTest::newRow("one done still reads one recording")
            << Items{done} << std::optional<double>() << "1 recording"
            << "100%";
        // The run's progress is the mean of the weights: (1 + 0.25 + 0 + 0) / 4 = 0.3125, cut to
        // 31%.
        QTest::newRow("four: done, half transcribed, two waiting")
            << Items{done, transcribing, waiting, waiting} << std::optional<double>(0.5)
            << "1 of 4 recordings done"
            << "31%";
        // The failed document counts as done in the text and as 1 in the mean: (1 + 1 + 0.5 + 0 +
        // 0) / 5 = 0.5.
        QTest::newRow("five: two ended, one building")
            << Items{done, failed, building, waiting, waiting} << std::optional<double>()
            << "2 of 5 recordings done"
            << "50%";
        QTest::newRow("three all ended")
            << Items{done, failed, done} << std::optional<double>() << "3 of 3 recordings done"
            << "100%";
        QTest::newRow("thirds are cut down, not rounded")
            << Items{done, waiting, waiting} << std::optional<double>() << "1 of 3 recordings done"
            << "33%";
    }

    void counterAndPercentOfRuns() {
        QFETCH(Items, items);
        QFETCH(std::optional<double>, step);
        QFETCH(QString, counter);
        QFETCH(QString, percent);

        StoreRig rig;
        stage(rig, items, step);
        QCOMPARE(BatchProgress::counterText(*rig.store), counter);
        // progress gives a fraction from 0 to 1, and percentText turns it into whole percent.
        QCOMPARE(BatchProgress::percentText(BatchProgress::progress(*rig.store)), percent);
    }

    void importingTitles_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("title");
        // A single file takes the singular noun.
        QTest::newRow("one") << 1 << "Importing 1 file\u2026";
        QTest::newRow("three") << 3 << "Importing 3 files\u2026";
    }

    void importingTitles() {
        QFETCH(int, files);
        QFETCH(QString, title);
        QCOMPARE(BatchProgress::importingTitle(files), title);
    }

    void explanationFollowsTheEngine() {
        // The flag changes how the building stage is described. The sentence about the lock stands
        // in both texts.
        QCOMPARE(BatchProgress::explanation(true),
                 QStringLiteral("Transcribing on this computer, then Claude builds each mind map. "
                                "Quillory is locked until this finishes."));
        QCOMPARE(
            BatchProgress::explanation(false),
            QStringLiteral("Transcribing and building on this computer. Quillory is locked until "
                           "this finishes."));
    }

    void percentOfOddFractions_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0%";
        // Rounding to the nearest would give 50%. Cutting down gives 49%, so a percentage is not
        // shown before it is reached.
        QTest::newRow("just under a half") << 0.4999 << "49%";
        // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own,
        // here 0%.
        QTest::newRow("not a number") << std::nan("") << "0%";
    }

    void percentOfOddFractions() {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(BatchProgress::percentText(fraction), text);
    }
};

QUILLORY_TEST_MAIN(TestBatchProgress)
#include "tst_batchprogress.moc"
