#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class ContentViewModel;

// Opens the main window's root view in the state that a --screen name asks
// for, so every screenshot is of the real application:
//   home, map:ID, map:ID:notes, canvas:ID, notes:ID, add-note[:ID],
//   recording, widget, processing, recovery, settings, update:STAGE,
//   about, gallery[:PART].
// An empty ID names the newest document. processing and recovery put a
// scripted run and unfinished sessions into the data folder in use
// (ScreenStaging), so they are meant for a data folder of their own
// (--data-dir).
class ScreenRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screen READ screen WRITE setScreen NOTIFY routeChanged)
    Q_PROPERTY(QString part READ part WRITE setPart NOTIFY routeChanged)
    Q_PROPERTY(bool gallery READ gallery NOTIFY routeChanged)
    Q_PROPERTY(bool opensAbout READ opensAbout NOTIFY routeChanged)
    // The map screen's tab: "map" or "notes".
    Q_PROPERTY(QString mapTab READ mapTab NOTIFY routeChanged)
    // The map screen opens its add-note dialog.
    Q_PROPERTY(bool mapAddsNote READ mapAddsNote NOTIFY routeChanged)
    // The recording screen shows its floating widget.
    Q_PROPERTY(bool showsWidget READ showsWidget NOTIFY routeChanged)
    // The update stage to show, empty for none.
    Q_PROPERTY(QString updateStage READ updateStage NOTIFY routeChanged)
    // The home screen's state to show opened ("menu", "rename", "delete",
    // "select", "drop"), empty for none.
    Q_PROPERTY(QString homePart READ homePart NOTIFY routeChanged)

public:
    enum class Kind {
        Home,
        Map,
        AddNote,
        Recording,
        Widget,
        Processing,
        Recovery,
        Settings,
        Update,
        About,
        Gallery,
        Unknown
    };

    explicit ScreenRoute(QObject *parent = nullptr);

    QString screen() const { return m_screen; }
    void setScreen(const QString &screen);
    QString part() const { return m_part; }
    void setPart(const QString &part);

    Kind kind() const;
    // The document id text the route names, empty for none or the newest.
    QString mapId() const;
    bool gallery() const { return kind() == Kind::Gallery; }
    bool opensAbout() const { return kind() == Kind::About; }
    QString mapTab() const;
    bool mapAddsNote() const;
    bool showsWidget() const { return kind() == Kind::Widget; }
    QString updateStage() const;
    QString homePart() const;

    // Puts the root view (and, for processing and recovery, the store) in
    // the named state.
    Q_INVOKABLE void apply(ContentViewModel *root) const;

signals:
    void routeChanged();

private:
    QString m_screen;
    QString m_part;
};
