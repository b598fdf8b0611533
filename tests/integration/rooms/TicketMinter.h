#pragma once
#include <cstdint>
#include <string>

namespace rooms_test {

// Makes room tickets as the backend does: `v1.<uid>.<exp>.<sig>`, sig the
// lowercase hex HMAC-SHA256 of `v1.<uid>.<exp>` under the shared secret.
std::string MintTicket(const std::string& secret, const std::string& userId, std::int64_t expiresAtUnixSeconds);

std::int64_t UnixNow();

}  // namespace rooms_test
