/*
 * Turns a Value into log text and takes typed contents out of it. Each accessor tests the kind
 * held with std::get_if, so a mismatch gives the caller's fallback; only AsFloat converts, from
 * integers.
 */
#include "engine/net/rooms/Value.h"

#include <fmt/format.h>

namespace engine::rooms {

std::string ToString(const Value& v) {
  // std::visit needs a call for each alternative of Value, so a new kind needs an overload here
  // and in WireWriter::Val.
  struct Visitor {
    std::string operator()(std::monostate) const { return "nil"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vec3& p) const { return fmt::format("({}, {}, {})", p.x, p.y, p.z); }
    std::string operator()(const Quat& q) const {
      return fmt::format("({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
  };
  return std::visit(Visitor{}, v);
}

bool AsBool(const Value& v, bool fallback) {
  const bool* b = std::get_if<bool>(&v);
  return b ? *b : fallback;
}

std::int64_t AsInt(const Value& v, std::int64_t fallback) {
  const std::int64_t* i = std::get_if<std::int64_t>(&v);
  return i ? *i : fallback;
}

float AsFloat(const Value& v, float fallback) {
  if (const float* f = std::get_if<float>(&v)) return *f;
  // A float holds whole numbers exactly up to 2^24; beyond that they may round, as 16777217
  // becomes 16777216.
  if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return static_cast<float>(*i);
  return fallback;
}

std::string AsString(const Value& v, std::string fallback) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : fallback;
}

}  // namespace engine::rooms
