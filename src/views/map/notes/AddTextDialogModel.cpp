#include "views/map/notes/AddTextDialogModel.h"

#include "views/map/notes/NotesFormat.h"
#include "views/map/notes/NotesTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

void AddTextDialogModel::setMapTitle(const QVariant &title) {
    m_mapTitle = title;
    emit mapTitleChanged();
}

void AddTextDialogModel::setText(const QString &text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

bool AddTextDialogModel::hasMapTitle() const {
    return m_mapTitle.isValid() && !m_mapTitle.isNull();
}

bool AddTextDialogModel::isBlank() const {
    // What trimming removes, without copying megabytes of a pasted note.
    return std::all_of(m_text.cbegin(), m_text.cend(), [](QChar c) { return c.isSpace(); });
}

QString AddTextDialogModel::wordCountText() const {
    return NotesFormat::wordCount(NotesFormat::countWords(m_text));
}

QString AddTextDialogModel::title() const {
    return hasMapTitle() ? NotesTexts::addNoteTitle(m_mapTitle.toString())
                         : NotesTexts::newNoteTitle();
}

QString AddTextDialogModel::description() const {
    return hasMapTitle() ? NotesTexts::addNoteDescription() : NotesTexts::newNoteDescription();
}

QString AddTextDialogModel::addLabel() const {
    return hasMapTitle() ? NotesTexts::addToDocument() : NotesTexts::createDocument();
}

QString AddTextDialogModel::placeholder() {
    return NotesTexts::editorPlaceholder();
}
QString AddTextDialogModel::pasteLabel() {
    return NotesTexts::paste();
}
QString AddTextDialogModel::pasteHelp() {
    return NotesTexts::pasteHelp();
}
QString AddTextDialogModel::cancelLabel() {
    return NotesTexts::cancel();
}

void AddTextDialogModel::paste() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    setText(appended(m_text, data->text()));
}

QString AddTextDialogModel::appended(const QString &text, const QString &pasted) {
    if (text.isEmpty())
        return pasted;
    if (text.endsWith(QLatin1Char('\n')))
        return text + pasted;
    return text + QLatin1Char('\n') + pasted;
}
