/*
 * Looks for words of another platform in two ways. The source scan runs each file through
 * literals(), which pulls out the quoted texts, and offending(), which keeps those that match
 * foreignWord; the scanner rows test that pair on small samples. The composed texts are then
 * fetched from the application's own functions and matched whole, because a phrase joined from
 * pieces does not appear in any single literal. For example, "System " and "Settings" pass the
 * source scan one by one, but their joined text does not.
 */
#include "TestMain.h"
#include "engines/ClaudeError.h"
#include "engines/OnDeviceModelClient.h"
#include "engines/OnDeviceModelError.h"
#include "platform/clouddb/CloudError.h"
#include "sync/CloudSync.h"
#include "views/recording/RecordingTexts.h"
#include "views/settings/SettingsTexts.h"
#include "views/settings/sync/SyncSectionModel.h"
#include "views/update/about/Changelog.h"

#include <QDirIterator>
#include <QRegularExpression>

// The texts a person reads on this build name what it runs on: no Mac,
// Apple service, iCloud, iPhone, System Settings or Finder. Stored keys
// such as "iCloudSyncEnabled" are not words of a text and pass.
namespace {

// The match is case-sensitive and needs a word boundary on both sides. "Mac's" is a hit because
// the apostrophe ends the word, while "iCloudSyncEnabled" and "AppleModelError" run on with a
// letter and pass, and so does "apple".
const QRegularExpression
    foreignWord(QStringLiteral("\\b(Macs?|Apple|iCloud|iPhone|System Settings|Finder)\\b"));

// The string literals of a C++ or QML file, comments and includes left out.
QStringList literals(const QString &source) {
    // One pass over the source with i as the shared position. Each branch leaves i on the last
    // character it has used up, and the loop's own increment steps past it. Comment marks inside a
    // literal do no harm, since the quote branch has already consumed the whole literal.
    QStringList found;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            // indexOf() gives the position of the star; this moves on to the slash, so that the
            // slash is not read as the start of another comment.
            ++i;
        } else if (c == u'#' && source.mid(i, 8) == QStringLiteral("#include")) {
            // The path of an include is quoted like a text but is never shown to a person, so the
            // whole line is passed over.
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'\'' && i > 0 && source[i - 1].isLetterOrNumber()) {
            // A digit separator (1'000) is no quote.
        } else if (c == u'"' || c == u'\'') {
            QString text;
            // Runs to the same kind of quote that opened the literal, so an apostrophe inside
            // double quotes is ordinary text. A literal that is never closed ends with the source
            // and is still added.
            for (++i; i < n && source[i] != c; ++i) {
                if (source[i] == u'\\' && i + 1 < n)
                    ++i;
                // After a backslash, i already points at the escaped character, so the backslash
                // is dropped and an escaped quote is kept instead of ending the text. The source
                // \"Open becomes "Open.
                text += source[i];
            }
            found.append(text);
        }
    }
    return found;
}

QStringList offending(const QStringList &texts) {
    // Gives back the whole text and not just the word, in source order and with repeats, so a
    // failure shows where to look.
    QStringList hits;
    for (const QString &text : texts)
        if (foreignWord.match(text).hasMatch())
            hits.append(text);
    return hits;
}

} // namespace

class TestPlatformWords : public QObject {
    Q_OBJECT

private slots:
    void scanner_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("hits");
        QTest::newRow("sentence") << "f(QStringLiteral(\"Goes to your Mac's Trash.\"))"
                                  << QStringList{QStringLiteral("Goes to your Mac's Trash.")};
        // Each literal is judged by itself: "the " and "'s" pass, and "Mac" alone is the one hit.
        QTest::newRow("word made of pieces")
            << QStringLiteral("QStringLiteral(\"the \") + QStringLiteral(\"Mac\") + u\"'s\"")
            << QStringList{QStringLiteral("Mac")};
        QTest::newRow("qml text") << QStringLiteral("Label { text: 'iCloud Sync' }")
                                  << QStringList{QStringLiteral("iCloud Sync")};
        QTest::newRow("escaped quote") << QStringLiteral("\"say \\\"Open Finder\\\" now\"")
                                       << QStringList{QStringLiteral("say \"Open Finder\" now")};
        // The quoted iPhone sits inside a block comment and must not be read as a literal. "fine"
        // is read as one, but holds no foreign word.
        QTest::newRow("comments") << "// your Mac\n/* an \"iPhone\" */ x = \"fine\";"
                                  << QStringList{};
        QTest::newRow("stored keys and names")
            << "key(\"iCloudSyncEnabled\"); QLatin1String(\"AppleModelError\"); \"apple\""
            << QStringList{};
        QTest::newRow("include") << "#include \"engines/AppleModelClient.h\"" << QStringList{};
    }
    void scanner() {
        QFETCH(QString, source);
        QFETCH(QStringList, hits);
        QCOMPARE(offending(literals(source)), hits);
    }

    // Every C++ and QML file of the application and its tool.
    void sourceTexts_data() {
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(QUILLORY_SOURCE_DIR));
        int files = 0;
        for (const QString &folder : {QStringLiteral("src"), QStringLiteral("tools")}) {
            QDirIterator it(root.filePath(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                             QStringLiteral("*.qml"), QStringLiteral("*.in")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QTest::newRow(qPrintable(root.relativeFilePath(path))) << path;
                ++files;
            }
        }
        // A wrong source folder would give few rows or none, and the scan would then prove
        // nothing. The count turns that into a failure.
        QVERIFY2(files > 100, "the sources were not found");
    }
    void sourceTexts() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList hits = offending(literals(QString::fromUtf8(file.readAll())));
        QVERIFY2(hits.isEmpty(), qPrintable(hits.join(QStringLiteral("\n"))));
    }

    // The texts as the application composes them.
    void composedTexts_data() {
        QTest::addColumn<QString>("text");
        // The tag only labels the row in the output; composedTexts() judges the text alone.
        const auto add = [](const QString &name, const QString &text) {
            QTest::newRow(qPrintable(name)) << text;
        };
        for (const auto &[key, value] : RecordingTexts::table().asKeyValueRange())
            add(QStringLiteral("recording ") + key, value.toString());
        for (const AIEngine engine : {AIEngine::apple, AIEngine::claude}) {
            add(QStringLiteral("engine name"), SettingsTexts::engineName(engine));
            add(QStringLiteral("engine description"), SettingsTexts::engineDescription(engine));
        }
        add(QStringLiteral("engine intro"), SettingsTexts::engineIntro());
        add(QStringLiteral("key caption"), SettingsTexts::apiKeyCaption());
        add(QStringLiteral("sync heading"), SyncSectionModel::heading());
        add(QStringLiteral("sync switch"), SyncSectionModel::switchLabel());
        add(QStringLiteral("sync caption"), SyncSectionModel::caption());
        add(QStringLiteral("sync unavailable"), SyncSectionModel::unavailableText());
        // Casting a plain range adds 31 rows without naming the enumerators. Each of these codes
        // has to give a message, as composedTexts() refuses an empty one.
        for (int code = 0; code <= 30; ++code)
            add(QStringLiteral("sync problem %1").arg(code),
                CloudSync::problemMessage(CloudError(CloudError::Code(code))));
        // The reason's text is wrapped in the error and read back through description(), so the
        // wording around it is checked too.
        for (const auto reason : {LanguageModel::UnavailableReason::deviceNotEligible,
                                  LanguageModel::UnavailableReason::appleIntelligenceNotEnabled,
                                  LanguageModel::UnavailableReason::modelNotReady,
                                  LanguageModel::UnavailableReason::other})
            add(QStringLiteral("writer unavailable"),
                OnDeviceModelError::unavailable(OnDeviceModelClient::unavailableReasonText(reason))
                    .description());
        add(QStringLiteral("writer too long"), OnDeviceModelError::tooLong().description());
        add(QStringLiteral("writer failed"), OnDeviceModelError::failed().description());
        add(QStringLiteral("missing key"), ClaudeError::missingKey().description());
        // The summary is put in front of the changes, so a release with three changes adds four
        // rows, all tagged with its version.
        for (const Changelog::Release &release : Changelog::releases())
            for (const QString &line : QStringList{release.summary} + release.changes)
                add(QStringLiteral("changelog ") + release.version, line);
    }
    void composedTexts() {
        QFETCH(QString, text);
        // An empty text would pass the word check below, so it is refused first.
        QVERIFY(!text.isEmpty());
        QVERIFY2(!foreignWord.match(text).hasMatch(), qPrintable(text));
    }
};

QUILLORY_TEST_MAIN(TestPlatformWords)
#include "tst_platformwords.moc"
