/*
 * Checks the verifier alone, with no server and with the time passed in, so each outcome is
 * repeatable. One known good ticket is varied one aspect at a time, and each row states which
 * result the change must give.
 */
#include "server/rooms/TicketVerifier.h"

#include <gtest/gtest.h>

namespace pickleball::rooms {
namespace {

using Result = TicketVerifier::Result;

// Signed with Python's hmac module, independently of the code under test:
// hmac.new(b"test-secret", b"v1.42.1800000000", hashlib.sha256).hexdigest()
constexpr const char* kSignature = "1232914440901d9074e9d5f9e2eb852825172df9e3bce9e2d0ace8284b221f14";
// The three signed parts and the signature, joined by a dot; the rows below cut and splice this
// text.
const std::string kTicket = std::string("v1.42.1800000000.") + kSignature;
constexpr std::int64_t kExpiry = 1800000000;

TEST(TicketVerifier, AcceptsTheBackendsTicketForItsUserUntilItExpires) {
  const TicketVerifier verifier("test-secret");
  struct Case {
    const char* what;
    std::string ticket, claimed;
    std::int64_t now;
    Result expected;
  };
  // The skew limit is exclusive: 29 seconds after expiry still passes, 30 does not. The row with a
  // changed uid also claims 43, so the claim matches and only the signature can fail. Rows with a
  // bad form expect Malformed even where the signature would not match either, so form has to be
  // judged before the signature.
  const Case cases[] = {
      {"valid", kTicket, "42", kExpiry - 300, Result::Valid},
      {"inside the clock skew", kTicket, "42", kExpiry + 29, Result::Valid},
      {"past the clock skew", kTicket, "42", kExpiry + 30, Result::Expired},
      {"claimed by another user", kTicket, "43", kExpiry - 300, Result::OtherUser},
      {"claimed with a leading zero", kTicket, "042", kExpiry - 300, Result::OtherUser},
      {"uid changed", std::string("v1.43.1800000000.") + kSignature, "43", kExpiry - 300, Result::BadSignature},
      {"expiry moved", std::string("v1.42.1900000000.") + kSignature, "42", kExpiry - 300, Result::BadSignature},
      {"signature in upper case", "v1.42.1800000000.1232914440901D9074E9D5F9E2EB852825172DF9E3BCE9E2D0ACE8284B221F14",
       "42", kExpiry - 300, Result::Malformed},
      {"signature cut short", kTicket.substr(0, kTicket.size() - 2), "42", kExpiry - 300, Result::Malformed},
      {"other version", "v2" + kTicket.substr(2), "42", kExpiry - 300, Result::Malformed},
      {"uid not decimal", std::string("v1.al.1800000000.") + kSignature, "al", kExpiry - 300, Result::Malformed},
      {"signed negative expiry", std::string("v1.42.-1.") + kSignature, "42", 0, Result::Malformed},
      {"a part too many", std::string("v1.42.1800000000.0.") + kSignature, "42", kExpiry - 300, Result::Malformed},
      {"empty", "", "42", kExpiry - 300, Result::Malformed},
  };
  for (const Case& c : cases) EXPECT_EQ(verifier.Verify(c.ticket, c.claimed, c.now), c.expected) << c.what;
  // The same good ticket under a different secret is well formed, and fails on its signature
  // alone.
  EXPECT_EQ(TicketVerifier("other-secret").Verify(kTicket, "42", kExpiry - 300), Result::BadSignature);
}

}  // namespace
}  // namespace pickleball::rooms
