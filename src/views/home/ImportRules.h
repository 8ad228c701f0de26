#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// Which files the home screen hands to the store's import.
namespace ImportRules {

// The file dialog's filter: any audio type, MPEG-4 and QuickTime movies,
// as file-name patterns of the types the system knows.
QStringList dialogNameFilters();
// A dropped location is taken when it is a local file (not a folder) whose
// extension names an audio or movie type.
bool takesDropped(const QUrl &url);
// The dropped locations taken, in drop order.
QList<QUrl> takenFromDrop(const QList<QUrl> &urls);

} // namespace ImportRules
