#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kString = 1;
constexpr int kFloat = 2;

std::unique_ptr<SettingsStore>& DefaultStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
}  // namespace

SettingsStore::SettingsStore(const std::filesystem::path& file) : file_(file) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (!Open()) {
        MoveAside(db_ ? sqlite3_errmsg(db_) : "cannot open");
        if (!Open()) {
            Log::Error("the settings store " + file_.string() + " cannot be created; settings are kept in memory only");
            if (db_) sqlite3_close(db_);
            sqlite3_open(":memory:", &db_);
            sqlite3_exec(db_, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, text TEXT, number REAL)",
                         nullptr, nullptr, nullptr);
        }
    }
}

SettingsStore::~SettingsStore() {
    if (db_) sqlite3_close(db_);
}

bool SettingsStore::Open() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A rollback journal commits by deleting the journal file; EXTRA syncs the journal, the database
    // and then the directory of the deleted journal, so a statement's write is on disk when it returns.
    // FULL leaves the deletion unsynced, and a power loss right after could roll the write back.
    const char* setup =
        "PRAGMA journal_mode=DELETE;"
        "PRAGMA synchronous=EXTRA;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, text TEXT, number REAL);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    auto result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return result && std::string(result) == "ok";
}

void SettingsStore::MoveAside(const std::string& reason) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto target = file_;
    target += ".unreadable-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        auto side = file_;
        side += suffix;
        auto sideTarget = target;
        sideTarget += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideTarget, ignored);
    }
    if (ec) {
        Log::Error("the settings store " + file_.string() + " cannot be read (" + reason + ") and could not be moved aside: " +
                   ec.message());
        return;
    }
    movedAside_ = target;
    Log::Error("the settings store " + file_.string() + " cannot be read (" + reason + "); it was moved to " +
               target.string() + " and the game starts with empty settings");
}

void SettingsStore::Write(const std::string& key, int kind, const std::string* text, const double* number) {
    Statement stmt(db_, "INSERT INTO settings(key, kind, text, number) VALUES(?1, ?2, ?3, ?4) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text = excluded.text, number = excluded.number");
    if (!stmt) {
        Log::Error(std::string("settings write failed: ") + sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt.get(), 2, kind);
    if (text) sqlite3_bind_text(stmt.get(), 3, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt.get(), 3);
    if (number) sqlite3_bind_double(stmt.get(), 4, *number);
    else sqlite3_bind_null(stmt.get(), 4);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) Log::Error(std::string("settings write failed: ") + sqlite3_errmsg(db_));
}

void SettingsStore::SetString(const std::string& key, const std::string& value) { Write(key, kString, &value, nullptr); }

void SettingsStore::SetFloat(const std::string& key, float value) {
    double number = value;
    Write(key, kFloat, nullptr, &number);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    Statement stmt(db_, "SELECT text FROM settings WHERE key = ?1 AND kind = 1");
    if (!stmt) return fallback;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fallback;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
    int size = sqlite3_column_bytes(stmt.get(), 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    Statement stmt(db_, "SELECT number FROM settings WHERE key = ?1 AND kind = 2");
    if (!stmt) return fallback;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fallback;
    return static_cast<float>(sqlite3_column_double(stmt.get(), 0));
}

bool SettingsStore::HasKey(const std::string& key) const {
    Statement stmt(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!stmt) return false;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
    Statement stmt(db_, "DELETE FROM settings WHERE key = ?1");
    if (!stmt) return;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(stmt.get());
}

void SettingsStore::DeleteAll() { sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr); }

SettingsStore::Durability SettingsStore::durability() const {
    Durability durability;
    Statement journal(db_, "PRAGMA journal_mode");
    if (journal && sqlite3_step(journal.get()) == SQLITE_ROW) {
        auto mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (mode) durability.journalMode = mode;
    }
    Statement sync(db_, "PRAGMA synchronous");
    if (sync && sqlite3_step(sync.get()) == SQLITE_ROW) durability.synchronous = sqlite3_column_int(sync.get(), 0);
    return durability;
}

void SettingsStore::Install(std::unique_ptr<SettingsStore> store) { DefaultStore() = std::move(store); }

SettingsStore& SettingsStore::Default() {
    auto& store = DefaultStore();
    if (!store) store = std::make_unique<SettingsStore>(":memory:");
    return *store;
}

bool SettingsStore::HasDefault() { return DefaultStore() != nullptr; }

}  // namespace engine
