#pragma once

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

// A cover or branch colour with the colour to draw text and marks on it.
struct ThemeSwatch {
    Q_GADGET
    QML_VALUE_TYPE(themeSwatch)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor text MEMBER text)
public:
    QColor fill;
    QColor text;

    friend bool operator==(const ThemeSwatch &, const ThemeSwatch &) = default;
};
