#include "views/update/UpdatePromptModel.h"

#include "update/Updater.h"
#include "views/update/UpdateTexts.h"

#include <QVariantMap>

using Kind = Updater::Stage::Kind;

UpdatePromptModel::UpdatePromptModel(QObject *parent)
    : UpdatePromptModel(Updater::shared(), parent) {}

UpdatePromptModel::UpdatePromptModel(Updater &updater, QObject *parent)
    : QObject(parent), m_updater(updater) {
    connect(&updater, &Updater::stageChanged, this, &UpdatePromptModel::changed);
}

QString UpdatePromptModel::content() const {
    switch (m_updater.stage().kind) {
    case Kind::found:
        return QStringLiteral("offer");
    case Kind::downloading:
    case Kind::installing:
        return QStringLiteral("progress");
    case Kind::upToDate:
    case Kind::offline:
    case Kind::failed:
        return QStringLiteral("message");
    default:
        return {};
    }
}

QString UpdatePromptModel::title() const {
    const Updater::Stage &stage = m_updater.stage();
    switch (stage.kind) {
    case Kind::found:
        return UpdateTexts::offerHeadline(stage.release.version);
    case Kind::downloading:
        return UpdateTexts::downloading();
    case Kind::installing:
        return UpdateTexts::installing();
    case Kind::upToDate:
        return UpdateTexts::upToDateTitle();
    case Kind::offline:
        return UpdateTexts::offlineTitle();
    case Kind::failed:
        return stage.duringCheck ? UpdateTexts::checkFailedTitle() : UpdateTexts::failedTitle();
    default:
        return {};
    }
}

QString UpdatePromptModel::text() const {
    const Updater::Stage &stage = m_updater.stage();
    const QString version = UpdateTexts::currentVersion();
    switch (stage.kind) {
    case Kind::found:
        return UpdateTexts::offerText(version);
    case Kind::upToDate:
        return UpdateTexts::upToDateText(version);
    case Kind::offline:
        return UpdateTexts::offlineText(version);
    case Kind::failed:
        return UpdateTexts::failedText(stage.message);
    default:
        return {};
    }
}

QStringList UpdatePromptModel::notes() const {
    if (m_updater.stage().kind != Kind::found)
        return {};
    return m_updater.stage().release.notes.mid(0, shownNoteLines);
}

bool UpdatePromptModel::showsCancel() const {
    return m_updater.stage().kind == Kind::downloading;
}

QVariant UpdatePromptModel::fraction() const {
    const Updater::Stage &stage = m_updater.stage();
    if (stage.kind == Kind::downloading && stage.fraction)
        return *stage.fraction;
    return {};
}

QVariantMap UpdatePromptModel::texts() {
    return {{QStringLiteral("title"), UpdateTexts::promptTitle()},
            {QStringLiteral("whatsNew"), UpdateTexts::whatsNew()},
            {QStringLiteral("ignore"), UpdateTexts::ignore()},
            {QStringLiteral("download"), UpdateTexts::download()},
            {QStringLiteral("downloadHelp"), UpdateTexts::downloadHelp()},
            {QStringLiteral("cancel"), UpdateTexts::cancel()},
            {QStringLiteral("ok"), UpdateTexts::ok()}};
}

void UpdatePromptModel::download() {
    m_updater.install();
}
void UpdatePromptModel::ignore() {
    m_updater.ignore();
}
void UpdatePromptModel::cancel() {
    m_updater.cancelDownload();
}
void UpdatePromptModel::ok() {
    m_updater.dismiss();
}
