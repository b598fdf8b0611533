/*
 * Names log levels and builds a sink that prints one line per call; texts are printed by length,
 * since a string_view need not end in a null character.
 */
#include "engine/net/rooms/LogSink.h"

#include <cstdio>

namespace engine::rooms {

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

LogSink StderrLogSink() {
  return [](LogLevel level, std::string_view text) {
    const std::string_view name = LevelName(level);
    std::fprintf(stderr, "rooms %.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  };
}

}  // namespace engine::rooms
