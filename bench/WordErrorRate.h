#pragma once

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

// The word error rate of the benchmarks that transcribe speech: words
// lower-cased without punctuation, then the edit distance between what was
// said and what was heard over the number of words said.

inline QStringList plainWords(const QString &text) {
    return text.toLower()
        .remove(QRegularExpression(QStringLiteral("[^a-z' ]")))
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

inline double wordErrorRate(const QStringList &reference, const QStringList &heard) {
    std::vector<int> previous(heard.size() + 1), current(heard.size() + 1);
    for (qsizetype j = 0; j <= heard.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= reference.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= heard.size(); ++j) {
            const int substitution = previous[j - 1] + (reference[i - 1] == heard[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    return reference.isEmpty() ? 0 : double(previous[heard.size()]) / double(reference.size());
}
