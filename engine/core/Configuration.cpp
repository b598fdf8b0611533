/*
 * Keeps one process-wide table of text settings and answers typed lookups from it. LoadFile and
 * Set write into the same map, so for one key the later call wins, while Get asks the environment
 * first at every lookup. GetNumber, GetInteger and GetBool all go through Get and turn its text
 * into a value, handing back the caller's fallback when the text is missing or does not fit.
 */
#include "engine/core/Configuration.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// Built at first use, so a static initialiser in another source file can already read or set
// values.
std::map<std::string, std::string>& Configuration::Values() {
    static std::map<std::string, std::string> values;
    return values;
}

bool Configuration::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read the settings file " + path.string());
        return false;
    }
    // Read one byte past the limit rather than asking for the size, which a pipe or a device does not have.
    std::string text;
    // The extra byte tells a file of exactly 1048576 bytes, which is accepted, from a longer one,
    // which fills all 1048577.
    text.resize(MaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer puts the stream in a failed state, but gcount still holds
    // what was read.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MaxFileBytes) {
        Log::Error("the settings file " + path.string() + " is larger than " + std::to_string(MaxFileBytes / 1024) +
                   " KiB; a settings file holds a few keys");
        return false;
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("the settings file " + path.string() + " is not a JSON object");
        return false;
    }
    // All refusals of the whole file come before this loop, so a failed load changes nothing. Keys
    // already in the table and absent from the file stay.
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) Values()[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) Values()[key] = value.dump();
        else Log::Warning("settings file key '" + key + "' ignored: not a string, number or boolean");
    }
    return true;
}

void Configuration::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Configuration::EnvironmentName(const std::string& key) {
    std::string name = "PICKLEBALL_";
    for (char c : key) {
        // "net.port-2" gives PICKLEBALL_NET_PORT_2. The casts matter because the character
        // functions are undefined for negative char values.
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_');
    }
    return name;
}

std::string Configuration::Get(const std::string& key, const std::string& fallback) {
    // A variable that is set but empty still wins over the file; GetNumber and GetInteger then
    // take the empty text as no value.
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

namespace {

std::string Shown(double number) {
    // The JSON form is short (0.1, not 0.100000) but writes infinity and NaN as null, hence the
    // second form.
    std::string text = nlohmann::json(number).dump();
    return text == "null" ? std::to_string(number) : text;
}

void ReportRefused(const std::string& key, const std::string& text, const std::string& wanted, const std::string& fallback) {
    Log::Error("configuration " + key + " is '" + text + "', not " + wanted + "; using " + fallback);
}

}  // namespace

double Configuration::GetNumber(const std::string& key, double fallback, double lowest, double highest) {
    const std::string text = Get(key, "");
    if (text.empty()) return fallback;
    double value = 0.0;
    // from_chars ignores the locale and skips no leading space or plus sign. The test of end
    // refuses trailing text, as in "12px".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the range test below refuses.
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= lowest &&
        value <= highest)
        return value;
    ReportRefused(key, text, "a number from " + Shown(lowest) + " to " + Shown(highest), Shown(fallback));
    return fallback;
}

int Configuration::GetInteger(const std::string& key, int fallback, int lowest, int highest) {
    const std::string text = Get(key, "");
    if (text.empty()) return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2.5" is refused because parsing stops at the point, and a number too large for an int comes
    // back as an error, not wrapped round.
    if (error == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest) return value;
    ReportRefused(key, text, "a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest),
                  std::to_string(fallback));
    return fallback;
}

bool Configuration::GetBool(const std::string& key, bool fallback) {
    std::string text = Get(key, "");
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

void Configuration::Clear() { Values().clear(); }

}  // namespace engine
