#include "server/rooms/LogThrottle.h"

#include <fmt/format.h>

namespace pickleball::rooms {

using engine::rooms::LogLevel;

LogThrottle::LogThrottle(engine::rooms::LogSink sink, std::int64_t windowMs, std::size_t linesPerWindow)
    : sink_(std::move(sink)), windowMs_(windowMs), linesPerWindow_(linesPerWindow) {}

void LogThrottle::Report(const std::string& name, Kind& kind, std::int64_t nowMs) {
  if (kind.heldBack > 0) {
    sink_(kind.level, fmt::format("{} more {} lines not written in the last {} ms", kind.heldBack, name,
                                  nowMs - kind.windowStartMs));
  }
  kind.heldBack = 0;
  kind.written = 0;
  kind.windowStartMs = nowMs;
}

void LogThrottle::Write(LogLevel level, const std::string& kindName, const std::string& text, std::int64_t nowMs) {
  auto [it, added] = kinds_.try_emplace(kindName);
  Kind& kind = it->second;
  if (added) kind.windowStartMs = nowMs;
  if (nowMs - kind.windowStartMs >= windowMs_) Report(kindName, kind, nowMs);
  kind.level = level;
  if (kind.written < linesPerWindow_) {
    ++kind.written;
    sink_(level, text);
    return;
  }
  ++kind.heldBack;
  ++heldBackTotal_;
}

void LogThrottle::Flush(std::int64_t nowMs) {
  for (auto& [name, kind] : kinds_) {
    if (kind.heldBack > 0 && nowMs - kind.windowStartMs >= windowMs_) Report(name, kind, nowMs);
  }
}

}  // namespace pickleball::rooms
