#pragma once
// Values carried by the room protocol: room and player properties, remote-call
// arguments and stream records.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::rooms {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(const Quat&, const Quat&) = default;
};

// Nil, bool, integer, float, text, vector, rotation. Integers travel as
// zig-zag varints, floats as IEEE single precision.
using Value = std::variant<std::monostate, bool, std::int64_t, float, std::string, Vec3, Quat>;

enum class ValueKind : std::uint8_t { Nil = 0, Bool, Int, Float, String, Vec3, Quat };

using Properties = std::map<std::string, Value>;
using Values = std::vector<Value>;

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

// Readable form for logs and the stats line ("nil", "true", "12", "0.5", "text").
std::string ToString(const Value& v);

// Typed accessors that never throw: the fallback is returned when the kind differs.
bool AsBool(const Value& v, bool fallback = false);
std::int64_t AsInt(const Value& v, std::int64_t fallback = 0);
float AsFloat(const Value& v, float fallback = 0.0f);  // integers convert
std::string AsString(const Value& v, std::string fallback = {});

}  // namespace engine::rooms
