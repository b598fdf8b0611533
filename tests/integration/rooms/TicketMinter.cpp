/*
 * Builds the signed ticket text that the room tests present to the server, and reads the wall
 * clock in whole seconds for its expiry.
 */
#include "TicketMinter.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>

namespace rooms_test {

std::string MintTicket(const std::string& secret, const std::string& userId, std::int64_t expiresAtUnixSeconds) {
  const std::string payload = "v1." + userId + "." + std::to_string(expiresAtUnixSeconds);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The signed bytes stop before the dot that precedes the signature.
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string ticket = payload + ".";
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x1f becomes "1f".
    ticket += kHex[mac[i] >> 4];
    ticket += kHex[mac[i] & 0x0f];
  }
  return ticket;
}

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace rooms_test
