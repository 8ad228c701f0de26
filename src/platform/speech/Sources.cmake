# Speech recognition.
list(APPEND platform_sources
  speech/LanguageNames.cpp
  speech/LanguageNames.h
  speech/Pocketsphinx.h
  speech/PocketsphinxAnalyzer.cpp
  speech/PocketsphinxAnalyzer.h
  speech/SpeechAnalyzer.h
  speech/SpeechBackend.cpp
  speech/SpeechBackend.h
  speech/SpeechError.h
  speech/SpeechModels.cpp
  speech/SpeechModels.h
  speech/SpeechResult.h
  speech/UtteranceText.cpp
  speech/UtteranceText.h)
