#include "game/gameplay/players/input/TwoStickControls.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiFactory.h"
#include "game/gameplay/players/input/FloatingJoystick.h"
#include "game/gameplay/players/input/JoystockMovement.h"
#include "game/gameplay/players/input/KeyboardTwoStickInput.h"
#include "game/gameplay/players/input/PlayerDoubleJoystickInput.h"

PlayerDoubleJoystickInput* TwoStickControls::Build(engine::Transform& canvas, const Settings& settings) {
    using engine::ui::UiFactory;
    engine::ui::RectTransform* root = UiFactory::MakeStretched("TwoStickControls", canvas);
    auto* controls = root->gameObject().AddComponent<PlayerDoubleJoystickInput>();
    // The movement stick comes first: the controls take the first stick they find as it.
    // Both sticks hold their place across the screen's width, as the match camera keeps the
    // court's: on a 4:3 screen they stay beside the court as they do at 16:9, clear of the
    // player near the baseline. The aim stick shows in the middle of its area while the keys aim.
    auto* movement = UiFactory::MakeJoystick<JoystockMovement>("MovementStick", root->transform(), {0.15f, 0.0f},
                                                               {0.0f, 300.0f}, 520.0f, settings.stickSize,
                                                               settings.handleSize);
    movement->deadZone = settings.movementDeadZone;
    auto* aim = UiFactory::MakeJoystick<FloatingJoystick>("AimStick", root->transform(), {0.85f, 0.0f},
                                                          {0.0f, 420.0f}, 840.0f, settings.stickSize,
                                                          settings.handleSize);
    aim->deadZone = settings.aimDeadZone;
    if (settings.keyboardAndGamepad) root->gameObject().AddComponent<KeyboardTwoStickInput>()->controls = controls;
    return controls;
}
