import QtQuick
import Quillory

// The map screen of the root view's open document, loaded by its map layer
// when it first shows (`contentView` is that layer's).
MindMapDetailView {
    mapId: contentView.model.openMapId
    onBack: contentView.model.back()
    onAddIdea: contentView.model.addIdea()
    Component.onCompleted: {
        if (contentView.mapTab === "notes")
            viewModel.selectTab(MindMapDetailViewModel.NotesTab)
        if (contentView.mapAddsNote)
            viewModel.requestAddNote()
    }
}
