#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <variant>

#include "engine/net/rooms/Value.h"

// The online match's values as remote calls carry them: points as vectors, match-clock
// times as whole microseconds.
namespace WireValues {

inline engine::rooms::Vec3 Of(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline bool IsPoint(const engine::rooms::Value& v) { return std::holds_alternative<engine::rooms::Vec3>(v); }
// The point a value carries; the origin when it carries none.
inline glm::vec3 Point(const engine::rooms::Value& v) {
    const auto* p = std::get_if<engine::rooms::Vec3>(&v);
    return p ? glm::vec3(p->x, p->y, p->z) : glm::vec3(0.0f);
}
inline std::int64_t Micros(double ms) { return static_cast<std::int64_t>(std::llround(ms * 1000.0)); }
inline double Millis(const engine::rooms::Value& micros) { return static_cast<double>(engine::rooms::AsInt(micros)) / 1000.0; }

}  // namespace WireValues
