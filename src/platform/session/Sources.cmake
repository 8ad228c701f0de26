# Desktop session events over D-Bus.
list(APPEND platform_sources
  session/BusWarmUp.cpp
  session/BusWarmUp.h
  session/DesktopBuses.h
  session/DesktopCall.h
  session/KeepAwake.cpp
  session/KeepAwake.h
  session/LiveSystemEvents.cpp
  session/LiveSystemEvents.h
  session/ShutdownWatcher.cpp
  session/ShutdownWatcher.h
  session/SystemEvent.h
  session/SystemEvents.h
  session/TerminationSignals.cpp
  session/TerminationSignals.h)
