#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Scales its widget down, never up, so that designWidth canvas units fit across its parent's
// rect: a row of cards or a column laid out for a 16:9 canvas keeps its proportions on a
// narrower screen instead of running off its sides. The widget scales about its pivot.
class ShrinkToWidth : public engine::Component {
public:
    float designWidth = 1920.0f;

    // Adds the component and takes the scale at once, so that the positions screens record
    // when first shown are already the scaled ones.
    static ShrinkToWidth* Add(engine::GameObject& widget, float designWidth);
    // Takes the scale for the parent's width now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};
