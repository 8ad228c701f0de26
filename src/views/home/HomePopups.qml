import QtQuick
import QtQuick.Dialogs
import Quillory

// The components here read this file's ids. Binding them to the file
// (pragma ComponentBehavior: Bound) would let qmllint follow those reads,
// but the Loader of Qt 6.4 cannot build a bound file's components.
// qmllint disable unqualified

// What the home screen shows over itself on demand: the file dialog of
// Import, the card menu and the rename and delete dialogs. The screen loads
// this the first time one of them opens, so its first frame neither builds
// them nor loads the dialog and control types they use.
Item {
    id: popups

    required property HomeViewModel viewModel
    // The screen whose fade duration the dialogs follow.
    required property HomeView screen

    // The desktop's own file dialog where Qt shows one, else GTK's where it
    // is installed, else ours; each picks several files and starts in the
    // home folder.
    FileDialog {
        id: desktopDialog
        objectName: popups.viewModel.desktopFileDialog ? "importDialog" : ""
        fileMode: FileDialog.OpenFiles
        currentFolder: popups.viewModel.importFolder
        nameFilters: popups.viewModel.importNameFilters
        onAccepted: {
            popups.viewModel.showImporter = false;
            popups.viewModel.importPicked(selectedFiles);
        }
        onRejected: popups.viewModel.showImporter = false
    }
    FilePickerDialog {
        id: ownDialog
        objectName: popups.viewModel.desktopFileDialog ? "" : "importDialog"
        onPicked: files => {
            popups.viewModel.showImporter = false;
            popups.viewModel.importPicked(files);
        }
        onCancelled: popups.viewModel.showImporter = false
    }
    function openImporter() {
        if (popups.viewModel.desktopFileDialog)
            desktopDialog.open();
        else if (!popups.viewModel.openGtkFileDialog(popups.Window.window))
            ownDialog.open();
    }
    Connections {
        target: popups.viewModel
        function onShowImporterChanged() {
            if (popups.viewModel.showImporter)
                popups.openImporter();
        }
    }
    // Loaded by the request that shows the file dialog.
    Component.onCompleted: {
        if (viewModel.showImporter)
            popups.openImporter();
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
