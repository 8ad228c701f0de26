# Language-model sessions.
list(APPEND platform_sources
  languagemodel/GenerationError.cpp
  languagemodel/GenerationError.h
  languagemodel/GenerationSchema.cpp
  languagemodel/GenerationSchema.h
  languagemodel/LanguageModel.h
  languagemodel/LanguageModelSession.cpp
  languagemodel/LanguageModelSession.h)
