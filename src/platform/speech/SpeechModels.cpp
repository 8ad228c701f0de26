/*
 * Scans model root folders once, at construction, and then answers every question about languages
 * from the resulting list. Each subfolder whose name parses as a locale is inspected on disk and
 * recorded, even when files are missing; the complete flag tells the two cases apart. A listed
 * locale may therefore still be unusable, and assetInstallationRequest is what tells a caller so.
 * Lookups compare normalized identifiers, so "en_us" and "en-US" are the same language.
 */
#include "platform/speech/SpeechModels.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// "en-us" -> "en-US"; nothing for a name that is not a language[-region].
std::optional<QString> localeFromFolderName(const QString &name) {
    // The region is two letters or three digits: "pt_br" becomes "pt-BR" and "es-419" stays as it
    // is, while "en-us-old" does not match and its folder is skipped.
    static const QRegularExpression shape(
        QStringLiteral("^([a-z]{2,3})(?:[-_]([a-z]{2}|[0-9]{3}))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = shape.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    QString id = match.captured(1).toLower();
    if (match.hasCaptured(2))
        id += QLatin1Char('-') + match.captured(2).toUpper();
    return id;
}

QString normalized(const QString &identifier) {
    return QString(identifier).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

QString languageOf(const QString &identifier) {
    return normalized(identifier).section(QLatin1Char('-'), 0, 0);
}

// Builds the paths from the folder's own name, which occurs twice: for ".../en-us" the acoustic
// model is ".../en-us/en-us" and the language model ".../en-us/en-us.lm.bin". The paths are filled
// in whether or not the files exist.
SpeechModels::Model inspect(const QString &folder, const QString &locale) {
    SpeechModels::Model m;
    const QString name = QFileInfo(folder).fileName();
    m.locale = locale;
    m.folder = folder;
    m.package = QStringLiteral("pocketsphinx-") + name.toLower();
    const QDir dir(folder);
    m.acousticModel = dir.filePath(name);
    m.languageModel = dir.filePath(name + QStringLiteral(".lm.bin"));
    // Sorted by name, so that with several dictionaries the choice is the same on every run.
    const QStringList dicts = dir.entryList({QStringLiteral("*.dict")}, QDir::Files, QDir::Name);
    if (!dicts.isEmpty())
        m.dictionary = dir.filePath(dicts.first());
    const QDir am(m.acousticModel);
    m.complete = !m.dictionary.isEmpty() && QFileInfo(m.languageModel).isFile() &&
                 am.exists(QStringLiteral("mdef")) && am.exists(QStringLiteral("means")) &&
                 am.exists(QStringLiteral("variances")) && am.exists(QStringLiteral("feat.params"));
    return m;
}

} // namespace

SpeechModels::SpeechModels()
    : SpeechModels(QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                             QStringLiteral("pocketsphinx/model"),
                                             QStandardPaths::LocateDirectory)) {}

SpeechModels::SpeechModels(QStringList roots) {
    for (const QString &root : roots) {
        const QDir dir(root);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const auto locale = localeFromFolderName(name);
            if (!locale)
                continue;
            const Model found = inspect(dir.filePath(name), *locale);
            // An earlier folder wins, unless it is incomplete and this one is not.
            auto existing = std::find_if(m_models.begin(), m_models.end(),
                                         [&](const Model &m) { return m.locale == *locale; });
            // Replacing in place keeps the language's position, and with it the order that
            // supportedLocales reports and supportedLocale searches.
            if (existing == m_models.end())
                m_models.append(found);
            else if (!existing->complete && found.complete)
                *existing = found;
        }
    }
}

QStringList SpeechModels::supportedLocales() const {
    QStringList ids;
    for (const Model &m : m_models)
        ids.append(m.locale);
    return ids;
}

std::optional<QString> SpeechModels::supportedLocale(const QString &equivalentTo) const {
    const QString wanted = normalized(equivalentTo);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const Model &m : m_models) {
        if (normalized(m.locale) == wanted)
            return m.locale;
    }
    // No exact match, so any region of the language will do: with only "en-US" installed, "en_GB"
    // is reduced to "en" and answers "en-US".
    const QString language = languageOf(wanted);
    for (const Model &m : m_models) {
        if (languageOf(m.locale) == language)
            return m.locale;
    }
    return std::nullopt;
}

std::optional<SpeechModels::AssetInstallationRequest>
SpeechModels::assetInstallationRequest(const QString &locale) const {
    const auto m = model(locale);
    if (m && m->complete)
        return std::nullopt;
    // A folder that was found but is incomplete names its own package; an unknown locale gets a
    // name derived from the identifier, "de_DE" giving "pocketsphinx-de-de".
    const QString package = m ? m->package : QStringLiteral("pocketsphinx-") + normalized(locale);
    return AssetInstallationRequest{locale, package};
}

std::optional<SpeechModels::Model> SpeechModels::model(const QString &locale) const {
    for (const Model &m : m_models) {
        if (normalized(m.locale) == normalized(locale))
            return m;
    }
    return std::nullopt;
}

SpeechError SpeechModels::AssetInstallationRequest::downloadAndInstall() const {
    SpeechError e;
    e.kind = SpeechError::Kind::ModelMissing;
    e.description = QStringLiteral("The speech model for %1 isn\u2019t installed. Install the "
                                   "package \u201C%2\u201D and try again.")
                        .arg(locale, package);
    return e;
}
