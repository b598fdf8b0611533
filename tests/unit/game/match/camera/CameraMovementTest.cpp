#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/match/camera/CameraManager.h"
#include "game/match/camera/CameraMovement.h"

namespace {

class CameraMovementTest : public ::testing::Test {
protected:
    engine::Engine engine;
    CameraMovement* camera = nullptr;
    CameraManager* manager = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* pose = nullptr;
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
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x - 1.5f, 1e-4f);

    target->SetPosition({30.0f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x - 1.5f, 1e-4f) << "moving back inside the band does not move the camera";

    target->SetPosition({31.6f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(position().x, base.x + 1.5f, 1e-4f);
}

TEST_F(CameraMovementTest, MovesLowerAndCloserWhenTheTargetAdvancesThenBackWhenItRetreats) {
    Follow();
    target->SetPosition({30.0f, 1.5f, 13.8f});
    testing_support::RunFrames(engine, 120);
    EXPECT_NEAR(position().y, base.y - 1.0f, 1e-4f);
    EXPECT_NEAR(position().z, base.z + 1.0f, 1e-4f);
    EXPECT_NEAR(engine::SignedEulerAngles(camera->transform().eulerAngles()).x, 21.0f, 1e-2f);

    target->SetPosition({30.0f, 1.5f, 13.2f});
    testing_support::RunFrames(engine, 1);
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
    testing_support::RunFrames(engine, 30);
    EXPECT_NEAR(position().x, base.x - 1.5f + 1.5f, 1e-4f);

    manager->StopCameraTracking();
    target->SetPosition({32.0f, 1.5f, 10.0f});
    testing_support::RunFrames(engine, 60);
    EXPECT_NEAR(position().x, base.x, 1e-4f);
}

TEST_F(CameraMovementTest, WithoutATargetTheCameraStaysPut) {
    camera->StartFollow(true);
    glm::vec3 before = position();
    testing_support::RunFrames(engine, 30);
    EXPECT_EQ(position(), before);
}

TEST_F(CameraMovementTest, SettingCameraEventPlacesTheCameraOnTheTeamPose) {
    camera->transform().SetPosition({0, 0, 0});
    EventManager::onSettingCamera.Raise(TeamType::Team_A, target);
    EXPECT_EQ(position(), base);
    EXPECT_TRUE(camera->startFollow);
    EXPECT_EQ(camera->target, target);
}

}  // namespace
