#pragma once

#include "model/Models.h"
#include "views/StoreConnection.h"
#include "views/home/HomeLayout.h"
#include "views/home/HomeListModel.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWindow>
#include <qqmlintegration.h>

#include <optional>

class GtkFileChooser;
class MindMapStore;

// The home screen's state and actions: the search, the layout, selection
// mode, the card menu, the rename and delete dialogs, hover and import. The
// screen's QML binds to it; every change of a document goes through the
// store. Documents are named by their ids as upper-case text.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MindMapStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(HomeListModel *maps READ maps CONSTANT)
    Q_PROPERTY(int liveCount READ liveCount NOTIFY liveCountChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(HomeLayoutNames::Value layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(bool showImporter READ showImporter WRITE setShowImporter NOTIFY showImporterChanged)
    Q_PROPERTY(bool dropTargeted READ dropTargeted WRITE setDropTargeted NOTIFY dropTargetedChanged)
    Q_PROPERTY(QString hoveredCard READ hoveredCard NOTIFY hoveredCardChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectingChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedChanged)
    Q_PROPERTY(bool selectsNone READ selectsNone NOTIFY selectedChanged)
    Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY menuChanged)
    Q_PROPERTY(QString menuMapId READ menuMapId NOTIFY menuChanged)
    Q_PROPERTY(QPointF menuPoint READ menuPoint NOTIFY menuChanged)
    Q_PROPERTY(bool menuMasked READ menuMasked NOTIFY menuChanged)
    Q_PROPERTY(bool renameOpen READ renameOpen NOTIFY renamingChanged)
    Q_PROPERTY(QString renameMapId READ renameMapId NOTIFY renamingChanged)
    Q_PROPERTY(QString renameTitle READ renameTitle NOTIFY renamingChanged)
    Q_PROPERTY(int renamePosition READ renamePosition NOTIFY renamingChanged)
    Q_PROPERTY(QVariant renameChosenColor READ renameChosenColor NOTIFY renameChosenColorChanged)
    Q_PROPERTY(bool deleteOpen READ deleteOpen NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY pendingDeleteChanged)
    Q_PROPERTY(QStringList importNameFilters READ importNameFilters CONSTANT)
    Q_PROPERTY(bool desktopFileDialog READ desktopFileDialog CONSTANT)
    Q_PROPERTY(QUrl importFolder READ importFolder CONSTANT)
    // Set from the first time the card menu, a dialog or the file dialog
    // opens, and kept: the view builds them then, not for its first frame,
    // and keeps them so a closing dialog can fade out.
    Q_PROPERTY(bool popupsWanted READ popupsWanted NOTIFY popupsWantedChanged)

public:
    explicit HomeViewModel(QObject *parent = nullptr);

    MindMapStore *store() const { return m_store; }
    void setStore(MindMapStore *store) { m_store.set(store); }
    HomeListModel *maps() { return &m_list; }
    int liveCount() const;

    QString search() const { return m_search; }
    void setSearch(const QString &search);
    HomeLayout layout() const { return m_layout; }
    // Stored at once, also when it is the present choice.
    void setLayout(HomeLayout layout);
    bool showImporter() const { return m_showImporter; }
    void setShowImporter(bool shown);
    bool popupsWanted() const { return m_popupsWanted; }
    bool dropTargeted() const { return m_dropTargeted; }
    void setDropTargeted(bool targeted);
    QString hoveredCard() const { return m_hoveredCard; }

    bool selecting() const { return m_selecting; }
    int selectedCount() const { return int(m_selected.size()); }
    QSet<QString> selected() const { return m_selected; }
    bool selectsNone() const;

    bool menuOpen() const { return m_menuOpen; }
    QString menuMapId() const;
    QPointF menuPoint() const { return m_menuPoint; }
    bool menuMasked() const { return m_menuDocument && m_menuDocument->masked.value_or(false); }

    bool renameOpen() const { return m_renameOpen; }
    QString renameMapId() const;
    QString renameTitle() const { return m_renaming ? m_renaming->document.title : QString(); }
    int renamePosition() const { return m_renaming ? m_renaming->position : 0; }
    // The colour the store now holds for the document in the active theme;
    // undefined when it has none or is no longer live.
    QVariant renameChosenColor() const;

    bool deleteOpen() const { return m_deleteOpen; }
    QString deleteTitle() const { return m_pendingDelete ? m_pendingDelete->title : QString(); }
    // The file dialog's filter.
    static QStringList importNameFilters();
    // Whether Import shows the desktop's file dialog (else the screen's own).
    static bool desktopFileDialog();
    // Where the file dialog of Import starts: the home folder.
    static QUrl importFolder();

    // ---- header and search
    // Asks the root view for the settings panel.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openImporter();
    Q_INVOKABLE void clearSearch();

    // ---- cells
    // Opens the document, or in selection mode toggles its selection.
    Q_INVOKABLE void tapCard(const QString &id);
    // The menu under the pointer: cellOrigin is the cell's top-left corner
    // and location the click inside the cell.
    Q_INVOKABLE void openMenuAtPoint(const QString &id, const QPointF &cellOrigin,
                                     const QPointF &location);
    Q_INVOKABLE void openMenuBelowButton(const QString &id, const QRectF &buttonFrame);
    Q_INVOKABLE void trackHover(const QString &id, bool inside);

    // ---- the card menu and its dialogs; each acts on the document whose
    // menu was opened last.
    Q_INVOKABLE void dismissMenu();
    Q_INVOKABLE void openMenuDocument();
    Q_INVOKABLE void startRename();
    Q_INVOKABLE void toggleMask();
    Q_INVOKABLE void askDelete();
    // index: a palette index, or undefined for the automatic colour.
    Q_INVOKABLE void pickCoverColor(const QVariant &index);
    Q_INVOKABLE void commitRename(const QString &text);
    Q_INVOKABLE void cancelRename();
    Q_INVOKABLE void moveToTrash();
    Q_INVOKABLE void cancelDelete();

    // ---- selection mode
    Q_INVOKABLE void beginSelecting();
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void maskSelected(bool masked);
    Q_INVOKABLE void endSelecting();

    // ---- import: both hand the files to the store and return at once.
    Q_INVOKABLE void importPicked(const QList<QUrl> &urls);
    // Where the desktop has no file dialog of Qt's: GTK's, over window,
    // which ends like the others (showImporter false, the chosen files
    // imported). False where GTK cannot show one; the screen then shows its
    // own.
    Q_INVOKABLE bool openGtkFileDialog(QWindow *window);
    // False, and nothing imported, when no dropped file is audio or a movie.
    Q_INVOKABLE bool importDropped(const QList<QUrl> &urls);

signals:
    void storeChanged();
    void liveCountChanged();
    void searchChanged();
    void layoutChanged();
    void showImporterChanged();
    void dropTargetedChanged();
    void hoveredCardChanged();
    void selectingChanged();
    void selectedChanged();
    void menuChanged();
    void renamingChanged();
    void renameChosenColorChanged();
    void pendingDeleteChanged();
    void popupsWantedChanged();
    // The root view is to show the document's map screen.
    void openRequested(const QString &id);
    // The root view is to show the settings panel.
    void settingsRequested();

private:
    struct Renaming {
        MindMapDocument document;
        int position = 0;
        std::optional<qint64> startColor;
    };

    void storeMapsChanged();
    void setSelected(const QSet<QString> &ids);
    std::optional<qint64> activeColor(const MindMapDocument &document) const;

    StoreConnection m_store{this};
    HomeListModel m_list;
    int m_liveCount = 0;
    QString m_search;
    HomeLayout m_layout = HomeLayout::Grid;
    bool m_showImporter = false;
    bool m_dropTargeted = false;
    QString m_hoveredCard;
    bool m_selecting = false;
    QSet<QString> m_selected;
    // The copy taken when the menu opened; kept after the menu closes for
    // the entry that closed it, and the last dialog subjects likewise, so a
    // closing dialog still shows what it showed.
    std::optional<MindMapDocument> m_menuDocument;
    bool m_menuOpen = false;
    QPointF m_menuPoint;
    std::optional<Renaming> m_renaming;
    bool m_renameOpen = false;
    std::optional<MindMapDocument> m_pendingDelete;
    bool m_deleteOpen = false;
    bool m_popupsWanted = false;
    GtkFileChooser *m_gtkDialog = nullptr;
};
