/*
 * Sends synthetic pointer events through the engine's input queue and checks which widget reacts.
 * A test places widgets with the fixture, injects presses, moves and releases, then runs a frame,
 * and only then looks at the outcome. Button listeners append their widget's name to a shared log,
 * so one comparison shows who was clicked, how often and in what order.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::ui::Button;

namespace {

class PointerRoutingTest : public UiFixture {
protected:
    // Widget supplies the rect and the image, and the button is added to that same object. The
    // listener keeps a reference to log and the bare name pointer, so log must outlive the last
    // click and name should be a string literal.
    Button* MakeButton(const char* name, glm::vec2 centre, glm::vec2 size, std::vector<std::string>& log,
                       GameObject* parent = nullptr) {
        auto* button = Widget(name, centre, size, parent)->gameObject().AddComponent<Button>();
        button->onClick.AddListener([&log, name] { log.push_back(name); });
        return button;
    }
    // GoogleTest builds a new fixture for each test, so this starts empty every time.
    std::vector<std::string> clicks;
};

TEST_F(PointerRoutingTest, ClickReachesOnlyTheTopmostWidgetUnderThePointer) {
    // Back spans 300 to 700 in x and Front 500 to 700, so x = 600 lies in both and x = 350 in Back
    // alone.
    MakeButton("Back", {500, 500}, {400, 400}, clicks);
    MakeButton("Front", {600, 500}, {200, 200}, clicks);  // drawn later: on top

    Click({600, 500});  // both overlap here
    Click({350, 500});  // only the back one
    Click({1500, 900}); // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(PointerRoutingTest, HigherCanvasWinsAndLabelsPassThePressToTheirButton) {
    MakeButton("Low", {500, 500}, {300, 300}, clicks);
    GameObject* popupObject = GameObject::Create("Popup Canvas");
    popupObject->AddComponent<ui::Canvas>()->sortingOrder = 5;
    // Widget parents to whatever canvasObject points at, so swapping it for a moment puts High
    // under the popup canvas. The second swap restores the fixture's own canvas.
    std::swap(canvasObject, popupObject);
    Button* high = MakeButton("High", {500, 500}, {300, 300}, clicks);
    std::swap(canvasObject, popupObject);
    GameObject* label = GameObject::Create("Label", &high->transform());
    auto* text = label->AddComponent<ui::Text>();
    text->raycastTarget = true;  // a label that catches pointers still counts as its button

    Click({500, 500});
    EXPECT_EQ(clicks, std::vector<std::string>{"High"});
    // The raycast names the label itself, not the button, so the click logged above must have been
    // passed up from child to parent.
    EXPECT_EQ(ui::EventSystem::Raycast({500, 500}), label);
}

TEST_F(PointerRoutingTest, ButtonThatIsNotPressableIgnoresClicksButStillCoversWhatIsBelow) {
    MakeButton("Below", {500, 500}, {300, 300}, clicks);
    Button* locked = MakeButton("Locked", {500, 500}, {300, 300}, clicks);
    locked->interactable = false;
    Click({500, 500});
    // An empty log rules out both outcomes: Locked did not fire, and the press did not fall
    // through to Below, which has the same rect.
    EXPECT_TRUE(clicks.empty());

    locked->interactable = true;
    Click({500, 500});
    EXPECT_EQ(clicks, std::vector<std::string>{"Locked"});
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedWidget) {
    MakeButton("A", {300, 300}, {200, 200}, clicks);
    MakeButton("B", {800, 300}, {200, 200}, clicks);
    // A covers x from 200 to 400 and B from 700 to 900, so the press lands on A and the release on
    // B. Neither may count it as a click.
    Input::InjectPointerDown(PointerEvent::kMouse, {300, 300});
    Input::InjectPointerMove(PointerEvent::kMouse, {800, 300});
    Input::InjectPointerUp(PointerEvent::kMouse, {800, 300});
    Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, HiddenWidgetsAndDisabledButtonsAreNotReached) {
    Button* hidden = MakeButton("Hidden", {500, 500}, {300, 300}, clicks);
    // Two separate ways of being unreachable: first the whole object is inactive, then the object
    // is active again but its button component is disabled.
    hidden->gameObject().SetActive(false);
    Click({500, 500});
    hidden->gameObject().SetActive(true);
    hidden->SetEnabled(false);
    Click({500, 500});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, PressedButtonShowsThePressedLookUntilReleased) {
    Button* button = MakeButton("Play", {500, 500}, {300, 300}, clicks);
    auto* image = button->GetComponent<ui::Image>();
    // With a white image the drawn colour can be compared directly with the button's own state
    // colours.
    image->color = glm::vec4(1.0f);
    Input::InjectPointerDown(3, {500, 500});
    Frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image->drawColor(), button->pressedColor);
    Input::InjectPointerUp(3, {500, 500});
    Frame();
    EXPECT_EQ(image->drawColor(), button->normalColor);
    // No pointer event follows this change, so the disabled look has to come from the frame update
    // alone.
    button->interactable = false;
    Frame();
    EXPECT_EQ(image->drawColor(), button->disabledColor);
}

TEST_F(PointerRoutingTest, TwoFingersPressTwoWidgetsAtOnce) {
    std::vector<std::string> log;
    MakeButton("Left", {300, 300}, {200, 200}, log);
    MakeButton("Right", {1500, 300}, {200, 200}, log);
    // All four events are handled in one frame. Each pointer id keeps its own press, and the log
    // follows the order of release, which is why Right comes first.
    Input::InjectPointerDown(0, {300, 300});
    Input::InjectPointerDown(1, {1500, 300});
    Input::InjectPointerUp(1, {1500, 300});
    Input::InjectPointerUp(0, {300, 300});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Right", "Left"}));
}

TEST_F(PointerRoutingTest, PressDoesNotOutliveItsSceneAndTheNextSceneStillGetsClicks) {
    // The scene builder repoints canvasObject, because MakeButton would otherwise parent New to
    // the canvas of the scene being left.
    engine.scenes().Register(1, "Next", [this] {
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<ui::Canvas>();
        MakeButton("New", {500, 500}, {300, 300}, clicks);
    });
    MakeButton("Old", {500, 500}, {300, 300}, clicks);
    Input::InjectPointerDown(0, {500, 500});
    Frame();
    engine.scenes().LoadScene(1);
    Frame();
    // New sits exactly where Old was, so the release of pointer 0 is over a live button. It must
    // not click, because that pointer's press belonged to the old scene.
    Input::InjectPointerUp(0, {500, 500});
    Frame();
    EXPECT_TRUE(clicks.empty()) << "released over a button it never pressed";
    Click({500, 500});
    EXPECT_EQ(clicks, std::vector<std::string>{"New"});
}

TEST_F(PointerRoutingTest, SliderFollowsThePointerAndReportsChanges) {
    auto* back = Widget("Slider", {960, 200}, {400, 40});
    auto* slider = back->gameObject().AddComponent<ui::Slider>();
    auto* fill = Widget("Fill", {960, 200}, {0, 0}, &back->gameObject())->GetComponent<ui::RectTransform>();
    slider->fillRect = fill;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // Starting from 0.5 without a report means that the press at 0.25 is a real change and the
    // first one heard.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(heard.empty());
    // The track runs from 960 - 200 = 760 to 1160, so x = 860 gives (860 - 760) / 400 = 0.25. Both
    // later moves clamp to 1, and the second of them changes nothing.
    Input::InjectPointerDown(0, {860, 200});  // a quarter along
    Input::InjectPointerMove(0, {2000, 200});  // past the right end
    Input::InjectPointerMove(0, {2100, 200});  // no change: no report
    Input::InjectPointerUp(0, {2100, 200});
    Frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    EXPECT_FLOAT_EQ(heard[1], 1.0f);
    EXPECT_EQ(fill->anchorMax.x, 1.0f);

    slider->interactable = false;
    // On a slider that reacted, this press would bring the value back to 0.25.
    Input::InjectPointerDown(0, {860, 200});
    Frame();
    EXPECT_EQ(slider->value(), 1.0f);
}

}  // namespace
