/*
 * Sends each line to standard error, subject to a switch and a minimum level, and to the
 * registered sinks. One mutex guards the sink list and the id counter. LogCapture is such a sink:
 * it stores lines under its own mutex from construction until its destructor removes it.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {
// Atomic because the two setters change these without taking the mutex.
std::atomic<bool> standardErrorEnabled{true};
std::atomic<int> minimumStandardErrorLevel{static_cast<int>(LogLevel::Info)};
int nextSinkId = 1;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

std::mutex& Log::Mutex() {
    // Built on first use, so logging works even while other statics are being initialised.
    static std::mutex mutex;
    return mutex;
}

std::vector<Log::Entry>& Log::Sinks() {
    static std::vector<Entry> sinks;
    return sinks;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Sinks are copied under the lock and called after it is released, so a sink may itself log or
    // add and remove sinks without deadlock.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(Mutex());
        for (auto& entry : Sinks()) sinks.push_back(entry.sink);
        if (standardErrorEnabled && static_cast<int>(level) >= minimumStandardErrorLevel) {
            // The length is passed explicitly because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        }
    }
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(Mutex());
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(Mutex());
    auto& sinks = Sinks();
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const Entry& e) { return e.id == id; }),
                sinks.end());
}

void Log::SetStandardErrorEnabled(bool enabled) { standardErrorEnabled = enabled; }
void Log::SetMinimumStandardErrorLevel(LogLevel level) { minimumStandardErrorLevel = static_cast<int>(level); }

// The sink captures this, so the object must stay in place. mutex_ and lines_ are declared before
// sinkId_ and are therefore ready when the sink is registered.
LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel, std::string_view text) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(text);
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
