/*
 * Resolves the data and assets directories. Each is kept in a function-local static: a value from
 * its setter is used as it is, and an empty one is filled on first request and then reused.
 */
#include "engine/core/Paths.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& DataDir() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path& AssetsDir() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void Paths::SetDataDirectory(const std::filesystem::path& directory) { DataDir() = directory; }

std::filesystem::path Paths::DataDirectory() {
    auto& dir = DataDir();
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("velbrook", "pickleball")) {
            dir = pref;
            // SDL allocates this string, so SDL must free it.
            SDL_free(pref);
        } else {
            dir = std::filesystem::temp_directory_path() / "pickleball";
        }
    }
    // With an error_code a failure does not throw, and the path is returned even if the directory
    // could not be made.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Paths::SetAssetsDirectory(const std::filesystem::path& directory) { AssetsDir() = directory; }

std::filesystem::path Paths::AssetsDirectory() {
    auto& dir = AssetsDir();
    if (dir.empty()) {
        if (const char* env = std::getenv("PICKLEBALL_ASSETS")) {
            dir = env;
        } else {
            dir = std::filesystem::path(PICKLEBALL_SOURCE_DIR) / "assets";
        }
    }
    return dir;
}

}  // namespace engine
