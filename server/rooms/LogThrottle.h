#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/net/rooms/LogSink.h"

namespace pickleball::rooms {

// Keeps lines that outside traffic can cause (refusals, drops) from flooding
// the log: each kind writes at most `linesPerWindow` lines per window, counts
// the ones it holds back and reports that count once the window is over.
// Control characters in a line are written as '?'.
class LogThrottle {
 public:
  LogThrottle(engine::rooms::LogSink sink, std::int64_t windowMs = 1000, std::size_t linesPerWindow = 5);

  void Write(engine::rooms::LogLevel level, const std::string& kind, const std::string& text, std::int64_t nowMs);
  // Reports what was held back in windows that have ended; call a few times a second.
  void Flush(std::int64_t nowMs);

  std::uint64_t HeldBack() const { return heldBackTotal_; }

 private:
  struct Kind {
    std::int64_t windowStartMs = 0;
    std::size_t written = 0;
    std::uint64_t heldBack = 0;
    engine::rooms::LogLevel level = engine::rooms::LogLevel::Warning;
  };
  void Report(const std::string& name, Kind& kind, std::int64_t nowMs);

  engine::rooms::LogSink sink_;
  std::int64_t windowMs_;
  std::size_t linesPerWindow_;
  std::map<std::string, Kind> kinds_;
  std::uint64_t heldBackTotal_ = 0;
};

}  // namespace pickleball::rooms
