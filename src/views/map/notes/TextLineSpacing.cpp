#include "views/map/notes/TextLineSpacing.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

void TextLineSpacing::setDocument(QQuickTextDocument *document) {
    if (document == m_document)
        return;
    if (m_textDocument)
        disconnect(m_textDocument, nullptr, this, nullptr);
    m_document = document;
    m_textDocument = document ? document->textDocument() : nullptr;
    if (m_textDocument)
        connect(m_textDocument, &QTextDocument::contentsChanged, this, &TextLineSpacing::reapply);
    emit documentChanged();
    reapply();
}

void TextLineSpacing::setSpacing(qreal spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit spacingChanged();
    reapply();
}

void TextLineSpacing::reapply() {
    // Setting the format changes the contents once more.
    if (m_applying || !m_textDocument)
        return;
    m_applying = true;
    apply(m_textDocument, m_spacing);
    m_applying = false;
}

void TextLineSpacing::apply(QTextDocument *document, qreal spacing) {
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
}
