#pragma once

#include "views/map/notes/DocumentWordCount.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextDocument>
#include <QVariant>
#include <qqmlintegration.h>

// The add-note dialog's text and rules: its words for a new document or an
// addition to one (mapTitle set), the word count, whether the text can be
// added, and pasting from the clipboard, which always appends.
// The text lives in the editor's document, which the model follows by its
// changes: a note of megabytes is never copied for a key typed into it, only
// read whole when it is added.
class AddTextDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The title of the document the note goes into; undefined for a new one.
    Q_PROPERTY(QVariant mapTitle READ mapTitle WRITE setMapTitle NOTIFY mapTitleChanged)
    // The editor's document; until it is given, one of the model's own.
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(bool isBlank READ isBlank NOTIFY textChanged)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY textChanged)
    Q_PROPERTY(QString wordCountText READ wordCountText NOTIFY textChanged)
    Q_PROPERTY(QString title READ title NOTIFY mapTitleChanged)
    Q_PROPERTY(QString description READ description NOTIFY mapTitleChanged)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY mapTitleChanged)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString pasteLabel READ pasteLabel CONSTANT)
    Q_PROPERTY(QString pasteHelp READ pasteHelp CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)

public:
    explicit AddTextDialogModel(QObject *parent = nullptr);

    QVariant mapTitle() const { return m_mapTitle; }
    void setMapTitle(const QVariant &title);
    QQuickTextDocument *document() const { return m_editorDocument; }
    void setDocument(QQuickTextDocument *document);
    // The document the text lives in: the editor's, or the model's own
    // until one is given.
    QTextDocument *textDocument() const;
    // The whole text, a copy made on each call.
    Q_INVOKABLE QString text() const;
    void setText(const QString &text);

    // Nothing but white space and line breaks.
    bool isBlank() const;
    bool showsPlaceholder() const;
    QString wordCountText() const;
    QString title() const;
    QString description() const;
    QString addLabel() const;
    static QString placeholder();
    static QString pasteLabel();
    static QString pasteHelp();
    static QString cancelLabel();

    // The text as pasting leaves it: with the clipboard's plain text, if it
    // holds any, appended. The editor takes it whole, which lays a long
    // text out in one pass and keeps it quick to edit.
    Q_INVOKABLE QString textWithPaste() const;
    // The text after pasting: the pasted text on a line of its own.
    static QString appended(const QString &text, const QString &pasted);

signals:
    void mapTitleChanged();
    void documentChanged();
    // The count, blankness or emptiness may have changed.
    void textChanged();

private:
    bool hasMapTitle() const;

    QVariant m_mapTitle;
    QPointer<QQuickTextDocument> m_editorDocument;
    QTextDocument m_ownDocument;
    DocumentWordCount m_words;
};
