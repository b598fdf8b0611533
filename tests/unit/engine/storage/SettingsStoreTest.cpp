#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {
using engine::SettingsStore;
namespace fs = std::filesystem;

// Whether a commit is on disk when its statement returns, in this journal mode at this synchronous
// level. A rollback journal commits by deleting, truncating or zeroing its file: FULL syncs a truncated
// or zeroed journal, but only EXTRA syncs the directory after a deletion. A WAL commit is synced at
// FULL. A journal in memory or none at all can lose or corrupt the write on a power loss.
bool CommitIsDurable(const SettingsStore::Durability& durability) {
    constexpr int kFull = 2;
    constexpr int kExtra = 3;
    const std::string& mode = durability.journalMode;
    if (mode == "delete") return durability.synchronous >= kExtra;
    if (mode == "truncate" || mode == "persist" || mode == "wal") return durability.synchronous >= kFull;
    return false;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SettingsStoreTest, StringsFloatsAndDeletion) {
    SettingsStore store(dir / "settings.db");
    store.SetString("player_data", R"({"name":"O'Brien; DROP TABLE settings"})");
    store.SetFloat("MusicVolumes", 0.25f);
    EXPECT_EQ(store.GetString("player_data"), R"({"name":"O'Brien; DROP TABLE settings"})");
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolumes", 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("SoundVolumes", 0.5f), 0.5f);
    // A key holds one kind: reading it as the other kind gives the default.
    EXPECT_EQ(store.GetString("MusicVolumes", "none"), "none");
    EXPECT_TRUE(store.HasKey("MusicVolumes"));
    store.DeleteKey("MusicVolumes");
    EXPECT_FALSE(store.HasKey("MusicVolumes"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("player_data"));
}

TEST_F(SettingsStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(dir / "settings.db");
        store.SetString("player_data", "kept");
        store.SetFloat("SoundVolumes", 0.75f);
        char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    EXPECT_TRUE(WIFSIGNALED(status));

    SettingsStore reopened(dir / "settings.db");
    EXPECT_EQ(reopened.GetString("player_data"), "kept");
    EXPECT_FLOAT_EQ(reopened.GetFloat("SoundVolumes"), 0.75f);
}

// A killed process leaves its writes in the page cache, so the test above passes whatever the
// journal and sync settings are; what survives a power loss shows only in the settings themselves.
TEST_F(SettingsStoreTest, NewAndReopenedStoresRunWithAJournalAndSyncLevelThatMakeEachWriteDurable) {
    for (const char* when : {"new file", "reopened file"}) {
        SCOPED_TRACE(when);
        SettingsStore store(dir / "settings.db");
        store.SetString("player_data", "kept");
        const auto durability = store.durability();
        EXPECT_TRUE(CommitIsDurable(durability))
            << "journal_mode=" << durability.journalMode << " synchronous=" << durability.synchronous;
    }
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideNotWiped) {
    fs::path file = dir / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, but somebody's data all the same";
    }
    engine::LogCapture log;
    SettingsStore store(file);
    ASSERT_TRUE(store.movedAside());
    EXPECT_TRUE(fs::exists(*store.movedAside()));
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_FALSE(store.HasKey("player_data"));
    store.SetString("player_data", "fresh");
    EXPECT_EQ(SettingsStore(file).GetString("player_data"), "fresh");
}

}  // namespace
