/*
 * Lists one folder for a file dialog and turns clicks or typed text into file URLs. The
 * constructor, goUp, activate and open all change folder through setFolder, which rebuilds the
 * rows and drops the selection, the anchor, the typed path and the problem. click only edits the
 * selected flags, while activate and open hand the chosen URLs back to the caller; an empty list
 * means that a folder was opened, a problem was set or nothing was chosen.
 */
#include "views/home/FilePicker.h"

#include "views/home/ImportRules.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

FilePicker::FilePicker(QObject *parent) : QAbstractListModel(parent) {
    setFolder(QDir::homePath());
}

int FilePicker::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FilePicker::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries[index.row()];
    switch (role) {
    case NameRole:
        return entry.name;
    case IsFolderRole:
        return entry.isFolder;
    case SelectedRole:
        return entry.selected;
    }
    return {};
}

QHash<int, QByteArray> FilePicker::roleNames() const {
    return {{NameRole, "name"}, {IsFolderRole, "isFolder"}, {SelectedRole, "selected"}};
}

bool FilePicker::setFolder(const QString &folder) {
    // A relative folder is resolved against the one shown. On the constructor's call m_folder is
    // still empty, which does no harm because the home path is absolute.
    const QDir dir(QDir::cleanPath(QDir(m_folder).absoluteFilePath(folder)));
    // Leaves before any member but the problem changes, so after a failure the old folder stays
    // listed with its selection.
    if (!dir.exists() || !dir.isReadable()) {
        setProblem(QStringLiteral("“%1” can't be opened.").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    QList<Entry> folders;
    QList<Entry> files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            folders.append({info.fileName(), true, false});
        else if (ImportRules::takesDropped(QUrl::fromLocalFile(info.absoluteFilePath())))
            files.append({info.fileName(), false, false});
    }
    QCollator collator;
    // Compares digits as numbers, so "Take 2" comes before "Take 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&collator](const Entry &a, const Entry &b) {
        return collator.compare(a.name, b.name) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);

    beginResetModel();
    m_entries = folders + files;
    // The anchor is a row number and would point at an unrelated entry in the new list.
    m_anchor = -1;
    endResetModel();
    m_folder = dir.absolutePath();
    emit folderChanged();
    emit selectionChanged();
    setProblem({});
    setPathText(QString());
    return true;
}

QVariantMap FilePicker::texts() {
    return {
        {QStringLiteral("title"), QStringLiteral("Import Audio or Movies")},
        {QStringLiteral("open"), QStringLiteral("Open")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("up"), QStringLiteral("Up")},
        {QStringLiteral("upTooltip"), QStringLiteral("The enclosing folder")},
        {QStringLiteral("pathPlaceholder"), QStringLiteral("Type a path or a file name")},
        {QStringLiteral("hint"),
         QStringLiteral("Ctrl-click or Shift-click to pick several files.")},
    };
}

void FilePicker::setPathText(const QString &text) {
    if (text == m_pathText)
        return;
    m_pathText = text;
    emit pathTextChanged();
    // canOpen depends on the typed text as well but notifies through selectionChanged, so without
    // this the Open button would not follow typing.
    emit selectionChanged();
}

int FilePicker::selectedCount() const {
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &e) { return e.selected; }));
}

bool FilePicker::canOpen() const {
    return selectedCount() > 0 || !m_pathText.trimmed().isEmpty();
}

bool FilePicker::canGoUp() const {
    return !QDir(m_folder).isRoot();
}

void FilePicker::click(int row, int modifiers) {
    if (row < 0 || row >= m_entries.size())
        return;
    const auto held = Qt::KeyboardModifiers(modifiers);
    // The range replaces the earlier selection and leaves the anchor in place: with the anchor at
    // 2, Shift-clicking 5 selects rows 2 to 5, and Shift-clicking 0 next selects 0 to 2. Folders
    // inside the range are skipped. With no anchor yet, the click is handled as a Ctrl or plain
    // click below, which sets one.
    if (held & Qt::ShiftModifier && m_anchor >= 0) {
        const int first = std::min(m_anchor, row);
        const int last = std::max(m_anchor, row);
        for (int i = 0; i < m_entries.size(); ++i)
            m_entries[i].selected = i >= first && i <= last && !m_entries[i].isFolder;
    } else if (held & Qt::ControlModifier) {
        if (!m_entries[row].isFolder)
            m_entries[row].selected = !m_entries[row].selected;
        // Moves even when the row is a folder or was just deselected, so the next range starts
        // from the last row clicked without Shift.
        m_anchor = row;
    } else {
        for (int i = 0; i < m_entries.size(); ++i)
            m_entries[i].selected = i == row && !m_entries[i].isFolder;
        m_anchor = row;
    }
    selectionChangedAt(0, int(m_entries.size()) - 1);
}

QList<QUrl> FilePicker::activate(int row) {
    if (row < 0 || row >= m_entries.size())
        return {};
    // A copy rather than a reference, because setFolder replaces m_entries.
    const Entry entry = m_entries[row];
    const QString path = QDir(m_folder).filePath(entry.name);
    if (entry.isFolder) {
        setFolder(path);
        return {};
    }
    return {QUrl::fromLocalFile(path)};
}

void FilePicker::goUp() {
    // setFolder cleans the path, so "/home/me/.." becomes "/home".
    if (canGoUp())
        setFolder(QDir(m_folder).absoluteFilePath(QStringLiteral("..")));
}

QList<QUrl> FilePicker::open() {
    const QString typed = m_pathText.trimmed();
    // Typed text wins over selected rows, which are read only when the field is blank.
    if (!typed.isEmpty()) {
        const QString path = resolved(typed);
        const QFileInfo info(path);
        if (info.isDir()) {
            setFolder(path);
            return {};
        }
        if (!info.exists()) {
            setProblem(QStringLiteral("“%1” can't be opened.").arg(typed));
            return {};
        }
        const QUrl file = QUrl::fromLocalFile(info.absoluteFilePath());
        // The same test that filters the listing, so typing a name cannot choose a file that the
        // list would leave out.
        if (!ImportRules::takesDropped(file)) {
            setProblem(QStringLiteral("“%1” isn't audio or a movie.").arg(typed));
            return {};
        }
        return {file};
    }
    QList<QUrl> chosen;
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.selected)
            chosen.append(QUrl::fromLocalFile(QDir(m_folder).filePath(entry.name)));
    return chosen;
}

QString FilePicker::resolved(const QString &text) const {
    QString path = text;
    // Only a lone "~" or a leading "~/" is expanded; "~music" stays an ordinary name in the folder
    // shown. mid(1) keeps the slash, so "~/a.mp3" gives the home path followed by "/a.mp3".
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(path));
}

void FilePicker::setProblem(const QString &problem) {
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit problemChanged();
}

void FilePicker::selectionChangedAt(int first, int last) {
    if (last >= first)
        emit dataChanged(index(first), index(last), {SelectedRole});
    emit selectionChanged();
}
