#include "views/map/notes/DocumentWordCount.h"

#include "views/map/notes/NotesFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

#include <utility>

namespace {
// A paragraph's words, held in the total while the paragraph lives: the
// document deletes it with its paragraph, or when a new count replaces it.
class ParagraphWords : public QTextBlockUserData {
public:
    ParagraphWords(qsizetype words, std::shared_ptr<qsizetype> total)
        : m_words(words), m_total(std::move(total)) {
        *m_total += m_words;
    }
    ~ParagraphWords() override { *m_total -= m_words; }
    ParagraphWords(const ParagraphWords &) = delete;
    ParagraphWords &operator=(const ParagraphWords &) = delete;

private:
    qsizetype m_words;
    std::shared_ptr<qsizetype> m_total;
};
} // namespace

DocumentWordCount::DocumentWordCount(QObject *parent)
    : QObject(parent), m_total(std::make_shared<qsizetype>(0)) {}

DocumentWordCount::~DocumentWordCount() = default;

void DocumentWordCount::setDocument(QTextDocument *document) {
    if (document == m_document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    // Counts left in another document stay with their own total.
    m_total = std::make_shared<qsizetype>(0);
    m_document = document;
    if (m_document) {
        // A document reports its changes only once it has a layout.
        m_document->documentLayout();
        connect(m_document, &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { recount(position, added); });
        recount(0, m_document->characterCount());
    } else {
        emit wordsChanged();
    }
}

qsizetype DocumentWordCount::words() const {
    return *m_total;
}

void DocumentWordCount::recount(int position, int added) {
    const qsizetype was = *m_total;
    const QTextBlock last = m_document->findBlock(position + added);
    for (QTextBlock block = m_document->findBlock(position); block.isValid();
         block = block.next()) {
        // Replacing the data deletes the paragraph's earlier count.
        block.setUserData(new ParagraphWords(NotesFormat::countWords(block.text()), m_total));
        if (block == last)
            break;
    }
    if (*m_total != was)
        emit wordsChanged();
}
