#pragma once
#include <cstdint>

namespace netem {

// Totals of one direction since start.
struct LinkCounters {
  std::uint64_t in = 0;          // datagrams offered to the link
  std::uint64_t out = 0;         // datagrams handed on, duplicates included
  std::uint64_t dropped = 0;     // lost on purpose
  std::uint64_t duplicated = 0;  // extra copies queued
  std::uint64_t reordered = 0;   // held back so that later ones may overtake
  std::uint64_t overflow = 0;    // dropped because the queue was full
  std::uint64_t unsent = 0;      // due, but the receiver was gone or the send failed
  std::uint64_t bytesIn = 0;
  std::uint64_t bytesOut = 0;
};

}  // namespace netem
