/*
 * Trailing slashes are cut before the last remaining one is looked for, so "a/b/" gives "b" and
 * "a/.." gives the empty text.
 */
#include "SafeFileName.h"

QString safeFileName(const QString &storedName) {
    qsizetype end = storedName.size();
    while (end > 0 && storedName.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype start = storedName.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
    const QString last = storedName.mid(start, end - start);
    if (last == QLatin1String(".") || last == QLatin1String(".."))
        return {};
    return last;
}
