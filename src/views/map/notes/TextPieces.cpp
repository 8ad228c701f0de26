/*
 * Serves one long text as the rows of a flat list model and tells which rows are near enough to
 * the visible part to be laid out. setText cuts the text into m_spans; m_measured, m_estimated and
 * m_shown run parallel to it, one entry per row. A new width, font or spacing discards the
 * measurements and estimates again. Scrolling and setMeasuredHeight then add up the heights from
 * the top to decide afresh which rows show.
 */
#include "views/map/notes/TextPieces.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// How much of the text gives the average width of a character.
constexpr qsizetype sampleLength = 2000;
// A wrapped line ends short of the width by part of a word.
constexpr qreal wrapLoss = 0.9;
} // namespace

// The length must be positive, or a line without breaks would never advance start.
QList<TextPieces::Span> TextPieces::cut(const QString &text, qsizetype length) {
    const qsizetype size = text.size();
    if (size <= length)
        return {{0, size}};
    QList<Span> spans;
    qsizetype start = 0;
    while (start < size) {
        if (size - start <= length) {
            spans.append({start, size - start});
            break;
        }
        // With length 8000, a break at 9000 ends the first piece there and the next starts at
        // 9001. A break at 17000 is past the limit of 16000, so the search turns back from 8000.
        const qsizetype ahead = text.indexOf(QLatin1Char('\n'), start + length);
        if (ahead >= 0 && ahead - start <= 2 * length) {
            spans.append({start, ahead - start});
            start = ahead + 1;
            continue;
        }
        const qsizetype behind = text.lastIndexOf(QLatin1Char('\n'), start + length);
        // A match at start would make an empty piece, and one before it belongs to an earlier
        // piece.
        if (behind > start) {
            spans.append({start, behind - start});
            start = behind + 1;
            continue;
        }
        // One long line: cut after a blank, keeping a character's two
        // halves together where there is none.
        qsizetype end = std::min(size, start + 2 * length);
        if (end < size) {
            // The blank stays with the piece it ends, so no character is dropped: in 20000
            // characters without a break, a blank at 15990 gives a piece of 15991.
            const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), end - 1);
            if (blank > start)
                end = blank + 1;
            else if (text.at(end - 1).isHighSurrogate())
                --end;
        }
        spans.append({start, end - start});
        start = end;
    }
    return spans;
}

void TextPieces::setText(const QString &text) {
    if (text == m_text)
        return;
    beginResetModel();
    m_text = text;
    m_spans = cut(m_text);
    m_measured = QList<qreal>(m_spans.size(), -1);
    m_shown = QList<bool>(m_spans.size(), false);
    m_estimated.clear();
    // The estimates come first, as the shown rows are worked out from them. The quiet variant is
    // used because the reset already makes views read every row again.
    reestimate();
    updateShownQuietly();
    endResetModel();
    emit textChanged();
}

void TextPieces::setWidth(qreal width) {
    if (width == m_width)
        return;
    m_width = width;
    measuresChange();
}

void TextPieces::setFont(const QFont &font) {
    if (font == m_font)
        return;
    m_font = font;
    measuresChange();
}

void TextPieces::setLineSpacing(qreal spacing) {
    if (spacing == m_lineSpacing)
        return;
    m_lineSpacing = spacing;
    measuresChange();
}

void TextPieces::setViewTop(qreal top) {
    if (top == m_viewTop)
        return;
    m_viewTop = top;
    emit viewChanged();
    updateShown();
}

void TextPieces::setViewHeight(qreal height) {
    if (height == m_viewHeight)
        return;
    m_viewHeight = height;
    emit viewChanged();
    updateShown();
}

void TextPieces::measuresChange() {
    // What was measured at the former width or size is no longer known.
    m_measured.fill(-1);
    reestimate();
    emit measuresChanged();
    // Without rows the last index would be -1.
    if (!m_spans.isEmpty())
        emit dataChanged(index(0), index(int(m_spans.size()) - 1), {HeightRole});
    updateShown();
}

void TextPieces::reestimate() {
    m_estimated.resize(m_spans.size());
    const QFontMetricsF metrics(m_font);
    const qreal lineHeight = metrics.lineSpacing() + m_lineSpacing;
    const QString sample = m_text.left(sampleLength);
    const qreal advance = sample.isEmpty() ? 0 : metrics.horizontalAdvance(sample) / sample.size();
    // At least 1, because it is a divisor below. A width of 700 and an average advance of 7 give
    // 90 characters.
    const qsizetype perLine = advance > 0 && m_width > 0
                                  ? std::max<qsizetype>(1, qsizetype(m_width * wrapLoss / advance))
                                  : std::numeric_limits<qsizetype>::max();
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        const Span &span = m_spans.at(i);
        qsizetype lines = 0;
        qsizetype from = span.start;
        const qsizetype end = span.start + span.length;
        while (true) {
            qsizetype to = m_text.indexOf(QLatin1Char('\n'), from);
            if (to < 0 || to > end)
                to = end;
            // Rounds up, and counts an empty line as one: 200 characters at 90 per line make (200
            // + 89) / 90 = 3 lines.
            lines += std::max<qsizetype>(1, (to - from + perLine - 1) / perLine);
            if (to >= end)
                break;
            from = to + 1;
        }
        // There is one gap fewer than lines: 3 lines of 20 with spacing 4 make 3 * 24 - 4 = 68.
        // The gap after the piece is added where heights are summed.
        m_estimated[i] = lines * lineHeight - m_lineSpacing;
    }
}

qreal TextPieces::heightAt(int row) const {
    const qreal measured = m_measured.value(row, -1);
    return measured >= 0 ? measured : m_estimated.value(row);
}

bool TextPieces::updateShownQuietly(QList<int> *changed) {
    // The floor of 400 lets the first rows show before the view's height is known. With viewTop
    // 1000 and viewHeight 300, rows touching 600 to 1700 show.
    const qreal margin = std::max<qreal>(m_viewHeight, 400);
    qreal y = 0;
    bool any = false;
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        const qreal height = heightAt(int(i));
        const bool shown =
            y + height >= m_viewTop - margin && y <= m_viewTop + m_viewHeight + margin;
        if (shown != m_shown.at(i)) {
            m_shown[i] = shown;
            any = true;
            if (changed)
                changed->append(int(i));
        }
        y += height + m_lineSpacing;
    }
    return any;
}

void TextPieces::updateShown() {
    QList<int> changed;
    if (!updateShownQuietly(&changed))
        return;
    // The rows are in ascending order, so neighbours share one signal: 3, 4, 5, 9 go out as 3 to 5
    // and 9.
    for (qsizetype i = 0; i < changed.size();) {
        qsizetype end = i + 1;
        while (end < changed.size() && changed.at(end) == changed.at(end - 1) + 1)
            ++end;
        emit dataChanged(index(changed.at(i)), index(changed.at(end - 1)), {ShownRole});
        i = end;
    }
}

void TextPieces::setMeasuredHeight(int row, qreal height) {
    // A negative height would be taken for the mark of an unmeasured row.
    if (row < 0 || row >= m_spans.size() || height < 0)
        return;
    const qreal was = heightAt(row);
    m_measured[row] = height;
    if (height == was)
        return;
    qreal y = 0;
    for (int i = 0; i < row; ++i)
        y += heightAt(i) + m_lineSpacing;
    emit dataChanged(index(row), index(row), {HeightRole});
    // Judged by the former height: a piece at 100 growing from 200 to 240 with viewTop 500 emits
    // shifted(40), while one that reaches past viewTop emits nothing.
    if (y + was <= m_viewTop)
        emit shifted(height - was);
    // Comes after shifted, whose handler may already have moved viewTop.
    updateShown();
}

int TextPieces::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_spans.size());
}

QVariant TextPieces::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_spans.size())
        return {};
    switch (role) {
    case TextRole: {
        const Span &span = m_spans.at(index.row());
        // Copies out just this piece; the rows hold only positions into m_text.
        return m_text.mid(span.start, span.length);
    }
    case HeightRole:
        return heightAt(index.row());
    case ShownRole:
        return bool(m_shown.at(index.row()));
    }
    return {};
}

QHash<int, QByteArray> TextPieces::roleNames() const {
    // QML delegates bind to these names, so renaming one breaks them without a C++ compile error.
    return {{TextRole, "pieceText"}, {HeightRole, "pieceHeight"}, {ShownRole, "shown"}};
}
