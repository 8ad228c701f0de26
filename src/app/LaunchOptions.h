#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of a launch: a data folder to use in place of
// $XDG_DATA_HOME, a screen to open, a screenshot to take, files to open.
struct LaunchOptions {
    QString dataDir;
    QString screen;
    // What the screen shows opened, from "--screen NAME:PART" (the gallery
    // opens its menu or a dialog this way for screenshots).
    QString screenPart;
    QString screenshot;
    QStringList files;
    // The previous copy's folder, which a copy started by an update
    // removes once it runs.
    QString finishUpdate;
    QString error;   // non-empty when the command line could not be read
    QString help;    // the options' description, when --help or -h asked for it
    QString version; // the name and version, when --version asked for it

    static LaunchOptions parse(const QStringList &arguments);
};
