#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// Builds common widgets in a line each. Positions are in canvas units from an anchor point
// of the parent (0..1 across and up, e.g. {1, 0} is the bottom right corner), to the
// widget's centre.
class UiFactory {
public:
    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    static RectTransform* MakeRect(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                                   glm::vec2 size);
    // A rect that fills its parent, less the margins.
    static RectTransform* MakeStretched(const std::string& name, Transform& parent, float margin = 0.0f);
    static Image* MakeImage(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                            const glm::vec4& color, std::shared_ptr<Texture> sprite = nullptr);
    // A label filling its parent.
    static Text* MakeLabel(Transform& parent, const std::string& text, float fontSize, const glm::vec4& color = glm::vec4(1.0f),
                           TextAnchor alignment = TextAnchor::MiddleCenter);
    // A rounded button with a centred label.
    static Button* MakeButton(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& label, const glm::vec4& color);
    // A horizontal slider: a dark track, a coloured fill and a round handle.
    static Slider* MakeSlider(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              const glm::vec4& fillColor, float value);

    // An on-screen stick (a Joystick or a class derived from it): a transparent touch area
    // holding a ring background and a round handle.
    template <class Stick = Joystick>
    static Stick* MakeJoystick(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                               float areaSize, float backgroundSize, float handleSize) {
        Image* area = MakeImage(name, parent, anchor, position, {areaSize, areaSize}, glm::vec4(1, 1, 1, 0));
        Stick* stick = area->gameObject().template AddComponent<Stick>();
        AttachStickParts(*stick, backgroundSize, handleSize);
        return stick;
    }

private:
    static void AttachStickParts(Joystick& stick, float backgroundSize, float handleSize);
};

}  // namespace engine::ui
