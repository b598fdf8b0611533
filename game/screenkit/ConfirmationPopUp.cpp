/*
 * Builds the two-button popup from the shared popup parts and wires each button to its own
 * outcome: NO to the cancel callback, YES to the confirm callback.
 */
#include "game/screenkit/ConfirmationPopUp.h"

#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"
#include "game/screenkit/MenuKit.h"
#include "game/screenkit/MenuSound.h"
#include "game/screenkit/Palette.h"
#include "game/screenkit/PopUpStyle.h"

void ConfirmationPopUp::Start() {
    if (NoButton) {
        NoButton->onClick.AddListener([this] {
            // The reset has to come before the callback: it cancels all tweens, so run afterwards
            // it would also stop the entrance of a popup that the callback had just opened.
            LeanReset();
            InvokeCancel();
            MenuSound::PlayButtonTap();
        });
    }
    if (YesButton) {
        YesButton->onClick.AddListener([this] {
            LeanReset();
            InvokeConfirm();
            MenuSound::PlayButtonTap();
        });
    }
}

ConfirmationPopUp* ConfirmationPopUp::Create(engine::Transform& canvas) {
    PopUpParts parts = BuildPopUpParts("ConfirmationPopUp", canvas);
    auto* popup = parts.root->AddComponent<ConfirmationPopUp>();
    popup->titleText = parts.title;
    popup->messageText = parts.message;
    popup->animatingContainer = parts.container;
    // The buttons sit 440 apart and are 360 wide, which leaves a gap of 80 between them.
    popup->NoButton = MenuKit::Button("NoButton", parts.container->transform(), {0.5f, 0.0f}, {-220.0f, 100.0f},
                                      {360.0f, 120.0f}, "NO", Palette::Coral);
    popup->YesButton = MenuKit::Button("YesButton", parts.container->transform(), {0.5f, 0.0f}, {220.0f, 100.0f},
                                       {360.0f, 120.0f}, "YES", Palette::Court);
    popup->closeButtonText = MenuKit::LabelOf(*popup->NoButton);
    return popup;
}
