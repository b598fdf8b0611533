// Renders a small scene with every kind of element into a real window (under Xvfb in CI)
// and checks the picture: no GL errors, nothing blank, each element where it was put.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Image.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

struct Pixel { int r, g, b; };

// The point must lie inside the picture, since nothing is clamped: with 720 rows, y = 0 reads row
// 719, while y = 720 would give row -1.
Pixel At(const engine::Image& image, glm::vec2 screen) {
    // Screen points have y up; the picture's rows run from the top.
    int x = static_cast<int>(screen.x), y = image.height - 1 - static_cast<int>(screen.y);
    size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

std::shared_ptr<Texture> Checker() {
    engine::Image image;
    image.width = image.height = 64;
    image.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Squares are 16 texels wide, four to a side. Texel (20, 5) gives 1 + 0 = 1, which is
            // odd, and takes the darker tone.
            bool light = ((x / 16) + (y / 16)) % 2 == 0;
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = light ? 240 : 200;
            p[1] = light ? 120 : 60;
            p[2] = light ? 40 : 20;
            p[3] = 255;
        }
    }
    return Texture::FromImage("checker", std::move(image));
}

MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, glm::vec4 color, glm::vec3 position) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(Material::Colored(name, color));
    return renderer;
}

struct SmokeScene {
    ui::Button* button = nullptr;
    ui::Joystick* joystick = nullptr;
    ui::RectTransform* title = nullptr;
    MeshRenderer* ball = nullptr;
};

SmokeScene BuildScene() {
    SmokeScene scene;
    // The test gets this camera back through Camera::main() and projects the ball with it, so
    // moving either one must keep the ball in view.
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject().SetTag("MainCamera");
    camera->transform().SetPosition({0.0f, 4.0f, -7.5f});
    camera->transform().LookAt({0.0f, 0.6f, 0.0f});
    camera->backgroundColor = {0.45f, 0.65f, 0.85f, 1.0f};
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

    AddMesh("Court", Mesh::Plane({10.0f, 12.0f}), {0.20f, 0.45f, 0.70f, 1.0f}, {0, 0, 0});
    // The box is 0.01 high and centred at 0.005, so it rests on the court with its top just above
    // it. Faces at the same depth would flicker.
    AddMesh("Kitchen line", Mesh::Box({10.0f, 0.01f, 0.08f}), {1, 1, 1, 1}, {0, 0.005f, -1.5f});
    AddMesh("Net", Mesh::Box({10.0f, 0.9f, 0.05f}), {0.1f, 0.1f, 0.1f, 0.6f}, {0, 0.45f, 0});
    // At z = -1.5 the ball is between the camera at -7.5 and the net at 0, so the translucent net
    // cannot tint the pixel sampled at the ball's centre.
    scene.ball = AddMesh("Ball", Mesh::Sphere(0.35f), {0.95f, 0.85f, 0.1f, 1.0f}, {-0.8f, 1.3f, -1.5f});
    scene.ball->castsBlobShadow = true;
    scene.ball->blobShadowRadius = 0.45f;
    auto* player = AddMesh("Player", Mesh::Capsule(0.4f, 1.8f), {0.85f, 0.25f, 0.25f, 1.0f}, {1.8f, 0.9f, -2.0f});
    player->castsBlobShadow = true;
    player->blobShadowRadius = 0.6f;
    auto* crate = AddMesh("Crate", Mesh::Box({1.0f, 1.0f, 1.0f}), {1, 1, 1, 1}, {-2.8f, 0.5f, 0.5f});
    crate->material()->texture = Checker();
    crate->material()->textureOffset = {0.25f, 0.0f};
    crate->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});

    using ui::UiFactory;
    Transform& canvas = UiFactory::MakeCanvas()->transform();
    auto* banner = UiFactory::MakeImage("Banner", canvas, {0.5f, 1.0f}, {0, -90}, {1500, 110}, {0, 0, 0, 0.55f});
    // White pixels are counted inside the banner's own rectangle. Its black at 0.55 darkens
    // whatever lies behind, which leaves the label as the source of white.
    scene.title = banner->GetComponent<ui::RectTransform>();
    UiFactory::MakeLabel(banner->transform(), "Render check: Ünïcødé & \"quotes\" 0123456789", 56);

    scene.button = UiFactory::MakeButton("Play Button", canvas, {1.0f, 0.0f}, {-260, 140}, {360, 130}, "PLAY",
                                         {0.10f, 0.60f, 0.25f, 1.0f});
    UiFactory::MakeButton("Locked Button", canvas, {1.0f, 0.0f}, {-260, 300}, {360, 130}, "LOCKED", {0.10f, 0.60f, 0.25f, 1.0f})
        ->interactable = false;
    UiFactory::MakeSlider("Music Slider", canvas, {0.5f, 0.0f}, {0, 110}, {600, 36}, {1.0f, 0.65f, 0.1f, 1.0f}, 0.65f);

    auto* timer = UiFactory::MakeImage("Timer", canvas, {1.0f, 1.0f}, {-140, -140}, {160, 160}, {1.0f, 0.3f, 0.3f, 1.0f},
                                       ui::Sprites::Circle());
    timer->type = ui::Image::Type::Filled;
    timer->fillMethod = ui::Image::FillMethod::Radial360;
    timer->fillOrigin = 2;
    timer->SetFillAmount(0.7f);

    scene.joystick = UiFactory::MakeJoystick("Stick", canvas, {0, 0}, {300, 300}, 460, 320, 140);
    scene.joystick->deadZone = 0.1f;
    return scene;
}

// Desktop GL 3.3 core, and OpenGL ES 3.0 as on phones.
class RenderSmokeTest : public ::testing::TestWithParam<bool> {
protected:
    // Input is reached through static calls, and the scene test ends with pointer 1 still down, so
    // the next run must not inherit it. A fatal failure here makes GoogleTest skip the test body,
    // so nothing is drawn without a working context.
    void SetUp() override {
        Input::Reset();
        std::string error;
        Window::Options options;
        options.vsync = false;
        options.openGlEs = GetParam();
        ASSERT_TRUE(window.Open(options, error)) << error;
        renderer = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer->ok()) << renderer->failure();
        // Searching from position 0 makes rfind a prefix test. An ES context's version string
        // begins with "OpenGL ES" and a desktop one's does not, so this catches a context of the
        // wrong kind.
        EXPECT_EQ(renderer->version().rfind("OpenGL ES", 0) == 0, GetParam()) << renderer->version();
    }
    void TearDown() override { renderer.reset(); }

    // Declared before the renderer and so destroyed after it, the order TearDown keeps too: GL
    // objects have to be released while their context still exists.
    Window window;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_P(RenderSmokeTest, SceneWithMeshesTextButtonAndJoystickRendersEveryElement) {
    Engine engine;
    engine.AddPhaseHandler(FramePhase::Render, [this] { renderer->RenderFrame(); });
    SmokeScene scene = BuildScene();
    int clicks = 0;
    scene.button->onClick.AddListener([&] { ++clicks; });

    window.PumpEvents();
    testing_support::RunFrames(engine, 2);
    // Push the stick up and to the right, past its rim, and click the play button.
    glm::vec2 stickCentre = scene.joystick->background->geometry().ToScreen({0, 0});
    glm::vec2 buttonCentre = scene.button->GetComponent<ui::RectTransform>()->geometry().ToScreen({0, 0});
    // Screen pixels per canvas unit, as the canvas is not rotated. On a 1280-wide screen this is
    // 1280 / 1920 = 0.667, so 300 units become 200 pixels.
    float scale = scene.joystick->background->geometry().toScreen[0][0];
    // Stick and button get separate pointers. Pointer 1 is not released, which keeps the handle
    // pushed out until the picture is taken.
    Input::InjectPointerDown(1, stickCentre);
    Input::InjectPointerMove(1, stickCentre + glm::vec2(300.0f, 300.0f) * scale);
    Input::InjectPointerDown(2, buttonCentre);
    Input::InjectPointerUp(2, buttonCentre);
    testing_support::RunFrames(engine, 3);

    EXPECT_EQ(clicks, 1);
    // The drag of (300, 300) is cut to length 1 along the diagonal, which is 1 / sqrt(2) = 0.7071
    // on each axis.
    EXPECT_NEAR(scene.joystick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(scene.joystick->Vertical(), 0.7071f, 1e-3f);

    // Captured before SwapBuffers(), since a swap leaves the back buffer's content undefined.
    auto picture = renderer->Capture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(renderer->errorCount(), 0);
    const char* out = std::getenv("RENDER_SMOKE_PNG");
    std::string path = out ? out : "render_smoke.png";
    // The suffix goes before the four characters of ".png": "render_smoke.png" becomes
    // "render_smoke_gles.png", so the two contexts do not overwrite each other's picture. A path
    // from the environment has to end in the same way.
    if (GetParam()) path.insert(path.size() - 4, "_gles");
    ASSERT_TRUE(ImageCodec::WritePng(*picture, path));
    window.SwapBuffers();

    // At() takes screen points as pixels without checking bounds, so a size mismatch has to stop
    // the test here.
    ASSERT_EQ(picture->width, Screen::width());
    std::set<uint32_t> colours;
    for (size_t i = 0; i < picture->pixels.size(); i += 4 * 7) {
        colours.insert(picture->pixels[i] << 16 | picture->pixels[i + 1] << 8 | picture->pixels[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly blank";

    // The lit ball: yellow, brighter on the side facing the light than the ambient floor.
    Camera* camera = Camera::main();
    glm::vec3 ball = camera->WorldToScreenPoint(scene.ball->transform().position(), Screen::size());
    Pixel ballPixel = At(*picture, glm::vec2(ball));
    EXPECT_GT(ballPixel.r, 150);
    EXPECT_GT(ballPixel.g, 130);
    EXPECT_LT(ballPixel.b, 90);
    // The button: green, with its white label over the middle somewhere along its width.
    Pixel buttonEdge = At(*picture, buttonCentre + glm::vec2(-150.0f, 0.0f) * scale);
    EXPECT_GT(buttonEdge.g, buttonEdge.r + 60);
    int whiteAcrossLabel = 0;
    for (float dx = -100; dx <= 100; dx += 2) {
        Pixel p = At(*picture, buttonCentre + glm::vec2(dx, 0) * scale);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++whiteAcrossLabel;
    }
    EXPECT_GT(whiteAcrossLabel, 5) << "no label on the button";
    // The joystick's handle moved away from the centre of its ring.
    Pixel handlePixel = At(*picture, stickCentre + glm::vec2(113.0f, 113.0f) * scale);
    EXPECT_GT(handlePixel.r, 200);
    EXPECT_GT(handlePixel.b, 200);
    // The title text: white pixels inside the dark banner.
    ui::RectGeometry title = scene.title->geometry();
    int whiteInTitle = 0;
    // The banner's 1500 by 110 units at steps of 2 give 750 * 55 = 41250 samples, so 500 white
    // ones are about 1.2 percent.
    for (float y = title.min().y; y < title.max().y; y += 2) {
        for (float x = title.min().x; x < title.max().x; x += 2) {
            Pixel p = At(*picture, title.ToScreen({x, y}));
            if (p.r > 200 && p.g > 200 && p.b > 200) ++whiteInTitle;
        }
    }
    EXPECT_GT(whiteInTitle, 500) << "no title text";
}

// Follows a new size from the window through its events to Screen, then to the canvas scale and
// the captured picture. The renderer is declared after the window so that it is destroyed first.
TEST(RenderWindow, ResizingAndFullscreenKeepScreenAndPictureAtTheWindowsSize) {
    Window window;
    std::string error;
    Window::Options options;
    options.width = 800;
    options.height = 450;
    options.vsync = false;
    ASSERT_TRUE(window.Open(options, error)) << error;
    GlRenderer renderer;
    ASSERT_TRUE(renderer.ok());
    Engine engine;
    engine.AddPhaseHandler(FramePhase::Render, [&] { renderer.RenderFrame(); });
    GameObject::Create("Camera")->AddComponent<Camera>();
    ui::Canvas* canvas = ui::UiFactory::MakeCanvas();
    EXPECT_EQ(Screen::size(), glm::vec2(800, 450));

    // The window system answers a size change later, through events, so this pumps up to 100 times
    // with 10 ms between, about a second in all. The condition is asked once more at the end, so
    // that the last pump counts too.
    auto settle = [&](auto done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            window.PumpEvents();
            SDL_Delay(10);
        }
        return done();
    };
    window.Resize(1024, 576);
    ASSERT_TRUE(settle([] { return Screen::width() == 1024; })) << Screen::width();
    testing_support::RunFrames(engine, 1);
    auto picture = renderer.Capture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 1024);
    EXPECT_EQ(picture->height, 576);
    // 1024x576 has the shape of 1920x1080, so width and height give the same factor: 576 / 1080 is
    // also 0.533.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(Screen::size()), 1024.0f / 1920.0f);

    window.SetFullscreen(true);
    EXPECT_TRUE(window.fullscreen());
    // A plain expectation, so that the window still leaves fullscreen when the wait fails.
    EXPECT_TRUE(settle([] { return Screen::width() == 1280; })) << "the virtual display is 1280 wide";
    window.SetFullscreen(false);
    EXPECT_FALSE(window.fullscreen());
    EXPECT_EQ(renderer.errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderSmokeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGlEs3" : "OpenGl33Core"; });

}  // namespace
