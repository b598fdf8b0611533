/*
 * Puts a settings file into various kinds of trouble, opens a SettingsStore on it and checks the
 * notices, the values read and the bytes left on disk. The fixture gives each test its own folder
 * and collects notices through Watch. Trouble comes from a second SQLite connection holding a
 * lock, from file permissions, from overwritten bytes or from a foreign schema. Most tests then
 * open the file once more to see what really reached the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "OtherSqliteConnection.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

// What the settings store does with a file it cannot simply use: it never overwrites what it
// found, keeps what it can read, and raises a notice that says what happened.
namespace {
using engine::SettingsStore;
using engine::StoreNotice;
using testing_support::OtherSqliteConnection;
namespace fs = std::filesystem;

const std::string kProgress = R"({"id":582493,"name":"Guest_582493","coins":1050,"selected_outfit":"outfit_2","selected_paddle":"paddle_3"})";

// Reads the whole file in binary, so two snapshots can be compared byte for byte.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsStoreTroubleTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("settings-trouble-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.db";
    }
    void TearDown() override {
        // The read-only test takes write permission off the folder; without it the files inside
        // could not be removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // A store with the player's progress and a volume in it.
    void WriteProgress() {
        SettingsStore store(file);
        ASSERT_TRUE(store.SetString("player_data", kProgress));
        ASSERT_TRUE(store.SetFloat("MusicVolumes", 0.25f));
    }
    // The notices the store raises, from its opening on.
    void Watch(SettingsStore& store) {
        // The handler is set after the store has opened, so the store has to hand over notices
        // from its opening at this point. Notices are appended for whichever store is watched; a
        // test that reuses the list must clear it or count on from the earlier ones.
        store.SetNoticeHandler([this](const StoreNotice& notice) { notices.push_back(notice); });
    }
    std::vector<StoreNotice::Kind> Kinds() const {
        std::vector<StoreNotice::Kind> kinds;
        for (const auto& notice : notices) kinds.push_back(notice.kind);
        return kinds;
    }

    fs::path dir;
    fs::path file;
    std::vector<StoreNotice> notices;
};

TEST_F(SettingsStoreTroubleTest, AFileLockedByAnotherConnectionAtStartIsNeitherMovedNorWritten) {
    struct Case {
        const char* begin;
        bool readable;  // a write lock still lets others read; an exclusive one does not
    };
    for (const Case& lock : {Case{"BEGIN IMMEDIATE", true}, Case{"BEGIN EXCLUSIVE", false}}) {
        SCOPED_TRACE(lock.begin);
        fs::remove_all(dir);
        fs::create_directories(dir);
        notices.clear();
        WriteProgress();
        {
            // Declared before the store, so it is destroyed after it: the lock is still held while
            // the store closes.
            OtherSqliteConnection other(file);
            ASSERT_TRUE(other.Hold(lock.begin));
            SettingsStore store(file);
            Watch(store);
            ASSERT_EQ(Kinds(), std::vector{StoreNotice::Kind::HeldElsewhere});
            EXPECT_FALSE(notices[0].saving);
            // With IMMEDIATE the saved progress can be read, though not written; with EXCLUSIVE
            // nothing can be read and the store starts empty.
            EXPECT_EQ(notices[0].settingsRead, lock.readable);
            EXPECT_FALSE(store.saving());
            EXPECT_FALSE(store.movedAside());
            EXPECT_EQ(store.GetString("player_data"), lock.readable ? kProgress : "");

            // A new guest made in this session lives in memory only.
            EXPECT_FALSE(store.SetString("player_data", R"({"coins":1000})"));
            // The failed write still replaces the value in memory, so the session goes on with it.
            EXPECT_EQ(store.GetString("player_data"), R"({"coins":1000})");
        }
        SettingsStore reopened(file);
        Watch(reopened);
        // The one notice counted here is left from the locked opening above.
        EXPECT_EQ(notices.size(), 1u) << "no new notice once the lock is gone";
        EXPECT_TRUE(reopened.saving());
        EXPECT_EQ(reopened.GetString("player_data"), kProgress);
        EXPECT_FLOAT_EQ(reopened.GetFloat("MusicVolumes"), 0.25f);
    }
}

TEST_F(SettingsStoreTroubleTest, AWriteThatKeepsFailingIsReportedOnceAndKeptInMemory) {
    WriteProgress();
    {
        SettingsStore store(file);
        Watch(store);
        ASSERT_TRUE(notices.empty());
        OtherSqliteConnection other(file);
        // The lock is taken after the store opened normally, so the trouble first shows at the
        // write and not at the opening.
        ASSERT_TRUE(other.Hold("BEGIN IMMEDIATE"));

        const std::string won = R"({"coins":1150})";
        EXPECT_FALSE(store.SetString("player_data", won));
        ASSERT_EQ(Kinds(), std::vector{StoreNotice::Kind::WriteFailed});
        EXPECT_TRUE(notices[0].settingsRead);
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(store.GetString("player_data"), won);
        EXPECT_FLOAT_EQ(store.GetFloat("MusicVolumes"), 0.25f);

        EXPECT_FALSE(store.SetFloat("SoundVolumes", 0.5f));
        EXPECT_EQ(notices.size(), 1u) << "the player hears of it once";
        EXPECT_FLOAT_EQ(store.GetFloat("SoundVolumes"), 0.5f);
    }
    // The other connection is destroyed before the store, yet the 1150 coins must not reach the
    // file when the store closes: the disk keeps the 1050 saved before.
    EXPECT_EQ(SettingsStore(file).GetString("player_data"), kProgress);
}

// Root writes through file modes, so the read-only case drops to nobody's user id while it opens.
class AsNobodyIfRoot {
public:
    // Changes only the effective user id; the real id stays root, which is what lets the
    // destructor switch back. Without root nothing changes, as file modes already apply.
    AsNobodyIfRoot() : wasRoot_(geteuid() == 0) {
        if (wasRoot_ && seteuid(65534) != 0) ADD_FAILURE() << "cannot drop to nobody";
    }
    ~AsNobodyIfRoot() {
        if (wasRoot_ && seteuid(0) != 0) ADD_FAILURE() << "cannot return to root";
    }

private:
    bool wasRoot_;
};

TEST_F(SettingsStoreTroubleTest, AReadOnlyFileIsReadIntoMemoryAndLeftAlone) {
    WriteProgress();
    const std::string before = Bytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder has to be read-only too, because SQLite creates its journal beside the database
    // and renaming a file needs write access to its folder.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    {
        // Declared before the store, so the store opens, writes and closes with the lowered
        // rights, and root returns afterwards.
        AsNobodyIfRoot nobody;
        SettingsStore store(file);
        Watch(store);
        ASSERT_EQ(Kinds(), std::vector{StoreNotice::Kind::NotWritable});
        EXPECT_TRUE(notices[0].settingsRead);
        EXPECT_FALSE(store.saving());
        EXPECT_EQ(store.GetString("player_data"), kProgress);
        EXPECT_FALSE(store.SetString("player_data", R"({"coins":1150})"));
        EXPECT_EQ(store.GetString("player_data"), R"({"coins":1150})");
        EXPECT_FALSE(store.movedAside());
    }
    EXPECT_EQ(Bytes(file), before);
}

TEST_F(SettingsStoreTroubleTest, ADamagedPageLosesOnlyItsOwnRowsAndTheDamagedFileIsKept) {
    // Enough rows to fill several pages: the values alone come to about 23,000 bytes, at least six
    // pages of 4096, so one spoilt page leaves most rows readable.
    constexpr int kFillers = 300;
    {
        SettingsStore store(file);
        ASSERT_TRUE(store.SetString("player_data", kProgress));
        for (int i = 0; i < kFillers; ++i)
            ASSERT_TRUE(store.SetString("filler_" + std::to_string(i), "filler-value-" + std::to_string(i) + "-" + std::string(60, 'x')));
    }
    // Spoil the table page that holds one filler's value, not the one with the progress.
    std::string bytes = Bytes(file);
    constexpr size_t kPage = 4096;
    size_t lostAt = bytes.find("filler-value-150-");
    size_t progressAt = bytes.find(kProgress);
    ASSERT_NE(lostAt, std::string::npos);
    ASSERT_NE(progressAt, std::string::npos);
    // The spoilt page must not hold the progress, or its recovery could not be expected.
    ASSERT_NE(lostAt / kPage, progressAt / kPage);
    // Page 0 holds the SQLite file header; spoiling it would test an unrecognisable file instead
    // of a damaged one.
    ASSERT_GT(lostAt / kPage, 0u);
    // Dividing and multiplying by kPage rounds down to the start of the page: an offset of 20000
    // is in page 4, which starts at 16384. The file keeps its length.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(lostAt / kPage * kPage), kPage, '\x5a');
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    engine::LogCapture log;
    {
        SettingsStore store(file);
        Watch(store);
        ASSERT_EQ(Kinds(), std::vector{StoreNotice::Kind::Damaged});
        const StoreNotice& notice = notices[0];
        EXPECT_TRUE(notice.saving);
        ASSERT_TRUE(notice.keptAt);
        EXPECT_EQ(Bytes(*notice.keptAt), bytes) << "the damaged file is kept as it was";
        const auto& keys = notice.recoveredKeys;
        EXPECT_NE(std::find(keys.begin(), keys.end(), "player_data"), keys.end());
        EXPECT_EQ(std::find(keys.begin(), keys.end(), "filler_150"), keys.end());
        // A page has room for at most 53 values of 77 bytes like filler 150's, so well over half
        // of the 300 must come back.
        EXPECT_GT(keys.size(), static_cast<size_t>(kFillers) / 2);
        EXPECT_TRUE(store.HasKey("filler_0"));
        EXPECT_TRUE(store.HasKey("filler_" + std::to_string(kFillers - 1)));
        EXPECT_EQ(store.GetString("player_data"), kProgress);
    }
    // This is SQLite's text for SQLITE_OK; finding it would mean the log gave a success code as
    // the reason for the damage.
    EXPECT_FALSE(log.Contains("not an error"));
    EXPECT_TRUE(log.Contains("of its settings were recovered"));

    notices.clear();
    SettingsStore reopened(file);
    Watch(reopened);
    EXPECT_TRUE(notices.empty()) << "the store was rebuilt sound";
    EXPECT_EQ(reopened.GetString("player_data"), kProgress);
}

TEST_F(SettingsStoreTroubleTest, AnotherProgramsDatabaseIsSetAsideUnreadAndUnchanged) {
    // The first schema has a table with the store's own table name and a familiar key but other
    // columns, so the name alone must not pass for a match. The second has no such table at all.
    for (const char* foreign : {"CREATE TABLE settings(name TEXT PRIMARY KEY, value TEXT);"
                                "INSERT INTO settings VALUES('player_data', 'theirs');",
                                "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);"}) {
        SCOPED_TRACE(foreign);
        fs::remove_all(dir);
        fs::create_directories(dir);
        notices.clear();
        {
            OtherSqliteConnection other(file);
            ASSERT_EQ(other.Exec(foreign), SQLITE_OK);
        }
        // Taken after the other connection has closed, so the snapshot is the finished file.
        const std::string theirs = Bytes(file);
        engine::LogCapture log;
        {
            SettingsStore store(file);
            Watch(store);
            ASSERT_EQ(Kinds(), std::vector{StoreNotice::Kind::Foreign});
            ASSERT_TRUE(notices[0].keptAt);
            EXPECT_EQ(Bytes(*notices[0].keptAt), theirs);
            EXPECT_TRUE(log.Contains(notices[0].keptAt->string()));
            EXPECT_EQ(store.GetString("player_data", "none"), "none");
            EXPECT_TRUE(store.SetString("player_data", kProgress));
        }
        EXPECT_EQ(SettingsStore(file).GetString("player_data"), kProgress);
    }
}

}  // namespace
