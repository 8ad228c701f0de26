import QtQuick
import Quillory

// What this file reads comes from the context it is made in, out of the
// linter's sight.
// qmllint disable unqualified

// The map screen of the root view's open document, loaded by its map layer
// when it first shows (`contentView` is that layer's).
MindMapDetailView {
    mapId: contentView.model.openMapId
    settingsShown: contentView.model.showSettings
    onBack: contentView.model.back()
    onAddIdea: contentView.model.addIdea()
    onOpenSettings: contentView.model.openSettings()
    Component.onCompleted: {
        if (contentView.mapTab === "notes")
            viewModel.selectTab(MindMapDetailViewModel.NotesTab)
        if (contentView.mapAddsNote)
            viewModel.requestAddNote()
    }
}
