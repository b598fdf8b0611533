/*
 * Limits log lines per kind with a window that starts at the kind's first line and restarts only
 * when Write or Flush finds it over. Write passes lines on until the quota is used, then just
 * counts them; Report logs that count and opens a new window. Callers supply the time, so both
 * must be given the same clock.
 */
#include "server/rooms/LogThrottle.h"

#include <fmt/format.h>

namespace pickleball::rooms {

using engine::rooms::LogLevel;

namespace {

// Outside text (user ids, method names) in a line must not start a line of its own.
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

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
  // Runs before the level is replaced, so the count is logged at the level of the kind's previous
  // line.
  if (nowMs - kind.windowStartMs >= windowMs_) Report(kindName, kind, nowMs);
  kind.level = level;
  if (kind.written < linesPerWindow_) {
    ++kind.written;
    sink_(level, Printable(text));
    return;
  }
  ++kind.heldBack;
  ++heldBackTotal_;
}

void LogThrottle::Flush(std::int64_t nowMs) {
  for (auto& [name, kind] : kinds_) {
    // Covers a kind that has gone quiet, whose count would otherwise wait for its next Write.
    if (kind.heldBack > 0 && nowMs - kind.windowStartMs >= windowMs_) Report(name, kind, nowMs);
  }
}

}  // namespace pickleball::rooms
