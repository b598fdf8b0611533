/*
 * Checks the path from devices to the values a game reads. Keys, pad buttons and sticks are
 * combined into named axes, and SDL events are turned into the same key state and into a queue of
 * pointer events in pixels with y pointing up. Input is static, so the fixture resets it around
 * each test. Some tests set the state directly, others send events through SdlInput::Handle.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInput.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() { Input::Reset(); }
    ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, RawAxesFromKeysPadAndStick) {
    // One row is a set of held controls and the three axis values expected from them. Submit comes
    // from keys and buttons here; the stick rows leave it at zero.
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<GamepadButton> buttons;
        glm::vec2 stick;
        float horizontal, vertical, submit;
    };
    // Two keys for the same direction do not add up to 2, and opposite ones give 0. A stick value
    // past the dead zone is passed on unscaled, so 0.5 reads as 0.5. Keys replace the stick per
    // axis: with the left arrow held and the stick at 0.6, 0.6 the result is -1 across but still
    // 0.6 up.
    const Case cases[] = {
        {"nothing", {}, {}, {0, 0}, 0, 0, 0},
        {"right arrow", {KeyCode::RightArrow}, {}, {0, 0}, 1, 0, 0},
        {"A and W", {KeyCode::A, KeyCode::W}, {}, {0, 0}, -1, 1, 0},
        {"down arrow and S together", {KeyCode::DownArrow, KeyCode::S}, {}, {0, 0}, 0, -1, 0},
        {"left and right cancel", {KeyCode::LeftArrow, KeyCode::D}, {}, {0, 0}, 0, 0, 0},
        {"Enter", {KeyCode::Return}, {}, {0, 0}, 0, 0, 1},
        {"keypad Enter", {KeyCode::KeypadEnter}, {}, {0, 0}, 0, 0, 1},
        {"pad south button", {}, {GamepadButton::South}, {0, 0}, 0, 0, 1},
        {"d-pad", {}, {GamepadButton::DpadLeft, GamepadButton::DpadUp}, {0, 0}, -1, 1, 0},
        {"stick", {}, {}, {0.5f, -0.75f}, 0.5f, -0.75f, 0},
        {"stick inside its dead zone", {}, {}, {0.1f, -0.15f}, 0, 0, 0},
        {"keys win over the stick", {KeyCode::LeftArrow}, {}, {0.6f, 0.6f}, -1, 0.6f, 0},
    };
    for (const Case& c : cases) {
        // Clears the controls of the previous row, which would otherwise stay held.
        Input::Reset();
        for (KeyCode k : c.keys) Input::SetKey(k, true);
        for (GamepadButton b : c.buttons) Input::SetGamepadButton(b, true);
        Input::SetGamepadAxis(GamepadAxis::LeftX, c.stick.x);
        Input::SetGamepadAxis(GamepadAxis::LeftY, c.stick.y);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.name;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.name;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Submit"), c.submit) << c.name;
    }
}

TEST_F(InputTest, OverrideWinsUntilClearedAndUnknownAxesReadZero) {
    Input::SetKey(KeyCode::RightArrow, true);
    Input::SetAxisOverride("Horizontal", -0.25f);
    Input::SetAxisOverride("Submit", 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Submit"), 1.0f);
    // The right arrow was held all along beneath the override, so its value of 1 returns at once.
    Input::ClearAxisOverride("Horizontal");
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    Input::ReleaseKeysAndButtons();  // focus lost: no key stays stuck, the override stays
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Submit"), 1.0f);
    // A name that is no axis reads as zero and is not an error.
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
}

TEST_F(InputTest, SdlEventsBecomeKeysAndPointersWithYUp) {
    Screen::SetSize(1280, 720);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    SdlInput::Handle(key, {1, 1});
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The event still carries the W key from above, so this releases the same key.
    key.type = SDL_KEYUP;
    SdlInput::Handle(key, {1, 1});
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 20;
    SdlInput::Handle(mouse, {2, 2});  // a high-density screen: two pixels per point
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;  // moving with no button held is no drag
    motion.motion.x = 50;
    SdlInput::Handle(motion, {2, 2});
    // The press counts as one pointer, and the bare movement adds none.
    EXPECT_EQ(Input::pointerCount(), 1);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, measured from the top: 0.5 of 1280 is
    // 640, and 0.25 down from the top of 720 leaves 540.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SdlInput::Handle(finger, {1, 1});
    finger.type = SDL_FINGERUP;
    SdlInput::Handle(finger, {1, 1});

    auto events = Input::TakePointerEvents();
    // Mouse down, finger down and finger up; the movement without a button left no event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].pointerId, PointerEvent::kMouse);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    // Mouse positions come in points, so 100 and 20 double to 200 and 40 pixels, and y is then
    // counted from the bottom.
    EXPECT_EQ(events[0].position, glm::vec2(200, 720 - 40));
    EXPECT_EQ(events[1].pointerId, 7);
    EXPECT_EQ(events[1].position, glm::vec2(640, 540));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(Input::pointerCount(), 1) << "the mouse is still down";
    // Taking the events empties the queue, so each is handed out once.
    EXPECT_TRUE(Input::TakePointerEvents().empty());
}

TEST_F(InputTest, AFingerMeansTouchUntilAKeyIsPressed) {
    EXPECT_FALSE(Input::touchInUse());
    SDL_Event finger{};
    // The finger alone switches the mode on; its identity and position stay zero because they do
    // not matter here.
    finger.type = SDL_FINGERDOWN;
    SdlInput::Handle(finger, {1, 1});
    EXPECT_TRUE(Input::touchInUse());
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    SdlInput::Handle(mouse, {1, 1});
    EXPECT_TRUE(Input::touchInUse()) << "a mouse press says nothing about the keys";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SdlInput::Handle(key, {1, 1});
    EXPECT_FALSE(Input::touchInUse());
}

}  // namespace
