# Popup menu, dialog frame, rename and delete dialogs.
list(APPEND screen_sources
  ui/popups/Logging.cpp
  ui/popups/Logging.h
  ui/popups/PopupLook.h
  ui/popups/PopupMenuItem.cpp
  ui/popups/PopupMenuItem.h
  ui/popups/PopupMenuState.cpp
  ui/popups/PopupMenuState.h
  ui/popups/PopupRules.cpp
  ui/popups/PopupRules.h
  ui/popups/PopupTexts.cpp
  ui/popups/PopupTexts.h
  ui/popups/Popups.cpp
  ui/popups/Popups.h)
list(APPEND screen_qml
  ui/popups/BauhausDialog.qml
  ui/popups/CheckmarkSymbol.qml
  ui/popups/ChevronDownSymbol.qml
  ui/popups/DeleteDialog.qml
  ui/popups/DialogPresenter.qml
  ui/popups/PopupMenu.qml
  ui/popups/PopupMenuLayer.qml
  ui/popups/RenameDialog.qml
  ui/popups/RightClickCatcher.qml
  ui/popups/SaveProblemNotice.qml
  ui/popups/SwatchCell.qml)
