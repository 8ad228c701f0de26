import QtQuick
import QtQuick.Dialogs
import Quillory

// What the home screen shows over itself on demand: the file dialog of
// Import, the card menu and the rename and delete dialogs. The screen loads
// this the first time one of them opens, so its first frame neither builds
// them nor loads the dialog and control types they use.
Item {
    id: popups

    required property HomeViewModel viewModel
    // The screen whose fade duration the dialogs follow.
    required property HomeView screen

    FileDialog {
        id: importDialog
        objectName: "importDialog"
        fileMode: FileDialog.OpenFiles
        nameFilters: popups.viewModel.importNameFilters
        onAccepted: {
            popups.viewModel.showImporter = false;
            popups.viewModel.importPicked(selectedFiles);
        }
        onRejected: popups.viewModel.showImporter = false
    }
    Connections {
        target: popups.viewModel
        function onShowImporterChanged() {
            if (popups.viewModel.showImporter)
                importDialog.open();
        }
    }
    // Loaded by the request that shows the file dialog.
    Component.onCompleted: {
        if (viewModel.showImporter)
            importDialog.open();
    }

    Loader {
        anchors.fill: parent
        active: popups.viewModel.menuOpen
        sourceComponent: PopupMenuLayer {
            objectName: "cardMenu"
            point: popups.viewModel.menuPoint
            items: [
                PopupMenuItem {
                    title: HomeTexts.open
                    action: () => popups.viewModel.openMenuDocument()
                },
                PopupMenuItem {
                    title: HomeTexts.renameItem
                    action: () => popups.viewModel.startRename()
                },
                PopupMenuItem {
                    title: HomeTexts.maskEntry(popups.viewModel.menuMasked)
                    action: () => popups.viewModel.toggleMask()
                },
                PopupMenuItem {
                    title: HomeTexts.deleteItem
                    destructive: true
                    action: () => popups.viewModel.askDelete()
                }
            ]
            onDismiss: popups.viewModel.dismissMenu()
        }
    }

    DialogPresenter {
        objectName: "renamePresenter"
        anchors.fill: parent
        duration: popups.screen.dialogFade
        shown: popups.viewModel.renameOpen
        sourceComponent: RenameDialog {
            objectName: "renameDialog"
            originalTitle: popups.viewModel.renameTitle
            position: popups.viewModel.renamePosition
            chosenColor: popups.viewModel.renameChosenColor
            offersColors: true
            onPickColor: index => popups.viewModel.pickCoverColor(index)
            onRename: title => popups.viewModel.commitRename(title)
            onCancel: popups.viewModel.cancelRename()
        }
    }
    DialogPresenter {
        objectName: "deletePresenter"
        anchors.fill: parent
        duration: popups.screen.dialogFade
        shown: popups.viewModel.deleteOpen && !popups.viewModel.renameOpen
        sourceComponent: DeleteDialog {
            objectName: "deleteDialog"
            title: popups.viewModel.deleteTitle
            onDeleteConfirmed: popups.viewModel.moveToTrash()
            onCancel: popups.viewModel.cancelDelete()
        }
    }
}
