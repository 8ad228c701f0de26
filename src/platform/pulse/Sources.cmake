# PulseAudio capture and device events.
list(APPEND platform_sources
  pulse/Libpulse.h
  pulse/MicrophoneRecorder.cpp
  pulse/MicrophoneRecorder.h
  pulse/PulseCapture.cpp
  pulse/PulseCapture.h
  pulse/PulseContext.cpp
  pulse/PulseContext.h
  pulse/PulseDeviceWatcher.cpp
  pulse/PulseDeviceWatcher.h
  pulse/PulseRecordStream.cpp
  pulse/PulseRecordStream.h
  pulse/PulseSinkInfo.h)
