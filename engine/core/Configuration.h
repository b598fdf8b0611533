#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// Configuration values: an environment variable PICKLEBALL_<KEY> (upper case, '.' and '-'
// as '_') wins over the settings file, which wins over the caller's default.
class Configuration {
public:
    // A settings file larger than this is refused unread.
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    // Reads a JSON object of keys to strings, numbers or booleans. False (and logs) when unreadable
    // or larger than MaxFileBytes.
    static bool LoadFile(const std::filesystem::path& path);
    static void Set(const std::string& key, const std::string& value);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    // A finite number from lowest to highest; the fallback, with a log line, for anything else.
    static double GetNumber(const std::string& key, double fallback, double lowest, double highest);
    // A whole number from lowest to highest; the fallback, with a log line, for anything else.
    static int GetInteger(const std::string& key, int fallback, int lowest, int highest);
    static bool GetBool(const std::string& key, bool fallback);
    static void Clear();
    static std::string EnvironmentName(const std::string& key);

private:
    static std::map<std::string, std::string>& Values();
};

}  // namespace engine
