#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Something the player has to hear about the settings store: it does not save, or the file it
// found had to be set aside.
struct StoreNotice {
    enum class Kind {
        HeldElsewhere,  // another process held the file locked; this session keeps its settings in memory
        NotWritable,    // the file or its folder cannot be written; this session keeps its settings in memory
        WriteFailed,    // a write failed even when retried; from then on settings are kept in memory
        Damaged,        // the file was damaged; what could still be read was recovered
        Foreign,        // the file holds some other program's tables; it was not read
        CannotCreate,   // no file could be opened or created; settings are kept in memory
    };

    Kind kind = Kind::WriteFailed;
    std::filesystem::path file;
    // Whether changes reach the file from now on.
    bool saving = false;
    // HeldElsewhere, NotWritable, WriteFailed: whether the file's settings could be read into memory.
    bool settingsRead = false;
    // Where the file found at start was moved, when it was.
    std::optional<std::filesystem::path> keptAt;
    // Damaged: the keys whose values were read back.
    std::vector<std::string> recoveredKeys;
    // SQLite's or the system's own words, for the log.
    std::string reason;
};

}  // namespace engine
