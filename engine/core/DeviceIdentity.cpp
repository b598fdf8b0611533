/*
 * Hands out one identifier of 32 lowercase hex digits per data directory. The first call reads it
 * from device_id, or makes and stores a new one if the first line there is not valid; later calls
 * return the copy in memory.
 */
#include "engine/core/DeviceIdentity.h"

#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {
bool LooksValid(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string MakeIdentifier() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(hex[device() % 16]);
    return id;
}
}  // namespace

std::string DeviceIdentity::UniqueIdentifier() {
    static std::string cached;
    if (!cached.empty()) return cached;
    auto path = Paths::DataDirectory() / "device_id";
    std::string id;
    if (std::ifstream in(path); in) std::getline(in, id);
    if (!LooksValid(id)) {
        id = MakeIdentifier();
        auto temp = path;
        temp += ".tmp";
        {
            // The inner block closes the file before the rename, so its text has left the stream's
            // buffer by then.
            std::ofstream out(temp, std::ios::trunc);
            out << id << '\n';
        }
        std::error_code ec;
        std::filesystem::rename(temp, path, ec);
        // A failed rename is only logged: the new identifier still serves this run.
        if (ec) Log::Error("could not store the device identifier at " + path.string() + ": " + ec.message());
    }
    cached = id;
    return cached;
}

}  // namespace engine
