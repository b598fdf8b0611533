#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps its files: the directory given on the command line, or the
// platform's per-user data folder.
class Paths {
public:
    static void SetDataDirectory(const std::filesystem::path& directory);
    // Created on first use.
    static std::filesystem::path DataDirectory();
    // The read-only data shipped with the game (scene values, animation clips, shaders).
    static std::filesystem::path AssetsDirectory();
    static void SetAssetsDirectory(const std::filesystem::path& directory);
};

}  // namespace engine
