/*
 * Offers the home screen's wording to both QML and C++ from one set of static functions. Fixed
 * texts reach QML as constant properties, while those that need a count, a flag or a card's
 * details are invokable functions. As the properties are constant, QML does not watch them for
 * changes, so a text must stay the same while the program runs. A new fixed text needs both a
 * getter and a property line before QML can read it.
 */
#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// Every text the home screen shows, as the user reads it.
class HomeTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString productTitle READ productTitle CONSTANT)
    Q_PROPERTY(QString settings READ settings CONSTANT)
    Q_PROPERTY(QString importLong READ importLong CONSTANT)
    Q_PROPERTY(QString importShort READ importShort CONSTANT)
    Q_PROPERTY(QString noteLong READ noteLong CONSTANT)
    Q_PROPERTY(QString noteShort READ noteShort CONSTANT)
    Q_PROPERTY(QString recordLong READ recordLong CONSTANT)
    Q_PROPERTY(QString recordShort READ recordShort CONSTANT)
    Q_PROPERTY(QString noteHelp READ noteHelp CONSTANT)
    Q_PROPERTY(QString allMindMaps READ allMindMaps CONSTANT)
    Q_PROPERTY(QString select READ select CONSTANT)
    Q_PROPERTY(QString selectHelp READ selectHelp CONSTANT)
    Q_PROPERTY(QString selectAll READ selectAll CONSTANT)
    Q_PROPERTY(QString selectNone READ selectNone CONSTANT)
    Q_PROPERTY(QString mask READ mask CONSTANT)
    Q_PROPERTY(QString unmask READ unmask CONSTANT)
    Q_PROPERTY(QString done READ done CONSTANT)
    Q_PROPERTY(QString searchPrompt READ searchPrompt CONSTANT)
    Q_PROPERTY(QString clearSearch READ clearSearch CONSTANT)
    Q_PROPERTY(QString clearSymbol READ clearSymbol CONSTANT)
    Q_PROPERTY(QString gridView READ gridView CONSTANT)
    Q_PROPERTY(QString listView READ listView CONSTANT)
    Q_PROPERTY(QString more READ more CONSTANT)
    Q_PROPERTY(QString moreSymbol READ moreSymbol CONSTANT)
    Q_PROPERTY(QString checkSymbol READ checkSymbol CONSTANT)
    Q_PROPERTY(QString open READ open CONSTANT)
    Q_PROPERTY(QString renameItem READ renameItem CONSTANT)
    Q_PROPERTY(QString maskTitle READ maskTitle CONSTANT)
    Q_PROPERTY(QString unmaskTitle READ unmaskTitle CONSTANT)
    Q_PROPERTY(QString deleteItem READ deleteItem CONSTANT)
    Q_PROPERTY(QString emptyRecord READ emptyRecord CONSTANT)
    Q_PROPERTY(QString emptyNote READ emptyNote CONSTANT)
    Q_PROPERTY(QString emptyExplanation READ emptyExplanation CONSTANT)
    Q_PROPERTY(QString dot READ dot CONSTANT)
public:
    using QObject::QObject;

    // Being static, these can be called from C++ without an instance; QML reads the same getters
    // through the properties above.
    static QString productTitle();
    static QString settings();
    // Some actions come as a long and a short wording. This class does not choose between them;
    // whoever lays out the button does.
    static QString importLong();
    static QString importShort();
    static QString noteLong();
    static QString noteShort();
    static QString recordLong();
    static QString recordShort();
    // Names its shortcut in the platform's own form.
    static QString noteHelp();
    static QString allMindMaps();
    static QString select();
    static QString selectHelp();
    // The two wordings of one toggle; HomeRules::selectsNone holds the rule for which applies.
    static QString selectAll();
    static QString selectNone();
    // The short pair, apart from maskTitle and unmaskTitle, which maskEntry picks between.
    static QString mask();
    static QString unmask();
    static QString done();
    static QString searchPrompt();
    static QString clearSearch();
    // A bare character that says little when read aloud; clearSearch gives the same control in
    // words, as more does for moreSymbol.
    static QString clearSymbol();
    static QString gridView();
    static QString listView();
    static QString more();
    static QString moreSymbol();
    static QString checkSymbol();
    static QString open();
    static QString renameItem();
    static QString maskTitle();
    static QString unmaskTitle();
    static QString deleteItem();
    static QString emptyRecord();
    static QString emptyNote();
    static QString emptyExplanation();
    // Carries no spaces of its own; cardDetails adds one on each side when it joins the parts.
    static QString dot();
    // Neither a property nor invokable, as with maskedTitle below, so these two are reached from
    // C++ only.
    static QString maskedAccessibleName();
    // Ten heavy asterisks in place of a hidden title.
    static QString maskedTitle();

    // "3 selected".
    Q_INVOKABLE static QString selectedCount(int count);
    // "1 recording", "0 recordings", "2 recordings".
    Q_INVOKABLE static QString recordings(int count);
    // What a screen reader adds to a card's name: the date, the recordings
    // and the status the card shows, in its order, between dots.
    Q_INVOKABLE static QString cardDetails(const QString &date, const QString &recordings,
                                           const QString &status);
    // The menu entry that masks or unmasks a document of that flag.
    Q_INVOKABLE static QString maskEntry(bool masked);
};
