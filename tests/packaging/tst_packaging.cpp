/*
 * Checks the files that present the application to a Linux desktop, first in the source tree and
 * then after an install into a temporary folder. Outside validators judge the form of the desktop
 * file and the metainfo, while the tests read the same files for what a validator cannot know,
 * such as the file types wanted and the releases in Changelog. The install test works on an
 * existing build and then asks ldd which libraries the installed program would load. The outside
 * tools are started through run(), which turns a missing tool, a crash or a timeout into a failing
 * exit code.
 */
#include "TestMain.h"
#include "views/update/about/Changelog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// The desktop file, the metainfo and the icon all carry this name. The Icon key must equal it too,
// because an icon theme finds an icon by its file name without the suffix.
const QString appId = QStringLiteral("local.veltrane.Quillory");

// The macro must expand to a string literal, since it is joined with the folder name at compile
// time.
QString packagingFile(const QString &name) {
    return QStringLiteral(QUILLORY_SOURCE_DIR "/packaging/") + name;
}

// The exit code stays -1 unless the tool ended normally, so a test for 0 covers the other cases as
// well. After a timeout the output is empty.
struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a tool to its end; a tool that is not installed fails the test.
Run run(const QString &program, const QStringList &arguments) {
    Run result;
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        result.output = program + QStringLiteral(" is not installed");
        return result;
    }
    QProcess process;
    // Joins standard output and standard error, so a message is found whichever of them the tool
    // writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to two minutes. The call also returns false when the process could not start, and a
    // process still running is killed when the QProcess is destroyed.
    if (!process.waitForFinished(120000))
        return result;
    // After a crash exitCode() has no valid value, so -1 takes its place.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

} // namespace

class TestPackaging : public QObject {
    Q_OBJECT

private slots:
    void desktopFileValidates() {
        const Run result = run(QStringLiteral("desktop-file-validate"),
                               {packagingFile(appId + QStringLiteral(".desktop"))});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        // Hints are fine; warnings and errors are not.
        QVERIFY2(!result.output.contains(QStringLiteral("error:")) &&
                     !result.output.contains(QStringLiteral("warning:")),
                 qPrintable(result.output));
    }

    void desktopFileOpensAudioAndMovies() {
        QFile file(packagingFile(appId + QStringLiteral(".desktop")));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        // The entry's keys; a desktop file's ';' separates list items, so
        // it is read by hand rather than as an INI file.
        QHash<QString, QString> entry;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Splits at the first '=', so a value may contain more of them. Blank lines and group
            // headers have none and are skipped. Groups are not kept apart: a key that comes again
            // further down replaces the earlier value.
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("quillory %U"));
        QCOMPARE(entry.value(QStringLiteral("Icon")), appId);
        // A ';' after the last type would leave an empty item, which the check for unwanted types
        // below would reject.
        const QStringList types =
            entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const char *wanted : {"audio/mpeg", "audio/mp4", "audio/x-m4a", "audio/wav",
                                   "audio/flac", "audio/ogg", "video/mp4", "video/quicktime"})
            QVERIFY2(types.contains(QLatin1String(wanted)), wanted);
        // The loop above asks that the wanted types are present, this one that no others are.
        // Further audio types may be added to the desktop file, but no movie types beyond these
        // two.
        for (const QString &type : types)
            QVERIFY2(type.startsWith(QLatin1String("audio/")) ||
                         type == QLatin1String("video/mp4") ||
                         type == QLatin1String("video/quicktime"),
                     qPrintable(type));
    }

    void metainfoValidates() {
        // With --no-net the validator does not try the links in the file, so the result does not
        // depend on a connection.
        const Run result = run(QStringLiteral("appstreamcli"),
                               {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                packagingFile(appId + QStringLiteral(".metainfo.xml"))});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    }

    // The metainfo lists the changelog's releases, newest first, each with
    // its summary.
    void metainfoReleasesAreTheChangelogs() {
        QFile file(packagingFile(appId + QStringLiteral(".metainfo.xml")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each release's version and the text of its description's paragraph.
        QList<QPair<QString, QString>> releases;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            // A release tag opens a new pair and a later paragraph fills in its summary.
            // Paragraphs before the first release describe the application itself and are passed
            // over. With several paragraphs in one release the last would win. readElementText()
            // reports an error on a nested element, so the paragraph must be plain text, and
            // simplified() undoes its line wrapping.
            if (xml.name() == QLatin1String("release"))
                releases.append({xml.attributes().value(QLatin1String("version")).toString(), {}});
            else if (xml.name() == QLatin1String("p") && !releases.isEmpty())
                releases.last().second = xml.readElementText().simplified();
        }
        // The loop also ends on a parse error, and without this check a broken file would look
        // like a short list of releases.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QList<Changelog::Release> &changelog = Changelog::releases();
        // A difference in size ends the test here, so the index below is valid in both lists.
        QCOMPARE(releases.size(), changelog.size());
        for (qsizetype i = 0; i < releases.size(); ++i) {
            QCOMPARE(releases[i].first, changelog[i].version);
            QCOMPARE(releases[i].second, changelog[i].summary);
        }
    }

    void installPutsEverythingInPlace() {
        QTemporaryDir prefix;
        // The prefix given here replaces the configured one, so the files land in the temporary
        // folder, which is removed at the end of the test.
        const Run result = run(QStringLiteral("cmake"),
                               {QStringLiteral("--install"), QStringLiteral(QUILLORY_BUILD_DIR),
                                QStringLiteral("--prefix"), prefix.path()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.output));
        const QDir root(prefix.path());
        for (const QString &path :
             {QStringLiteral("bin/quillory"),
              QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop"),
              QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml"),
              QStringLiteral("share/icons/hicolor/scalable/apps/") + appId +
                  QStringLiteral(".svg")})
            QVERIFY2(QFile::exists(root.filePath(path)), qPrintable(path));
        QVERIFY2(!QDir(root.filePath(QStringLiteral("share/doc/quillory/fonts")))
                      .entryList(QDir::Files)
                      .isEmpty(),
                 "the bundled fonts' copyright files");
        // The installed program finds its own libraries beside it, not in
        // the build folder.
        const Run libraries =
            run(QStringLiteral("ldd"), {root.filePath(QStringLiteral("bin/quillory"))});
        QVERIFY2(libraries.exitCode == 0, qPrintable(libraries.output));
        // ldd can succeed and still list a library as not found, so its text is checked besides
        // its exit code.
        QVERIFY2(!libraries.output.contains(QStringLiteral("not found")),
                 qPrintable(libraries.output));
        for (const char *library :
             {"libquillory_ui.so", "libquillory_core.so", "libquillory_platform.so"}) {
            // With the prefix /tmp/x this matches "libquillory_ui.so =>
            // /tmp/x/lib/libquillory_ui.so", but not a copy in the build folder. Escaping makes
            // the dots match only dots. Both texts go into one arg() call, so a '%' in the first
            // cannot be taken for a place marker.
            const QRegularExpression resolved(
                QStringLiteral("%1 => %2/\\S+/%1")
                    .arg(QRegularExpression::escape(QString::fromLatin1(library)),
                         QRegularExpression::escape(prefix.path())));
            QVERIFY2(resolved.match(libraries.output).hasMatch(), qPrintable(libraries.output));
        }
        // The installed desktop file still validates.
        const Run installed = run(QStringLiteral("desktop-file-validate"),
                                  {root.filePath(QStringLiteral("share/applications/") + appId +
                                                 QStringLiteral(".desktop"))});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.output));
    }
};

QUILLORY_TEST_MAIN(TestPackaging)
#include "tst_packaging.moc"
