/*
 * Splits server addresses into their parts and builds the request target for the Engine.IO
 * handshake from them. Parse either yields a complete address, with port and path filled in, or
 * throws std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/net/socketio/ServerAddress.h"

namespace engine::net {
namespace {

TEST(ServerAddressTest, ReadsSchemeHostPortPathAndQuery) {
  struct Case {
    const char* address;
    bool secure;
    const char* host;
    const char* port;
    const char* path;
    const char* query;
    const char* hostHeader;
  };
  // A missing port becomes 443 for secure schemes and 80 otherwise, and such a default stays out
  // of the host header. IPv6 brackets are dropped from host but return in the header, and the
  // fragment after # is discarded.
  const Case cases[] = {
      {"ws://127.0.0.1:3000", false, "127.0.0.1", "3000", "/", "", "127.0.0.1:3000"},
      {"wss://tournament.example.com", true, "tournament.example.com", "443", "/", "", "tournament.example.com"},
      {"HTTPS://tournament.example.com:3045/", true, "tournament.example.com", "3045", "/", "",
       "tournament.example.com:3045"},
      {"http://[::1]:8080/?room=a&x=1#top", false, "::1", "8080", "/", "room=a&x=1", "[::1]:8080"},
      {"ws://host/chat", false, "host", "80", "/chat", "", "host"},
  };
  for (const Case& c : cases) {
    const ServerAddress parsed = ServerAddress::Parse(c.address);
    EXPECT_EQ(parsed.secure, c.secure) << c.address;
    EXPECT_EQ(parsed.host, c.host) << c.address;
    EXPECT_EQ(parsed.port, c.port) << c.address;
    EXPECT_EQ(parsed.path, c.path) << c.address;
    EXPECT_EQ(parsed.query, c.query) << c.address;
    EXPECT_EQ(parsed.HostHeader(), c.hostHeader) << c.address;
  }
}

TEST(ServerAddressTest, BuildsTheEngineIoTarget) {
  const ServerAddress plain = ServerAddress::Parse("wss://host:3045");
  // Outer slashes are normalized to one on each side, so the spelling of the path doesn't matter.
  // An empty path collapses to a single slash.
  EXPECT_EQ(plain.EngineIoTarget("/socket.io/"), "/socket.io/?EIO=4&transport=websocket");
  EXPECT_EQ(plain.EngineIoTarget("socket.io"), "/socket.io/?EIO=4&transport=websocket");
  EXPECT_EQ(plain.EngineIoTarget("//game/io//"), "/game/io/?EIO=4&transport=websocket");
  EXPECT_EQ(plain.EngineIoTarget(""), "/?EIO=4&transport=websocket");
  // The address's own query follows the two protocol parameters.
  EXPECT_EQ(ServerAddress::Parse("ws://host/?room=a").EngineIoTarget("/socket.io/"),
            "/socket.io/?EIO=4&transport=websocket&room=a");
}

TEST(ServerAddressTest, RefusesUnusableAddresses) {
  // Ports 0 and 99999 lie outside 1 to 65535, and 30a must not be read as 30.
  for (const char* address : {"tournament.example.com", "ftp://host", "ws://", "ws://:3000", "ws://host:0",
                              "ws://host:99999", "ws://host:30a", "ws://user:pw@host", "ws://[::1"}) {
    EXPECT_THROW(ServerAddress::Parse(address), std::invalid_argument) << address;
  }
}

}  // namespace
}  // namespace engine::net
