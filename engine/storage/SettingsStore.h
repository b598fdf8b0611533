#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/SettingsRow.h"
#include "engine/storage/StoreNotice.h"

struct sqlite3;

namespace engine {

// Key-value settings of strings and floats on SQLite. Every write is durable when the call returns.
// The store never overwrites what it cannot account for: a file another process holds locked or that
// cannot be written is read into memory and left alone; a damaged file is read back as far as it can
// be and then moved aside; a file with some other program's tables is moved aside unread. A write
// that fails even when retried leaves the store in memory from then on. Each of these raises a notice.
class SettingsStore {
public:
    using NoticeHandler = std::function<void(const StoreNotice&)>;

    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The setters and deleters return whether the change reached the file (a store made on
    // ":memory:" counts as saving); when not, the change is still kept in memory for this session.
    bool SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool HasKey(const std::string& key) const;
    bool DeleteKey(const std::string& key);
    bool DeleteAll();

    const std::filesystem::path& file() const { return file_; }
    // Whether changes reach the file.
    bool saving() const { return saving_; }
    // Where the file found at start was moved, if it was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

    // Notices wait in the store until a handler is set; it receives them then, and later ones as they
    // happen. An empty handler makes them wait again.
    void SetNoticeHandler(NoticeHandler handler);

    // How the connection keeps writes, as SQLite reports it.
    struct Durability {
        std::string journalMode;  // PRAGMA journal_mode: "delete", "truncate", "wal", "memory", "off", ...
        int synchronous = 0;      // PRAGMA synchronous: 0 OFF, 1 NORMAL, 2 FULL, 3 EXTRA
    };
    Durability durability() const;

    // The store the game uses; installed by the application at start-up.
    static void Install(std::unique_ptr<SettingsStore> store);
    static SettingsStore& Default();
    static bool HasDefault();

private:
    enum class Health { Usable, Held, NotWritable, Damaged, Foreign, CannotOpen };
    // One change, run against whichever connection holds the settings; returns SQLite's result code.
    using Change = std::function<int(sqlite3*)>;

    Health OpenFile(std::string& reason);
    // A lock another connection holds explains a failure before anything else does.
    static Health HeldOr(int code, Health otherwise);
    Health CheckTables(std::string& reason);
    Health CheckWritable(std::string& reason);
    void UseMemory(const std::vector<SettingsRow>& rows);
    void KeepInMemory(StoreNotice::Kind kind, const std::string& reason);
    void RecoverDamaged(const std::string& reason);
    void SetForeignFileAside(const std::string& reason);
    std::optional<std::filesystem::path> MoveAside(const std::string& tag, std::string& failure);
    bool OpenFresh();
    bool Apply(const Change& change);
    void Report(StoreNotice notice);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool saving_ = true;
    std::optional<std::filesystem::path> movedAside_;
    NoticeHandler noticeHandler_;
    std::vector<StoreNotice> pendingNotices_;
};

}  // namespace engine
