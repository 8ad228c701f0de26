#include "store/AppearanceSettings.h"

#include "platform/settings/UserDefaults.h"

AppearanceSettings::AppearanceSettings(QObject *parent)
    : QObject(parent), m_appTheme(loadAppTheme()), m_vintageFont(loadFontStyle(AppTheme::Vintage)),
      m_modernFont(loadFontStyle(AppTheme::Modern)) {}

void AppearanceSettings::setAppTheme(AppTheme theme) {
    if (m_appTheme != theme) {
        m_appTheme = theme;
        emit appThemeChanged();
        emit currentFontStyleChanged();
    }
    UserDefaults::shared().setValue(QStringLiteral("appTheme"), rawValue(m_appTheme));
}

void AppearanceSettings::setVintageFont(FontStyle style) {
    if (m_vintageFont != style) {
        m_vintageFont = style;
        emit vintageFontChanged();
        if (m_appTheme == AppTheme::Vintage)
            emit currentFontStyleChanged();
    }
    UserDefaults::shared().setValue(QStringLiteral("fontStyle"), rawValue(m_vintageFont));
}

void AppearanceSettings::setModernFont(FontStyle style) {
    if (m_modernFont != style) {
        m_modernFont = style;
        emit modernFontChanged();
        if (m_appTheme == AppTheme::Modern)
            emit currentFontStyleChanged();
    }
    UserDefaults::shared().setValue(QStringLiteral("fontStyleModern"), rawValue(m_modernFont));
}

FontStyle AppearanceSettings::currentFontStyle() const {
    return m_appTheme == AppTheme::Vintage ? m_vintageFont : m_modernFont;
}
