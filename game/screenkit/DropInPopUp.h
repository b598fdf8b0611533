#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Tween.h"
#include "game/screenkit/IAnimationScript.h"
#include "game/screenkit/PopUp.h"

// A popup whose panel drops in with a bounce when it shows and goes back, hidden, when it closes.
template <class T>
class DropInPopUp : public PopUp<T>, public IAnimationScript {
public:
    engine::GameObject* animatingContainer = nullptr;
    glm::vec3 animatingContainerInitialPosition{0.0f};

    void LeanMove() override {
        if (!animatingContainer) return;
        // Over a paused game (its clock stopped) the panel still drops in, on real time.
        engine::ui::Tween::MoveLocalY(*animatingContainer, 0.0f, 1.0f)
            .SetEase(engine::ui::Ease::OutBounce)
            .SetIgnoreTimeScale(engine::Time::timeScale() <= 0.0f);
    }
    void LeanReset() override {
        engine::ui::Tween::CancelAll();
        this->StopAllTasks();
        if (animatingContainer) animatingContainer->transform().SetLocalPosition(animatingContainerInitialPosition);
        this->HidePopup();
    }

protected:
    void OnEnable() override {
        if (animatingContainer) animatingContainerInitialPosition = animatingContainer->transform().localPosition();
        LeanMove();
    }
    void OnDisable() override {
        if (this->gameObject().destroyed()) return;  // torn down with its scene: nothing to put back
        LeanReset();
    }
};
