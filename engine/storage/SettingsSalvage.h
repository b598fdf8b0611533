#pragma once
#include <filesystem>
#include <vector>

#include "engine/storage/SettingsRow.h"

namespace engine {

// Reads what can still be read of a damaged settings file, without writing to it. A scan stops at
// the first bad page, so the rows' ids are gathered from both ends of the table and from its key
// index, and then every row is looked up on its own: only the rows kept on a bad page are lost.
class SettingsSalvage {
public:
    static std::vector<SettingsRow> Read(const std::filesystem::path& file);
};

}  // namespace engine
