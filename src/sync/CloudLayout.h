#pragma once

#include "model/Models.h"
#include "platform/clouddb/CloudRecord.h"

#include <QList>
#include <QString>

#include <optional>

// How documents and audio are laid out in the cloud database: the zone
// "Maps" with one "Map" record per document (its JSON in the asset "data",
// its latest moment in "updatedAt"), and the zone "Audio" with one "Audio"
// record per audio file (the file in the asset "file").
namespace CloudLayout {

inline const QString mapsZone = QStringLiteral("Maps");
inline const QString audioZone = QStringLiteral("Audio");
inline const QString mapType = QStringLiteral("Map");
inline const QString audioType = QStringLiteral("Audio");
inline const QString dataKey = QStringLiteral("data");
inline const QString updatedAtKey = QStringLiteral("updatedAt");
inline const QString fileKey = QStringLiteral("file");

// The later of the document's deletion and update moments.
QDateTime moment(const MindMapDocument &document);

// The name of the folder the push of the data folder's documents writes its
// upload files to: "MindMapSync-" and the key the data folder's single
// running copy is known by, so that two data folders syncing at once never
// share it (the first to finish would remove the other's files).
QString uploadFolderName(const QString &dataFolder);
// That folder in the user's private temporary folder, made when missing.
// Nothing when that cannot be made.
std::optional<QString> uploadFolder(const QString &dataFolder, QString *error = nullptr);

// Writes the document's cloud form to "<id text>.json" in folder and makes
// its "Map" record on that file. Nothing when the document cannot be
// encoded; throws the file error (a Failure) when the file cannot be written.
std::optional<CloudRecord> mapRecord(const MindMapDocument &document, const QString &folder);

// The "Audio" record of the file name in the audio folder.
CloudRecord audioRecord(const QString &name, const QString &audioFolder);

// What a queued deletion stands for: the "Map" record, then the "Audio"
// record of each non-empty name, in order.
QList<RecordID> deletionIds(const QString &idText, const QStringList &names);

} // namespace CloudLayout
