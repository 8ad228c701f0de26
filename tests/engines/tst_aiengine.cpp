/*
 * Tests which engine the saved setting selects and how engine values convert to and from their
 * stored strings. Each test writes the "aiEngine" key in the shared settings, which are emptied
 * beforehand, and then asks the global usesClaude. The stored file is also read on its own to
 * check that it leads to the same answer.
 */
#include "TestMain.h"
#include "engines/AIEngine.h"
#include "engines/GeneratedNote.h"
#include "platform/settings/UserDefaults.h"

#include <QSet>
#include <QSettings>
#include <QStandardPaths>

class TestAIEngine : public QObject {
    Q_OBJECT
private slots:
    void init() { UserDefaults::shared().clear(); }

    void usesClaude_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("claude") << std::optional<QString>(QStringLiteral("claude")) << true;
        QTest::newRow("apple") << std::optional<QString>(QStringLiteral("apple")) << false;
        // Only the exact string counts; case and surrounding spaces are not forgiven.
        QTest::newRow("capitalised") << std::optional<QString>(QStringLiteral("Claude")) << false;
        QTest::newRow("leading space")
            << std::optional<QString>(QStringLiteral(" claude")) << false;
        QTest::newRow("trailing space")
            << std::optional<QString>(QStringLiteral("claude ")) << false;
        // A value is stored here, unlike in the "absent" row, where the key is never written.
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    }
    void usesClaude() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, expected);
        if (stored)
            UserDefaults::shared().setValue(QStringLiteral("aiEngine"), *stored);
        QCOMPARE(::usesClaude(), expected);

        // As a fresh launch reads it back from the file.
        QSettings file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Quillory/Quillory.ini"),
                       QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("aiEngine")).toString() == QLatin1String("claude"),
                 expected);
    }

    // The second answer changes without a restart, so the choice must not be cached.
    void choiceIsReadAtEachCall() {
        UserDefaults::shared().setValue(QStringLiteral("aiEngine"), QStringLiteral("claude"));
        QVERIFY(::usesClaude());
        UserDefaults::shared().setValue(QStringLiteral("aiEngine"), QStringLiteral("apple"));
        QVERIFY(!::usesClaude());
    }

    void casesAndRawValues() {
        QCOMPARE(allAIEngines(), (QList<AIEngine>{AIEngine::apple, AIEngine::claude}));
        for (const AIEngine engine : allAIEngines()) {
            // Converting to the stored string and back must give the same engine.
            QCOMPARE(aiEngineFromRawValue(rawValue(engine)), engine);
            // With equal seeds, an engine hashes like its stored string.
            QCOMPARE(qHash(engine, 3), qHash(rawValue(engine), 3));
        }
        QCOMPARE(aiEngineFromRawValue(QStringLiteral("Apple")), std::nullopt);
        QCOMPARE(QSet<AIEngine>({AIEngine::claude, AIEngine::claude}).size(), 1);
    }
};

QUILLORY_TEST_MAIN(TestAIEngine)
#include "tst_aiengine.moc"
