# The notes page with its reading controls and recordings list, and the
# add-note dialog.
list(APPEND screen_sources
  views/map/notes/AddTextDialogModel.cpp
  views/map/notes/AddTextDialogModel.h
  views/map/notes/DocumentWordCount.cpp
  views/map/notes/DocumentWordCount.h
  views/map/notes/NotesFormat.cpp
  views/map/notes/NotesFormat.h
  views/map/notes/NotesLook.cpp
  views/map/notes/NotesLook.h
  views/map/notes/NotesSettings.cpp
  views/map/notes/NotesSettings.h
  views/map/notes/NotesTexts.cpp
  views/map/notes/NotesTexts.h
  views/map/notes/NotesViewModel.cpp
  views/map/notes/NotesViewModel.h
  views/map/notes/TextLineSpacing.cpp
  views/map/notes/TextLineSpacing.h
  views/map/notes/TextPieces.cpp
  views/map/notes/TextPieces.h)
list(APPEND screen_qml
  views/map/notes/AddNoteRow.qml
  views/map/notes/AddTextDialog.qml
  views/map/notes/AlignCenterSymbol.qml
  views/map/notes/ArrowLeftRightSymbol.qml
  views/map/notes/NextStepsCard.qml
  views/map/notes/NotesControlsBar.qml
  views/map/notes/NotesReadingText.qml
  views/map/notes/NotesSmallHeading.qml
  views/map/notes/NotesView.qml
  views/map/notes/PiecedReadingText.qml
  views/map/notes/RecordingRow.qml
  views/map/notes/SectionBlock.qml
  views/map/notes/TextSizeButton.qml
  views/map/notes/TextSizeSlider.qml
  views/map/notes/WidthToggleButton.qml)
