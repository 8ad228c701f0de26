#include "views/map/notes/TextLineSpacing.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void TextLineSpacing::setDocument(QQuickTextDocument *document) {
    if (document == m_document)
        return;
    if (m_textDocument)
        disconnect(m_textDocument, nullptr, this, nullptr);
    m_document = document;
    m_textDocument = document ? document->textDocument() : nullptr;
    if (m_textDocument)
        connect(m_textDocument, &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { reapply(position, position + added); });
    emit documentChanged();
    reapply(0, -1);
}

void TextLineSpacing::setSpacing(qreal spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    emit spacingChanged();
    reapply(0, -1);
}

void TextLineSpacing::reapply(int from, int to) {
    // Setting the format changes the contents once more.
    if (m_applying || !m_textDocument)
        return;
    m_applying = true;
    apply(m_textDocument, m_spacing, from, to);
    m_applying = false;
}

void TextLineSpacing::apply(QTextDocument *document, qreal spacing, int from, int to) {
    // One change for all the paragraphs, laid out once; an edit gives the
    // spacing only to the paragraphs it touched, which are all that can
    // lack it.
    QTextCursor cursor(document);
    const int end = document->characterCount() - 1;
    cursor.setPosition(std::clamp(from, 0, end));
    cursor.setPosition(to < 0 ? end : std::clamp(to, 0, end), QTextCursor::KeepAnchor);
    QTextBlockFormat format;
    format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    if (cursor.blockFormat().lineHeightType() == QTextBlockFormat::LineDistanceHeight &&
        cursor.blockFormat().lineHeight() == spacing && cursor.anchor() == cursor.position())
        return;
    cursor.mergeBlockFormat(format);
}
