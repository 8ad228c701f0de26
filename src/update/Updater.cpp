/*
 * Runs an update session as a small state machine. The layer's callbacks set m_stage through
 * setStage() and park what waits on the user in m_choice or m_cancelDownload; install(), ignore()
 * and cancelDownload() take those out and call them. Checks do nothing until start() has
 * succeeded. How a session's end is shown depends on m_userInitiated and m_wasDownloading: a
 * background check that fails or finds nothing leaves the stage idle.
 */
#include "update/Updater.h"

#include "platform/updates/SoftwareUpdater.h"
#include "update/UpdateConfig.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <syslog.h>

#include <algorithm>
#include <cmath>

namespace {

void writeSystemLog(const QString &line) {
    // The line goes in as an argument, not as the format, so a percent sign in an error text is
    // printed as it is.
    syslog(LOG_ERR, "%s", line.toUtf8().constData());
}

} // namespace

// Compares only the payload that belongs to the kind. setStage() relies on this to stay silent
// when nothing visible changed.
bool Updater::Stage::operator==(const Stage &other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
    case found:
        return release == other.release;
    case downloading:
        // An unknown fraction differs from a known one, even from 0.0; the values are read only
        // when both exist.
        return fraction.has_value() == other.fraction.has_value() &&
               (!fraction || *fraction == *other.fraction);
    case failed:
        return message == other.message && duringCheck == other.duringCheck;
    default:
        return true;
    }
}

QString Updater::Stage::name() const {
    switch (kind) {
    case idle:
        return QStringLiteral("idle");
    case checking:
        return QStringLiteral("checking");
    case found:
        return QStringLiteral("found");
    case downloading:
        return QStringLiteral("downloading");
    case installing:
        return QStringLiteral("installing");
    case upToDate:
        return QStringLiteral("upToDate");
    case offline:
        return QStringLiteral("offline");
    case failed:
        return QStringLiteral("failed");
    }
    // Reached only by a value outside the enum; the switch names each kind.
    return {};
}

Updater &Updater::shared() {
    // Made on first use and never deleted, so its destructor does not run while the process tears
    // down its statics.
    static Updater *updater = new Updater(
        [](UpdateDriver &driver) {
            return std::make_unique<SoftwareUpdater>(driver, standardUpdateConfig());
        },
        writeSystemLog);
    return *updater;
}

Updater::Updater(FrameworkFactory makeFramework, LogSink log, QObject *parent)
    : QObject(parent), m_makeFramework(std::move(makeFramework)), m_log(std::move(log)) {}

// Defined here because the header only declares SoftwareUpdater, and deleting m_updater needs the
// full type.
Updater::~Updater() = default;

// ---- fields

void Updater::setStage(const Stage &stage) {
    if (stage == m_stage)
        return;
    m_stage = stage;
    emit stageChanged();
}

// Announces every call, as two functions cannot be compared to see whether anything changed.
void Updater::setChoice(std::function<void(UpdateChoice)> choice) {
    m_choice = std::move(choice);
    emit choiceChanged();
}

// Empties the field before the caller runs the reply, so a callback made from inside the reply
// finds no pending choice and the reply is not used twice. The explicit nullptr is needed because
// a moved-from function may still hold something.
std::function<void(UpdateChoice)> Updater::takeChoice() {
    auto choice = std::move(m_choice);
    setChoice(nullptr);
    return choice;
}

void Updater::setCancelDownload(std::function<void()> cancel) {
    m_cancelDownload = std::move(cancel);
    emit cancelDownloadChanged();
}

std::function<void()> Updater::takeCancelDownload() {
    auto cancel = std::move(m_cancelDownload);
    setCancelDownload(nullptr);
    return cancel;
}

void Updater::setUserInitiated(bool value) {
    if (value == m_userInitiated)
        return;
    m_userInitiated = value;
    emit userInitiatedChanged();
}

void Updater::setWasDownloading(bool value) {
    if (value == m_wasDownloading)
        return;
    m_wasDownloading = value;
    emit wasDownloadingChanged();
}

void Updater::setExpected(quint64 value) {
    if (value == m_expected)
        return;
    m_expected = value;
    emit expectedChanged();
}

void Updater::setReceived(quint64 value) {
    if (value == m_received)
        return;
    m_received = value;
    emit receivedChanged();
}

bool Updater::automaticChecks() const {
    return m_updater && m_updater->automaticallyChecksForUpdates();
}

void Updater::setAutomaticChecks(bool on) {
    if (m_updater)
        m_updater->setAutomaticallyChecksForUpdates(on);
    // Notified also when nothing could change, so a switch redraws as it is.
    emit automaticChecksChanged();
}

std::optional<QDateTime> Updater::lastCheck() const {
    return m_updater ? m_updater->lastUpdateCheckDate() : std::nullopt;
}

QVariant Updater::fractionValue() const {
    return m_stage.fraction ? QVariant(*m_stage.fraction) : QVariant();
}

// ---- operations

void Updater::start() {
    // A second start does nothing, but a failed one leaves m_updater null and can be tried again.
    if (m_updater)
        return;
    SoftwareUpdater::forgetLastUpdateCheckDate();
    std::unique_ptr<SoftwareUpdater> updater = m_makeFramework(*this);
    // The layer stays in a local until it has started: on an error it is destroyed on return, and
    // isStarted() never reports a layer that failed.
    if (const std::optional<UpdateError> error = updater->start()) {
        m_log(QStringLiteral("Updater could not start: ") + error->description);
        return;
    }
    m_updater = std::move(updater);
    emit updaterChanged();
    emit automaticChecksChanged();
    // With this as context, the timer is dropped if the updater is destroyed first.
    QTimer::singleShot(3000, this, &Updater::backgroundCheckIfIdle);
}

void Updater::backgroundCheckIfIdle() {
    // Asked again when the timer fires, since in those three seconds the user may have started a
    // check or turned automatic checks off.
    if (m_updater && m_updater->automaticallyChecksForUpdates() && m_stage.kind == Stage::idle &&
        !m_choice && !m_updater->sessionInProgress())
        m_updater->checkForUpdatesInBackground();
}

void Updater::checkForUpdates() {
    if (!m_updater || !m_updater->canCheckForUpdates())
        return;
    // Set before the check begins, because checkStarted() reads it to decide whether to show
    // anything.
    setUserInitiated(true);
    m_updater->checkForUpdates();
}

void Updater::install() {
    // Flag and stage come before the reply, which may call back at once: an error then counts as a
    // failed download, and a newer stage is not overwritten by this one.
    setWasDownloading(true);
    setStage(Stage::downloadingAt(std::nullopt));
    if (auto choice = takeChoice())
        choice(UpdateChoice::install);
}

// Only resets what is shown; a pending offer is left unanswered, unlike in ignore().
void Updater::dismiss() {
    setStage(Stage::of(Stage::idle));
    setUserInitiated(false);
    setWasDownloading(false);
}

void Updater::ignore() {
    if (auto choice = takeChoice())
        choice(UpdateChoice::dismiss);
    // Set after the reply, so idle is the final stage whatever the reply reported meanwhile.
    setStage(Stage::of(Stage::idle));
}

void Updater::cancelDownload() {
    if (auto cancel = takeCancelDownload())
        cancel();
    // A cancelled download is over: a later error is not its failure.
    setWasDownloading(false);
    setStage(Stage::of(Stage::idle));
}

bool Updater::preview(const QString &stage) {
    // Walks the enum by number, so idle must stay its first kind and failed its last.
    for (int kind = Stage::idle; kind <= Stage::failed; ++kind) {
        Stage sample = Stage::of(Stage::Kind(kind));
        if (sample.name() != stage)
            continue;
        if (sample.kind == Stage::found)
            sample.release = {QStringLiteral("2.0"),
                              {QStringLiteral("Maps open twice as fast"),
                               QStringLiteral("A clearer Trash in Settings"),
                               QStringLiteral("Fixes & small improvements")}};
        if (sample.kind == Stage::downloading)
            sample.fraction = 0.42;
        if (sample.kind == Stage::failed)
            sample.message = QStringLiteral("The update couldn't be downloaded.");
        // Only the stage is set, with no reply or cancel function behind it, so the prompt's
        // operations change the stage without reaching the layer, unless a real session is
        // pending.
        setStage(sample);
        return true;
    }
    return false;
}

// ---- rules

QStringList Updater::releaseNotesLines(const std::optional<QString> &html) {
    // Prefers list items and falls back to the lines of the plain text. "<li>One</li><li> Two
    // </li>" gives "One" and "Two"; "<p>A</p>", a blank line and "<p>B</p>" give "A" and "B", as
    // empty lines are dropped at the end.
    if (!html || html->isEmpty())
        return {};
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        // Matches the bare tag in either case; 4 and 5 below are the lengths of the opening and
        // closing tags. An item without a closing tag ends the search, keeping the items before
        // it.
        const qsizetype open = html->indexOf(QLatin1String("<li>"), from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype start = open + 4;
        const qsizetype close = html->indexOf(QLatin1String("</li>"), start, Qt::CaseInsensitive);
        if (close < 0)
            break;
        lines.append(stripHTML(html->mid(start, close - start)));
        from = close + 5;
    }
    if (lines.isEmpty()) {
        static const QRegularExpression newlines(
            QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
        lines = stripHTML(*html).split(newlines);
    }
    QStringList result;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed);
    }
    return result;
}

QString Updater::stripHTML(QString text) {
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    // Tags go before entities are decoded, so text written as "&lt;b&gt;" survives as "<b>"
    // instead of being removed as a tag.
    text.remove(tag);
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return text;
}

// Follows the underlying errors to the first one of the URL loading domain and judges by its code
// alone, since a code has meaning only within its domain. An install error that wraps a loading
// error with code -1009 counts as offline; a chain without a loading error does not.
bool Updater::isOfflineError(const UpdateError &error) {
    const UpdateError *e = &error;
    while (e->domain != UpdateError::urlLoadingDomain) {
        if (!e->underlying)
            return false;
        e = e->underlying.get();
    }
    static const int offline[] = {-1020, -1018, -1009, -1006, -1005, -1004, -1003, -1001};
    return std::find(std::begin(offline), std::end(offline), e->code) != std::end(offline);
}

// ---- callbacks

void Updater::answerPermissionRequest(std::function<void(bool, bool)> reply) {
    reply(true, false);
}

// A background check leaves the stage as it is. The cancel function is not kept, so a check cannot
// be cancelled from here.
void Updater::checkStarted(std::function<void()>) {
    if (m_userInitiated)
        setStage(Stage::of(Stage::checking));
}

void Updater::updateFound(const UpdateItem &item, const UpdateState &state,
                          std::function<void(UpdateChoice)> reply) {
    Release release{item.displayVersion, releaseNotesLines(item.itemDescription)};
    // Stored before the stage changes, so whoever reacts to "found" can already answer.
    setChoice(std::move(reply));
    // An update already being installed is not offered again: it is answered with install at once.
    if (state.installing) {
        setStage(Stage::of(Stage::installing));
        if (auto choice = takeChoice())
            choice(UpdateChoice::install);
        return;
    }
    setStage(Stage::foundRelease(std::move(release)));
}

// The notes shown come from the item's own description, read in updateFound().
void Updater::releaseNotesLoaded(const QString &) {}

void Updater::releaseNotesFailed(const UpdateError &) {}

void Updater::updateNotFound(std::function<void()> acknowledge) {
    // Reads the flag before the next line clears it.
    setStage(Stage::of(m_userInitiated ? Stage::upToDate : Stage::idle));
    setUserInitiated(false);
    if (acknowledge)
        acknowledge();
}

void Updater::updaterFailed(const UpdateError &error, std::function<void()> acknowledge) {
    m_log(QStringLiteral("Updater error: ") + error.description);
    // The order decides: a lost connection during a download is shown as a failed download with
    // its message, and as offline only when it stopped a check the user asked for.
    if (m_wasDownloading)
        setStage(Stage::failedWith(error.description));
    else if (m_userInitiated && isOfflineError(error))
        setStage(Stage::of(Stage::offline));
    else if (m_userInitiated)
        // A check the user asked for that failed for another reason (a bad
        // feed, say) is shown as the failure it is, never as "up to date".
        setStage(Stage::checkFailedWith(error.description));
    else
        setStage(Stage::of(Stage::idle));
    setUserInitiated(false);
    setWasDownloading(false);
    if (acknowledge)
        acknowledge();
}

void Updater::downloadStarted(std::function<void()> cancel) {
    setCancelDownload(std::move(cancel));
    // Zero stands for a size not yet known; downloadReceived() then leaves the fraction alone.
    setExpected(0);
    setReceived(0);
    setStage(Stage::downloadingAt(std::nullopt));
}

void Updater::downloadExpectedLength(quint64 length) {
    setExpected(length);
    setReceived(0);
    setStage(Stage::downloadingAt(0.0));
}

void Updater::downloadReceived(quint64 length) {
    // length is the size of the new piece, not the total so far.
    setReceived(m_received + length);
    if (m_expected == 0)
        return;
    const double fraction = std::min(double(m_received) / double(m_expected), 1.0);
    // Publishes steps of at least one hundredth, so that small pieces do not each redraw the
    // prompt. With 1000 bytes expected and 0.42 shown, 425 received stays silent and 435 publishes
    // 0.435. A stage without a fraction is always replaced, which also guards the dereference.
    const bool publish = m_stage.kind != Stage::downloading || !m_stage.fraction ||
                         std::abs(fraction - *m_stage.fraction) >= 0.01;
    if (publish)
        setStage(Stage::downloadingAt(fraction));
}

void Updater::extractionStarted() {
    // From here on the download can no longer be cancelled.
    setCancelDownload(nullptr);
    setStage(Stage::of(Stage::installing));
}

void Updater::extractionProgress(double) {}

void Updater::readyToInstall(std::function<void(UpdateChoice)> reply) {
    setStage(Stage::of(Stage::installing));
    // Answered without asking again.
    if (reply)
        reply(UpdateChoice::install);
}

void Updater::installingUpdate(std::function<void()>) {
    setStage(Stage::of(Stage::installing));
}

void Updater::installedAndRelaunched(std::function<void()> acknowledge) {
    if (acknowledge)
        acknowledge();
}

void Updater::bringUpdateToFront() {
    emit activationRequested();
}

// Ends the session and drops its functions uncalled. The stages that tell an outcome stay until
// dismiss() or a later stage replaces them, so the user can read them; anything else returns to
// idle.
void Updater::installationDismissed() {
    setChoice(nullptr);
    setCancelDownload(nullptr);
    setWasDownloading(false);
    const Stage::Kind kind = m_stage.kind;
    if (kind != Stage::failed && kind != Stage::upToDate && kind != Stage::offline) {
        setStage(Stage::of(Stage::idle));
        setUserInitiated(false);
    }
}
