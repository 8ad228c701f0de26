# The recording screen and the floating recording widget.
list(APPEND screen_sources
  views/recording/CircleHitArea.cpp
  views/recording/CircleHitArea.h
  views/recording/FloatingRecorder.cpp
  views/recording/FloatingRecorder.h
  views/recording/MeetingModeControls.cpp
  views/recording/MeetingModeControls.h
  views/recording/RecordingTarget.cpp
  views/recording/RecordingTarget.h
  views/recording/RecordingTexts.cpp
  views/recording/RecordingTexts.h
  views/recording/RecordingViewModel.cpp
  views/recording/RecordingViewModel.h
  views/recording/SpokenLanguageChoice.cpp
  views/recording/SpokenLanguageChoice.h)
list(APPEND screen_qml
  views/recording/FloatingPanel.qml
  views/recording/LevelControl.qml
  views/recording/MeetingModeSection.qml
  views/recording/RecordingButtonRow.qml
  views/recording/RecordingDiscardCard.qml
  views/recording/RecordingDot.qml
  views/recording/RecordingLabel.qml
  views/recording/RecordingSymbol.qml
  views/recording/RecordingView.qml
  views/recording/RecordingWidget.qml
  views/recording/SpokenLanguageSection.qml
  views/recording/WidgetIconButton.qml)
list(APPEND screen_resources
  views/recording/symbols/expand.svg
  views/recording/symbols/globe.svg
  views/recording/symbols/headphones.svg
  views/recording/symbols/pause.svg
  views/recording/symbols/play.svg
  views/recording/symbols/speaker.svg
  views/recording/symbols/stop.svg)
