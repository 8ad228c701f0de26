#pragma once

#include "platform/files/DataFolder.h"
#include "store/AppearanceSettings.h"
#include "store/MindMapStore.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The application's main window opened in a named state, as --screen opens
// it, over the map screen's fixture documents.
class MainWindowRig {
public:
    // The fixture document whose map and note the screens show.
    static QString builtDocument() {
        return QStringLiteral("5E2A7C10-3B4D-4E8F-9A61-2C7D8E9F0A11");
    }

    // Puts the fixtures into the data folder; before the store loads it.
    static bool copyFixtures() {
        const QString maps = DataFolder::path() + QStringLiteral("/Maps");
        QDir().mkpath(maps);
        const QDir fixtures(QStringLiteral(QUILLORY_FIXTURES "/mapscreen/Quillory/Maps"));
        for (const QString &name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            if (!QFile::copy(fixtures.filePath(name), maps + QLatin1Char('/') + name))
                return false;
        }
        return true;
    }

    // Switches the shared store's theme, which the views follow, to
    // "vintage" or "modern".
    static void useTheme(const QString &theme) {
        MindMapStore::shared().appearance()->setAppTheme(
            theme == QLatin1String("modern") ? AppTheme::Modern : AppTheme::Vintage);
    }

    // Rows "<theme> <route>" of each route in both themes, with the columns
    // "theme" and "route", for a test function that opens them with
    // openRow(). BUILT in a route stands for the fixture document.
    static void addThemedRoutes(std::initializer_list<const char *> routes) {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("route");
        for (const char *theme : {"vintage", "modern"}) {
            for (const char *route : routes)
                QTest::addRow("%s %s", theme, route)
                    << QString::fromLatin1(theme) << QString::fromLatin1(route);
        }
    }

    // Opens the current row's route in its theme (see addThemedRoutes).
    QQuickWindow *openRow() {
        QFETCH(QString, theme);
        QFETCH(QString, route);
        useTheme(theme);
        return open(route.replace(QLatin1String("BUILT"), builtDocument()));
    }

    // An item made from QML text, to try a check of the screens on; null,
    // with the reason logged, when the text does not make one.
    static std::unique_ptr<QQuickItem> itemFrom(QQmlEngine &engine, const QByteArray &qml) {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        return item;
    }

    // Opens the main window in the named state and lets it settle; the
    // route reads like --screen: the name, then ':' and its part. Closes the
    // window opened before.
    QQuickWindow *open(const QString &route) {
        const qsizetype colon = route.indexOf(QLatin1Char(':'));
        const QString screen = colon < 0 ? route : route.left(colon);
        const QString part = colon < 0 ? QString() : route.mid(colon + 1);
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->setInitialProperties(
            {{QStringLiteral("screen"), screen}, {QStringLiteral("screenPart"), part}});
        m_engine->load(QUrl(QStringLiteral("qrc:/Quillory/app/Main.qml")));
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        // Fades, deferred loaders and the canvas's first placement.
        QTest::qWait(600);
        return window;
    }

    void close() { m_engine.reset(); }

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
