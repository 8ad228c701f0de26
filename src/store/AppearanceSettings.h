#pragma once

#include "model/AppTheme.h"

#include <QObject>

// The user's appearance choices, in one observable place for every view that
// draws themed text or colours: the active theme and one font style for
// each theme. Read from the user defaults when made; every assignment writes
// its user default, and observers hear only real changes.
class AppearanceSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        AppearanceNames::AppTheme appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(AppearanceNames::FontStyle vintageFont READ vintageFont WRITE setVintageFont NOTIFY
                   vintageFontChanged)
    Q_PROPERTY(AppearanceNames::FontStyle modernFont READ modernFont WRITE setModernFont NOTIFY
                   modernFontChanged)
    Q_PROPERTY(AppearanceNames::FontStyle currentFontStyle READ currentFontStyle NOTIFY
                   currentFontStyleChanged)

public:
    explicit AppearanceSettings(QObject *parent = nullptr);

    AppTheme appTheme() const { return m_appTheme; }
    void setAppTheme(AppTheme theme);
    FontStyle vintageFont() const { return m_vintageFont; }
    void setVintageFont(FontStyle style);
    FontStyle modernFont() const { return m_modernFont; }
    void setModernFont(FontStyle style);
    // The active theme's style.
    FontStyle currentFontStyle() const;

signals:
    void appThemeChanged();
    void vintageFontChanged();
    void modernFontChanged();
    void currentFontStyleChanged();

private:
    AppTheme m_appTheme = AppTheme::Vintage;
    FontStyle m_vintageFont = FontStyle::Torino;
    FontStyle m_modernFont = FontStyle::Parma;
};
