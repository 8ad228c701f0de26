/*
 * Builds the printable text one code point at a time. Characters with a short escape are matched
 * in the switch, whose continue moves on to the next character; whatever breaks out of it is then
 * tested by range, and is copied unchanged if no range holds it.
 */
#include "TerminalText.h"

#include <QList>

namespace {

// Marks that change the order in which the terminal shows what follows.
bool reordersText(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Pads with zeros but never cuts: hex(0x7, 2) gives "07" and hex(0x202E, 4) gives "202E".
QString hex(char32_t c, int digits) {
    return QString::number(uint(c), 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString terminalText(const QString &text) {
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'\\':
            safe += QLatin1String("\\\\");
            continue;
        case U'\n':
            safe += QLatin1String("\\n");
            continue;
        case U'\r':
            safe += QLatin1String("\\r");
            continue;
        case U'\t':
            safe += QLatin1String("\\t");
            continue;
        // This is below 0x20 as well, so without its own case it would come out as "\x1B".
        case 0x1B:
            safe += QLatin1String("\\e");
            continue;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F)
            safe += QLatin1String("\\x") + hex(c, 2);
        else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || reordersText(c))
            safe += QLatin1String("\\u") + hex(c, 4);
        else
            safe += QString::fromUcs4(&c, 1);
    }
    return safe;
}
