#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class GameObject;
}

// Drives the menus from outside as a player would, for tests and headless runs: presses a
// button found by its object's name and reads a label found by its object's name. Only
// objects shown on screen count.
class UiProbe {
public:
    // The shown object of that name, or null.
    static engine::GameObject* Find(std::string_view name);
    static bool IsShown(std::string_view name) { return Find(name) != nullptr; }
    // The middle of the shown, pressable button of that name in screen pixels, when a finger
    // put there would press it (nothing else covers it); otherwise nothing.
    static std::optional<glm::vec2> PressPoint(std::string_view name);
    static std::optional<glm::vec2> PressPoint(engine::GameObject& button);
    // Taps the middle of the shown, pressable button of that name with an injected finger and
    // runs the frames the press and release take. False when there is no such button or
    // something else covers its middle.
    static bool Press(engine::Engine& engine, std::string_view name);
    // The text of the label of that name (or of the first label inside it).
    static std::optional<std::string> Label(std::string_view name);

    // A widget's bounds on screen in pixels, origin bottom left (turned or scaled rects give
    // the box around their corners).
    struct ScreenRect {
        std::string name;
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    // Every shown button, pressable or not, in the order of their objects.
    static std::vector<ScreenRect> ShownButtons();
    // The shown on-screen sticks, each as its background's rect: where the stick is drawn
    // while a finger or the keys hold it.
    static std::vector<ScreenRect> ShownSticks();
};
