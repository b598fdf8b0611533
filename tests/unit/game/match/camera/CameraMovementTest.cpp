/*
 * Checks how the match camera follows a target and how it reframes for high balls. A manager puts
 * the camera on a team's pose and hands it the target; from then on the tests move the target or
 * the ball and let frames pass. Expected positions are written as offsets from the starting pose.
 * The high-ball tests reuse that setup with a real view and measure heights on the picture.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/match/camera/HighBallFraming.h"
#include "game/match/camera/CameraManager.h"
#include "game/match/camera/CameraMovement.h"
#include "tests/unit/game/base/vocabulary/StubBall.h"

namespace {

class CameraMovementTest : public ::testing::Test {
protected:
    engine::Engine engine;
    CameraMovement* camera = nullptr;
    CameraManager* manager = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* pose = nullptr;
    // Starting place of the camera. The target starts at x 30 and z 10, so the tests' moves are
    // read against those values.
    const glm::vec3 base{30.156f, 4.6f, 5.2f};

    void SetUp() override {
        camera = engine::GameObject::Create("Camera")->AddComponent<CameraMovement>();
        manager = engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
        manager->cameraMovement = camera;
        pose = &engine::GameObject::Create("Pose")->transform();
        pose->SetPosition(base);
        pose->SetEulerAngles({22.0f, 0.0f, 0.0f});
        manager->team_A_CameraPosition = pose;
        target = &engine::GameObject::Create("Target")->transform();
        target->SetPosition({30.0f, 1.5f, 10.0f});
        testing_support::RunFrames(engine, 1);
    }

    void Follow() {
        // The target is at its starting place when following begins; tests move it afterwards, so
        // that the move is what the camera reacts to.
        manager->SetCameraPosition(TeamType::Team_A, target);
        testing_support::RunFrames(engine, 1);
    }
    glm::vec3 position() const { return camera->transform().position(); }
};

TEST_F(CameraMovementTest, GlidesSidewaysAfterTheTargetAndStaysWhenItComesBack) {
    Follow();
    target->SetPosition({28.5f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 1);
    // One frame of gliding at 3 units a second.
    EXPECT_NEAR(position().x, base.x - 3.0f / 60.0f, 1e-4f);
    // At 0.05 units a frame the 1.5 units take 30 frames, so 60 leave time to settle.
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x - 1.5f, 1e-4f);

    target->SetPosition({30.0f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x - 1.5f, 1e-4f) << "moving back inside the band does not move the camera";

    // The target is 1.6 to the right of its start, but the camera stops at 1.5. The way from -1.5
    // to 1.5 is 3 units, or 60 frames at 3 units a second.
    target->SetPosition({31.6f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(position().x, base.x + 1.5f, 1e-4f);
}

TEST_F(CameraMovementTest, MovesLowerAndCloserWhenTheTargetAdvancesThenBackWhenItRetreats) {
    Follow();
    // A step forward of 3.8 lowers the camera by 1, moves it 1 forward and flattens its pitch from
    // 22 to 21 degrees.
    target->SetPosition({30.0f, 1.5f, 13.8f});
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(position().y, base.y - 1.0f, 1e-4f);
    EXPECT_NEAR(position().z, base.z + 1.0f, 1e-4f);
    // Signed angles keep the comparison clear of the wrap at 360 degrees.
    EXPECT_NEAR(engine::SignedEulerAngles(camera->transform().eulerAngles()).x, 21.0f, 1e-2f);

    // Stepping back by 0.6 is enough to count as a retreat. The camera does not return to its
    // starting height and depth but goes past them, to 1 above and 1 behind.
    target->SetPosition({30.0f, 1.5f, 13.2f});
    testing_support::RunFrames(engine, 1);
    // Read after a single frame, as the retreat sets its own, faster speed as soon as it is
    // noticed.
    EXPECT_FLOAT_EQ(camera->cameraMovementSpeed, 4.0f);
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(position().y, base.y + 1.0f, 1e-4f);
    EXPECT_NEAR(position().z, base.z - 1.0f, 1e-4f);
}

TEST_F(CameraMovementTest, ResetGlidesBackAtTheLastSpeedAndStopEndsFollowing) {
    Follow();
    target->SetPosition({28.5f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 60);
    manager->ResetCamera();
    // The 1.5 units back at 3 units a second are exactly 30 frames, so a slower glide would fail
    // here.
    testing_support::RunFrames(engine, 30);
    EXPECT_NEAR(position().x, base.x - 1.5f + 1.5f, 1e-4f);

    manager->StopCameraTracking();
    // 2 units to the side is more than the 1.6 that moved the camera in the glide test, so
    // standing still shows that tracking has ended.
    target->SetPosition({32.0f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x, 1e-4f);
}

TEST_F(CameraMovementTest, WithoutATargetTheCameraStaysPut) {
    // Following is switched on without the manager, so no target has been given.
    camera->StartFollow(true);
    glm::vec3 before = position();
    testing_support::RunFrames(engine, 30);
    EXPECT_EQ(position(), before);
}

TEST_F(CameraMovementTest, SettingCameraEventPlacesTheCameraOnTheTeamPose) {
    camera->transform().SetPosition({0, 0, 0});
    EventManager::onSettingCamera.Raise(TeamType::Team_A, target);
    // No frame is run between the raise and this check: the event places the camera at once and
    // does not glide.
    EXPECT_EQ(position(), base);
    EXPECT_TRUE(camera->startFollow);
    EXPECT_EQ(camera->target, target);
}

// A ball that only has a place, put wherever the test wants it.
class PlacedBall : public StubBall {
public:
    // The move goes straight to the transform, so a test can hold the ball at any height with no
    // flight in between.
    void SetPosition(const glm::vec3& p) override { transform().SetPosition(p); }
};

// The match camera as the play scene has it (pose, field of view), following a player near
// its baseline while balls fly high over the court.
class HighBallTest : public CameraMovementTest {
protected:
    static constexpr float Pitch = 25.0f;
    static constexpr float View = 55.0f;
    const glm::vec2 screen{1280.0f, 720.0f};
    const glm::vec3 feet{30.0f, 0.0f, 10.5f};

    void SetUp() override {
        // The base setup comes first because it creates the camera, pose and target changed below.
        // Pose and target are then final before Follow puts the camera in place.
        CameraMovementTest::SetUp();
        view = camera->gameObject().AddComponent<engine::Camera>();
        view->fieldOfView = View;
        pose->SetEulerAngles({Pitch, 0.0f, 0.0f});
        target->SetPosition(feet + glm::vec3(0.0f, 1.5f, 0.0f));
        ball = engine::GameObject::Create("Ball")->AddComponent<PlacedBall>();
        // The ball is made known through the event, not handed to the camera directly.
        EventManager::onBallInstantiated.Raise(ball);
        Follow();
    }
    float pitch() const { return engine::SignedEulerAngles(camera->transform().eulerAngles()).x; }
    // On the picture's -1 (bottom) .. 1 (top) scale of height.
    float Height(const glm::vec3& world) const { return view->WorldToScreenPoint(world, screen).y / screen.y * 2.0f - 1.0f; }

    engine::Camera* view = nullptr;
    PlacedBall* ball = nullptr;
};

TEST_F(HighBallTest, AHighBallStaysBelowTheScoreboardWithThePlayersFeetInViewAndTheCameraSettlesBack) {
    ball->SetPosition({30.0f, 1.0f, 14.0f});
    testing_support::RunFrames(engine, 30);
    EXPECT_NEAR(pitch(), Pitch, 1e-3f) << "a low ball changes nothing";
    EXPECT_FLOAT_EQ(view->fieldOfView, View);

    // Coming down towards the player, and at the top of its arc over the net.
    for (glm::vec3 high : {glm::vec3{30.5f, 4.6f, 12.0f}, glm::vec3{30.0f, 5.2f, 17.0f}, glm::vec3{29.0f, 5.6f, 11.5f}}) {
        ball->SetPosition(high);
        testing_support::RunFrames(engine, 60);
        // The 0.01 allows for a camera that has nearly settled; the ball must stay under its limit
        // while the feet stay above theirs.
        EXPECT_LE(Height(high), HighBallFraming::BallTopLimit + 0.01f) << high.y << " m at z " << high.z;
        EXPECT_GE(Height(feet), HighBallFraming::FeetBottomLimit - 0.01f) << high.y << " m at z " << high.z;
        EXPECT_LT(Height(high), 1.0f);
    }

    ball->SetPosition({30.0f, 0.5f, 12.0f});
    // With the ball low again, pitch and field of view must both return to their starting values.
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(pitch(), Pitch, 1e-3f);
    EXPECT_NEAR(view->fieldOfView, View, 1e-3f);
    EXPECT_NEAR(position().y, base.y, 1e-4f) << "the glide is left as it was";
}

// Looking at the ball keeps it in the middle already; the framing stays out of it.
TEST_F(HighBallTest, InBallFollowModeThereIsNoFraming) {
    camera->cameraFollow = ::CameraFollow::BallFollow;
    ball->SetPosition({30.0f, 6.0f, 12.0f});
    testing_support::RunFrames(engine, 60);
    // An unchanged field of view shows that framing is off, and the height near 0 that the camera
    // is looking at the ball.
    EXPECT_FLOAT_EQ(view->fieldOfView, View);
    EXPECT_NEAR(Height(ball->GetPosition()), 0.0f, 0.02f);
}

}  // namespace
