#pragma once

#include "store/MindMapStore.h"
#include "views/StoreConnection.h"
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

// What the processing panel shows of the store's import and processing run:
// the counter, the overall fraction, the import row, one row per document
// of the run, the line on where the work happens, and the stop
// confirmation. Everything is derived from the store again on each change.
class ProcessingOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    // False while the run has no documents: the bar then sweeps.
    Q_PROPERTY(bool determinate READ determinate NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool importing READ importing NOTIFY changed)
    Q_PROPERTY(QString importingTitle READ importingTitle NOTIFY changed)
    Q_PROPERTY(QString importingLabel READ importingLabel NOTIFY changed)
    // One map per document of the run, in run order: id, title, label,
    // color and labelColor (theme colour names), current.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The row of the current job, -1 when none.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(bool confirmingCancel READ confirmingCancel NOTIFY confirmingCancelChanged)
    Q_PROPERTY(QString stopHelp READ stopHelp CONSTANT)
    Q_PROPERTY(QString stopSymbol READ stopSymbol CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
    Q_PROPERTY(QString keepGoingText READ keepGoingText CONSTANT)
    Q_PROPERTY(QString stopText READ stopText CONSTANT)

public:
    // On the shared store.
    explicit ProcessingOverlayModel(QObject *parent = nullptr);
    explicit ProcessingOverlayModel(MindMapStore *store, QObject *parent = nullptr);

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }

    QString title() const;
    QString counterText() const;
    QString percentText() const;
    bool determinate() const;
    double progress() const;
    bool importing() const;
    QString importingTitle() const;
    QString importingLabel() const;
    QVariantList rows() const;
    int currentRow() const;
    QString explanation() const;
    bool confirmingCancel() const { return m_confirmingCancel; }
    QString stopHelp() const { return QStringLiteral("Stop processing"); }
    QString stopSymbol() const { return QStringLiteral("\u2715"); }
    QString confirmTitle() const { return QStringLiteral("Stop processing?"); }
    QString confirmText() const {
        return QStringLiteral("Finished mind maps are kept. The rest stay in your list with their "
                              "audio, and you can Retry them later.");
    }
    QString keepGoingText() const { return QStringLiteral("Keep Going"); }
    QString stopText() const { return QStringLiteral("Stop"); }

    // The stop button: opens the confirmation.
    Q_INVOKABLE void askToStop();
    // "Keep Going": closes the confirmation, nothing else.
    Q_INVOKABLE void keepGoing();
    // "Stop": closes the confirmation and cancels processing.
    Q_INVOKABLE void stop();

signals:
    void storeChanged();
    void changed();
    void currentRowChanged();
    void confirmingCancelChanged();

private:
    void setConfirmingCancel(bool value);
    // In the vintage theme short labels are upper case.
    QString themed(const QString &text) const;

    StoreConnection m_store{this};
    bool m_confirmingCancel = false;
};
