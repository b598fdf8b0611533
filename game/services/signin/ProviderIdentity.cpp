/*
 * Turns a setting into the identity used for a provider sign-in, falling back to one derived from
 * the device when the setting is empty or malformed.
 */
#include "game/services/signin/ProviderIdentity.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Configuration.h"
#include "engine/core/DeviceIdentity.h"
#include "engine/core/Log.h"

// Splits at the first colon: "p1:Ann:B" gives the name "Ann:B", "p1:" an empty name, and "p1"
// none.
std::optional<ProviderIdentity> ProviderIdentity::Parse(const std::string& text) {
    auto colon = text.find(':');
    ProviderIdentity identity;
    identity.id = text.substr(0, colon);
    if (colon != std::string::npos) identity.name = text.substr(colon + 1);
    bool idOk = !identity.id.empty() && identity.id.size() <= 64 &&
                std::all_of(identity.id.begin(), identity.id.end(), [](unsigned char c) {
                    // The unsigned parameter matters: isalnum is undefined for negative char
                    // values.
                    return std::isalnum(c) || c == '.' || c == '_' || c == '-';
                });
    if (!idOk || (identity.name && identity.name->size() > 100)) return std::nullopt;
    return identity;
}

ProviderIdentity ProviderIdentity::Configured(const std::string& settingKey) {
    std::string text = engine::Configuration::Get(settingKey);
    if (!text.empty()) {
        if (auto identity = Parse(text)) return *identity;
        engine::Log::Error("the setting " + settingKey + " is not an identity of the form id or id:name; using this device's");
    }
    // At most 19 characters, within Parse's limit of 64.
    return ProviderIdentity{"player-" + engine::DeviceIdentity::UniqueIdentifier().substr(0, 12), std::string("Player")};
}
