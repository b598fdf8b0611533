#pragma once
#include <optional>
#include <string>

// Who the local stand-ins of the sign-in providers sign in as: "id" or "id:name",
// chosen on the command line (--identity) or in the settings ("facebook.identity",
// "apple.identity"). The real providers ask the player in their own dialog instead.
struct ProviderIdentity {
    std::string id;
    std::optional<std::string> name;

    static std::optional<ProviderIdentity> Parse(const std::string& text);
    // The configured identity, or one made from the device's identifier.
    static ProviderIdentity Configured(const std::string& settingKey);
};
