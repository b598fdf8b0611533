/*
 * Builds a popup with a single OK button from the shared popup parts and wires that button
 * straight to HidePopup, so pressing it runs no confirm or cancel callback.
 */
#include "game/screenkit/AlertPopUp.h"

#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/Palette.h"
#include "game/screenkit/PopUpStyle.h"

void AlertPopUp::Start() {
    if (ConfirmButton) ConfirmButton->onClick.AddListener([this] { PopUp::HidePopup(); });
}

AlertPopUp* AlertPopUp::Create(engine::Transform& canvas) {
    PopUpParts parts = BuildPopUpParts("AlertPopUp", canvas);
    auto* popup = parts.root->AddComponent<AlertPopUp>();
    popup->titleText = parts.title;
    popup->messageText = parts.message;
    // Without this container the popup would not move, because LeanMove and LeanReset skip a null
    // one.
    popup->animatingContainer = parts.container;
    popup->ConfirmButton = MenuKit::Button("ConfirmButton", parts.container->transform(), {0.5f, 0.0f}, {0.0f, 100.0f},
                                           {380.0f, 120.0f}, "OK", Palette::Court);
    popup->closeButtonText = MenuKit::LabelOf(*popup->ConfirmButton);
    return popup;
}
