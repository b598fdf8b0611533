#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

// Key-value settings of strings and floats on SQLite. Every write is durable when the call
// returns. A file that cannot be read is moved aside (never wiped) and an empty store used.
class SettingsStore {
public:
    explicit SettingsStore(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file was moved when this store opened, if it was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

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
    bool Open();
    void MoveAside(const std::string& reason);
    void Write(const std::string& key, int kind, const std::string* text, const double* number);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace engine
