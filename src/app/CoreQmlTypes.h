#pragma once

#include "capture/Recorder.h"
#include "model/AppTheme.h"
#include "store/AppearanceSettings.h"
#include "store/DocumentImports.h"
#include "store/DocumentListModel.h"
#include "store/MindMapStore.h"
#include "store/ProcessingQueue.h"
#include "store/RecordingIntake.h"
#include "sync/CloudSync.h"
#include "update/Updater.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The core library's types in the QML module "Quillory", under their own
// names. The core is also what quillory-tool links, and a command-line tool
// has no use for the QML engine, so the types are named to QML from here,
// in the library that holds the screens.
//
// The shared instances stay C++'s: the engine never deletes them.

struct ForeignAppearanceNames {
    Q_GADGET
    QML_FOREIGN(AppearanceNames)
    QML_NAMED_ELEMENT(Appearance)
    QML_UNCREATABLE("Appearance only holds enumerations")
};

struct ForeignAppearanceSettings {
    Q_GADGET
    QML_FOREIGN(AppearanceSettings)
    QML_NAMED_ELEMENT(AppearanceSettings)
    QML_UNCREATABLE("The store holds the appearance settings")
};

struct ForeignDocumentImports {
    Q_GADGET
    QML_FOREIGN(DocumentImports)
    QML_NAMED_ELEMENT(DocumentImports)
    QML_UNCREATABLE("The store holds its imports")
};

struct ForeignDocumentListModel {
    Q_GADGET
    QML_FOREIGN(DocumentListModel)
    QML_NAMED_ELEMENT(DocumentListModel)
    QML_UNCREATABLE("The store owns its document lists")
};

struct ForeignProcessingQueue {
    Q_GADGET
    QML_FOREIGN(ProcessingQueue)
    QML_NAMED_ELEMENT(ProcessingQueue)
    QML_UNCREATABLE("The store holds the processing queue")
};

struct ForeignRecordingIntake {
    Q_GADGET
    QML_FOREIGN(RecordingIntake)
    QML_NAMED_ELEMENT(RecordingIntake)
    QML_UNCREATABLE("The store holds the recording intake")
};

struct ForeignRecorder {
    Q_GADGET
    QML_FOREIGN(Recorder)
    QML_NAMED_ELEMENT(Recorder)
};

struct ForeignMindMapStore {
    Q_GADGET
    QML_FOREIGN(MindMapStore)
    QML_NAMED_ELEMENT(MindMapStore)
    QML_SINGLETON
public:
    static MindMapStore *create(QQmlEngine *, QJSEngine *);
};

struct ForeignCloudSync {
    Q_GADGET
    QML_FOREIGN(CloudSync)
    QML_NAMED_ELEMENT(CloudSync)
    QML_SINGLETON
public:
    static CloudSync *create(QQmlEngine *, QJSEngine *);
};

struct ForeignUpdater {
    Q_GADGET
    QML_FOREIGN(Updater)
    QML_NAMED_ELEMENT(Updater)
    QML_SINGLETON
public:
    static Updater *create(QQmlEngine *, QJSEngine *);
};
