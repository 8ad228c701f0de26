# Shared controls.
list(APPEND core_qml
  app/controls/AdaptiveGrid.qml
  app/controls/BauhausMark.qml
  app/controls/BlockButton.qml
  app/controls/ClipMask.qml
  app/controls/DisclosureRow.qml
  app/controls/EaseOutAnimation.qml
  app/controls/FitChoice.qml
  app/controls/PanelShadow.qml
  app/controls/PanelSoftShadow.qml
  app/controls/ThemeCard.qml
  app/controls/ThemeClip.qml
  app/controls/ThemeMenu.qml
  app/controls/ThemeMenuBar.qml
  app/controls/ThemeMenuItem.qml
  app/controls/ThemeMenuSeparator.qml
  app/controls/ThemeShape.qml
  app/controls/ThemeSwitch.qml
  app/controls/Triangle.qml)
