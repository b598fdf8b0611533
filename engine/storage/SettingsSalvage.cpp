/*
 * Collects rowids from four scans into one ordered set, then runs a single prepared lookup once
 * per id, on a connection of its own that cannot write. Ids found by several scans are looked up
 * once, and rows come back in rowid order. A scan or lookup that fails just yields less, so the
 * result may be partial or empty and the caller gets no error.
 */
#include "engine/storage/SettingsSalvage.h"

#include <sqlite3.h>

#include <set>

#include "engine/storage/SqliteStatement.h"

namespace engine {
namespace {

// Adds the first column of every row the query yields until the first error.
void CollectIds(sqlite3* db, const char* sql, std::set<sqlite3_int64>& ids) {
    SqliteStatement stmt(db, sql);
    if (!stmt) return;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) ids.insert(sqlite3_column_int64(stmt.get(), 0));
}

// Keeps SQL NULL apart from an empty string, so a float row's missing text stays missing. The size
// is asked for after the text, since fetching the text may convert the value.
std::optional<std::string> TextColumn(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int size = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

std::optional<SettingsRow> LookUp(sqlite3_stmt* lookup, sqlite3_int64 id) {
    // A statement that has been stepped takes no new binding until it is reset.
    sqlite3_reset(lookup);
    sqlite3_bind_int64(lookup, 1, id);
    // The index can name a row whose table page is unreadable; the step then fails and only that
    // row is skipped.
    if (sqlite3_step(lookup) != SQLITE_ROW) return std::nullopt;
    auto key = TextColumn(lookup, 0);
    if (!key) return std::nullopt;
    SettingsRow row;
    row.key = *key;
    row.kind = sqlite3_column_int(lookup, 1);
    row.text = TextColumn(lookup, 2);
    if (sqlite3_column_type(lookup, 3) != SQLITE_NULL) row.number = sqlite3_column_double(lookup, 3);
    return row;
}

}  // namespace

std::vector<SettingsRow> SettingsSalvage::Read(const std::filesystem::path& file) {
    std::vector<SettingsRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    std::set<sqlite3_int64> ids;
    CollectIds(db, "SELECT rowid FROM settings ORDER BY rowid", ids);
    CollectIds(db, "SELECT rowid FROM settings ORDER BY rowid DESC", ids);
    // The key index is a separate tree, so it still names the rows that lie beyond a bad table page.
    CollectIds(db, "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key", ids);
    CollectIds(db, "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1 ORDER BY key DESC", ids);

    {
        // Finalized before the connection closes.
        SqliteStatement lookup(db, "SELECT key, kind, text, number FROM settings WHERE rowid = ?1");
        for (sqlite3_int64 id : ids) {
            if (!lookup) break;
            if (auto row = LookUp(lookup.get(), id)) rows.push_back(std::move(*row));
        }
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace engine
