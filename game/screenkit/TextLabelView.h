#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// What a text label of the in-match UI shows. The values are kept here so the match flow
// runs without a canvas; a bound label widget mirrors them on every Apply.
struct TextLabelView {
    std::string text;
    bool visible = false;
    engine::ui::Text* widget = nullptr;

    void Set(const std::string& newText, bool show) {
        text = newText;
        visible = show;
        Apply();
    }
    void SetVisible(bool show) {
        visible = show;
        Apply();
    }
    // Copies the text and visibility to the bound widget, if it is still alive.
    void Apply() const {
        if (!widget || !engine::Engine::Current().IsAlive(widget)) return;
        widget->text = text;
        widget->gameObject().SetActive(visible);
    }
};
