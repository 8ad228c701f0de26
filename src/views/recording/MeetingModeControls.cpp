/*
 * Turns the recorder's call-audio state and the stored setting into texts and options for the
 * recording screen, and passes the user's choices back. The getters ask the recorder afresh each
 * time, so the signals wired in the constructor need only emit changed(). What is kept here is the
 * saving flag and the notice whose time is running. The timer clears an expired notice in the
 * recorder itself, not just on the screen.
 */
#include "views/recording/MeetingModeControls.h"

#include "model/AppSettings.h"
#include "store/MindMapStore.h"
#include "views/recording/RecordingTexts.h"

namespace {

// options() hands these keys out and choose() compares against them, so both must use the same
// constants.
const QString headphonesKey = QStringLiteral("headphones");
const QString speakersKey = QStringLiteral("speakers");

} // namespace

MeetingModeControls::MeetingModeControls(Recorder &recorder, MindMapStore &store, QObject *parent)
    : QObject(parent), m_recorder(recorder) {
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(noticeMilliseconds);
    connect(&m_noticeTimer, &QTimer::timeout, this, &MeetingModeControls::noticeTimeUp);

    for (auto signal : {&Recorder::detectedOutputChanged, &Recorder::chosenOutputChanged,
                        &Recorder::recordingCallAudioChanged, &Recorder::callAudioProblemChanged})
        connect(&recorder, signal, this, &MeetingModeControls::changed);
    // The shown notice depends on the recorder's text and on the setting, so a change of either
    // has to re-check the running time.
    connect(&recorder, &Recorder::outputNoticeChanged, this, [this] {
        emit changed();
        noticeMayHaveChanged();
    });
    connect(&AppSettings::shared(), &AppSettings::recordCallAudioChanged, this, [this] {
        emit changed();
        noticeMayHaveChanged();
    });
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &MeetingModeControls::changed);
    m_store.set(&store);
}

bool MeetingModeControls::isOn() const {
    return Recorder::wantsCallAudio();
}

QString MeetingModeControls::switchLabel() const {
    return RecordingTexts::shortLabel(m_store.appTheme(), RecordingTexts::meetingModeSwitch);
}

qreal MeetingModeControls::labelTracking() const {
    return RecordingTexts::tracking(m_store.appTheme(), 1);
}

Recorder::Output MeetingModeControls::effectiveOutput() const {
    return m_recorder.chosenOutput().value_or(m_recorder.detectedOutput());
}

// "selected" follows the effective output and "detected" the recorder's finding, so they can fall
// on different entries: with speakers chosen and headphones detected, the first entry is detected
// and the second selected.
QVariantList MeetingModeControls::options() const {
    const Recorder::Output effective = effectiveOutput();
    const Recorder::Output detected = m_recorder.detectedOutput();
    auto option = [&](Recorder::Output output, const QString &key, const QString &title,
                      const QString &tooltip) {
        return QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("title"), RecordingTexts::shortLabel(m_store.appTheme(), title)},
            {QStringLiteral("tooltip"), tooltip},
            {QStringLiteral("selected"), output == effective},
            {QStringLiteral("detected"), output == detected},
        };
    };
    return {option(Recorder::Output::headphones, headphonesKey, RecordingTexts::headphones,
                   RecordingTexts::headphonesTooltip),
            option(Recorder::Output::speakers, speakersKey, RecordingTexts::speakers,
                   RecordingTexts::speakersTooltip)};
}

// Empty while the mode is off, even if the recorder still holds a text; noticeMayHaveChanged()
// relies on this difference.
QString MeetingModeControls::notice() const {
    return isOn() ? m_recorder.outputNotice() : QString();
}

// The first match wins, so speakers take priority over a running call capture. The last text is
// for the mode being on with neither reported.
QString MeetingModeControls::caption() const {
    if (!isOn())
        return RecordingTexts::captionOff;
    if (m_recorder.callAudioOnSpeakers())
        return RecordingTexts::captionSpeakers;
    if (m_recorder.recordingCallAudio())
        return RecordingTexts::captionRecordingCall;
    return RecordingTexts::captionHeadphones;
}

QString MeetingModeControls::problem() const {
    return isOn() ? m_recorder.callAudioProblem() : QString();
}

// The exchange returns the old value, so changed() is emitted only when the flag really flips.
void MeetingModeControls::setSaving(bool saving) {
    if (std::exchange(m_saving, saving) != saving)
        emit changed();
}

// The setting is stored first so that the capture is updated under the new value. The old problem
// is cleared before that update, so one reported during it is not wiped.
void MeetingModeControls::toggle() {
    if (m_saving)
        return;
    AppSettings::shared().setRecordCallAudio(!isOn());
    m_recorder.setCallAudioProblem({});
    m_recorder.updateCallCapture();
}

// An unknown key is ignored.
void MeetingModeControls::choose(const QString &key) {
    if (m_saving)
        return;
    if (key == headphonesKey)
        m_recorder.chooseOutput(Recorder::Output::headphones);
    else if (key == speakersKey)
        m_recorder.chooseOutput(Recorder::Output::speakers);
}

// A notice stays for its full time from when it is first shown; a different
// text starts its own time, the same text set again does not. When it stops
// being shown for another reason (Meeting Mode off) it is cleared at once,
// so switching Meeting Mode on again does not bring it back.
void MeetingModeControls::noticeMayHaveChanged() {
    const QString shown = notice();
    if (shown == m_noticeKey)
        return;
    // The key is updated before the recorder's notice is cleared below, since that can lead back
    // here through outputNoticeChanged. The nested call then finds both texts empty and returns.
    const QString previous = std::exchange(m_noticeKey, shown);
    m_noticeTimer.stop();
    if (!shown.isEmpty()) {
        m_noticeTimer.start();
        return;
    }
    // True when the mode was switched off while the recorder still held the shown text. If the
    // recorder dropped the notice itself, the texts differ and nothing is left to clear.
    if (!previous.isEmpty() && m_recorder.outputNotice() == previous)
        m_recorder.setOutputNotice({});
}

void MeetingModeControls::noticeTimeUp() {
    // Clears only the text that was timed, so a different notice is left alone.
    if (!m_noticeKey.isEmpty() && m_recorder.outputNotice() == m_noticeKey)
        m_recorder.setOutputNotice({});
}

QVariantMap MeetingModeControls::texts() const {
    return RecordingTexts::table();
}
