#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

// A widget the player can press. Its target graphic is tinted by its state: normal,
// pressed while a pointer holds it, faded while it is not interactable.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // the graphic on the same object when left unset
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    bool isPressed() const { return pressed_ && IsInteractable(); }
    // Interactable and live: only then does the widget answer pointers.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { RefreshLook(); }
    void RefreshLook();

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
