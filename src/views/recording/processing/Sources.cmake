# The processing panel and the prompt for unfinished recordings.
list(APPEND screen_sources
  views/recording/processing/BatchProgress.cpp
  views/recording/processing/BatchProgress.h
  views/recording/processing/ProcessingOverlayModel.cpp
  views/recording/processing/ProcessingOverlayModel.h
  views/recording/processing/RecoveryPromptModel.cpp
  views/recording/processing/RecoveryPromptModel.h)
list(APPEND screen_qml
  views/recording/processing/BatchRow.qml
  views/recording/processing/BlockProgressBar.qml
  views/recording/processing/ProcessingOverlay.qml
  views/recording/processing/RecoveryPrompt.qml)
