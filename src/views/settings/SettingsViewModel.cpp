#include "views/settings/SettingsViewModel.h"

#include "engines/Keychain.h"
#include "model/AppSettings.h"
#include "platform/locale/DateSkeletonText.h"
#include "store/MindMapStore.h"
#include "views/settings/SettingsTexts.h"

SettingsViewModel::SettingsViewModel(QObject *parent)
    : SettingsViewModel(MindMapStore::shared(), parent) {}

SettingsViewModel::SettingsViewModel(MindMapStore &store, QObject *parent) : QObject(parent) {
    m_store.set(&store);
    askForSavedKey();
    readEngine();
    connect(&AppSettings::shared(), &AppSettings::aiEngineChanged, this,
            &SettingsViewModel::readEngine);
    m_store.listen(&MindMapStore::trashChanged, &SettingsViewModel::trashChanged);
}

void SettingsViewModel::readEngine() {
    const AIEngine engine = usesClaude() ? AIEngine::claude : AIEngine::apple;
    if (engine == m_engine)
        return;
    m_engine = engine;
    emit engineChanged();
}

QString SettingsViewModel::engineValue() const {
    return rawValue(m_engine);
}

void SettingsViewModel::chooseEngine(const QString &raw) {
    const std::optional<AIEngine> engine = aiEngineFromRawValue(raw);
    if (!engine)
        return;
    // Written at every click, also on the option already chosen.
    AppSettings::shared().setAiEngine(rawValue(*engine));
    readEngine();
}

QString SettingsViewModel::engineDescription() const {
    return SettingsTexts::engineDescription(m_engine);
}

QVariantList SettingsViewModel::engines() {
    QVariantList list;
    for (AIEngine engine : allAIEngines())
        list.append(QVariantMap{{QStringLiteral("value"), rawValue(engine)},
                                {QStringLiteral("name"), SettingsTexts::engineName(engine)}});
    return list;
}

void SettingsViewModel::setKey(const QString &key) {
    if (key == m_key)
        return;
    m_key = key;
    m_saved = false;
    emit keyStateChanged();
}

bool SettingsViewModel::canSaveKey() const {
    // The same trimming as saveKey, so a field of only line breaks, which
    // would store nothing, never offers Save Key.
    return !m_savingKey && !m_key.trimmed().isEmpty();
}

QString SettingsViewModel::keyPlaceholder() const {
    return m_hasSavedKey ? SettingsTexts::savedKeyPlaceholder()
                         : SettingsTexts::keyPrefixPlaceholder();
}

QString SettingsViewModel::saveKeyTitle() const {
    return m_savingKey ? SettingsTexts::savingKey() : SettingsTexts::saveKey();
}

void SettingsViewModel::saveKey() {
    if (m_savingKey)
        return;
    const QString value = m_key.trimmed();
    m_key.clear();
    m_saved = false;
    m_savingKey = true;
    emit keyStateChanged();
    storeKey(value);
}

QCoro::Task<> SettingsViewModel::storeKey(QString value) {
    const QPointer<SettingsViewModel> self(this);
    // The keyring replaces a stored key in one step: a failed save keeps
    // the old one, and the panel then shows what the keyring holds.
    auto saving = Keychain::saveLater(QString::fromLatin1(Keychain::claudeAccount), value);
    co_await std::move(saving);
    auto asking = Keychain::hasClaudeKeyLater();
    const bool stored = co_await std::move(asking);
    if (!self)
        co_return;
    m_hasSavedKey = stored;
    m_saved = stored;
    m_savingKey = false;
    emit keyStateChanged();
}

QCoro::Task<> SettingsViewModel::askForSavedKey() {
    const QPointer<SettingsViewModel> self(this);
    auto asking = Keychain::hasClaudeKeyLater();
    const bool stored = co_await std::move(asking);
    // A save started meanwhile answers for itself.
    if (!self || m_savingKey || stored == m_hasSavedKey)
        co_return;
    m_hasSavedKey = stored;
    emit keyStateChanged();
}

void SettingsViewModel::chooseFont(FontStyle style) {
    if (!m_store)
        return;
    if (m_store->appearance()->appTheme() == AppTheme::Modern)
        m_store->appearance()->setModernFont(style);
    else
        m_store->appearance()->setVintageFont(style);
}

void SettingsViewModel::setConfirmingEmpty(bool value) {
    if (value == m_confirmingEmpty)
        return;
    m_confirmingEmpty = value;
    emit confirmingEmptyChanged();
}

QString SettingsViewModel::emptyTrashQuestion() const {
    return SettingsTexts::emptyTrashQuestion(m_store ? m_store->trash().size() : 0);
}

QString SettingsViewModel::trashCount() const {
    return QString::number(m_store ? m_store->trash().size() : 0);
}

bool SettingsViewModel::trashIsEmpty() const {
    return !m_store || m_store->trash().isEmpty();
}

void SettingsViewModel::restore(const QString &id) {
    // Queued behind the changes pressed before it: quick presses on row
    // after row each restore their document.
    const QUuid uuid(id);
    if (m_store && !uuid.isNull())
        m_store->restore({uuid});
}

void SettingsViewModel::emptyTrash() {
    if (m_store)
        m_store->emptyTrash();
    setConfirmingEmpty(false);
}

QString SettingsViewModel::deletedText(const QVariant &deletedAt) const {
    const QDateTime date = deletedAt.toDateTime();
    if (!deletedAt.isValid() || !date.isValid())
        return {};
    static const DateSkeletonText format(QStringLiteral("dMMMjmm"));
    return SettingsTexts::deletedOn(format.format(date));
}

QString SettingsViewModel::recordingCountText(int count) {
    return SettingsTexts::recordingCount(count);
}

QVariantMap SettingsViewModel::texts() {
    QVariantMap t;
    t[QStringLiteral("engineHeading")] = SettingsTexts::engineHeading();
    t[QStringLiteral("engineIntro")] = SettingsTexts::engineIntro();
    t[QStringLiteral("apiKeyHeading")] = SettingsTexts::apiKeyHeading();
    t[QStringLiteral("apiKeyCaption")] = SettingsTexts::apiKeyCaption();
    t[QStringLiteral("saved")] = SettingsTexts::saved();
    t[QStringLiteral("saveKey")] = SettingsTexts::saveKey();
    t[QStringLiteral("trash")] = SettingsTexts::trash();
    t[QStringLiteral("emptyTrash")] = SettingsTexts::emptyTrash();
    t[QStringLiteral("emptyTrashCaption")] = SettingsTexts::emptyTrashCaption();
    t[QStringLiteral("restore")] = SettingsTexts::restore();
    t[QStringLiteral("cancel")] = SettingsTexts::cancel();
    t[QStringLiteral("yesEmptyTrash")] = SettingsTexts::yesEmptyTrash();
    t[QStringLiteral("emptyTrashExplanation")] = SettingsTexts::emptyTrashExplanation();
    t[QStringLiteral("separator")] = SettingsTexts::detailsSeparator();
    return t;
}
