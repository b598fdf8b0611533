#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "tests/support/netem/Blackhole.h"
#include "tests/support/netem/Impairment.h"
#include "tests/support/netem/Ipv4Endpoint.h"
#include "tests/support/netem/QueueLimits.h"

namespace netem {

struct ProxySettings {
  Ipv4Endpoint listen;    // port 0: the system picks one
  Ipv4Endpoint upstream;  // where every client's datagrams go
  Impairment up;          // client to upstream
  Impairment down;        // upstream to client
  QueueLimits limits;     // for each direction
  Blackhole blackhole;    // for each client, both directions
  std::uint64_t seed = 1;
  std::chrono::milliseconds idleTimeout{60000};  // a client's mapping goes after this long without traffic
  std::size_t maxClients = 1024;                 // each one holds a socket
};

}  // namespace netem
