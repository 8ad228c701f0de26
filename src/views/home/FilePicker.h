#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

// The state of the import dialog the home screen shows where the desktop
// has no file dialog of its own: one folder's subfolders and the files
// Import takes, several files selected at once (Ctrl toggles one, Shift
// takes a range, as in file managers), and a path field. It starts in the
// home folder.
class FilePicker : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString folder READ folder NOTIFY folderChanged)
    Q_PROPERTY(QString pathText READ pathText WRITE setPathText NOTIFY pathTextChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY selectionChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    enum Role { NameRole = Qt::UserRole + 1, IsFolderRole, SelectedRole };
    Q_ENUM(Role)

    explicit FilePicker(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString folder() const { return m_folder; }
    // Shows folder (made absolute and clean); false, with a problem, when
    // it cannot be read.
    Q_INVOKABLE bool setFolder(const QString &folder);
    QString pathText() const { return m_pathText; }
    void setPathText(const QString &text);
    int selectedCount() const;
    // A file is selected, or the path field names one.
    bool canOpen() const;
    bool canGoUp() const;
    QString problem() const { return m_problem; }
    // The dialog's fixed words.
    static QVariantMap texts();

    // A click on a row with the keyboard modifiers held (Qt::KeyboardModifiers).
    Q_INVOKABLE void click(int row, int modifiers);
    // A double click: a folder opens; a file is chosen alone. Returns the
    // chosen files (none when a folder opened).
    Q_INVOKABLE QList<QUrl> activate(int row);
    Q_INVOKABLE void goUp();
    // Open: the selected files in the listed order; when the path field
    // names a folder, that folder opens instead and nothing is chosen; a
    // file it names is chosen alone. "~" stands for the home folder and a
    // relative path starts in the folder shown.
    Q_INVOKABLE QList<QUrl> open();

signals:
    void folderChanged();
    void pathTextChanged();
    void selectionChanged();
    void problemChanged();

private:
    struct Entry {
        QString name;
        bool isFolder = false;
        bool selected = false;
    };
    QString resolved(const QString &text) const;
    void setProblem(const QString &problem);
    void selectionChangedAt(int first, int last);

    QString m_folder;
    QString m_pathText;
    QString m_problem;
    QList<Entry> m_entries;
    int m_anchor = -1;
};
