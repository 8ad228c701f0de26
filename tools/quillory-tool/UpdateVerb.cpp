/*
 * Checks an update feed and, for "install", goes on to install what it finds. parse turns the
 * words into Options, or into nothing, which ends in the usage text and 2. run lays those options
 * over the standard configuration, starts an Updater and waits in a local event loop. The stage
 * handler prints progress and, with the relaunch callback, decides when that loop ends; both leave
 * their result in locals of run, which become the exit status.
 */
#include "Verb.h"
#include "platform/http/HttpsClient.h"
#include "platform/updates/SoftwareUpdater.h"
#include "update/UpdateConfig.h"
#include "update/Updater.h"

#include <QEventLoop>
#include <QSslCertificate>

namespace {

struct Options {
    QString action;
    QUrl feed;
    QString installDir;
    QString caFile;
    QByteArray publicKey;
    // Unset keeps the standard build number, which is different from a given 0.
    std::optional<quint64> build;
};

std::optional<Options> parse(const QStringList &args) {
    Options o;
    // value(0) is an empty string when there are no words, so an empty line fails the test below.
    o.action = args.value(0);
    if (o.action != QLatin1String("check") && o.action != QLatin1String("install"))
        return std::nullopt;
    // Options come as name and value pairs. With "check --feed" the size is 2, so i = 1 has no
    // value beside it and the line is refused. A repeated option overwrites the earlier one.
    for (qsizetype i = 1; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return std::nullopt;
        const QString &name = args[i];
        const QString &value = args[i + 1];
        if (name == QLatin1String("--feed"))
            o.feed = QUrl(value);
        else if (name == QLatin1String("--install-dir"))
            o.installDir = value;
        else if (name == QLatin1String("--public-key"))
            o.publicKey = QByteArray::fromBase64(value.toLatin1());
        else if (name == QLatin1String("--build"))
            o.build = value.toULongLong();
#ifdef QUILLORY_TEST_SEAMS
        else if (name == QLatin1String("--ca"))
            o.caFile = value;
#endif
        else
            return std::nullopt;
    }
    // A default QUrl is not valid, so this also refuses a line without --feed.
    if (!o.feed.isValid())
        return std::nullopt;
    return o;
}

int run(const Options &options, QTextStream &out, QTextStream &err) {
#ifdef QUILLORY_TEST_SEAMS
    // A test's server is reached through the shared client, as the app's
    // checks are.
    if (!options.caFile.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(options.caFile);
        if (authorities.isEmpty()) {
            err << "no certificate in " << options.caFile << Qt::endl;
            return 2;
        }
        // Must come before the updater makes its first request, or that request would not accept
        // the test's server.
        HttpsClient::sharedAlsoTrusts(authorities);
    }
#endif
    const bool installing = options.action == QLatin1String("install");
    QString relaunch;
    // relaunch and loop are declared before updater, whose callbacks hold them by reference, so
    // they are destroyed after it.
    QEventLoop loop;
    Updater updater(
        [&](UpdateDriver &driver) {
            // The feed is replaced each time; the key, build and folder keep their standard values
            // unless an option gave one.
            SoftwareUpdater::Config config = standardUpdateConfig();
            config.feed = options.feed;
            if (!options.publicKey.isEmpty())
                config.publicKey = options.publicKey;
            if (options.build)
                config.currentBuild = *options.build;
            if (!options.installDir.isEmpty())
                config.install = InstallFolder(options.installDir);
            // A headless run installs but starts nothing.
            config.relaunch = [&](const QString &program, const QString &backup) {
                relaunch = program;
                out << "installed " << program << " (previous copy kept at " << backup << ")"
                    << Qt::endl;
                loop.quit();
            };
            return std::make_unique<SoftwareUpdater>(driver, config);
        },
        [&](const QString &line) { err << line << Qt::endl; });

    int status = 0;
    QString shown;
    // Connected before start(), so the first stage changes are printed too.
    QObject::connect(&updater, &Updater::stageChanged, &loop, [&] {
        const Updater::Stage &stage = updater.stage();
        QString line = stage.name();
        if (stage.kind == Updater::Stage::found)
            line += QLatin1Char(' ') + stage.release.version;
        if (stage.kind == Updater::Stage::downloading && stage.fraction)
            line += QLatin1Char(' ') + QString::number(*stage.fraction, 'f', 2);
        if (stage.kind == Updater::Stage::failed)
            line += QStringLiteral(": ") + stage.message;
        // Progress can change without changing the line: fractions 0.421 and 0.424 both print as
        // 0.42, and the second is dropped.
        if (line != shown)
            out << line << Qt::endl;
        shown = line;
        switch (stage.kind) {
        case Updater::Stage::found:
            for (const QString &note : stage.release.notes)
                out << "  - " << note << Qt::endl;
            // Queued, so install begins from the event loop after this handler has returned, not
            // in the middle of the signal. The loop keeps running and ends on a later stage or in
            // the relaunch callback.
            if (installing)
                QMetaObject::invokeMethod(&updater, &Updater::install, Qt::QueuedConnection);
            else
                loop.quit();
            break;
        case Updater::Stage::upToDate:
            loop.quit();
            break;
        case Updater::Stage::offline:
        case Updater::Stage::failed:
            status = 1;
            loop.quit();
            break;
        default:
            break;
        }
    });
    updater.start();
    if (!updater.isStarted())
        return 1;
    updater.checkForUpdates();
    // Still idle and not marked as asked for by the user means the call began no check, so
    // entering the loop would wait for a stage that may not come.
    if (updater.stage().kind == Updater::Stage::idle && !updater.userInitiated()) {
        err << "a check could not start now" << Qt::endl;
        return 1;
    }
    loop.exec();
    // relaunch is filled only by the callback above, so an empty one means no install was
    // completed. Being up to date already is no failure and keeps status 0.
    if (installing && status == 0 && relaunch.isEmpty() &&
        updater.stage().kind != Updater::Stage::upToDate) {
        err << "the update was not installed" << Qt::endl;
        status = 1;
    }
    return status;
}

} // namespace

Verb updateVerb() {
    return {"update",
            "update check --feed URL [--build N] [--public-key BASE64]\n"
            "                   check the feed for a newer build and show its notes\n"
            "update install --feed URL --install-dir DIR [--build N] [--public-key BASE64]\n"
            "                   download, verify, unpack and swap DIR, printing each stage",
            [](const QStringList &args, QTextStream &out, QTextStream &err) {
                const std::optional<Options> options = parse(args);
                if (!options) {
                    err << "usage: quillory-tool update check|install --feed URL [...]" << Qt::endl;
                    return 2;
                }
                return run(*options, out, err);
            }};
}
