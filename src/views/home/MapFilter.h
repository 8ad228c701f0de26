#pragma once

#include "model/Models.h"

#include <QList>
#include <QLocale>
#include <QString>

// The home screen's search: a document is listed when its title, its note's
// overview or the label of one of its nodes contains the search text, letter
// case ignored under the given locale, diacritics significant. The text is
// taken as typed (not trimmed, not split), and an empty one lists all.
class MapFilter {
public:
    explicit MapFilter(const QString &search, const QLocale &locale = QLocale());

    bool isEmpty() const { return m_search.isEmpty(); }
    bool matches(const MindMapDocument &document) const;
    // The indexes of the documents that match, in their order.
    QList<int> apply(const QList<MindMapDocument> &documents) const;

    // Whether the locale maps letter case its own way (the dotted and
    // dotless i), so that searches compare its lower-case forms.
    static bool hasOwnCaseMapping(const QLocale &locale);
    // The text as the search compares it: in the locale's lower case where
    // it has its own mapping, otherwise each character folded as the
    // letter-case-blind comparison folds it, so that a plain search of the
    // folded text finds what that comparison finds.
    static QString fold(const QString &text, bool localeCase, const QLocale &locale);
    // The common folding, written to `to`, which holds as many characters
    // as text: the folding never changes the length.
    static void foldInto(QStringView text, char16_t *to);

private:
    bool contains(const QString &text) const;

    QString m_search;
    // Locales whose case mapping differs from the common one (the dotted
    // and dotless i) compare their own lower-case forms.
    bool m_localeCase = false;
    QLocale m_locale;
};
