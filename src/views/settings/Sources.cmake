# The settings panel: its view state and rules, and its sections.
list(APPEND screen_sources
  views/settings/SettingsLook.cpp
  views/settings/SettingsLook.h
  views/settings/SettingsPanel.cpp
  views/settings/SettingsPanel.h
  views/settings/SettingsTexts.cpp
  views/settings/SettingsTexts.h
  views/settings/SettingsViewModel.cpp
  views/settings/SettingsViewModel.h)
list(APPEND screen_qml
  views/settings/ApiKeySection.qml
  views/settings/EmptyTrashConfirmation.qml
  views/settings/EngineOption.qml
  views/settings/EngineSection.qml
  views/settings/FontOption.qml
  views/settings/FontSection.qml
  views/settings/SectionHeading.qml
  views/settings/SectionRule.qml
  views/settings/SettingsFooter.qml
  views/settings/SettingsLabel.qml
  views/settings/SettingsPopup.qml
  views/settings/SettingsView.qml
  views/settings/SmallButton.qml
  views/settings/SyncSectionSlot.qml
  views/settings/ThemeOption.qml
  views/settings/ThemePreview.qml
  views/settings/ThemeSection.qml
  views/settings/TrashRow.qml
  views/settings/TrashSection.qml)
