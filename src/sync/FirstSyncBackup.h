#pragma once

#include <QDate>
#include <QString>

// Before the first exchange with the cloud (again after a reset of the sync
// state), the documents folder "Maps" is copied to
// "Backups/Before Cloud Sync <UTC date>" in the data folder, at most once
// per UTC day. Audio is not copied.
namespace FirstSyncBackup {

QString folderName(const QDate &utcDay);

// True when that day's backup exists afterwards: made now, or already
// there. A copy that fails is removed again and gives false with the
// system's reason in *reason, so no sync starts without a backup. Only
// folders and regular files are copied (links, pipes and devices are
// passed over).
bool make(const QString &dataFolder, const QDate &utcDay, QString *reason = nullptr);

} // namespace FirstSyncBackup
