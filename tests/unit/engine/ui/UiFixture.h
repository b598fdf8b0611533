#pragma once
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A canvas on a 1920x1080 screen (scale 1: screen pixels are canvas units, origin bottom left)
// and a helper that places widgets by their centre in screen pixels.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Input::Reset();
        engine::Screen::SetSize(1920, 1080);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    }
    ~UiFixture() override { engine::Input::Reset(); }

    // An image with a rect centred on a screen point, under the canvas or a parent widget.
    engine::ui::Image* Widget(const char* name, glm::vec2 centre, glm::vec2 size, engine::GameObject* parent = nullptr) {
        engine::Transform& under = parent ? parent->transform() : canvasObject->transform();
        engine::GameObject* object = engine::GameObject::Create(name, &under);
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
        rect->sizeDelta = size;
        rect->SetAnchoredPosition(rect->AnchoredPositionForScreenPoint(centre));
        return object->AddComponent<engine::ui::Image>();
    }

    void Frame(int n = 1) { testing_support::RunFrames(engine, n); }
    void Click(glm::vec2 at) {
        engine::Input::InjectPointerDown(engine::PointerEvent::kMouse, at);
        engine::Input::InjectPointerUp(engine::PointerEvent::kMouse, at);
        Frame();
    }

    engine::Engine engine;
    engine::GameObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};
