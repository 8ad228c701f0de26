/*
 * Keeps the wording of the recording views in one place, with helpers that format times and adapt
 * labels to the theme. C++ code reads the constants directly, while table() offers a selection of
 * them to QML. The strings are built during static initialisation, whose order between source
 * files is not fixed, so namespace-scope objects in other files must not copy them.
 */
#include "views/recording/RecordingTexts.h"

#include <cmath>

namespace RecordingTexts {

const QString newRecordingTitle = QStringLiteral("New Recording");
// Ends with the separator and a space, so a title can be joined on directly.
const QString addRecordingPrefix = QStringLiteral("Add New Recording · ");
const QString starting = QStringLiteral("Starting…");
const QString notRecording = QStringLiteral("Not recording");
const QString recording = QStringLiteral("Recording");
const QString paused = QStringLiteral("Paused");
const QString saving = QStringLiteral("Saving…");

const QString pauseRecording = QStringLiteral("Pause recording");
const QString resumeRecording = QStringLiteral("Resume recording");

const QString cancel = QStringLiteral("Cancel");
const QString pause = QStringLiteral("Pause");
const QString resume = QStringLiteral("Resume");
const QString stopAndSave = QStringLiteral("Stop & Save");
const QString discardQuestion = QStringLiteral("Discard this recording?");
const QString keepRecording = QStringLiteral("Keep Recording");
const QString moveToTrash = QStringLiteral("Move to Trash");
const QString discard = QStringLiteral("Discard");

const QString meetingModeSwitch = QStringLiteral("Meeting Mode · Record Call Audio");
const QString meetingModeTooltip =
    QStringLiteral("Also record the sound of Zoom, Teams, Meet and other calls");
const QString headphones = QStringLiteral("Headphones");
const QString speakers = QStringLiteral("Speakers");
const QString headphonesTooltip =
    QStringLiteral("The call plays in your headphones: record it directly");
const QString speakersTooltip =
    QStringLiteral("The call plays through speakers: the microphone already hears it");
const QString detected = QStringLiteral("detected");
const QString captionOff =
    QStringLiteral("Turn on for online calls, so the other people are recorded too.");
const QString captionSpeakers = QStringLiteral(
    "On speakers the microphone already hears the call, so it isn't recorded twice (no echo).");
const QString captionRecordingCall =
    QStringLiteral("Recording your microphone and the call, so everyone is heard clearly.");
const QString captionHeadphones =
    QStringLiteral("Records your microphone and the call. Best with headphones.");

const QString spokenPrefix = QStringLiteral("Spoken: ");
const QString thisComputersLanguage = QStringLiteral("This computer's language");
const QString languageTooltip = QStringLiteral("The language people speak in this recording");
const QString languageCaption =
    QStringLiteral("Notes and flowcharts are always written in English. Speech is transcribed "
                   "on this computer: in US English; other languages aren't supported yet.");

// These two go through shortLabel() on the floating panel, so the Vintage theme shows the first as
// "REC · MIC + CALL".
const QString recordingMicAndCall = QStringLiteral("Rec · Mic + Call");
const QString recordingMicOnSpeakers = QStringLiteral("Rec · Mic (Speakers)");
const QString openTooltip = QStringLiteral("Open Quillory");
const QString widgetTooltip = QStringLiteral("Double-click to open Quillory");

// Cuts fractions off instead of rounding, so a second shows only once it is complete: 59.9 gives
// "00:59", 3599.9 gives "59:59" and 3600 gives "1:00:00". Hours are neither padded nor limited, so
// 36125 gives "10:02:05".
QString formatElapsed(double seconds) {
    // The recorder promises a finite, non-negative value; anything else
    // would print as garbage, so it reads as nothing recorded.
    const qint64 s = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    // Below one hour the minutes cannot exceed 59, so they need no remainder here.
    if (s < 3600)
        return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
    // %lld needs 64-bit arguments; s is a qint64, and dividing it by an int keeps that type.
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

// For 75 seconds the message begins "The 01:15 recorded goes to". The time uses formatElapsed(),
// so it reads the same as on the running display.
QString discardMessage(double seconds) {
    return QStringLiteral("The ") + formatElapsed(seconds) +
           QStringLiteral(" recorded goes to Quillory's Trash. You can restore it from there and "
                          "build the mind map later.");
}

// toUpper() does not depend on the user's locale, so the capitals are the same on every system.
QString shortLabel(AppTheme theme, const QString &text) {
    return theme == AppTheme::Vintage ? text.toUpper() : text;
}

// Meant to be used along with shortLabel(): under Vintage a label gets both capitals and the given
// amount, under other themes neither.
qreal tracking(AppTheme theme, qreal vintageAmount) {
    return theme == AppTheme::Vintage ? vintageAmount : 0;
}

// The keys are looked up by name from QML, where a missing one reads as undefined instead of
// failing to compile, so a renamed key has to be changed on both sides. Texts that depend on the
// theme or the recorder's state, such as captions and status labels, come through the controllers'
// properties instead, because this table carries no change signal.
QVariantMap table() {
    return {
        {QStringLiteral("pauseRecording"), pauseRecording},
        {QStringLiteral("resumeRecording"), resumeRecording},
        {QStringLiteral("cancel"), cancel},
        {QStringLiteral("stopAndSave"), stopAndSave},
        {QStringLiteral("discardQuestion"), discardQuestion},
        {QStringLiteral("keepRecording"), keepRecording},
        {QStringLiteral("meetingModeTooltip"), meetingModeTooltip},
        {QStringLiteral("detected"), detected},
        {QStringLiteral("thisComputersLanguage"), thisComputersLanguage},
        {QStringLiteral("languageTooltip"), languageTooltip},
        {QStringLiteral("languageCaption"), languageCaption},
        {QStringLiteral("openTooltip"), openTooltip},
    };
}

} // namespace RecordingTexts
