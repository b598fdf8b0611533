/*
 * Keeps settings in one SQLite table and decides, when a store is made, whether its file can be
 * used. The constructor checks the file through OpenFile, and a result other than Usable leads to
 * a path that ends with db_ on a memory database or on a new file. Getters query db_ directly,
 * while setters and deleters hand Apply a function to run on it, because db_ may be swapped for a
 * memory copy after failed tries. saving_ starts true and, once false, is never set back. Problems
 * go through Report, which holds them until a handler is set.
 */
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/SettingsSalvage.h"
#include "engine/storage/SqliteStatement.h"

namespace engine {
namespace {
// Values of the kind column. The getters' queries spell them out as 1 and 2, so a change here has
// to be made there too, and files already written keep the old numbers.
constexpr int kString = 1;
constexpr int kFloat = 2;
// CheckTables compares the column names and their order, so a column added here alone would make
// the store take its own files for another program's.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, text TEXT, number REAL)";
// How long opening waits for a lock another process holds, and how long each try of a write waits.
constexpr int kOpenWaitMs = 1500;
constexpr int kWriteWaitMs = 250;
// Against a lasting lock, a write waits about 3 x 250 = 750 ms before Apply gives up on the file.
constexpr int kWriteAttempts = 3;

std::unique_ptr<SettingsStore>& DefaultStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::string TextAt(sqlite3_stmt* stmt, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Ten names give the first eight followed by ", ... (10 in all)", which keeps a log line short.
std::string Join(const std::vector<std::string>& names, size_t most = 8) {
    std::string joined;
    for (size_t i = 0; i < names.size() && i < most; ++i) joined += (i ? ", " : "") + names[i];
    if (names.size() > most) joined += ", ... (" + std::to_string(names.size()) + " in all)";
    return joined;
}

// Success is SQLITE_DONE, also when an existing key is left alone because replace is false. With
// replace true the kind, text and number are all overwritten, so a key that changes type keeps
// nothing of its old value.
int Upsert(sqlite3* db, const SettingsRow& row, bool replace) {
    SqliteStatement stmt(db, replace ? "INSERT INTO settings(key, kind, text, number) VALUES(?1, ?2, ?3, ?4) "
                                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, text = excluded.text, "
                                       "number = excluded.number"
                                     : "INSERT INTO settings(key, kind, text, number) VALUES(?1, ?2, ?3, ?4) "
                                       "ON CONFLICT(key) DO NOTHING");
    if (!stmt) return sqlite3_errcode(db);
    sqlite3_bind_text(stmt.get(), 1, row.key.c_str(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt.get(), 2, row.kind);
    if (row.text) sqlite3_bind_text(stmt.get(), 3, row.text->c_str(), static_cast<int>(row.text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt.get(), 3);
    if (row.number) sqlite3_bind_double(stmt.get(), 4, *row.number);
    else sqlite3_bind_null(stmt.get(), 4);
    return sqlite3_step(stmt.get());
}

// Writes the rows in one transaction; a key seen twice keeps its first value.
int InsertRows(sqlite3* db, const std::vector<SettingsRow>& rows) {
    if (rows.empty()) return SQLITE_OK;
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows before the first row.
    // A row that fails rolls back the ones before it.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (const SettingsRow& row : rows) {
        rc = Upsert(db, row, false);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return rc;
        }
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

std::vector<std::string> KeysOf(const std::vector<SettingsRow>& rows) {
    std::vector<std::string> keys;
    for (const SettingsRow& row : rows) keys.push_back(row.key);
    return keys;
}
}  // namespace

SettingsStore::SettingsStore(const std::filesystem::path& file) : file_(file) {
    // A store asked for in memory keeps saving_ true, so its setters report success and no notice
    // is raised.
    if (file_ == ":memory:") {
        UseMemory({});
        return;
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::string reason;
    switch (OpenFile(reason)) {
        case Health::Usable: return;
        case Health::Held: KeepInMemory(StoreNotice::Kind::HeldElsewhere, reason); return;
        case Health::NotWritable: KeepInMemory(StoreNotice::Kind::NotWritable, reason); return;
        case Health::Damaged: RecoverDamaged(reason); return;
        case Health::Foreign: SetForeignFileAside(reason); return;
        case Health::CannotOpen: break;
    }
    Log::Error("the settings store " + file_.string() + " cannot be opened or created (" + reason +
               "); settings are kept in memory and nothing is saved this session");
    UseMemory({});
    saving_ = false;
    StoreNotice notice;
    notice.kind = StoreNotice::Kind::CannotCreate;
    notice.file = file_;
    notice.reason = reason;
    Report(std::move(notice));
}

SettingsStore::~SettingsStore() {
    if (db_) sqlite3_close(db_);
}

// The order of the checks matters: the tables come first, so a foreign file is recognised before
// CheckWritable sets its journal mode or creates a table in it. On a result other than CannotOpen
// db_ stays open, which lets KeepInMemory copy from it.
SettingsStore::Health SettingsStore::OpenFile(std::string& reason) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can return a handle even when the open fails. It holds the message, so that is
        // copied before the handle is closed.
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return Health::CannotOpen;
    }
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    if (Health tables = CheckTables(reason); tables != Health::Usable) return tables;
    {
        // The block finalizes the check, and so ends its read, before CheckWritable takes the
        // write lock. Only the first row is read: it is "ok" or the first problem found.
        SqliteStatement check(db_, "PRAGMA quick_check");
        int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) {
            reason = sqlite3_errmsg(db_);
            return HeldOr(rc, Health::Damaged);
        }
        std::string result = TextAt(check.get(), 0);
        if (result != "ok") {
            std::replace(result.begin(), result.end(), '\n', ' ');
            reason = result;
            return Health::Damaged;
        }
    }
    if (Health writable = CheckWritable(reason); writable != Health::Usable) return writable;
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return Health::Usable;
}

SettingsStore::Health SettingsStore::HeldOr(int code, Health otherwise) {
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xff is 5,
    // SQLITE_BUSY.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Health::Held : otherwise;
}

SettingsStore::Health SettingsStore::CheckTables(std::string& reason) {
    std::vector<std::string> tables;
    {
        SqliteStatement list(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        int rc = list ? sqlite3_step(list.get()) : sqlite3_errcode(db_);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(list.get())) tables.push_back(TextAt(list.get(), 0));
        // An end other than SQLITE_DONE means the list is incomplete, and judging a file by part
        // of its tables could take it for a foreign one.
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(db_);
            return HeldOr(rc, Health::Damaged);
        }
    }
    // A new or empty file has no tables yet; CheckWritable creates settings in it.
    if (tables.empty()) return Health::Usable;
    if (std::find(tables.begin(), tables.end(), "settings") == tables.end()) {
        reason = "its tables are " + Join(tables) + ", and none is called settings";
        return Health::Foreign;
    }
    std::vector<std::string> columns;
    {
        SqliteStatement info(db_, "PRAGMA table_info(settings)");
        int rc = info ? sqlite3_step(info.get()) : sqlite3_errcode(db_);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(info.get())) columns.push_back(TextAt(info.get(), 1));
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errmsg(db_);
            return HeldOr(rc, Health::Damaged);
        }
    }
    // Names and order have to match exactly; the declared types are not compared.
    if (columns != std::vector<std::string>{"key", "kind", "text", "number"}) {
        reason = "its settings table has the columns " + Join(columns);
        return Health::Foreign;
    }
    return Health::Usable;
}

SettingsStore::Health SettingsStore::CheckWritable(std::string& reason) {
    // SQLite falls back to read-only access when the system refuses to open the file for writing,
    // and the open still succeeds.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return Health::NotWritable;
    }
    // A rollback journal commits by deleting the journal file; EXTRA syncs the journal, the database
    // and then the directory of the deleted journal, so a statement's write is on disk when it returns.
    // FULL leaves the deletion unsynced, and a power loss right after could roll the write back.
    // The trial change, rolled back, takes the write lock and creates the journal in the folder, so a
    // lock held elsewhere or a folder that cannot be written shows now rather than at the first save.
    std::string setup = std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=EXTRA; BEGIN IMMEDIATE; ") + kSchema +
                        "; SAVEPOINT probe; INSERT OR REPLACE INTO settings(key, kind) VALUES(' write probe ', 0); "
                        "ROLLBACK TO probe; RELEASE probe; COMMIT;";
    char* message = nullptr;
    int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return Health::Usable;
    reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    // sqlite3_exec stops at the first statement that fails, perhaps inside the transaction, which
    // would then stay open while KeepInMemory copies the file.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return HeldOr(rc, Health::NotWritable);
}

void SettingsStore::UseMemory(const std::vector<SettingsRow>& rows) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    sqlite3_open(":memory:", &db_);
    sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    InsertRows(db_, rows);
}

// Reached from the constructor and, after failed writes, from Apply. The memory database is filled
// before the file's connection closes, as that connection is the source. If the copy fails, for
// instance because the other process locks out readers too, the table is created empty instead.
void SettingsStore::KeepInMemory(StoreNotice::Kind kind, const std::string& reason) {
    sqlite3* memory = nullptr;
    sqlite3_open(":memory:", &memory);
    bool copied = false;
    if (db_) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_close(db_);
    }
    db_ = memory;
    sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    saving_ = false;

    std::string what;
    switch (kind) {
        case StoreNotice::Kind::HeldElsewhere: what = "is held locked by another process"; break;
        case StoreNotice::Kind::NotWritable: what = "cannot be written"; break;
        default: what = "failed a write " + std::to_string(kWriteAttempts) + " times"; break;
    }
    std::string kept = copied ? "its settings were read into memory"
                              : "it could not be read either, so the settings start empty in memory";
    Log::Error("the settings store " + file_.string() + " " + what + " (" + reason + "); " + kept +
               ", the file is left as it is and nothing more is saved this session");
    StoreNotice notice;
    notice.kind = kind;
    notice.file = file_;
    notice.settingsRead = copied;
    notice.reason = reason;
    Report(std::move(notice));
}

// The salvage comes before MoveAside, because it reads the file at file_, and the store's own
// connection is closed before either. The rows stay in hand until the end, so they can go to a new
// file or, failing that, to memory.
void SettingsStore::RecoverDamaged(const std::string& reason) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    std::vector<SettingsRow> rows = SettingsSalvage::Read(file_);
    StoreNotice notice;
    notice.kind = StoreNotice::Kind::Damaged;
    notice.file = file_;
    notice.reason = reason;
    notice.recoveredKeys = KeysOf(rows);
    std::string failure;
    notice.keptAt = MoveAside("damaged", failure);
    movedAside_ = notice.keptAt;

    std::string recovered = rows.empty() ? "nothing of it could be recovered"
                                         : std::to_string(rows.size()) + " of its settings were recovered (" +
                                               Join(notice.recoveredKeys) + ")";
    std::string head = "the settings store " + file_.string() + " cannot be read (" + reason + "): " + recovered;
    // Each step runs only if the one before succeeded. When the new file opens but the rows do not
    // go in, UseMemory closes it and keeps the rows in memory.
    if (notice.keptAt && OpenFresh() && InsertRows(db_, rows) == SQLITE_OK) {
        notice.saving = true;
        Log::Error(head + "; the damaged file was moved to " + notice.keptAt->string() +
                   " and the store starts again from what was recovered");
    } else {
        UseMemory(rows);
        saving_ = false;
        std::string where = notice.keptAt ? "the damaged file was moved to " + notice.keptAt->string() +
                                                " but no new store can be written"
                                          : "the damaged file could not be moved aside (" + failure +
                                                ") and is left as it is";
        Log::Error(head + "; " + where + ", so the settings are kept in memory and nothing is saved this session");
    }
    Report(std::move(notice));
}

void SettingsStore::SetForeignFileAside(const std::string& reason) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    StoreNotice notice;
    notice.kind = StoreNotice::Kind::Foreign;
    notice.file = file_;
    notice.reason = reason;
    std::string failure;
    notice.keptAt = MoveAside("foreign", failure);
    movedAside_ = notice.keptAt;
    std::string head = "the settings store " + file_.string() + " is not this game's (" + reason + ")";
    if (notice.keptAt && OpenFresh()) {
        notice.saving = true;
        Log::Error(head + "; it was moved, unread and unchanged, to " + notice.keptAt->string() +
                   " and the game starts with empty settings");
    } else {
        UseMemory({});
        saving_ = false;
        std::string where = notice.keptAt ? "it was moved, unread and unchanged, to " + notice.keptAt->string() +
                                                " but no new store can be written"
                                          : "it could not be moved aside (" + failure + ") and is left unread and unchanged";
        Log::Error(head + "; " + where + ", so the game starts with empty settings in memory and saves nothing this session");
    }
    Report(std::move(notice));
}

// Renames within the same folder, so no contents are copied. An empty result means the file is
// still at file_ and failure holds the system's words.
std::optional<std::filesystem::path> SettingsStore::MoveAside(const std::string& tag, std::string& failure) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto target = file_;
    target += "." + tag + "-" + std::to_string(stamp);
    std::error_code ec;
    // A file a.db set aside as damaged at second 100 becomes a.db.damaged-100; if that name is
    // taken, a.db.damaged-100-2, then -3, so an earlier copy is not replaced.
    for (int copy = 2; std::filesystem::exists(target, ec); ++copy) {
        target = file_;
        target += "." + tag + "-" + std::to_string(stamp) + "-" + std::to_string(copy);
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        failure = ec.message();
        return std::nullopt;
    }
    // SQLite finds these files by the database's name. Moved along, they stay with their database;
    // a journal left behind could be rolled back into the new file at the old path.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        auto side = file_;
        side += suffix;
        auto sideTarget = target;
        sideTarget += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideTarget, ignored);
    }
    return target;
}

// Runs once MoveAside has freed the path, so OpenFile creates the file and puts it through the
// same checks. A failure may leave db_ open; the callers' UseMemory closes it.
bool SettingsStore::OpenFresh() {
    std::string reason;
    if (OpenFile(reason) == Health::Usable) return true;
    Log::Error("a new settings store " + file_.string() + " cannot be started (" + reason + ")");
    return false;
}

// Once saving_ is false the change still runs, on the memory database, but false tells the caller
// that it did not reach the file.
bool SettingsStore::Apply(const Change& change) {
    if (!saving_) {
        change(db_);
        return false;
    }
    std::string error;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        int rc = change(db_);
        // A stepped statement ends with SQLITE_DONE, sqlite3_exec with SQLITE_OK.
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
        error = sqlite3_errmsg(db_);
    }
    KeepInMemory(StoreNotice::Kind::WriteFailed, error);
    // db_ is now the memory database, which lacks the change that failed.
    change(db_);
    return false;
}

void SettingsStore::Report(StoreNotice notice) {
    if (!noticeHandler_) {
        pendingNotices_.push_back(std::move(notice));
        return;
    }
    noticeHandler_(notice);
}

void SettingsStore::SetNoticeHandler(NoticeHandler handler) {
    noticeHandler_ = std::move(handler);
    if (!noticeHandler_) return;
    std::vector<StoreNotice> waiting;
    // The list is taken out first, so each notice is delivered once and the loop does not run over
    // a list that the handler's own calls could change.
    waiting.swap(pendingNotices_);
    for (const StoreNotice& notice : waiting) noticeHandler_(notice);
}

bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    SettingsRow row{key, kString, value, std::nullopt};
    return Apply([row](sqlite3* db) { return Upsert(db, row, true); });
}

bool SettingsStore::SetFloat(const std::string& key, float value) {
    // Widening to SQLite's double is exact, so a finite value comes back unchanged: 0.1f is stored
    // as 0.10000000149011612 and GetFloat narrows it to 0.1f again.
    SettingsRow row{key, kFloat, std::nullopt, static_cast<double>(value)};
    return Apply([row](sqlite3* db) { return Upsert(db, row, true); });
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    // Only string rows match, so a key that holds a float gives the fallback just like a missing
    // key; nothing is converted.
    SqliteStatement stmt(db_, "SELECT text FROM settings WHERE key = ?1 AND kind = 1");
    if (!stmt) return fallback;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fallback;
    return TextAt(stmt.get(), 0);
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    SqliteStatement stmt(db_, "SELECT number FROM settings WHERE key = ?1 AND kind = 2");
    if (!stmt) return fallback;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fallback;
    return static_cast<float>(sqlite3_column_double(stmt.get(), 0));
}

bool SettingsStore::HasKey(const std::string& key) const {
    SqliteStatement stmt(db_, "SELECT 1 FROM settings WHERE key = ?1");
    if (!stmt) return false;
    sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// A key that is not there also ends in SQLITE_DONE, so true means the delete ran, not that a row
// was removed.
bool SettingsStore::DeleteKey(const std::string& key) {
    return Apply([key](sqlite3* db) {
        SqliteStatement stmt(db, "DELETE FROM settings WHERE key = ?1");
        if (!stmt) return sqlite3_errcode(db);
        sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        return sqlite3_step(stmt.get());
    });
}

bool SettingsStore::DeleteAll() {
    return Apply([](sqlite3* db) { return sqlite3_exec(db, "DELETE FROM settings", nullptr, nullptr, nullptr); });
}

SettingsStore::Durability SettingsStore::durability() const {
    Durability durability;
    SqliteStatement journal(db_, "PRAGMA journal_mode");
    if (journal && sqlite3_step(journal.get()) == SQLITE_ROW) durability.journalMode = TextAt(journal.get(), 0);
    SqliteStatement sync(db_, "PRAGMA synchronous");
    if (sync && sqlite3_step(sync.get()) == SQLITE_ROW) durability.synchronous = sqlite3_column_int(sync.get(), 0);
    return durability;
}

// The store installed before is destroyed and its connection closed, so a reference obtained from
// Default must not be kept across this call.
void SettingsStore::Install(std::unique_ptr<SettingsStore> store) { DefaultStore() = std::move(store); }

SettingsStore& SettingsStore::Default() {
    auto& store = DefaultStore();
    // A program that installed nothing gets a memory store, whose settings end with it; from then
    // on HasDefault is true.
    if (!store) store = std::make_unique<SettingsStore>(":memory:");
    return *store;
}

bool SettingsStore::HasDefault() { return DefaultStore() != nullptr; }

}  // namespace engine
