#pragma once

#include <QString>

// Where the application keeps its data: "Quillory" under $XDG_DATA_HOME
// (the generic data location). The app's and the tool's --data-dir option
// stand for $XDG_DATA_HOME, so a run can be pointed at any folder.
namespace DataFolder {

// The data folder, without a trailing slash. Not created here.
QString path();

// Makes folder (with its parents) when it is missing and leaves it readable
// by its owner only (0700), also when it was there already with wider
// permissions: recordings, notes and backups are nobody else's business.
// False when it could not be made or tightened.
bool makePrivate(const QString &folder);

// One of the application's own folders in the data folder (Maps, Audio,
// In Progress, Sync, Backups, and those made in them): made when missing
// (0700, its parent made private first), tightened to 0700 when it is wider,
// and refused when a link, or anything but a folder, stands in its place:
// nothing of ours is ever written through it. False with the problem in the
// user's words in *problem.
bool ownFolder(const QString &folder, QString *problem = nullptr);

// The problem of a link found in place of one of the application's folders,
// as one sentence without its full stop.
QString linkProblem(const QString &folder);

// Points $XDG_DATA_HOME at dir for the rest of the process. Call before
// anything reads a location.
void overrideDataHome(const QString &dir);

} // namespace DataFolder
