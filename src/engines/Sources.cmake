# Note-writing engines: engine choice, Claude client, on-device client, keychain.
list(APPEND core_sources
  engines/AIEngine.cpp
  engines/AIEngine.h
  engines/ClaudeClient.cpp
  engines/ClaudeClient.h
  engines/ClaudeError.cpp
  engines/ClaudeError.h
  engines/ClaudeNodes.cpp
  engines/ClaudePrompt.cpp
  engines/ClaudeReply.cpp
  engines/ClaudeRequest.cpp
  engines/GeneratedNote.h
  engines/Keychain.cpp
  engines/Keychain.h
  engines/OnDeviceModelClient.cpp
  engines/OnDeviceModelClient.h
  engines/OnDeviceModelError.cpp
  engines/OnDeviceModelError.h)
