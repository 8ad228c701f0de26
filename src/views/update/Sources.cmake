# The update prompt, the Updates section of the settings panel and their
# words.
list(APPEND screen_sources
  views/update/UpdatePromptModel.cpp
  views/update/UpdatePromptModel.h
  views/update/UpdateTexts.cpp
  views/update/UpdateTexts.h
  views/update/UpdatesSectionModel.cpp
  views/update/UpdatesSectionModel.h)
list(APPEND screen_qml
  views/update/UpdatePrompt.qml
  views/update/UpdatesSection.qml)
