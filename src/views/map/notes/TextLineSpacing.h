#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <qqmlintegration.h>

class QTextDocument;

// Extra space between the lines of a TextEdit, which has no line-height
// setting of its own: every paragraph of its document gets the spacing
// added to its natural line height, the paragraphs a change touched after
// each change.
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

    // Gives the paragraphs from position `from` to `to` (to the end when
    // negative) the extra line spacing, in one change.
    static void apply(QTextDocument *document, qreal spacing, int from = 0, int to = -1);

signals:
    void documentChanged();
    void spacingChanged();

private:
    void reapply(int from, int to);

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_textDocument;
    qreal m_spacing = 0;
    bool m_applying = false;
};
