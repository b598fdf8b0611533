/*
 * Feeds touches, keys and gamepad values into the static input state and checks what reaches a
 * character: walking, animator values, aim, serves and shots. An injected value has no effect on
 * the player until Frames runs, so each test injects first, steps next and checks last. The
 * stage's control set carries two sticks, and letting go of the aim stick doubles as the serve and
 * shot button. Two tests switch that set off and attach another input scheme, so that only one
 * source drives the character.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/gameplay/players/input/FloatingJoystick.h"
#include "game/gameplay/players/input/JoystickButtonInput.h"
#include "game/gameplay/players/input/JoystockMovement.h"
#include "game/gameplay/players/input/PlayerKeyboardInput.h"
#include "game/gameplay/players/input/PlayerSingleJoystickInput.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"
#include "tests/unit/game/gameplay/players/support/MatchStage.h"

namespace {

using engine::Input;
using engine::KeyCode;

class InputTest : public MatchStage {
protected:
    // The control set holds its sticks under other types, so these casts give null if a stick of a
    // different kind was built. The first test asserts both before the rest rely on them.
    JoystockMovement* MovementStick() const { return dynamic_cast<JoystockMovement*>(controls->playerJoystickMovement); }
    FloatingJoystick* AimStick() const { return dynamic_cast<FloatingJoystick*>(controls->precisionJoystickMovement); }
    // Turns the middle of a UI rectangle into screen coordinates, the space that injected pointers
    // use, so tests can hit a control without knowing the layout.
    static glm::vec2 Centre(const engine::Transform& t) {
        auto g = engine::ui::RectTransform::GeometryOf(t);
        return g.ToScreen(g.center());
    }
    // A finger on the aim stick's area, dragged and let go.
    void Swipe(glm::vec2 offset) {
        // Down and move land in the same frame, and the frame after them lets the stick see the
        // drag. The release needs a frame of its own, otherwise press and release would be over
        // before the stick was ever seen as held. Pointer 3 is kept apart from the ids other tests
        // hold, so a swipe can run while another finger stays down.
        glm::vec2 at = Centre(AimStick()->transform());
        Input::InjectPointerDown(3, at);
        Input::InjectPointerMove(3, at + offset);
        Frames(1);
        Input::InjectPointerUp(3, at + offset);
        Frames(1);
    }
};

TEST_F(InputTest, TheControlSetFindsItsSticks) {
    ASSERT_NE(MovementStick(), nullptr);
    ASSERT_NE(AimStick(), nullptr);
    // Both roles are played by one object: the stick that aims also reports the release that
    // serves or asks for a shot.
    EXPECT_EQ(controls->playerJoystickButtonInputs, AimStick());
}

TEST_F(InputTest, TheMovementStickWalksAndAnimatesAndTheAimStickSteers) {
    const glm::vec3 start = player->GetPosition();
    glm::vec2 at = Centre(MovementStick()->background->transform());
    Input::InjectPointerDown(1, at);
    // A drag of 1000 pixels goes well past the stick's edge, so the value is expected to stop at
    // exactly 1.0.
    Input::InjectPointerMove(1, at + glm::vec2(1000.0f, 0.0f));
    Frames(10);
    // Walking at 6 units per second with a game step of 0.75 / 60 = 0.0125 s gives 0.075 units a
    // frame, so ten frames make 0.75 units.
    EXPECT_NEAR(player->GetPosition().x, start.x + 10 * 6.0f * (0.75f / 60.0f), 1e-3f);
    EXPECT_EQ(AnimatorOf(player)->GetFloat("RightLeft"), 1.0f);
    Input::InjectPointerUp(1, at);
    Frames(1);
    EXPECT_EQ(AnimatorOf(player)->GetFloat("RightLeft"), 0.0f);

    glm::vec2 aimAt = Centre(AimStick()->transform());
    Input::InjectPointerDown(2, aimAt);
    Input::InjectPointerMove(2, aimAt + glm::vec2(0.0f, -1000.0f));
    Frames(60);
    // One second of full downward pull is enough to reach the limit. The aim stops exactly
    // max_Z_Point behind its resting point, and its x does not drift.
    EXPECT_EQ(AimOf(player)->GetPosition(), AimOf(player)->RestingPoint() + glm::vec3(0, 0, -AimOf(player)->max_Z_Point));
}

TEST_F(InputTest, NothingMovesBeforeTheCharacterIsReady) {
    PlayerController* fresh = PlayerCharacterBuilder::Build({});
    // Points the same control set at the new character, which has not been marked as initialized.
    controls->Initialize(fresh);
    Frames(1);
    const glm::vec3 start = fresh->GetPosition(), aimStart = AimOf(fresh)->GetPosition();
    glm::vec2 at = Centre(MovementStick()->background->transform());
    Input::InjectPointerDown(1, at);
    Input::InjectPointerMove(1, at + glm::vec2(0.0f, 1000.0f));
    // Finger 1 still holds the movement stick during this swipe, so both sticks are in use while
    // the character must stay put.
    Swipe({500.0f, 0.0f});
    EXPECT_EQ(fresh->GetPosition(), start);
    EXPECT_EQ(AimOf(fresh)->GetPosition(), aimStart);
    // Being initialized is not enough: with the aim taken away, the held movement stick still must
    // not walk the character.
    fresh->SetMyAimPrecision(nullptr);
    fresh->SetIsInitialized(true);
    Frames(5);
    EXPECT_EQ(fresh->GetPosition(), start);
}

TEST_F(InputTest, LettingGoOfTheAimStickServesOnceThenAsksForShots) {
    HandBallToServer(player);
    MatchEventLog log;
    Swipe({-300.0f, 0.0f});
    // The serving flag is already down one frame after the release, while the hit itself is only
    // expected within the 200 frames that follow.
    EXPECT_FALSE(player->IsServing());
    Frames(200);
    // ElementsAre demands exactly one line, so a second serve or a stray hit would fail here too.
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
    Swipe({0.0f, 0.0f});  // own team hit last: the shot request does nothing
    EXPECT_FALSE(player->ShotWindowOpen());
    // Makes the other team the last to hit, both as an event and on the ball, so that the next
    // release counts as a shot request.
    EventManager::ballHitByTeam.Raise(TeamType::Team_B);
    ball->SetHitByPlayer(TeamType::Team_B);
    // A swipe with no offset still counts, because the release matters and not the distance
    // dragged.
    Swipe({0.0f, 0.0f});
    EXPECT_TRUE(player->ShotWindowOpen());
}

TEST_F(InputTest, TheFloatingStickShowsUnderTheFingerAndHidesWhenLetGo) {
    FloatingJoystick* aim = AimStick();
    EXPECT_FALSE(aim->background->gameObject().activeSelf());
    glm::vec2 touch = Centre(aim->transform()) + glm::vec2(-150.0f, 80.0f);
    Input::InjectPointerDown(4, touch);
    Input::InjectPointerMove(4, touch + glm::vec2(0.0f, 60.0f));
    Frames(1);
    EXPECT_TRUE(aim->background->gameObject().activeSelf());
    // The finger has moved 60 pixels up by now, yet the background stays centred on the point
    // first touched. That gap is what makes Vertical positive.
    EXPECT_NEAR(glm::distance(Centre(aim->background->transform()), touch), 0.0f, 1e-3f);
    EXPECT_GT(aim->Vertical(), 0.0f);
    Input::InjectPointerUp(4, touch);
    Frames(1);
    EXPECT_FALSE(aim->background->gameObject().activeSelf());
    EXPECT_EQ(aim->Horizontal(), 0.0f);
    EXPECT_EQ(aim->Vertical(), 0.0f);
}

TEST_F(InputTest, KeysAndGamepadPlayTheTwoSticks) {
    const glm::vec3 start = player->GetPosition();
    Input::SetKey(KeyCode::D, true);
    Input::SetKey(KeyCode::UpArrow, true);
    Frames(12);
    EXPECT_GT(player->GetPosition().x, start.x);
    // Exact equality is intended: UpArrow belongs to the aim stick, so not even a small step along
    // z is allowed.
    EXPECT_EQ(player->GetPosition().z, start.z);  // the arrows aim, they do not walk
    EXPECT_GT(AimOf(player)->GetPosition().z, AimOf(player)->RestingPoint().z);
    EXPECT_EQ(MovementStick()->Horizontal(), 1.0f);
    Input::SetKey(KeyCode::D, false);
    Input::SetKey(KeyCode::UpArrow, false);
    Input::SetGamepadAxis(engine::GamepadAxis::LeftY, -1.0f);
    Frames(3);
    EXPECT_LT(player->GetPosition().z, start.z);
    Input::SetGamepadAxis(engine::GamepadAxis::LeftY, 0.0f);
    // Taken after the keys and the left stick are back at rest, so the change checked below comes
    // from the right stick.
    const float aimedX = AimOf(player)->GetPosition().x;
    Input::SetGamepadAxis(engine::GamepadAxis::RightX, 1.0f);  // the right stick aims
    Frames(12);
    EXPECT_NE(AimOf(player)->GetPosition().x, aimedX);
    Input::SetGamepadAxis(engine::GamepadAxis::RightX, 0.0f);

    HandBallToServer(player);
    MatchEventLog log;
    Input::SetGamepadButton(engine::GamepadButton::South, true);  // lets go of the aim stick
    // The button stays down for all 200 frames and still gives a single hit, so holding it does
    // not repeat the serve.
    Frames(200);
    Input::SetGamepadButton(engine::GamepadButton::South, false);
    EXPECT_THAT(log.lines, testing::ElementsAre("ballHitByTeam A"));
}

TEST_F(InputTest, TheKeyboardSchemeMakesNoCallWithoutAKey) {
    PlayerController* walker = MakePlayer(TeamType::Team_A, {28.0f, 0.0f, 0.0f});
    walker->gameObject().AddComponent<PlayerKeyboardInput>();
    controls->gameObject().SetActive(false);  // only the keyboard scheme listens
    Frames(1);
    // 0.7 is a marker no key would produce. If the scheme reported a zero direction while idle,
    // the marker would be overwritten with 0.
    AnimatorOf(walker)->SetFloat("RightLeft", 0.7f);
    Frames(5);
    EXPECT_EQ(AnimatorOf(walker)->GetFloat("RightLeft"), 0.7f);
    EXPECT_EQ(walker->GetPosition(), glm::vec3(28.0f, 0.0f, 0.0f));
    Input::SetKey(KeyCode::LeftArrow, true);
    Frames(1);
    EXPECT_EQ(AnimatorOf(walker)->GetFloat("RightLeft"), -1.0f);
    EXPECT_LT(walker->GetPosition().x, 28.0f);
}

}  // namespace

namespace {

TEST_F(InputTest, TheOneStickSchemeServesAndShootsFromItsButtons) {
    controls->gameObject().SetActive(false);
    engine::GameObject* canvasObject = engine::GameObject::Create("OneStickCanvas", &player->transform());
    // This canvas hangs under the player, unlike the stage's own canvas, which is a separate
    // object.
    canvasObject->AddComponent<engine::ui::Canvas>()->sortingOrder = 5;
    auto* stick = engine::ui::UiFactory::MakeJoystick<JoystockMovement>("Stick", canvasObject->transform(), {0, 0},
                                                                        {300, 300}, 400, 300, 120);
    auto* buttons = canvasObject->AddComponent<JoystickButtonInput>();
    buttons->serveButton = engine::ui::UiFactory::MakeButton("Serve", canvasObject->transform(), {1, 0}, {-200, 200},
                                                             {200, 120}, "Serve", glm::vec4(1));
    buttons->shotButton = engine::ui::UiFactory::MakeButton("Shot", canvasObject->transform(), {1, 0}, {-200, 500},
                                                            {200, 120}, "Shot", glm::vec4(1));
    player->gameObject().AddComponent<PlayerSingleJoystickInput>();
    Frames(1);
    // Presses and releases at the same point before one frame runs, so the button gets the whole
    // click in that frame.
    auto click = [&](engine::ui::Button* button) {
        glm::vec2 at = Centre(button->transform());
        Input::InjectPointerDown(6, at);
        Input::InjectPointerUp(6, at);
        Frames(1);
    };
    HandBallToServer(player);
    click(buttons->serveButton);
    EXPECT_FALSE(player->IsServing());
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());  // the serve has started
    // The shot request only counts when the other team hit last, so the ball is marked by hand and
    // no rally has to be played.
    ball->SetHitByPlayer(TeamType::Team_B);
    click(buttons->shotButton);
    EXPECT_TRUE(player->ShotWindowOpen());

    // Same marker idea as in the keyboard test: 0.4 must survive three idle frames, which a
    // reported zero would erase.
    AnimatorOf(player)->SetFloat("RightLeft", 0.4f);
    Frames(3);  // a released stick makes no call
    EXPECT_EQ(AnimatorOf(player)->GetFloat("RightLeft"), 0.4f);
    glm::vec2 at = Centre(stick->background->transform());
    Input::InjectPointerDown(7, at);
    Input::InjectPointerMove(7, at + glm::vec2(-500.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(AnimatorOf(player)->GetFloat("RightLeft"), -1.0f);
}

}  // namespace
