#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class QPluginLoader;

// Opens the plugins of QML modules, and makes their plugin objects, before
// the QML engine asks for them; the engine then finds them ready. For the
// modules the first window imports, before GraphicsWarmUp starts: the
// dynamic loader opens one library at a time, so while the graphics driver
// loads, the engine's loader thread would wait at each plugin it opens, and
// the main thread, loading the window, would wait for it.
class QmlPluginPreload {
public:
    // modules: import names such as "QtQuick.Layouts", looked up in Qt's
    // folder of QML modules. A plugin that does not open is left to the
    // engine, which reports it.
    explicit QmlPluginPreload(const QStringList &modules);
    ~QmlPluginPreload();
    QmlPluginPreload(const QmlPluginPreload &) = delete;
    QmlPluginPreload &operator=(const QmlPluginPreload &) = delete;

    // The plugin files that the module's qmldir names, optional ones too;
    // none when the module has no qmldir in importFolder.
    static QStringList pluginFiles(const QString &module, const QString &importFolder);

private:
    // Kept until the engine has opened the plugins too: a plugin whose last
    // loader is gone is opened again, through the dynamic loader, by the
    // next one.
    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
};
