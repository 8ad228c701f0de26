# Audio files: CAF, decoding, joining, M4A.
list(APPEND platform_sources
  audio/AudioDecoder.cpp
  audio/AudioDecoder.h
  audio/AudioDuration.cpp
  audio/AudioDuration.h
  audio/AudioError.h
  audio/AudioFileReader.cpp
  audio/AudioFileReader.h
  audio/AudioFormat.h
  audio/AudioJoiner.cpp
  audio/AudioJoiner.h
  audio/CafFormat.h
  audio/CafReader.cpp
  audio/CafReader.h
  audio/CafWriter.cpp
  audio/CafWriter.h
  audio/Libav.h
  audio/LibavLoader.cpp
  audio/LibavLoader.h
  audio/M4aEncoder.cpp
  audio/M4aEncoder.h
  audio/MonoDownmixer.cpp
  audio/MonoDownmixer.h
  audio/PeakLimiter.cpp
  audio/PeakLimiter.h
  audio/TimelineMixer.cpp
  audio/TimelineMixer.h)
