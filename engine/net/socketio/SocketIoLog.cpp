/*
 * Turns log levels into lowercase names and provides a stderr sink that skips debug lines.
 */
#include "SocketIoLog.h"

#include <cstdio>

namespace engine::net {

const char* SocketIoLogLevelName(SocketIoLogLevel level) {
  switch (level) {
    case SocketIoLogLevel::Debug: return "debug";
    case SocketIoLogLevel::Info: return "info";
    case SocketIoLogLevel::Warning: return "warning";
    case SocketIoLogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum, so callers never get a null pointer.
  return "?";
}

void WriteSocketIoLogToStderr(SocketIoLogLevel level, const std::string& text) {
  if (level == SocketIoLogLevel::Debug) {
    return;
  }
  std::fprintf(stderr, "socketio %s: %s\n", SocketIoLogLevelName(level), text.c_str());
}

}  // namespace engine::net
