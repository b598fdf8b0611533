/*
 * Drives a Joystick with injected pointer events and checks its axis readings and the place of its
 * handle. Press and Drag take offsets from the stick's centre and run a frame, after which the
 * readings are checked. A reading is the offset divided by the background's radius, then subject
 * to dead zone, saturation, axis choice and snapping. The last test puts a subclass in the stick's
 * place that moves the background before the base class measures.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Joystick.h"

using namespace engine;
using engine::ui::AxisOptions;
using engine::ui::Joystick;

namespace {

// A stick whose background has radius 100 at (400, 300).
class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        // The stick component sits on this larger area, which reaches 250 units from the centre,
        // so a press outside the background's radius of 100 still counts.
        area = Widget("Stick Area", {400, 300}, {500, 500});
        stick = area->gameObject().AddComponent<Joystick>();
        auto* background = Widget("Background", {400, 300}, {200, 200}, &area->gameObject());
        auto* handle = Widget("Handle", {400, 300}, {80, 80}, &background->gameObject());
        stick->background = background->GetComponent<ui::RectTransform>();
        stick->handle = handle->GetComponent<ui::RectTransform>();
        stick->deadZone = 0.2f;
        Frame();
    }

    void Press(glm::vec2 offset) {
        Input::InjectPointerDown(0, centre + offset);
        Frame();
    }
    void Drag(glm::vec2 offset) {
        Input::InjectPointerMove(0, centre + offset);
        Frame();
    }
    glm::vec2 HandlePosition() const { return stick->handle->anchoredPosition(); }

    glm::vec2 centre{400, 300};
    ui::Image* area = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, AxesFollowTheDragWithDeadZoneAndSaturation) {
    struct Case { glm::vec2 offset; float h, v; };
    // The first offset has length 18, a reading of 0.18 and below the dead zone of 0.2. The last
    // has length 500 and is divided by that instead of 100, giving (0.6, 0.8).
    const Case cases[] = {
        {{15, -10}, 0.0f, 0.0f},                    // inside the dead zone
        {{50, 0}, 0.5f, 0.0f},                      // linear inside the radius
        {{-30, 60}, -0.3f, 0.6f},
        {{300, 0}, 1.0f, 0.0f},                     // beyond the rim: saturated
        {{0, -1000}, 0.0f, -1.0f},
        {{300, 400}, 0.6f, 0.8f},                   // saturated keeps the direction
    };
    // One press starts the gesture and the cases all drag it on, even to points outside the area.
    Press({0, 0});
    for (const Case& c : cases) {
        Drag(c.offset);
        EXPECT_NEAR(stick->Horizontal(), c.h, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Vertical(), c.v, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(std::hypot(stick->Horizontal(), stick->Vertical()), 1.0f + 1e-5f);
    }
}

TEST_F(JoystickTest, PressAloneMovesTheStickAndReleaseReturnsBothAxesToZero) {
    stick->handleRange = 0.5f;
    Press({0, 150});
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    // The press is cut to the rim at 100 and the handle goes half of that, 50 units.
    EXPECT_EQ(HandlePosition(), glm::vec2(0, 50)) << "the handle travels handleRange radii";

    Input::InjectPointerUp(0, centre + glm::vec2(0, 150));
    Frame();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
    EXPECT_EQ(HandlePosition(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, AxisOptionsAndSnappingLimitTheReadings) {
    stick->axisOptions = AxisOptions::Horizontal;
    Press({40, 80});
    EXPECT_NEAR(stick->Horizontal(), 0.4f, 1e-4f);
    EXPECT_EQ(stick->Vertical(), 0.0f);

    stick->axisOptions = AxisOptions::Vertical;
    stick->snapY = true;
    // The vertical reading would be -0.3; snapping takes it to the full -1, while the horizontal
    // 40 is ignored.
    Drag({40, -30});
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->Vertical(), -1.0f);
}

TEST_F(JoystickTest, CanvasScalingDoesNotChangeTheReadings) {
    Screen::SetSize(960, 540);  // half size: the canvas scale is 0.5
    glm::vec2 half = centre * 0.5f;
    // At scale 0.5 the 25 pixels are 50 canvas units, half the radius.
    Input::InjectPointerDown(0, half + glm::vec2(25, 0));
    Frame();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
}

// A stick that follows the finger: its background jumps to where the press lands.
class FloatingStick : public Joystick {
public:
    // The move has to come first, because the base measures the press from the background. In the
    // other order the press at (550, 200) would count as (150, -100) from the old centre and push
    // the stick to its rim.
    void OnPointerDown(ui::PointerEventData& eventData) override {
        background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        Joystick::OnPointerDown(eventData);
    }
};

TEST_F(JoystickTest, SubclassCanMoveTheBackgroundUnderTheFingerBeforeTheBaseHandling) {
    auto* floating = area->gameObject().AddComponent<FloatingStick>();
    // Both sticks are on the same object and share background and handle, so the plain one is
    // switched off.
    stick->SetEnabled(false);
    floating->background = stick->background;
    floating->handle = stick->handle;
    Input::InjectPointerDown(0, {550, 200});
    Frame();
    EXPECT_EQ(floating->background->geometry().ToScreen({0, 0}), glm::vec2(550, 200));
    EXPECT_EQ(floating->Horizontal(), 0.0f);
    Input::InjectPointerMove(0, {550, 280});
    Frame();
    EXPECT_NEAR(floating->Vertical(), 0.8f, 1e-4f);
}

}  // namespace
