/*
 * Keeps one output stream for the process together with the first reason it failed. Lines are
 * dropped while no file is open or once a failure is noted, and closing checks the stream again
 * because the last error may show only then.
 */
#include "game/match/eventlog/EventLogFile.h"

#include <cerrno>
#include <cstring>

namespace {
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}
std::filesystem::path path;
std::string failed;
int finished = 0;

// Called right after the stream went bad, while errno still tells why.
void NoteFailure() {
    if (!failed.empty()) return;
    const int cause = errno;
    failed = "cannot write the event log " + path.string();
    if (cause != 0) failed += std::string(": ") + std::strerror(cause);
}
}  // namespace

bool EventLogFile::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    // Cleared after Close, which can itself note a failure of the former file.
    failed.clear();
    path = file;
    Stream().open(file, std::ios::out | std::ios::trunc);
    if (!Stream()) {
        error = "cannot write the event log " + file.string();
        return false;
    }
    finished = 0;
    return true;
}

void EventLogFile::Close() {
    if (!Stream().is_open()) return;
    errno = 0;
    Stream().close();
    if (!Stream()) NoteFailure();
}

bool EventLogFile::IsOpen() { return Stream().is_open(); }

void EventLogFile::WriteLine(const std::string& line) {
    if (!IsOpen() || !failed.empty()) return;
    // A value left by an earlier call would be reported as the cause; zero leaves the cause out of
    // the message.
    errno = 0;
    Stream() << line << '\n';
    // Pushes the line out of the buffer now, so that a write error shows at this line and not at a
    // later one.
    Stream().flush();
    if (!Stream()) NoteFailure();
}

const std::string& EventLogFile::failure() { return failed; }

int EventLogFile::finishedMatches() { return finished; }
void EventLogFile::CountFinishedMatch() { ++finished; }
