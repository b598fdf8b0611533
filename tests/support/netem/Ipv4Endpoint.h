#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace netem {

// A numeric IPv4 address and UDP port, as "127.0.0.1:5056". No name lookups.
class Ipv4Endpoint {
 public:
  // Nothing unless the text is exactly a dotted address, a colon and a port in 0..65535.
  static std::optional<Ipv4Endpoint> Parse(std::string_view text);
  static Ipv4Endpoint From(const sockaddr_in& address) { return Ipv4Endpoint(address); }
  Ipv4Endpoint() = default;  // 0.0.0.0:0

  bool IsLoopback() const;  // in 127.0.0.0/8
  std::uint16_t Port() const;
  const sockaddr_in& Address() const { return address_; }
  std::string ToString() const;

 private:
  explicit Ipv4Endpoint(const sockaddr_in& address) : address_(address) {}
  sockaddr_in address_{};
};

}  // namespace netem
