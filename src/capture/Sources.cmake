# Recorder, call audio, journal, joining, transcriber.
list(APPEND core_sources
  capture/CallAudioWriter.cpp
  capture/CallAudioWriter.h
  capture/MergeAudio.cpp
  capture/MergeAudio.h
  capture/OutputTransport.cpp
  capture/OutputTransport.h
  capture/Recorder.cpp
  capture/Recorder.h
  capture/RecordingJournal.cpp
  capture/RecordingJournal.h
  capture/RecordingJournalFinalize.cpp
  capture/RecordingSession.cpp
  capture/RecordingSession.h
  capture/SystemAudioTap.cpp
  capture/SystemAudioTap.h
  capture/Transcriber.cpp
  capture/Transcriber.h)
