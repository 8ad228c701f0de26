/*
 * Presents one text document, the editor's or the model's own, as the dialog's state. Edits reach
 * the views through textChanged, raised both by the document itself and by the word counter that
 * follows the same document. The map title, when set, switches the wording from creating a
 * document to adding to one.
 */
#include "views/map/notes/AddTextDialogModel.h"

#include "views/map/notes/NotesFormat.h"
#include "views/map/notes/NotesTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

AddTextDialogModel::AddTextDialogModel(QObject *parent) : QObject(parent) {
    m_words.setDocument(&m_ownDocument);
    connect(&m_words, &DocumentWordCount::wordsChanged, this, &AddTextDialogModel::textChanged);
    // Emptiness changes without the count: the first or last blank.
    connect(&m_ownDocument, &QTextDocument::contentsChanged, this,
            &AddTextDialogModel::textChanged);
}

void AddTextDialogModel::setMapTitle(const QVariant &title) {
    m_mapTitle = title;
    emit mapTitleChanged();
}

void AddTextDialogModel::setDocument(QQuickTextDocument *document) {
    if (document == m_editorDocument)
        return;
    // Read before m_editorDocument changes, since textDocument() depends on it. The model's own
    // document keeps its connection from the constructor, so it is neither cut here nor connected
    // a second time below.
    if (QTextDocument *was = textDocument(); was != &m_ownDocument)
        disconnect(was, nullptr, this, nullptr);
    m_editorDocument = document;
    QTextDocument *now = textDocument();
    if (now != &m_ownDocument)
        connect(now, &QTextDocument::contentsChanged, this, &AddTextDialogModel::textChanged);
    // The counter must move to the new document before textChanged is emitted, or isBlank and the
    // count would still describe the old one.
    m_words.setDocument(now);
    emit documentChanged();
    emit textChanged();
}

QTextDocument *AddTextDialogModel::textDocument() const {
    // m_editorDocument is a QPointer, so once the editor's document is destroyed this falls back
    // to the model's own.
    QTextDocument *editor = m_editorDocument ? m_editorDocument->textDocument() : nullptr;
    return editor ? editor : const_cast<QTextDocument *>(&m_ownDocument);
}

QString AddTextDialogModel::text() const {
    return textDocument()->toPlainText();
}

void AddTextDialogModel::setText(const QString &text) {
    textDocument()->setPlainText(text);
}

bool AddTextDialogModel::showsPlaceholder() const {
    // Differs from isBlank: a single space hides the placeholder while the text is still blank.
    return textDocument()->isEmpty();
}

bool AddTextDialogModel::hasMapTitle() const {
    // An undefined title is an invalid variant, while a JavaScript null is valid but null, hence
    // both tests.
    return m_mapTitle.isValid() && !m_mapTitle.isNull();
}

bool AddTextDialogModel::isBlank() const {
    // Words are what lies between white space, so a text without one is
    // white space alone: what trimming removes.
    return m_words.words() == 0;
}

QString AddTextDialogModel::wordCountText() const {
    return NotesFormat::wordCount(m_words.words());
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

// Leaves the document untouched; without clipboard text the result is the current text, so the
// caller can set it either way.
QString AddTextDialogModel::textWithPaste() const {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return text();
    return appended(text(), data->text());
}

// Adds a line break only where one is lacking: "a" and "a\n" with "b" both give "a\nb", and an
// empty text gives "b" with no blank line first.
QString AddTextDialogModel::appended(const QString &text, const QString &pasted) {
    if (text.isEmpty())
        return pasted;
    if (text.endsWith(QLatin1Char('\n')))
        return text + pasted;
    return text + QLatin1Char('\n') + pasted;
}
