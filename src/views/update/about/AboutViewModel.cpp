/*
 * Turns the built-in changelog and the build's version values into the strings and lists the About
 * window binds to. Headings pass through one helper that consults the store's theme, so they have
 * to be read again whenever the theme or the store changes. Summaries and change lines bypass that
 * helper and stay the same under either theme.
 */
#include "views/update/about/AboutViewModel.h"

#include "store/MindMapStore.h"
#include "views/update/about/Changelog.h"

#include <BuildInfo.h>

AboutViewModel::AboutViewModel(QObject *parent) : AboutViewModel(&MindMapStore::shared(), parent) {}

AboutViewModel::AboutViewModel(MindMapStore *store, QObject *parent) : QObject(parent) {
    // The listener and both forwards are in place before the store is set, so a signal raised by
    // that call is already passed on. A new store also raises changed, because it may bring
    // another theme.
    m_store.listen(&MindMapStore::appearance, &AppearanceSettings::appThemeChanged,
                   &AboutViewModel::changed);
    connect(&m_store, &StoreConnection::storeChanged, this, &AboutViewModel::storeChanged);
    connect(&m_store, &StoreConnection::storeChanged, this, &AboutViewModel::changed);
    m_store.set(store);
}

// An empty version with build "57" gives "1.0 (57)".
QString AboutViewModel::versionText(const QString &version, const QString &build) {
    const QString shown = version.isEmpty() ? QStringLiteral("1.0") : version;
    if (build.isEmpty())
        return shown;
    return QStringLiteral("%1 (%2)").arg(shown, build);
}

QString AboutViewModel::versionText() {
    return versionText(QString::fromUtf8(BuildInfo::version),
                       QString::fromUtf8(BuildInfo::buildNumber));
}

QString AboutViewModel::themed(const QString &text) const {
    // Without a store the text keeps its case.
    if (m_store && m_store->appearance()->appTheme() == AppTheme::Vintage)
        return text.toUpper();
    return text;
}

QString AboutViewModel::title() const {
    return themed(QStringLiteral("Quillory"));
}

QString AboutViewModel::versionLine() const {
    return QStringLiteral("Version ") + versionText();
}

bool AboutViewModel::hasNewest() const {
    return !Changelog::releases().isEmpty();
}

QString AboutViewModel::whatsNewLabel() const {
    // constFirst() needs a non-empty list, hence this check first.
    if (!hasNewest())
        return QString();
    return themed(QStringLiteral("What's New in ") + Changelog::releases().constFirst().version);
}

QString AboutViewModel::newestSummary() const {
    return hasNewest() ? Changelog::releases().constFirst().summary : QString();
}

QStringList AboutViewModel::newestChanges() const {
    return hasNewest() ? Changelog::releases().constFirst().changes : QStringList();
}

QVariantList AboutViewModel::olderReleases() const {
    QVariantList blocks;
    const QList<Changelog::Release> &releases = Changelog::releases();
    // Index 0 is the newest release, shown on its own card. With 1.4, 1.3 and 1.0 listed, this
    // yields two blocks, the first labelled "Version 1.3"; a single release yields none.
    for (qsizetype i = 1; i < releases.size(); ++i) {
        QStringList lines;
        for (const QString &change : releases[i].changes)
            lines.append(QStringLiteral("\u2013  ") + change);
        blocks.append(QVariantMap{
            {QStringLiteral("version"), themed(QStringLiteral("Version ") + releases[i].version)},
            {QStringLiteral("summary"), releases[i].summary},
            {QStringLiteral("changes"), lines},
        });
    }
    return blocks;
}

QStringList AboutViewModel::credits() const {
    return {QStringLiteral("Made for people who think out loud."),
            QStringLiteral("Quillory for Linux")};
}
