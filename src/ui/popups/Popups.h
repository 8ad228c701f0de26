#pragma once

#include "model/AppTheme.h"
#include "ui/popups/PopupLook.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <qqmlintegration.h>

// The popup menu's and dialogs' rules and words for QML. Functions that
// depend on the theme take it as an argument, so a binding that passes
// Theme.appTheme is redrawn when the theme changes.
class Popups : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal menuWidth READ menuWidth CONSTANT)
    Q_PROPERTY(qreal menuRowHeight READ menuRowHeight CONSTANT)
    Q_PROPERTY(QString renameTitle READ renameTitle CONSTANT)
    Q_PROPERTY(QString changeCoverColour READ changeCoverColour CONSTANT)
    Q_PROPERTY(QString coverColour READ coverColour CONSTANT)
    Q_PROPERTY(QString automatic READ automatic CONSTANT)
    Q_PROPERTY(QString automaticHelp READ automaticHelp CONSTANT)
    Q_PROPERTY(QString namePlaceholder READ namePlaceholder CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString rename READ rename CONSTANT)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString yesDelete READ yesDelete CONSTANT)
    Q_PROPERTY(QString deleteExplanation READ deleteExplanation CONSTANT)
public:
    using QObject::QObject;

    static qreal menuWidth();
    static qreal menuRowHeight();
    static QString renameTitle();
    static QString changeCoverColour();
    static QString coverColour();
    static QString automatic();
    static QString automaticHelp();
    static QString namePlaceholder();
    static QString cancel();
    static QString rename();
    static QString deleteTitle();
    static QString yesDelete();
    static QString deleteExplanation();

    Q_INVOKABLE static qreal menuHeight(int count);
    Q_INVOKABLE static QPointF menuOrigin(const QPointF &point, qreal areaWidth, qreal areaHeight,
                                          int count);
    // text, background and marker colours of a menu row.
    Q_INVOKABLE static QVariantMap menuRowColors(AppearanceNames::AppTheme theme, bool destructive,
                                                 bool hovered);
    // button: a Qt.MouseButton; modifiers: Qt.KeyboardModifiers.
    Q_INVOKABLE static bool isSecondaryClick(int button, int modifiers);
    Q_INVOKABLE static bool isMenuKey(int key, int modifiers);
    Q_INVOKABLE static int menuRowAfterKey(int count, int current, int key);
    Q_INVOKABLE static qreal dialogPanelWidth(qreal maxWidth, qreal areaWidth);
    Q_INVOKABLE static qreal dialogPanelHeight(qreal contentHeight, qreal areaHeight);
    Q_INVOKABLE static PopupLook look(AppearanceNames::AppTheme theme);
    Q_INVOKABLE static QString swatchName(int index);
    Q_INVOKABLE static QString label(AppearanceNames::AppTheme theme, const QString &text);
    // chosen: a palette index, or undefined/null for the automatic colour.
    Q_INVOKABLE static int shownColorIndex(const QVariant &chosen, int position, int swatchCount);
    Q_INVOKABLE static bool hasChosenColor(const QVariant &chosen);
    Q_INVOKABLE static bool canRename(const QString &text);
    // The trimmed title, or undefined when nothing is left.
    Q_INVOKABLE static QVariant submittedTitle(const QString &text);
    Q_INVOKABLE static QString deleteQuestion(const QString &title);
};
