# The on-device note writer behind the platform language-model layer.
list(APPEND core_sources
  engines/ondevice/ActionItemFinder.cpp
  engines/ondevice/ActionItemFinder.h
  engines/ondevice/EmbeddedNoteModel.cpp
  engines/ondevice/EmbeddedNoteModel.h
  engines/ondevice/MetaTalk.cpp
  engines/ondevice/MetaTalk.h
  engines/ondevice/NotePoint.cpp
  engines/ondevice/NotePoint.h
  engines/ondevice/NoteWriter.cpp
  engines/ondevice/NoteWriter.h
  engines/ondevice/PointWriter.cpp
  engines/ondevice/PointWriter.h
  engines/ondevice/SpeechCleaner.cpp
  engines/ondevice/SpeechCleaner.h
  engines/ondevice/SpokenText.cpp
  engines/ondevice/SpokenText.h
  engines/ondevice/SubjectFinder.cpp
  engines/ondevice/SubjectFinder.h
  engines/ondevice/SystemLanguageModel.cpp
  engines/ondevice/SystemLanguageModel.h
  engines/ondevice/TopicGrouper.cpp
  engines/ondevice/TopicGrouper.h
  engines/ondevice/TranscriptReader.cpp
  engines/ondevice/TranscriptReader.h
  engines/ondevice/Utterance.h
  engines/ondevice/WrittenNote.h)
