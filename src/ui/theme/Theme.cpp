/*
 * Answers colour, font and surface queries by handing the current theme and font style to
 * ThemeColors, ThemeStyle, BlockButtonStyle and the font functions. The store's signals lead
 * through followStore to setAppearance, which keeps the two values and emits changed, upon which
 * bindings ask again. When there is an engine, makeFunctions wraps the methods that the function
 * properties call as JavaScript functions and keeps them in m_functions.
 */
#include "ui/theme/Theme.h"

#include "store/MindMapStore.h"
#include "ui/theme/FontService.h"
#include "ui/theme/FontStyles.h"
#include "ui/theme/Logging.h"
#include "ui/theme/ThemeColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QJSEngine>
#include <QQmlEngine>

Theme::Theme(QJSEngine *engine, QObject *parent) : QObject(parent) {
    if (engine)
        makeFunctions(engine);
}

Theme *Theme::create(QQmlEngine *, QJSEngine *jsEngine) {
    auto *theme = new Theme(jsEngine);
    theme->followStore();
    return theme;
}

void Theme::followStore() {
    MindMapStore &store = MindMapStore::shared();
    const auto follow = [this, &store] {
        // Reads both settings whichever signal came. The signals report only later changes, so
        // this is also called once by hand after connecting.
        setAppearance(store.appearance()->appTheme(), store.appearance()->currentFontStyle());
    };
    connect(store.appearance(), &AppearanceSettings::appThemeChanged, this, follow);
    connect(store.appearance(), &AppearanceSettings::currentFontStyleChanged, this, follow);
    follow();
}

void Theme::makeFunctions(QJSEngine *engine) {
    // Plain JavaScript functions that call the invokables of this object.
    const QJSValue bind = engine->evaluate(QStringLiteral(
        "(function(target, names) { var out = {}; names.forEach(function(name) {"
        " out[name] = function() { return target[name].apply(target, arguments); }; });"
        " return out; })"));
    QJSValue names = engine->newArray();
    // These names must match both the methods and the keys the header's getters look up: one left
    // out here leaves its property undefined in QML. The wrappers pass their arguments on as
    // given, so the default weight of fontOf still applies.
    const char *invokables[] = {"greyAt",         "contrastTextOn",      "swatchAt",
                                "coverSwatchOf",  "branchSwatchAt",      "fontOf",
                                "blockButtonFor", "blockButtonLabelFor", "cardBorderWidthFor",
                                "panelShadowFor", "focusMarkFor"};
    quint32 i = 0;
    for (const char *name : invokables)
        names.setProperty(i++, QString::fromLatin1(name));
    m_functions = bind.call({engine->newQObject(this), names});
    if (m_functions.isError())
        qCWarning(themeLog, "Theme functions: %s", qPrintable(m_functions.toString()));
}

void Theme::setAppearance(AppTheme theme, FontStyle style) {
    if (theme == m_theme && style == m_style)
        return;
    // Both are stored before the signal, so a binding that runs on it reads the new pair. The
    // function values stay the same objects; the signal alone makes bindings call them again.
    m_theme = theme;
    m_style = style;
    emit changed();
}

QColor Theme::ink() const {
    return ThemeColors::ink(m_theme);
}
QColor Theme::paper() const {
    return ThemeColors::paper(m_theme);
}
QColor Theme::muted() const {
    return ThemeColors::muted(m_theme);
}
QColor Theme::line() const {
    return ThemeColors::line(m_theme);
}
QColor Theme::outline() const {
    return ThemeColors::outline(m_theme);
}
QColor Theme::yellow() const {
    return ThemeColors::yellow(m_theme);
}
QColor Theme::blue() const {
    return ThemeColors::blue(m_theme);
}
QColor Theme::red() const {
    return ThemeColors::red(m_theme);
}
QColor Theme::scrim() const {
    return ThemeColors::scrim(m_theme);
}
int Theme::swatchCount() const {
    return ThemeColors::swatchCount(m_theme);
}
qreal Theme::radius() const {
    return ThemeStyle::radius(m_theme);
}
bool Theme::clips() const {
    return ThemeStyle::clips(m_theme);
}

QColor Theme::greyAt(qreal level) const {
    return ThemeColors::grey(m_theme, level);
}

QColor Theme::contrastTextOn(const QColor &fill) const {
    return ThemeColors::contrastText(m_theme, fill);
}

ThemeSwatch Theme::swatchAt(int index) const {
    return ThemeColors::swatch(m_theme, index);
}

ThemeSwatch Theme::coverSwatchOf(const QVariant &coverColor, const QVariant &coverColorModern,
                                 int position) const {
    // QML's undefined arrives as an invalid QVariant and null as a null one; both, like text that
    // is no number, count as no index, and position decides. The 64 bits keep a huge index whole
    // until coverSwatch reduces it.
    const auto index = [](const QVariant &v) -> std::optional<qint64> {
        bool ok = false;
        const qint64 i = v.toLongLong(&ok);
        return v.isValid() && !v.isNull() && ok ? std::optional<qint64>(i) : std::nullopt;
    };
    return ThemeColors::coverSwatch(m_theme, index(coverColor), index(coverColorModern), position);
}

ThemeSwatch Theme::branchSwatchAt(int index) const {
    return ThemeColors::branchSwatch(m_theme, index);
}

QFont Theme::fontOf(qreal size, int weight) const {
    // The leading :: reaches the free function, which the member of the same name hides.
    return ::themeFont(m_style, size, QFont::Weight(weight));
}

QFont Theme::themeFont(AppearanceNames::FontStyle style, qreal size, int weight) const {
    return ::themeFont(style, size, QFont::Weight(weight));
}

qreal Theme::cardBorderWidthFor(qreal lineWidth) const {
    return ThemeStyle::cardBorderWidth(m_theme, lineWidth);
}

BlockButtonStyle Theme::blockButtonFor(bool stretch) const {
    return BlockButtonStyle::forTheme(m_theme, m_style, stretch);
}

QString Theme::blockButtonLabelFor(const QString &text) const {
    return BlockButtonStyle::label(m_theme, text);
}

QVariantMap Theme::panelShadowFor(qreal offset) const {
    // An offset of 6 gives dx 6, dy 6 and no blur in the vintage theme; the modern theme ignores
    // it and gives blur 24, dx 0, dy 10.
    const ThemeStyle::PanelShadow shadow = ThemeStyle::panelShadow(m_theme, offset);
    return {{QStringLiteral("soft"), shadow.soft},
            {QStringLiteral("color"), shadow.color},
            {QStringLiteral("blur"), shadow.blur},
            {QStringLiteral("dx"), shadow.dx},
            {QStringLiteral("dy"), shadow.dy}};
}

QVariantMap Theme::focusMarkFor(qreal controlRadius, const QColor &over) const {
    // A modern control of radius 10 gets width 2, gap 3 and radius 13, the gap added so that the
    // curves run parallel; a vintage ring has radius 0.
    const ThemeStyle::FocusMark mark = ThemeStyle::focusMark(m_theme, controlRadius, over);
    return {{QStringLiteral("color"), mark.color},
            {QStringLiteral("width"), mark.width},
            {QStringLiteral("gap"), mark.gap},
            {QStringLiteral("radius"), mark.radius}};
}

QString Theme::fontStyleName(AppearanceNames::FontStyle style) const {
    return displayName(style);
}
