#pragma once

#include <QString>

// A text from a document (a title, a failure's message) made safe to print on
// one line of a terminal: control characters, the escape that starts a
// terminal's control sequences among them, line and paragraph separators and
// the marks that reorder text are written as visible escapes ("\e", "\n",
// "\x07", "\u202E"), and a backslash as "\\", so no title can move the
// cursor, recolour the terminal, break a line of the listing or pass for
// another.
QString terminalText(const QString &text);
