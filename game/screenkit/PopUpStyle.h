#pragma once
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

// The shared look of the popups: a dimmed screen that takes every press and a rounded panel
// (the animating container) placed above its resting place, with a title and a message.
struct PopUpParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* container = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* message = nullptr;
};

PopUpParts BuildPopUpParts(const std::string& name, engine::Transform& canvas);
