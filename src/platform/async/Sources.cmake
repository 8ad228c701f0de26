# Coroutines, cancellation and failures.
list(APPEND platform_sources
  async/Async.cpp
  async/Async.h
  async/CancelToken.cpp
  async/CancelToken.h
  async/Completion.h
  async/Failure.cpp
  async/Failure.h
  async/RunToEnd.h)
