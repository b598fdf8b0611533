/*
 * Splits a server address into its parts and builds from them the two strings the WebSocket
 * handshake needs, the request target and the Host header. Parse cuts from the left, scheme, then
 * authority, then path and query, and throws at the first part it cannot accept. The builders rely
 * on its results: a host without brackets and a port that is always filled in.
 */
#include "ServerAddress.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace engine::net {
namespace {

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

[[noreturn]] void Refuse(std::string_view address, const char* why) {
  throw std::invalid_argument("invalid Socket.IO server address \"" + std::string(address) + "\": " + why);
}

}  // namespace

ServerAddress ServerAddress::Parse(std::string_view address) {
  ServerAddress parsed;
  const std::size_t schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos) {
    Refuse(address, "no scheme");
  }
  const std::string scheme = Lowercase(address.substr(0, schemeEnd));
  if (scheme == "ws" || scheme == "http") {
    parsed.secure = false;
  } else if (scheme == "wss" || scheme == "https") {
    parsed.secure = true;
  } else {
    Refuse(address, "the scheme must be ws, wss, http or https");
  }

  std::string_view rest = address.substr(schemeEnd + 3);
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) {
    Refuse(address, "credentials in the address are not supported");
  }

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) {
      Refuse(address, "unclosed IPv6 literal");
    }
    parsed.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        Refuse(address, "unexpected text after the IPv6 literal");
      }
      portText = after.substr(1);
    }
  } else {
    // Without a colon, substr up to npos takes the whole authority as host. With "host:" the port
    // text stays empty and the scheme's default applies.
    const std::size_t colon = authority.rfind(':');
    parsed.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
    }
  }
  if (parsed.host.empty()) {
    Refuse(address, "no host");
  }
  if (portText.empty()) {
    parsed.port = parsed.secure ? "443" : "80";
  } else {
    // Five digits at most keep stoi from overflowing; 99999 still gets through and is caught by
    // the range check.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; })) {
      Refuse(address, "the port must be a number");
    }
    const int port = std::stoi(std::string(portText));
    if (port < 1 || port > 65535) {
      Refuse(address, "the port is out of range");
    }
    // Written back from the number to drop leading zeros: "0080" becomes "80", which HostHeader
    // can then recognise as the default.
    parsed.port = std::to_string(port);
  }

  // The fragment goes first, so a question mark inside it does not start a query: "/a#b?c" gives
  // the path "/a" and no query.
  const std::size_t fragment = tail.find('#');
  tail = tail.substr(0, fragment);
  const std::size_t question = tail.find('?');
  parsed.path = std::string(tail.substr(0, question));
  if (parsed.path.empty()) {
    parsed.path = "/";
  }
  if (question != std::string_view::npos) {
    parsed.query = std::string(tail.substr(question + 1));
  }
  return parsed;
}

std::string ServerAddress::EngineIoTarget(std::string_view enginePath) const {
  // Both "socket.io" and "/socket.io/" give "/socket.io/?EIO=4&transport=websocket", and an empty
  // path or a lone slash gives a single slash before the question mark.
  while (!enginePath.empty() && enginePath.front() == '/') {
    enginePath.remove_prefix(1);
  }
  while (!enginePath.empty() && enginePath.back() == '/') {
    enginePath.remove_suffix(1);
  }
  std::string target = "/" + std::string(enginePath);
  if (!enginePath.empty()) {
    target += "/";
  }
  target += "?EIO=4&transport=websocket";
  if (!query.empty()) {
    target += "&" + query;
  }
  return target;
}

std::string ServerAddress::HostHeader() const {
  // Host "::1" with port 3000 gives "[::1]:3000"; a secure address on port 443 gives the host
  // alone.
  std::string header = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port != (secure ? "443" : "80")) {
    header += ":" + port;
  }
  return header;
}

}  // namespace engine::net
