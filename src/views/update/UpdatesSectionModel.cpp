#include "views/update/UpdatesSectionModel.h"

#include "platform/locale/RelativeDateText.h"
#include "update/Updater.h"
#include "views/update/UpdateTexts.h"

UpdatesSectionModel::UpdatesSectionModel(QObject *parent)
    : UpdatesSectionModel(Updater::shared(), parent) {}

UpdatesSectionModel::UpdatesSectionModel(Updater &updater, QObject *parent)
    : QObject(parent), m_updater(updater), m_neededPrompt(updater.stage().needsPrompt()) {
    connect(&updater, &Updater::stageChanged, this, &UpdatesSectionModel::stageChanged);
    connect(&updater, &Updater::automaticChecksChanged, this, &UpdatesSectionModel::changed);
    connect(&updater, &Updater::updaterChanged, this, &UpdatesSectionModel::changed);
}

void UpdatesSectionModel::stageChanged() {
    // Only a change to needing the prompt closes the panel; the stage found
    // when the section first shows does not count.
    const bool needs = m_updater.stage().needsPrompt();
    if (needs && !m_neededPrompt)
        emit panelCloseRequested();
    m_neededPrompt = needs;
    emit changed();
}

bool UpdatesSectionModel::checking() const {
    return m_updater.stage().kind == Updater::Stage::checking;
}

QString UpdatesSectionModel::buttonTitle() const {
    return checking() ? UpdateTexts::checking() : UpdateTexts::checkNow();
}

QString UpdatesSectionModel::statusText() const {
    if (checking())
        return {};
    const QString version = UpdateTexts::currentVersion();
    if (const std::optional<QDateTime> last = m_updater.lastCheck())
        return UpdateTexts::status(version, RelativeDateText::format(*last));
    return UpdateTexts::status(version);
}

bool UpdatesSectionModel::statusIsFailure() const {
    return m_updater.stage().kind == Updater::Stage::failed;
}

bool UpdatesSectionModel::automaticChecks() const {
    return m_updater.automaticChecks();
}

void UpdatesSectionModel::setAutomaticChecks(bool on) {
    m_updater.setAutomaticChecks(on);
}

QString UpdatesSectionModel::title() {
    return UpdateTexts::sectionTitle();
}

QString UpdatesSectionModel::switchLabel() {
    return UpdateTexts::automaticChecksLabel();
}

void UpdatesSectionModel::checkNow() {
    m_updater.checkForUpdates();
}
