/*
 * Works on the text alone, without looking at the disk; pathIn relies on lastComponent to refuse a
 * name.
 */
#include "platform/files/FileNames.h"

namespace FileNames {

std::optional<QString> lastComponent(const QString &name) {
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == QLatin1Char('/'))
        --end;
    // Without an earlier slash, lastIndexOf gives -1 and start is 0; "a/b//" has end 3 and start
    // 2, giving "b".
    const qsizetype start = name.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    const QString last = name.mid(start, end - start);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return last;
}

std::optional<QString> pathIn(const QString &folder, const QString &name) {
    const auto last = lastComponent(name);
    if (!last)
        return std::nullopt;
    return folder + QLatin1Char('/') + *last;
}

} // namespace FileNames
