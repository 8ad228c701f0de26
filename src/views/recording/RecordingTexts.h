#pragma once

#include "model/AppTheme.h"

#include <QString>
#include <QVariantMap>

// The recording screen's and the floating widget's own words, and the rules
// that turn values into text.
namespace RecordingTexts {

// Title and status.
extern const QString newRecordingTitle;
extern const QString addRecordingPrefix;
extern const QString starting;
extern const QString notRecording;
extern const QString recording;
extern const QString paused;
extern const QString saving;

// Level control.
extern const QString pauseRecording;
extern const QString resumeRecording;

// Buttons and the discard confirmation.
extern const QString cancel;
extern const QString pause;
extern const QString resume;
extern const QString stopAndSave;
extern const QString discardQuestion;
extern const QString keepRecording;
extern const QString moveToTrash;
extern const QString discard;

// Meeting Mode.
extern const QString meetingModeSwitch;
extern const QString meetingModeTooltip;
extern const QString headphones;
extern const QString speakers;
extern const QString headphonesTooltip;
extern const QString speakersTooltip;
extern const QString detected;
extern const QString captionOff;
extern const QString captionSpeakers;
extern const QString captionRecordingCall;
extern const QString captionHeadphones;

// Spoken language.
extern const QString spokenPrefix;
extern const QString thisComputersLanguage;
extern const QString languageTooltip;
extern const QString languageCaption;

// Floating widget.
extern const QString recordingMicAndCall;
extern const QString recordingMicOnSpeakers;
extern const QString openTooltip;
extern const QString widgetTooltip;

// The elapsed time as the screen shows it: "%02d:%02d" below an hour,
// "%d:%02d:%02d" from an hour on, of the whole seconds. Not-a-number and
// negative values read as 0.
QString formatElapsed(double seconds);

// What the confirmation says about a recording of that length.
QString discardMessage(double seconds);

// A short title or label as the theme writes it: upper case in the vintage
// theme, as written in the modern theme.
QString shortLabel(AppTheme theme, const QString &text);
// The letter spacing of such a label: the vintage amount, or none.
qreal tracking(AppTheme theme, qreal vintageAmount);

// The fixed texts above under their names, for the views.
QVariantMap table();

} // namespace RecordingTexts
