#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QTextDocument;

// The number of words in a text document, kept as it is edited: each
// paragraph keeps its own count, and a change counts again only the
// paragraphs it touched, so a key typed into a note of megabytes reads one
// line rather than the whole text. Words never cross a line break, so the
// paragraphs' counts add up to the text's.
class DocumentWordCount : public QObject {
    Q_OBJECT

public:
    explicit DocumentWordCount(QObject *parent = nullptr);
    ~DocumentWordCount() override;

    // Follows the document from now on; counts all of it once.
    void setDocument(QTextDocument *document);
    QTextDocument *document() const { return m_document; }
    qsizetype words() const;

signals:
    void wordsChanged();

private:
    void recount(int position, int added);

    QPointer<QTextDocument> m_document;
    // Shared with each paragraph's count, which takes itself off when the
    // paragraph goes, even after this object is gone.
    std::shared_ptr<qsizetype> m_total;
};
