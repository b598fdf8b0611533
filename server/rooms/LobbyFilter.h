#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/rooms/Value.h"

namespace pickleball::rooms {

// A matchmaking filter over the properties a room lists in its lobby.
// Terms joined by AND; a term is `Key <op> literal` (op: = == != <> < <= > >=)
// or a bare literal, which matches when any listed property has that value.
// Literals: integers, decimals, true, false, 'text', "text", or a bare word.
// It is interpreted here, never handed to a database.
class LobbyFilter {
 public:
  static std::optional<LobbyFilter> Parse(std::string_view text);

  bool Matches(const engine::rooms::Properties& lobbyProperties) const;
  // The `Key = literal` terms, which a room must satisfy to match; the
  // matchmaking index narrows its search by them.
  std::vector<std::pair<std::string, engine::rooms::Value>> EqualityTerms() const;

 private:
  enum class Op { Any, Eq, Ne, Lt, Le, Gt, Ge };
  struct Term {
    Op op = Op::Any;
    std::string key;
    engine::rooms::Value literal;
  };

  std::vector<Term> terms_;
};

}  // namespace pickleball::rooms
