#include "model/CompactText.h"

#include <algorithm>

CompactText::CompactText(const QString &text) {
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1)
        m_latin1 = text.toLatin1();
    else
        m_wide = text;
}

QString CompactText::toString() const {
    return m_wide.isEmpty() ? QString::fromLatin1(m_latin1) : m_wide;
}
