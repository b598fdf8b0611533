#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/match/eventlog/EventLogFile.h"

namespace {

// A log that stops taking lines (here a full disk) is told, and keeps telling, why: the run
// it belongs to cannot count on it any more.
TEST(EventLogFileTest, AFailedWriteIsKeptWithItsReasonUntilTheNextOpen) {
    std::string error;
    ASSERT_TRUE(EventLogFile::Open("/dev/full", error)) << error;
    EXPECT_EQ(EventLogFile::failure(), "");
    EventLogFile::WriteLine(R"({"event":"court"})");
    EXPECT_EQ(EventLogFile::failure(), "cannot write the event log /dev/full: No space left on device");
    EventLogFile::WriteLine(R"({"event":"shot"})");
    EventLogFile::Close();
    EXPECT_EQ(EventLogFile::failure(), "cannot write the event log /dev/full: No space left on device");

    const auto file = std::filesystem::temp_directory_path() / "pickleball-event-log-test.jsonl";
    ASSERT_TRUE(EventLogFile::Open(file, error)) << error;
    EventLogFile::WriteLine(R"({"event":"court"})");
    EventLogFile::Close();
    EXPECT_EQ(EventLogFile::failure(), "");
    std::string line;
    std::getline(std::ifstream(file), line);
    EXPECT_EQ(line, R"({"event":"court"})");
    std::filesystem::remove(file);
}

}  // namespace
