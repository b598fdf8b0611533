#include "game/match/eventlog/EventLogFile.h"

namespace {
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}
int finished = 0;
}  // namespace

bool EventLogFile::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    Stream().open(file, std::ios::out | std::ios::trunc);
    if (!Stream()) {
        error = "cannot write the event log " + file.string();
        return false;
    }
    finished = 0;
    return true;
}

void EventLogFile::Close() {
    if (Stream().is_open()) Stream().close();
}

bool EventLogFile::IsOpen() { return Stream().is_open(); }

void EventLogFile::WriteLine(const std::string& line) {
    if (!IsOpen()) return;
    Stream() << line << '\n';
    Stream().flush();
}

int EventLogFile::finishedMatches() { return finished; }
void EventLogFile::CountFinishedMatch() { ++finished; }
