#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Runs its click listeners when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine::ui
