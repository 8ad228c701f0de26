#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <qqmlintegration.h>

// The rules behind the layout and animation terms that Qt Quick lacks:
// choice by fit, adaptive grid columns, the ease-out curve.
class Toolkit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The ease-out timing curve as Easing.Bezier control points.
    Q_PROPERTY(QVariantList easeOutCurve READ easeOutCurve CONSTANT)
    // The keys that make a view larger, smaller and back to its own size:
    // Control with the main keyboard's or the keypad's plus and minus,
    // whether or not Shift is needed for the plus, and Control+0.
    Q_PROPERTY(QVariantList zoomInKeys READ zoomInKeyList CONSTANT)
    Q_PROPERTY(QVariantList zoomOutKeys READ zoomOutKeyList CONSTANT)
    Q_PROPERTY(QVariantList zoomResetKeys READ zoomResetKeyList CONSTANT)
public:
    using QObject::QObject;

    // Of alternatives with these natural widths (measured so far, in order),
    // the first that fits the offered width; else the last of count; -1 when
    // there are none.
    Q_INVOKABLE static int fitIndex(const QList<qreal> &naturalWidths, qreal offered, int count);
    // Columns of at least minimum width that fit with the spacing; at least one.
    Q_INVOKABLE static int adaptiveColumnCount(qreal width, qreal minimum, qreal spacing);
    // The width each of those columns gets: a share of the row, up to maximum.
    Q_INVOKABLE static qreal adaptiveColumnWidth(qreal width, qreal minimum, qreal maximum,
                                                 qreal spacing);
    // A menu title as a reader says it: without the "&" that marks its
    // mnemonic ("&&" stands for an "&" of its own).
    Q_INVOKABLE static QString withoutMnemonic(const QString &title);
    // Takes Qt's menu bar out of its open-menus mode once no menu of it
    // shows. A menu that closes while the pointer is on its title (Escape)
    // leaves the bar in that mode: the next title the pointer passes opens
    // its menu, and the click on that title closes it again. Up is the
    // bar's own key for leaving the mode, and does nothing outside it.
    Q_INVOKABLE static void settleMenuBar(QObject *bar);
    static QVariantList easeOutCurve();
    static QStringList zoomInKeys();
    static QStringList zoomOutKeys();
    static QStringList zoomResetKeys();
    // As Shortcut.sequences takes them.
    static QVariantList zoomInKeyList() { return QVariant(zoomInKeys()).toList(); }
    static QVariantList zoomOutKeyList() { return QVariant(zoomOutKeys()).toList(); }
    static QVariantList zoomResetKeyList() { return QVariant(zoomResetKeys()).toList(); }
};
