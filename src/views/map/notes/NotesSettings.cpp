/*
 * Turns two stored preferences, centring and text scale, into the measurements a notes page is
 * laid out with. The getters read AppSettings on each call and pass what they find through the
 * static rules, so no value is cached here. Writes go straight to AppSettings, whose two change
 * signals are relayed as the one changed() that the properties share.
 */
#include "views/map/notes/NotesSettings.h"

#include "model/AppSettings.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Beyond these a stored size draws text too small to see or too large to
// fit any column; such a value can only come from a damaged settings file.
constexpr double smallestDrawable = 0.25;
constexpr double largestDrawable = 5.0;

} // namespace

NotesSettings::NotesSettings(AppSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings) {
    connect(&m_settings, &AppSettings::notesCenteredChanged, this, &NotesSettings::changed);
    connect(&m_settings, &AppSettings::notesTextScaleChanged, this, &NotesSettings::changed);
}

NotesSettings *NotesSettings::create(QQmlEngine *, QJSEngine *) {
    // The QML engine takes ownership of what a singleton's create function returns, hence no
    // parent. The shared settings are held by reference and must outlive it.
    return new NotesSettings(AppSettings::shared());
}

bool NotesSettings::centered() const {
    return m_settings.notesCentered();
}

void NotesSettings::setCentered(bool centered) {
    m_settings.setNotesCentered(centered);
}

double NotesSettings::scale() const {
    const std::optional<double> stored = m_settings.notesTextScale();
    return drawnScale(stored ? QVariant(*stored) : QVariant());
}

QString NotesSettings::percentText() const {
    return percentTextFor(scale());
}

double NotesSettings::columnMaxWidth() const {
    return columnMaxWidthFor(centered(), scale());
}

double NotesSettings::horizontalPadding() const {
    return horizontalPaddingFor(centered());
}

void NotesSettings::smaller() {
    // Steps start from the drawn size, not the stored one: a stored 0.1 is drawn at 0.85, so
    // larger() stores 1.0.
    store(stepped(scale(), -step()));
}

void NotesSettings::larger() {
    store(stepped(scale(), step()));
}

void NotesSettings::reset() {
    store(1.0);
}

void NotesSettings::slideTo(double value) {
    // Comparisons with NaN are false, so clamp would hand it through to be stored.
    if (std::isnan(value))
        return;
    store(std::clamp(value, minimumScale(), maximumScale()));
}

void NotesSettings::store(double scale) {
    m_settings.setNotesTextScale(scale);
}

double NotesSettings::drawnScale(const QVariant &stored) {
    if (!stored.isValid())
        return 1.0;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return 1.0;
    if (value < smallestDrawable)
        return minimumScale();
    if (value > largestDrawable)
        return maximumScale();
    return value;
}

double NotesSettings::stepped(double scale, double delta) {
    return std::min(std::max(scale + delta, minimumScale()), maximumScale());
}

double NotesSettings::columnMaxWidthFor(bool centered, double scale) {
    if (!centered)
        return std::numeric_limits<double>::infinity();
    // The column widens at a quarter of the text's rate and never drops below 760: scale 2.0 gives
    // 1.25 * 760 = 950, while 0.85 gives 0.9625, raised to 1.
    return std::max(0.75 + 0.25 * scale, 1.0) * columnWidth();
}

double NotesSettings::horizontalPaddingFor(bool centered) {
    return centered ? 32 : 40;
}

QString NotesSettings::percentTextFor(double scale) {
    // Rounded because 1.15 * 100 falls just under 115 in floating point and would be cut to 114.
    return QString::number(qRound(scale * 100)) + QLatin1Char('%');
}

double NotesSettings::columnWidthFor(bool centered, double scale, double available) {
    const double room = std::max(available - 2 * horizontalPaddingFor(centered), 0.0);
    return std::min(columnMaxWidthFor(centered, scale), room);
}

double NotesSettings::columnXFor(bool centered, double scale, double available) {
    const double padded =
        columnWidthFor(centered, scale, available) + 2 * horizontalPaddingFor(centered);
    // Centred at scale 1.0 in 1000: the column is 760, padded 824, so x is 88 + 32 = 120, leaving
    // 120 on the right too.
    return std::max((available - padded) / 2, 0.0) + horizontalPaddingFor(centered);
}
