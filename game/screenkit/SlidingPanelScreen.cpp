/*
 * Drops the panel to local y 0 on enable and puts it back on reset.
 */
#include "game/screenkit/SlidingPanelScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Tween.h"

void SlidingPanelScreen::OnEnable() {
    if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().position();
    LeanMove();
}

void SlidingPanelScreen::LeanMove() {
    if (animatingContainer) engine::ui::Tween::MoveLocalY(*animatingContainer, 0.0f, 1.0f).SetEase(engine::ui::Ease::OutBounce);
}

void SlidingPanelScreen::LeanReset() {
    // Stops every tween, not just this panel's. It comes before the position is restored, since a
    // running tween could move the panel again.
    engine::ui::Tween::CancelAll();
    StopAllTasks();
    if (animatingContainer) animatingContainer->transform().SetPosition(animatingContainerInitialPosition);
}
