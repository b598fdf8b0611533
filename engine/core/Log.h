#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The error log. Thread-safe: network threads may write to it.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks receive every line; the standard error sink is on until turned off.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetStandardErrorEnabled(bool enabled);
    static void SetMinimumStandardErrorLevel(LogLevel level);

private:
    struct Entry { int id; Sink sink; };
    static std::mutex& Mutex();
    static std::vector<Entry>& Sinks();
};

// Collects log lines while it lives; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int sinkId_;
};

}  // namespace engine
