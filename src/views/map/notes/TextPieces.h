#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// A long text cut into pieces of whole lines, so that a page lays out only
// the pieces near what it shows: a text laid out whole (several megabytes
// of a pasted note) holds the window for seconds. Each piece has a height,
// estimated from its lines, the width and the font until the page reports
// what it measured, and is shown while it lies within a screen's height of
// the visible part (viewHeight from viewTop, in the text's own coordinates;
// the one changing value keeps a scroll from passing through a view that
// spans everything between where it was and where it goes).
// A text of up to one piece's length is one piece.
class TextPieces : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY measuresChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY measuresChanged)
    // Extra space between lines, as the pieces are drawn with it.
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY measuresChanged)
    Q_PROPERTY(qreal viewTop READ viewTop WRITE setViewTop NOTIFY viewChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, HeightRole, ShownRole };

    // The length a piece grows to before it ends at the next line break.
    static constexpr qsizetype pieceLength = 8000;

    using QAbstractListModel::QAbstractListModel;

    QString text() const { return m_text; }
    void setText(const QString &text);
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    qreal viewTop() const { return m_viewTop; }
    void setViewTop(qreal top);
    qreal viewHeight() const { return m_viewHeight; }
    void setViewHeight(qreal height);

    // Where the text is cut: each piece's start and length, covering the
    // text but for the line feed between two pieces. A line longer than
    // twice a piece is cut after a blank, or anywhere when it has none.
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        friend bool operator==(const Span &, const Span &) = default;
    };
    static QList<Span> cut(const QString &text, qsizetype length = pieceLength);

    // The height a piece showed; heights of pieces above the visible part
    // that change move what is shown by the difference (shifted).
    Q_INVOKABLE void setMeasuredHeight(int row, qreal height);
    qreal heightAt(int row) const;
    bool isShown(int row) const { return m_shown.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textChanged();
    void measuresChanged();
    void viewChanged();
    // Pieces above the visible part grew by delta (or shrank, when it is
    // negative): the page keeps what it shows in place by scrolling as much.
    void shifted(qreal delta);

private:
    void measuresChange();
    void reestimate();
    // Works out which pieces show; true when that changed, with the rows
    // that did in changed.
    bool updateShownQuietly(QList<int> *changed = nullptr);
    void updateShown();

    QString m_text;
    QList<Span> m_spans;
    // Measured heights, or a negative number while a piece is estimated.
    QList<qreal> m_measured;
    QList<qreal> m_estimated;
    QList<bool> m_shown;
    qreal m_width = 0;
    QFont m_font;
    qreal m_lineSpacing = 0;
    qreal m_viewTop = 0;
    qreal m_viewHeight = 0;
};
