#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A second connection to a SQLite file, as another process would have, that can hold its locks:
// "BEGIN IMMEDIATE" takes the write lock (others may still read), "BEGIN EXCLUSIVE" shuts out
// readers too. The lock goes with Release or the object.
class OtherSqliteConnection {
public:
    explicit OtherSqliteConnection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~OtherSqliteConnection() { sqlite3_close(db_); }
    OtherSqliteConnection(const OtherSqliteConnection&) = delete;
    OtherSqliteConnection& operator=(const OtherSqliteConnection&) = delete;

    // Runs SQL; returns SQLite's result code.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Takes a lock with "BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE" and, for the exclusive one, reads so
    // that SQLite really takes it.
    bool Hold(const std::string& begin) {
        if (Exec(begin) != SQLITE_OK) return false;
        return Exec("SELECT count(*) FROM sqlite_schema") == SQLITE_OK;
    }
    void Release() { Exec("ROLLBACK"); }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testing_support
