/*
 * Loads the theme and both font styles once, then answers reads from the members. A setter changes
 * its member first, then signals, then writes AppSettings, so a slot already reads the new value
 * before it is stored.
 */
#include "store/AppearanceSettings.h"

#include "model/AppSettings.h"

AppearanceSettings::AppearanceSettings(QObject *parent)
    : QObject(parent), m_appTheme(loadAppTheme()), m_vintageFont(loadFontStyle(AppTheme::Vintage)),
      m_modernFont(loadFontStyle(AppTheme::Modern)) {}

void AppearanceSettings::setAppTheme(AppTheme theme) {
    if (m_appTheme != theme) {
        m_appTheme = theme;
        emit appThemeChanged();
        emit currentFontStyleChanged();
    }
    // Writes the member, not the argument: if a slot above set another theme, that later one stays
    // stored.
    AppSettings::shared().setAppTheme(rawValue(m_appTheme));
}

void AppearanceSettings::setVintageFont(FontStyle style) {
    if (m_vintageFont != style) {
        m_vintageFont = style;
        emit vintageFontChanged();
        // The other theme's font is not the one in use.
        if (m_appTheme == AppTheme::Vintage)
            emit currentFontStyleChanged();
    }
    AppSettings::shared().setFontStyle(rawValue(m_vintageFont));
}

void AppearanceSettings::setModernFont(FontStyle style) {
    if (m_modernFont != style) {
        m_modernFont = style;
        emit modernFontChanged();
        if (m_appTheme == AppTheme::Modern)
            emit currentFontStyleChanged();
    }
    AppSettings::shared().setFontStyleModern(rawValue(m_modernFont));
}

FontStyle AppearanceSettings::currentFontStyle() const {
    return m_appTheme == AppTheme::Vintage ? m_vintageFont : m_modernFont;
}
