/*
 * Reads each module's qmldir to find its plugin libraries, then loads them and creates their root
 * objects in the constructor, on the calling thread and in the order the modules are given.
 * Loaders that succeed are kept for the object's lifetime.
 */
#include "platform/windowing/QmlPluginPreload.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPluginLoader>

QmlPluginPreload::QmlPluginPreload(const QStringList &modules) {
    const QString importFolder = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    for (const QString &module : modules) {
        for (const QString &file : pluginFiles(module, importFolder)) {
            auto loader = std::make_unique<QPluginLoader>(file);
            // The call to instance() both opens the library and makes the plugin object. On
            // failure the loader is dropped and the next file is tried.
            if (loader->instance())
                m_loaders.push_back(std::move(loader));
        }
    }
}

// Defined here, where QPluginLoader is a complete type, as unique_ptr needs to delete it.
QmlPluginPreload::~QmlPluginPreload() = default;

QStringList QmlPluginPreload::pluginFiles(const QString &module, const QString &importFolder) {
    // "QtQuick.Layouts" is looked up in QtQuick/Layouts under the import folder.
    const QString folder = importFolder + QLatin1Char('/') +
                           QString(module).replace(QLatin1Char('.'), QLatin1Char('/'));
    QFile qmldir(folder + QStringLiteral("/qmldir"));
    QStringList files;
    if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    // "[optional] plugin NAME [PATH]": the file is libNAME.so, in PATH when
    // given (from the module's folder), else in the module's folder.
    while (!qmldir.atEnd()) {
        QStringList words = QString::fromUtf8(qmldir.readLine())
                                .simplified()
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // On a blank line the list is empty; value(0) then gives an empty string where at(0) would
        // assert.
        if (words.value(0) == QLatin1String("optional"))
            words.removeFirst();
        if (words.size() < 2 || words.at(0) != QLatin1String("plugin"))
            continue;
        const QDir dir(words.size() > 2 ? QDir(folder).filePath(words.at(2)) : folder);
        files.append(QDir::cleanPath(dir.filePath(QStringLiteral("lib%1.so").arg(words.at(1)))));
    }
    return files;
}
