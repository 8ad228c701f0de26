/*
 * Looks up language names through ICU, with Qt supplying the user's locale as the language to name
 * them in. An identifier that ICU cannot parse or has no name for gives an empty optional.
 */
#include "platform/speech/LanguageNames.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

std::optional<icu::Locale> icuLocale(const QString &identifier) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier.toStdString(), status);
    // A tag can parse and still name no language: "und" leaves the language code empty.
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
        return std::nullopt;
    return locale;
}

QString toQString(const icu::UnicodeString &text) {
    // Both types hold UTF-16 units, so the buffer is copied without conversion.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

QString LanguageNames::systemLocaleIdentifier() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QStringLiteral("en-US");
    // Qt writes "de_DE" where BCP-47 has "de-DE".
    return system.name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

std::optional<QString> LanguageNames::displayName(const QString &identifier) {
    const auto locale = icuLocale(identifier);
    if (!locale)
        return std::nullopt;
    const auto display = icuLocale(systemLocaleIdentifier()).value_or(icu::Locale::getUS());
    // ICU falls back to the bare code for a language it has no name for.
    icu::UnicodeString language;
    locale->getDisplayLanguage(display, language);
    if (toQString(language) == QString::fromLatin1(locale->getLanguage()))
        return std::nullopt;
    icu::UnicodeString name;
    locale->getDisplayName(display, name);
    return toQString(name);
}
