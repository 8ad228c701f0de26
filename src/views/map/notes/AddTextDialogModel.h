#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// The add-note dialog's text and rules: its words for a new document or an
// addition to one (mapTitle set), the word count, whether the text can be
// added, and pasting from the clipboard, which always appends.
class AddTextDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The title of the document the note goes into; undefined for a new one.
    Q_PROPERTY(QVariant mapTitle READ mapTitle WRITE setMapTitle NOTIFY mapTitleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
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
    using QObject::QObject;

    QVariant mapTitle() const { return m_mapTitle; }
    void setMapTitle(const QVariant &title);
    QString text() const { return m_text; }
    void setText(const QString &text);

    // Nothing but white space and line breaks.
    bool isBlank() const;
    bool showsPlaceholder() const { return m_text.isEmpty(); }
    QString wordCountText() const;
    QString title() const;
    QString description() const;
    QString addLabel() const;
    static QString placeholder();
    static QString pasteLabel();
    static QString pasteHelp();
    static QString cancelLabel();

    // Appends the clipboard's plain text, if it holds any.
    Q_INVOKABLE void paste();
    // The text after pasting: the pasted text on a line of its own.
    static QString appended(const QString &text, const QString &pasted);

signals:
    void mapTitleChanged();
    void textChanged();

private:
    bool hasMapTitle() const;

    QVariant m_mapTitle;
    QString m_text;
};
