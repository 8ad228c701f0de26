#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <qqmlintegration.h>

class QTextDocument;

// Extra space between the lines of a TextEdit, which has no line-height
// setting of its own: every paragraph of its document gets the spacing
// added to its natural line height, also after the text changes.
class TextLineSpacing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    using QObject::QObject;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

    // Gives every paragraph of the document the extra line spacing.
    static void apply(QTextDocument *document, qreal spacing);

signals:
    void documentChanged();
    void spacingChanged();

private:
    void reapply();

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_textDocument;
    qreal m_spacing = 0;
    bool m_applying = false;
};
