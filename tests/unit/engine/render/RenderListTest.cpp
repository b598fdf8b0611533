/*
 * Checks how cameras project world points to the screen and what a rendered frame gathers from the
 * scene. The camera tests call the projection directly, without running a frame. The renderer test
 * builds a scene, hooks NullRenderer into the render phase, runs two frames and then reads the
 * resulting RenderList. In each test the Engine is created before any GameObject.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

MeshRenderer* AddBall(glm::vec3 at) {
    auto* renderer = GameObject::Create("Ball")->AddComponent<MeshRenderer>();
    renderer->transform().SetPosition(at);
    renderer->mesh = Mesh::Sphere(0.2f);
    renderer->SetMaterial(Material::Colored("ball", {1, 1, 0, 1}));
    return renderer;
}

TEST(Camera, NarrowestAspectKeepsWhatStandsAtTheSidesInThePicture) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 1, -10});
    camera->fieldOfView = 50.0f;
    camera->narrowestAspect = 16.0f / 9.0f;
    const glm::vec3 side{3.0f, 1.0f, 0.0f};
    // Returns the point's horizontal place as a fraction of the screen width, so that screens of
    // different sizes can be compared. For the side point, 3 units off axis and 10 ahead, 16:9
    // gives about 0.68.
    auto across = [&](glm::vec2 screen) { return camera->WorldToScreenPoint(side, screen).x / screen.x; };
    const float wide = across({1920, 1080});
    // At 4:3 the point keeps its place across the picture instead of moving out towards the edge.
    EXPECT_NEAR(across({1024, 768}), wide, 1e-4f);
    // Keeping the 16:9 horizontal field at 4:3 means widening the vertical one: tan(25°) * (16/9)
    // / (4/3) is about 0.62, a field of roughly 64 degrees.
    EXPECT_GT(camera->VerticalFieldOfView(4.0f / 3.0f), 50.0f);
    // Wider screens keep the vertical field and show more at the sides.
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(20.0f / 9.0f), 50.0f);
    EXPECT_LT(across({2400, 1080}), wide);
    // Zero turns the widening off, so at 4:3 the same point moves outwards, to about 0.74 of the
    // width.
    camera->narrowestAspect = 0.0f;
    EXPECT_GT(across({1024, 768}), wide);
}

TEST(Camera, LooksAlongForwardWithRightOnTheRightAndUpAtTheTop) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 1, -10});
    glm::vec2 screen(1600, 900);
    glm::vec3 ahead = camera->WorldToScreenPoint({0, 1, 0}, screen);
    EXPECT_NEAR(ahead.x, 800, 1e-2f);
    EXPECT_NEAR(ahead.y, 450, 1e-2f);
    // The z of a screen point is the distance ahead of the camera in world units, here from -10 to
    // 0.
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    glm::vec3 rightUp = camera->WorldToScreenPoint({1, 2, 0}, screen);
    EXPECT_GT(rightUp.x, 800);
    EXPECT_GT(rightUp.y, 450);

    camera->transform().LookAt({10, 1, -10});  // turned to face +x: +z is now on its left
    EXPECT_LT(camera->WorldToScreenPoint({10, 1, -9}, screen).x, 800);
}

TEST(NullRenderer, GathersWhatIsVisibleInDrawingOrder) {
    Engine engine;
    Screen::SetSize(1280, 720);
    NullRenderer renderer;
    engine.AddPhaseHandler(FramePhase::Render, [&] { renderer.RenderFrame(); });

    // Created before the main camera on purpose: the list must be sorted by depth, not by
    // creation.
    auto* overlayCamera = GameObject::Create("Overlay Camera")->AddComponent<Camera>();
    overlayCamera->depth = 5;
    overlayCamera->clearColor = false;
    auto* main = GameObject::Create("Main Camera")->AddComponent<Camera>();
    main->gameObject().SetTag("MainCamera");
    main->backgroundColor = {1, 0, 0, 1};
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({90, 0, 0});

    RenderSettings::Current().groundHeight = 0.0f;
    MeshRenderer* ball = AddBall({1, 3, 2});
    ball->castsBlobShadow = true;
    // The next three balls each miss one condition for being drawn: an active object, an enabled
    // renderer, a mesh.
    AddBall({0, 0, 0})->gameObject().SetActive(false);
    AddBall({0, 0, 0})->SetEnabled(false);
    AddBall({0, 0, 0})->mesh.reset();
    auto* glass = AddBall({0, 1, 0});
    // An alpha below 1 makes the mesh transparent, which puts it after the opaque ball.
    glass->material()->color.w = 0.5f;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject::Create("Panel", &canvas->transform())->AddComponent<ui::Image>();

    testing_support::RunFrames(engine, 2);
    const RenderList& list = renderer.lastFrame();
    EXPECT_EQ(renderer.framesDrawn(), 2);
    EXPECT_EQ(list.screenSize, glm::vec2(1280, 720));
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].backgroundColor, main->backgroundColor) << "lowest depth first";
    EXPECT_EQ(Camera::main(), main);
    EXPECT_NEAR(list.lightDirection.y, -1.0f, 1e-5f);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_FALSE(list.meshes[0].transparent);
    EXPECT_TRUE(list.meshes[1].transparent);
    ASSERT_EQ(list.shadows.size(), 1u);
    // The shadow keeps the ball's x and z and takes its y from groundHeight, so (1, 3, 2) lands at
    // (1, 0, 2).
    EXPECT_EQ(list.shadows[0].center, glm::vec3(1, 0, 2));
    EXPECT_EQ(list.overlay.vertices().size(), 6u) << "one quad for the panel";
}

}  // namespace
