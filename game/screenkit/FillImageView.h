#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

// What a filling image of the in-match UI shows: 0 empty, 1 full. A bound image widget
// mirrors the value on every Set.
struct FillImageView {
    float fillAmount = 0.0f;
    engine::ui::Image* widget = nullptr;

    void Set(float amount) {
        fillAmount = amount;
        Apply();
    }
    void Apply() const {
        if (widget && engine::Engine::Current().IsAlive(widget)) widget->fillAmount = fillAmount;
    }
};
