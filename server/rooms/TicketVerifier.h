#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pickleball::rooms {

// Checks the backend's room tickets: `v1.<uid>.<exp>.<sig>`, where uid is the
// player's id in decimal, exp the expiry in Unix seconds and sig the lowercase
// hex HMAC-SHA256 of `v1.<uid>.<exp>` under the secret the backend and this
// service share. The secret stays inside this object and is never logged.
class TicketVerifier {
 public:
  enum class Result { Valid, Malformed, BadSignature, Expired, OtherUser };

  static constexpr std::int64_t kClockSkewSeconds = 30;

  explicit TicketVerifier(std::string secret);

  // Valid when the ticket is well formed, signed with the secret, names
  // claimedUserId and expires later than nowUnixSeconds minus the skew.
  Result Verify(std::string_view ticket, std::string_view claimedUserId, std::int64_t nowUnixSeconds) const;

  static std::string_view Describe(Result result);

 private:
  std::string secret_;
};

}  // namespace pickleball::rooms
