#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// Configuration values: an environment variable PICKLEBALL_<KEY> (upper case, '.' and '-'
// as '_') wins over the settings file, which wins over the caller's default.
class Configuration {
public:
    // Reads a JSON object of keys to strings, numbers or booleans. False (and logs) when unreadable.
    static bool LoadFile(const std::filesystem::path& path);
    static void Set(const std::string& key, const std::string& value);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static double GetNumber(const std::string& key, double fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static void Clear();
    static std::string EnvironmentName(const std::string& key);

private:
    static std::map<std::string, std::string>& Values();
};

}  // namespace engine
