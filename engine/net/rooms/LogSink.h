#pragma once
#include <functional>
#include <string_view>

namespace engine::rooms {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

std::string_view LevelName(LogLevel level);

// Writes "rooms <level>: <text>" lines to stderr.
LogSink StderrLogSink();

}  // namespace engine::rooms
