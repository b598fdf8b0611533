/*
 * Splits a ticket into its parts and tests them in a fixed order: shape, signature, expiry, then
 * user id. Expired and OtherUser are therefore reported only for tickets whose signature matches.
 * Nothing is kept between calls, so one verifier can check any number of tickets.
 */
#include "server/rooms/TicketVerifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>

namespace pickleball::rooms {

namespace {

constexpr std::string_view kPrefix = "v1.";
constexpr std::size_t kMaxUserIdDigits = 20;  // any 64-bit id
constexpr std::size_t kMaxExpiryDigits = 18;  // read into an int64 without overflow
// Two hex digits for each of the 32 bytes of a SHA-256 MAC.
constexpr std::size_t kSignatureHexLength = 64;

bool IsDecimal(std::string_view text, std::size_t maxDigits) {
  return !text.empty() && text.size() <= maxDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True for empty text, so the caller checks the length as well.
bool IsLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Expects digits already passed by IsDecimal. With at most 18 of them the value stays below 10^18,
// which leaves room to add the clock skew in an int64.
std::int64_t ToInt(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

TicketVerifier::TicketVerifier(std::string secret) : secret_(std::move(secret)) {}

TicketVerifier::Result TicketVerifier::Verify(std::string_view ticket, std::string_view claimedUserId,
                                              std::int64_t nowUnixSeconds) const {
  if (ticket.substr(0, kPrefix.size()) != kPrefix) return Result::Malformed;
  // In v1.42.1700.<sig> the dots are found at 5 and 10, giving uid 42 and exp 1700. A further dot
  // would fall in the signature and fail the hex check.
  const std::size_t uidEnd = ticket.find('.', kPrefix.size());
  if (uidEnd == std::string_view::npos) return Result::Malformed;
  const std::size_t expEnd = ticket.find('.', uidEnd + 1);
  if (expEnd == std::string_view::npos) return Result::Malformed;
  const std::string_view uid = ticket.substr(kPrefix.size(), uidEnd - kPrefix.size());
  const std::string_view exp = ticket.substr(uidEnd + 1, expEnd - uidEnd - 1);
  const std::string_view signature = ticket.substr(expEnd + 1);
  if (!IsDecimal(uid, kMaxUserIdDigits) || !IsDecimal(exp, kMaxExpiryDigits) ||
      signature.size() != kSignatureHexLength || !IsLowerHex(signature)) {
    return Result::Malformed;
  }

  // The bytes as received, prefix included and second dot left out; the numbers are not rewritten,
  // so leading zeros count.
  const std::string_view signedPart = ticket.substr(0, expEnd);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int macLength = 0;
  // A failed HMAC call is answered as a bad signature, so an error cannot let a ticket through.
  if (HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
           reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(), mac.data(), &macLength) ==
          nullptr ||
      macLength * 2 != kSignatureHexLength) {
    return Result::BadSignature;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::array<char, kSignatureHexLength> expected{};
  for (unsigned int i = 0; i < macLength; ++i) {
    // High half first: the byte 0xa7 becomes the characters a and 7.
    expected[2 * i] = kHex[mac[i] >> 4];
    expected[2 * i + 1] = kHex[mac[i] & 0x0f];
  }
  // Compared in constant time, so the answer's timing says nothing of the signature.
  if (CRYPTO_memcmp(expected.data(), signature.data(), kSignatureHexLength) != 0) return Result::BadSignature;
  // With exp 1000 the ticket is accepted up to 1029 and expired from 1030.
  if (ToInt(exp) + kClockSkewSeconds <= nowUnixSeconds) return Result::Expired;
  // Compared as text, so 042 and 42 are different users.
  if (uid != claimedUserId) return Result::OtherUser;
  return Result::Valid;
}

std::string_view TicketVerifier::Describe(Result result) {
  switch (result) {
    case Result::Valid: return "valid";
    case Result::Malformed: return "malformed ticket";
    case Result::BadSignature: return "ticket signature does not match";
    case Result::Expired: return "ticket expired";
    case Result::OtherUser: return "ticket is for another user id";
  }
  return "unknown";
}

}  // namespace pickleball::rooms
