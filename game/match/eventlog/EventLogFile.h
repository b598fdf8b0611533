#pragma once
#include <filesystem>
#include <fstream>
#include <string>

// The process's match log: one JSON object a line, appended, flushed after every line so
// a run that stops half-way leaves every finished rally on disk.
class EventLogFile {
public:
    // Opens (and truncates) the file; false with the reason when it cannot be written.
    static bool Open(const std::filesystem::path& file, std::string& error);
    static void Close();
    static bool IsOpen();
    static void WriteLine(const std::string& line);
    // Why a line (or the close) could not be written, e.g. a full disk; empty while all went
    // well. The first failure sticks and nothing more is written after it.
    static const std::string& failure();
    // Finished matches logged so far (count of "gameOver" lines).
    static int finishedMatches();
    static void CountFinishedMatch();
};
