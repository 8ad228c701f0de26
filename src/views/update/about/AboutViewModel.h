#pragma once

#include "store/MindMapStore.h"
#include "views/StoreConnection.h"
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qqmlintegration.h>

// What the About window shows: the running version, the newest release as
// the What's New card, the older releases, and the footer's credit and
// links. Short labels are upper case in the vintage theme.
class AboutViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY changed)
    Q_PROPERTY(bool hasNewest READ hasNewest CONSTANT)
    Q_PROPERTY(QString whatsNewLabel READ whatsNewLabel NOTIFY changed)
    Q_PROPERTY(QString newestSummary READ newestSummary CONSTANT)
    Q_PROPERTY(QStringList newestChanges READ newestChanges CONSTANT)
    // One map per older release: version (its label), summary, changes
    // (lines led by an en dash).
    Q_PROPERTY(QVariantList olderReleases READ olderReleases NOTIFY changed)
    Q_PROPERTY(QStringList credits READ credits CONSTANT)
    Q_PROPERTY(QString websiteText READ websiteText CONSTANT)
    Q_PROPERTY(QString websiteHelp READ websiteHelp CONSTANT)
    Q_PROPERTY(QUrl websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(QString supportText READ supportText CONSTANT)
    Q_PROPERTY(QString supportHelp READ supportHelp CONSTANT)
    Q_PROPERTY(QUrl supportUrl READ supportUrl CONSTANT)

public:
    // On the shared store.
    explicit AboutViewModel(QObject *parent = nullptr);
    explicit AboutViewModel(MindMapStore *store, QObject *parent = nullptr);

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }

    // "1.4 (57)"; the version alone without a build; "1.0" without a version.
    static QString versionText(const QString &version, const QString &build);
    // The running build's version text.
    static QString versionText();

    QString windowTitle() const { return QStringLiteral("About Quillory"); }
    QString title() const;
    QString versionLine() const;
    bool hasNewest() const;
    QString whatsNewLabel() const;
    QString newestSummary() const;
    QStringList newestChanges() const;
    QVariantList olderReleases() const;
    QStringList credits() const;
    QString websiteText() const { return QStringLiteral("Website"); }
    QString websiteHelp() const { return QStringLiteral("Open quillory.app in your browser"); }
    QUrl websiteUrl() const { return QUrl(QStringLiteral("https://quillory.app")); }
    QString supportText() const { return QStringLiteral("Get Help"); }
    QString supportHelp() const {
        return QStringLiteral("Open Quillory's help pages in your browser");
    }
    QUrl supportUrl() const { return QUrl(QStringLiteral("https://quillory.app/help")); }

signals:
    void storeChanged();
    void changed();

private:
    QString themed(const QString &text) const;

    StoreConnection m_store{this};
};
