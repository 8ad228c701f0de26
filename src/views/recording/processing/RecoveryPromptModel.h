#pragma once

#include "store/MindMapStore.h"
#include "views/StoreConnection.h"
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <qqmlintegration.h>

#include <memory>

class DateTimeText;
struct RecordingSession;

// What the prompt for unfinished recordings shows and does: one row per
// unfinished session of the store (its title, start, recorded length, and
// whether its Trash or Build Map is under way), and the four choices.
class RecoveryPromptModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // One map per session, oldest first: id, title, startText,
    // durationText (empty until measured), saving.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString separator READ separator CONSTANT)
    Q_PROPERTY(QString trashText READ trashText CONSTANT)
    Q_PROPERTY(QString trashHelp READ trashHelp CONSTANT)
    Q_PROPERTY(QString buildText READ buildText CONSTANT)
    Q_PROPERTY(QString buildHelp READ buildHelp CONSTANT)
    Q_PROPERTY(QString resumeText READ resumeText CONSTANT)
    Q_PROPERTY(QString resumeHelp READ resumeHelp CONSTANT)
    Q_PROPERTY(QString decideLaterText READ decideLaterText CONSTANT)
    Q_PROPERTY(QString decideLaterHelp READ decideLaterHelp CONSTANT)

public:
    // On the shared store.
    explicit RecoveryPromptModel(QObject *parent = nullptr);
    explicit RecoveryPromptModel(MindMapStore *store, QObject *parent = nullptr);
    ~RecoveryPromptModel() override;

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }

    // "Unfinished Recording Found" for one, else "3 Unfinished Recordings
    // Found" (as written; the view's theme decides the case).
    static QString titleText(qsizetype count);
    // "New idea for “Title”" while the session's document is live, else
    // "New mind map".
    static QString sessionTitle(const MindMapStore &store, const RecordingSession &session);
    // The title as assistive technology reads it: a masked document is
    // named like its masked card, never by its title.
    static QString sessionSpokenTitle(const MindMapStore &store, const RecordingSession &session);
    // Whole seconds as "M:SS recorded", minutes unbounded (75 min: 75:00).
    static QString durationText(double seconds);

    QString title() const;
    QVariantList rows() const;
    QString explanation() const;
    QString separator() const { return QStringLiteral("\u00B7"); }
    QString trashText() const { return QStringLiteral("Trash"); }
    QString trashHelp() const {
        return QStringLiteral("Keep it in Quillory's Trash, to restore and build later");
    }
    QString buildText() const { return QStringLiteral("Build Map"); }
    QString buildHelp() const {
        return QStringLiteral("Save what was recorded and build the note and mind map from it");
    }
    QString resumeText() const { return QStringLiteral("Resume"); }
    QString resumeHelp() const { return QStringLiteral("Keep recording where you left off"); }
    QString decideLaterText() const { return QStringLiteral("Decide Later"); }
    QString decideLaterHelp() const {
        return QStringLiteral("Keep these recordings safe and ask again next time Quillory opens");
    }

    // Measures the sessions listed now, one after another; each length
    // shows as soon as it is known.
    Q_INVOKABLE void loadDurations();
    // Keeps the session's audio as a document in the Trash.
    Q_INVOKABLE void trash(const QString &sessionId);
    // Files the session's audio like a stopped recording and queues it.
    Q_INVOKABLE void buildMap(const QString &sessionId);
    // Puts the prompt off until the next launch.
    Q_INVOKABLE void decideLater();

signals:
    void storeChanged();
    void changed();

private:
    std::optional<RecordingSession> session(const QString &sessionId) const;
    QString themed(const QString &text) const;

    StoreConnection m_store{this};
    QHash<QUuid, double> m_durations;
    QSet<QUuid> m_saving;
    std::unique_ptr<DateTimeText> m_dates;
    // Whether this model still exists when a measurement comes back.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
