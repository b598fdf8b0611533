#include "engine/core/Configuration.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

std::map<std::string, std::string>& Configuration::Values() {
    static std::map<std::string, std::string> values;
    return values;
}

bool Configuration::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("cannot read the settings file " + path.string());
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("the settings file " + path.string() + " is not a JSON object");
        return false;
    }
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
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_');
    }
    return name;
}

std::string Configuration::Get(const std::string& key, const std::string& fallback) {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return env;
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

double Configuration::GetNumber(const std::string& key, double fallback) {
    std::string text = Get(key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? value : fallback;
}

bool Configuration::GetBool(const std::string& key, bool fallback) {
    std::string text = Get(key, "");
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

void Configuration::Clear() { Values().clear(); }

}  // namespace engine
