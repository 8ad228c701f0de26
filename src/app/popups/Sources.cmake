# Popup menu, dialog frame, rename and delete dialogs.
list(APPEND core_sources
  app/popups/Logging.cpp
  app/popups/Logging.h
  app/popups/PopupLook.h
  app/popups/PopupMenuItem.cpp
  app/popups/PopupMenuItem.h
  app/popups/PopupMenuState.cpp
  app/popups/PopupMenuState.h
  app/popups/PopupRules.cpp
  app/popups/PopupRules.h
  app/popups/PopupTexts.cpp
  app/popups/PopupTexts.h
  app/popups/Popups.cpp
  app/popups/Popups.h)
list(APPEND core_qml
  app/popups/BauhausDialog.qml
  app/popups/CheckmarkSymbol.qml
  app/popups/ChevronDownSymbol.qml
  app/popups/DeleteDialog.qml
  app/popups/DialogPresenter.qml
  app/popups/PopupMenu.qml
  app/popups/PopupMenuLayer.qml
  app/popups/RenameDialog.qml
  app/popups/RightClickCatcher.qml
  app/popups/SaveProblemNotice.qml
  app/popups/SwatchCell.qml)
