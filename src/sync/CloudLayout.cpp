/*
 * Maps documents, audio files and queued deletions to cloud records and their ids. Records carry
 * file paths, not contents, so the files behind them must stay in place until the upload has
 * ended.
 */
#include "sync/CloudLayout.h"

#include "platform/async/Failure.h"
#include "platform/clouddb/PrivateFolder.h"
#include "platform/instance/SingleInstance.h"
#include "sync/CloudForm.h"

namespace CloudLayout {

QDateTime moment(const MindMapDocument &document) {
    // Deleted at 10:05 and last updated at 10:00 gives 10:05; an update at 10:10 gives 10:10 even
    // if deletedAt is still set.
    if (document.deletedAt && *document.deletedAt >= document.updatedAt)
        return *document.deletedAt;
    return document.updatedAt;
}

QString uploadFolderName(const QString &dataFolder) {
    return QStringLiteral("MindMapSync-") + SingleInstance::folderKey(dataFolder);
}

std::optional<QString> uploadFolder(const QString &dataFolder, QString *error) {
    return PrivateFolder::named(uploadFolderName(dataFolder), error);
}

std::optional<CloudRecord> mapRecord(const MindMapDocument &document, const QString &folder) {
    const auto json = CloudForm::uploadJSON(document);
    if (!json)
        return std::nullopt;
    const QString name = CloudForm::idText(document.id);
    const QString path = folder + u'/' + name + QStringLiteral(".json");
    QString error;
    if (!PrivateFolder::writeFile(path, *json, &error))
        throw Failure(QStringLiteral("File"), 0, error);
    CloudRecord record;
    record.id = {mapsZone, name};
    record.type = mapType;
    record.fields.insert(dataKey, CloudAsset{path});
    record.fields.insert(updatedAtKey, moment(document));
    return record;
}

CloudRecord audioRecord(const QString &name, const QString &audioFolder) {
    CloudRecord record;
    record.id = {audioZone, name};
    record.type = audioType;
    record.fields.insert(fileKey, CloudAsset{audioFolder + u'/' + name});
    return record;
}

QList<RecordID> deletionIds(const QString &idText, const QStringList &names) {
    // The map's id is always present, even without audio: names "a.m4a" and "" give two ids. The
    // push calls this again to check that each id was settled, so equal input must give equal ids.
    QList<RecordID> ids{{mapsZone, idText}};
    for (const QString &name : names) {
        if (!name.isEmpty())
            ids.append({audioZone, name});
    }
    return ids;
}

} // namespace CloudLayout
