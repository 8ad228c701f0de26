#pragma once

#include "engines/AIEngine.h"
#include "model/AppTheme.h"
#include "views/StoreConnection.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

class MindMapStore;

// The settings view's state for one opening of the panel: the engine
// choice, the API key field and its feedback, and the Trash confirmation.
// The view makes one each time the panel opens, so the keyring is asked
// once per opening; closing the panel drops it and stores nothing.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "apple" or "claude"; writing stores "aiEngine" at once, also when
    // the choice is unchanged.
    Q_PROPERTY(QString engine READ engineValue WRITE chooseEngine NOTIFY engineChanged)
    Q_PROPERTY(bool showsKeySection READ showsKeySection NOTIFY engineChanged)
    Q_PROPERTY(QString engineDescription READ engineDescription NOTIFY engineChanged)
    Q_PROPERTY(QVariantList engines READ engines CONSTANT)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyStateChanged)
    Q_PROPERTY(bool hasSavedKey READ hasSavedKey NOTIFY keyStateChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY keyStateChanged)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY keyStateChanged)
    Q_PROPERTY(bool savingKey READ savingKey NOTIFY keyStateChanged)
    Q_PROPERTY(QString saveKeyTitle READ saveKeyTitle NOTIFY keyStateChanged)
    Q_PROPERTY(bool showsSaved READ showsSaved NOTIFY keyStateChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY keyStateChanged)
    Q_PROPERTY(bool confirmingEmpty READ confirmingEmpty WRITE setConfirmingEmpty NOTIFY
                   confirmingEmptyChanged)
    Q_PROPERTY(QString emptyTrashQuestion READ emptyTrashQuestion NOTIFY trashChanged)
    Q_PROPERTY(QString trashCount READ trashCount NOTIFY trashChanged)
    Q_PROPERTY(bool trashIsEmpty READ trashIsEmpty NOTIFY trashChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // On the shared store and user defaults.
    explicit SettingsViewModel(QObject *parent = nullptr);
    SettingsViewModel(MindMapStore &store, QObject *parent = nullptr);

    AIEngine engine() const { return m_engine; }
    QString engineValue() const;
    void chooseEngine(const QString &raw);
    bool showsKeySection() const { return m_engine == AIEngine::claude; }
    QString engineDescription() const;
    // {value, name} of each engine, in their order.
    static QVariantList engines();

    QString key() const { return m_key; }
    // Any change of the text clears "Saved".
    void setKey(const QString &key);
    bool hasSavedKey() const { return m_hasSavedKey; }
    bool saved() const { return m_saved; }
    // The field holds something once trimmed as saving trims it, and no
    // save is under way.
    bool canSaveKey() const;
    // From Save Key until the keyring has answered (it may wait on an unlock
    // prompt); the button reads "Saving…" meanwhile.
    bool savingKey() const { return m_savingKey; }
    QString saveKeyTitle() const;
    bool showsSaved() const { return m_saved || (m_hasSavedKey && m_key.isEmpty()); }
    QString keyPlaceholder() const;
    // Empties the field and stores the trimmed key in the keyring, replacing
    // a stored one in one step, then asks the keyring again; the keyring
    // answers later, on its own worker.
    Q_INVOKABLE void saveKey();

    // Stores the style for the active theme only.
    Q_INVOKABLE void chooseFont(AppearanceNames::FontStyle style);

    bool confirmingEmpty() const { return m_confirmingEmpty; }
    void setConfirmingEmpty(bool value);
    QString emptyTrashQuestion() const;
    QString trashCount() const;
    bool trashIsEmpty() const;
    // Puts the trashed document back among the live ones as it was (its
    // updatedAt unchanged) and asks sync for a pass. Nothing for an id not
    // in the Trash.
    Q_INVOKABLE void restore(const QString &id);
    // Empties the Trash through the store and closes the confirmation.
    Q_INVOKABLE void emptyTrash();
    // A Trash row's details: the deletion date (when known), then the
    // recording count.
    Q_INVOKABLE QString deletedText(const QVariant &deletedAt) const;
    Q_INVOKABLE static QString recordingCountText(int count);

    // The section words that do not change while the panel is open.
    static QVariantMap texts();

signals:
    void engineChanged();
    void keyChanged();
    void keyStateChanged();
    void confirmingEmptyChanged();
    void trashChanged();

private:
    void readEngine();
    QCoro::Task<> askForSavedKey();
    QCoro::Task<> storeKey(QString value);

    StoreConnection m_store{this};
    AIEngine m_engine = AIEngine::apple;
    QString m_key;
    bool m_hasSavedKey = false;
    bool m_saved = false;
    bool m_savingKey = false;
    bool m_confirmingEmpty = false;
};
