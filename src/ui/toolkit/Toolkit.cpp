#include "ui/toolkit/Toolkit.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

int Toolkit::fitIndex(const QList<qreal> &naturalWidths, qreal offered, int count) {
    for (int i = 0; i < naturalWidths.size() && i < count; ++i) {
        if (naturalWidths.at(i) <= offered)
            return i;
    }
    return count - 1;
}

int Toolkit::adaptiveColumnCount(qreal width, qreal minimum, qreal spacing) {
    if (minimum + spacing <= 0)
        return 1;
    return qMax(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

qreal Toolkit::adaptiveColumnWidth(qreal width, qreal minimum, qreal maximum, qreal spacing) {
    const int columns = adaptiveColumnCount(width, minimum, spacing);
    const qreal share = (width - spacing * (columns - 1)) / columns;
    return qMax(minimum, qMin(maximum, share));
}

QVariantList Toolkit::easeOutCurve() {
    // The standard ease-out timing function, cubic-bezier(0, 0, 0.58, 1).
    return {0.0, 0.0, 0.58, 1.0, 1.0, 1.0};
}

QStringList Toolkit::zoomInKeys() {
    // "=" is the plus key's unshifted character on most layouts; with Shift
    // it gives "+", which is also the keypad's plus once Qt drops its keypad
    // flag. One sequence per key: two that matched one press would make it
    // ambiguous.
    return {QStringLiteral("Ctrl+="), QStringLiteral("Ctrl++")};
}

QStringList Toolkit::zoomOutKeys() {
    return {QStringLiteral("Ctrl+-")};
}

QStringList Toolkit::zoomResetKeys() {
    return {QStringLiteral("Ctrl+0")};
}

QString Toolkit::withoutMnemonic(const QString &title) {
    QString plain;
    plain.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&')) {
            if (i + 1 < title.size() && title[i + 1] == QLatin1Char('&'))
                plain.append(QLatin1Char('&'));
            ++i;
            if (i < title.size() && title[i] != QLatin1Char('&'))
                plain.append(title[i]);
            continue;
        }
        plain.append(title[i]);
    }
    return plain;
}

void Toolkit::settleMenuBar(QObject *bar) {
    if (!bar)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}
