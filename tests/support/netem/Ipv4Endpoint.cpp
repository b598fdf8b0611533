/*
 * Converts between "address:port" text and a sockaddr_in, which keeps both numbers in network byte
 * order, so they are swapped on the way in and out.
 */
#include "tests/support/netem/Ipv4Endpoint.h"

#include <arpa/inet.h>

#include <charconv>

namespace netem {

std::optional<Ipv4Endpoint> Ipv4Endpoint::Parse(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return std::nullopt;
  const std::string host(text.substr(0, colon));
  const std::string_view portText = text.substr(colon + 1);
  unsigned port = 0;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // from_chars stops at the first character that is not a digit, so "50x" leaves end short of the
  // text and is refused; 70000 parses but is out of range.
  if (error != std::errc{} || end != portText.data() + portText.size() || port > 65535) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return std::nullopt;
  return Ipv4Endpoint(address);
}

bool Ipv4Endpoint::IsLoopback() const { return (ntohl(address_.sin_addr.s_addr) >> 24) == 127; }

std::uint16_t Ipv4Endpoint::Port() const { return ntohs(address_.sin_port); }

std::string Ipv4Endpoint::ToString() const {
  char host[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address_.sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(Port());
}

}  // namespace netem
