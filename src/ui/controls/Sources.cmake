# Shared controls.
list(APPEND screen_qml
  ui/controls/AdaptiveGrid.qml
  ui/controls/BauhausMark.qml
  ui/controls/BlockButton.qml
  ui/controls/ClipMask.qml
  ui/controls/DisclosureRow.qml
  ui/controls/EaseOutAnimation.qml
  ui/controls/FitChoice.qml
  ui/controls/FocusMark.qml
  ui/controls/PanelShadow.qml
  ui/controls/PanelSoftShadow.qml
  ui/controls/Spinner.qml
  ui/controls/ThemeCard.qml
  ui/controls/ThemeClip.qml
  ui/controls/ThemeMenu.qml
  ui/controls/ThemeMenuBar.qml
  ui/controls/ThemeMenuItem.qml
  ui/controls/ThemeMenuSeparator.qml
  ui/controls/ThemeShape.qml
  ui/controls/ThemeSwitch.qml
  ui/controls/Triangle.qml)
