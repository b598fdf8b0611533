/*
 * Wires six buttons to the profile's avatar number and slides the container in whenever the screen
 * is enabled. LeanMove and LeanReset work as a pair around the position OnEnable saves.
 */
#include "game/home/shop/AvatarScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/screenkit/MenuSound.h"

void AvatarScreen::Start() {
    engine::ui::Button* buttons[] = {Avatar_1_Button, Avatar_2_Button, Avatar_3_Button,
                                     Avatar_4_Button, Avatar_5_Button, Avatar_6_Button};
    for (int n = 1; n <= 6; ++n) {
        if (!buttons[n - 1]) continue;
        // n is captured by value, so each button keeps its own number from 1 to 6.
        buttons[n - 1]->onClick.AddListener([n] {
            PlayerProfile::Instance()->ChangeAvatar(n);
            MenuSound::PlayButtonTap();
        });
    }
}

void AvatarScreen::OnEnable() {
    // Must be read before the tween starts, or LeanReset would put the container back at a point
    // along the slide.
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().localPosition();
    LeanMove();
}

void AvatarScreen::LeanMove() {
    if (animatingContainer) engine::ui::Tween::MoveLocalY(*animatingContainer, 0.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
}

void AvatarScreen::LeanReset() {
    // The tween is cancelled before the position is restored, so it cannot move the container
    // again afterwards.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    if (animatingContainer) animatingContainer->transform().SetLocalPosition(animatingContainerInitialPosition);
}
