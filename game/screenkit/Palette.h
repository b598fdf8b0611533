/*
 * Colours are compile-time constants holding red, green, blue and alpha from 0 to 1.
 */
#pragma once
#include <glm/glm.hpp>

// The menus' colours: a night-blue backdrop, court green, ball yellow.
namespace Palette {
inline constexpr glm::vec4 Backdrop{0.055f, 0.095f, 0.165f, 1.0f};
// An alpha of 0.72 lets 28% of what lies behind show through.
inline constexpr glm::vec4 Dim{0.02f, 0.04f, 0.08f, 0.72f};
inline constexpr glm::vec4 Panel{0.105f, 0.165f, 0.265f, 0.97f};
inline constexpr glm::vec4 PanelRaised{0.160f, 0.235f, 0.360f, 1.0f};
inline constexpr glm::vec4 HeaderBar{0.070f, 0.115f, 0.195f, 0.94f};
inline constexpr glm::vec4 Court{0.180f, 0.660f, 0.430f, 1.0f};
// MenuKit::Button compares its colour with this constant to choose dark text, so pass the constant
// itself.
inline constexpr glm::vec4 Ball{0.980f, 0.800f, 0.180f, 1.0f};
inline constexpr glm::vec4 Sky{0.230f, 0.520f, 0.900f, 1.0f};
inline constexpr glm::vec4 Coral{0.910f, 0.360f, 0.330f, 1.0f};
inline constexpr glm::vec4 Violet{0.560f, 0.400f, 0.880f, 1.0f};
inline constexpr glm::vec4 Text{0.965f, 0.975f, 1.0f, 1.0f};
inline constexpr glm::vec4 TextMuted{0.690f, 0.750f, 0.850f, 1.0f};
inline constexpr glm::vec4 TextDark{0.080f, 0.100f, 0.160f, 1.0f};
}  // namespace Palette
