/*
 * Checks the player controller, which joins stick input, ball, reticle and animation. A shot
 * request opens a timed window and locks the reticle; when the ball enters the open window it is
 * struck towards the reticle, and the hit, a body contact or a rally ending closes the window.
 * Tests mostly call the entry points directly and read a MatchEventLog, while the kitchen test
 * lets physics deliver the contacts. Hub events reach the players by team, so many checks raise an
 * event for both sides and expect only one to matter.
 */
#include <gmock/gmock.h>

#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/base/vocabulary/CourtLayers.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/gameplay/players/appearance/PlayerTextureUpdate.h"
#include "tests/unit/game/gameplay/ball/MatchEventLog.h"
#include "tests/unit/game/gameplay/players/support/PlayerFixture.h"

using testing::ElementsAre;

namespace {

TEST_F(PlayerFixture, InitializeTakesTheRecordDressesAndPlacesTheCharacter) {
    EXPECT_TRUE(player->IsInitialized());
    EXPECT_TRUE(player->IsFirstServer());
    EXPECT_EQ(player->GetPosition(), glm::vec3(30.0f, 0.0f, 2.0f));
    EXPECT_TRUE(player->playerFeet->activeSelf());
    PlayerTextureUpdate* look = player->GetPlayerTextureUpdate();
    EXPECT_EQ(look->skinMeshRenderer->material()->name, "outfit_2");
    EXPECT_EQ(look->myPaddle->material()->name, "paddle_3");
    EXPECT_EQ(ball->GetPosition(), ball->initialPosition);
    EXPECT_EQ(player->Ball_Ref, ball);  // heard the ball being announced

    std::vector<IPlayerController*> announced;
    auto id = EventManager::onPlayerInstantiated.Add([&](IPlayerController* p) { announced.push_back(p); });
    PlayerController* second = MakePlayer(TeamType::Team_B, {30.0f, 0.0f, 14.0f});
    // Creation alone announces nothing; the event follows in the next frame, so listeners added in
    // between still hear it.
    EXPECT_TRUE(announced.empty());
    Frames(1);
    // The listener fills a local vector, so it must not outlive this test.
    EventManager::onPlayerInstantiated.Remove(id);
    EXPECT_EQ(announced, std::vector<IPlayerController*>{second});
}

TEST_F(PlayerFixture, ServesOnlyWhenServingAndOnlyOnce) {
    engine::Animator* animator = AnimatorOf(player);
    player->ServeBall_Anim_Call();
    EXPECT_FALSE(animator->IsTriggerSet("Serve"));
    EXPECT_FALSE(AimOf(player)->GetSetLockOnPosition());

    player->SetIsServing(true);
    // The double-joystick request also serves when the player is serving. It uses up the serving
    // flag, which is why the second request below does nothing.
    player->ShotForDoubleJoystick_Call();
    EXPECT_TRUE(animator->IsTriggerSet("Serve"));
    EXPECT_FALSE(player->IsServing());
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());
    // Cleared by hand, otherwise the trigger of the first serve would hide whether the second
    // request fired.
    animator->ResetTrigger("Serve");
    player->ServeBall_Anim_Call();
    EXPECT_FALSE(animator->IsTriggerSet("Serve"));
}

TEST_F(PlayerFixture, ServeBallSendsTheBallFromTheServePointTowardsTheReticle) {
    MatchEventLog log;
    // Launches without looking at the serving flag, which is not set here; that check belongs to
    // the request that starts the serve animation.
    player->ServeBall();
    EXPECT_THAT(log.lines, ElementsAre("ballHitByTeam A"));
    EXPECT_TRUE(ball->GetIsPlaying());
    EXPECT_EQ(ball->GetPosition(), player->servePosition->position());
    // The launch starts from the serve point, not from where the ball was before, and aims at the
    // reticle with the same arc and speed factor as any normal shot.
    glm::vec3 expected = Ball::ShotSpeedFactor * Ball::InitialVelocity(player->servePosition->position(),
                                                                      AimOf(player)->GetPosition(), 2.0f, -9.81f);
    EXPECT_NEAR(glm::length(ball->GetVelocity() - expected), 0.0f, 1e-4f);
}

TEST_F(PlayerFixture, RestrictedMovementDropsTheForwardPartAndAnimatesWhatIsLeft) {
    engine::Animator* animator = AnimatorOf(player);
    player->SetIsRestrictMovement(true);
    const glm::vec3 start = player->GetPosition();
    // A push straight ahead has nothing left once the forward part is dropped, so the character
    // stands still and the animator is told so.
    player->MoveFromSingleJoystickController(0.0f, 1.0f);
    EXPECT_EQ(player->GetPosition(), start);
    EXPECT_EQ(animator->GetFloat("ForwardBackward"), 0.0f);
    player->MoveFromSingleJoystickController(0.5f, 1.0f);
    // No frame runs between the calls, so they all move by the same delta time. The remaining
    // sideways part is not scaled up: a push of 0.5 gives half a step.
    const float step = 6.0f * engine::Time::deltaTime();
    EXPECT_NEAR(player->GetPosition().x, start.x + 0.5f * step, 1e-5f);
    EXPECT_EQ(player->GetPosition().z, start.z);
    EXPECT_EQ(animator->GetFloat("RightLeft"), 0.5f);
    // The restriction holds for both stick schemes, and for moving back as well as forward.
    player->MoveFromDoubleJoystickController(0.0f, -1.0f);
    EXPECT_EQ(player->GetPosition().z, start.z);
    player->SetIsRestrictMovement(false);
    player->MoveFromDoubleJoystickController(0.0f, -1.0f);
    EXPECT_NEAR(player->GetPosition().z, start.z - step, 1e-5f);
}

TEST_F(PlayerFixture, AutomaticMovementRunsTowardsTheLandingPointWhileTheOpponentsHaveTheBall) {
    PlayerController* automatic = MakePlayer(TeamType::Team_A, {30.0f, 0.0f, 0.0f}, true);
    automatic->SetBallReference(ball);
    ball->SetBallBounceTarget({34.0f, 0.0f, 0.0f});
    ball->SetHitByPlayer(TeamType::Team_B);
    const float dt = engine::Time::deltaTime();
    // The stick points towards -x, yet the character moves by 4 * dt towards x 34. Once its own
    // team has hit, the same push counts again and takes it back by 6 * dt.
    automatic->MoveFromSingleJoystickController(-1.0f, 0.0f);
    EXPECT_NEAR(automatic->GetPosition().x, 30.0f + 4.0f * dt, 1e-4f);
    ball->SetHitByPlayer(TeamType::Team_A);  // own team's ball: the stick moves it again
    automatic->MoveFromSingleJoystickController(-1.0f, 0.0f);
    EXPECT_NEAR(automatic->GetPosition().x, 30.0f + 4.0f * dt - 6.0f * dt, 1e-4f);
}

TEST_F(PlayerFixture, AShotRequestOpensTheWindowUnlessTheOwnTeamHitLast) {
    ball->SetHitByPlayer(TeamType::Team_A);
    player->ShotBall();
    // A refused request leaves the window shut; the same call is accepted as soon as the other
    // team has the last hit.
    EXPECT_FALSE(player->ShotWindowOpen());
    ball->SetHitByPlayer(TeamType::Team_B);
    player->ShotBall();
    EXPECT_TRUE(player->ShotWindowOpen());
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());
    // The reset undoes both effects of the request, the open window and the locked reticle.
    EventManager::resetPlayer.Raise();
    EXPECT_FALSE(player->ShotWindowOpen());
    EXPECT_FALSE(AimOf(player)->GetSetLockOnPosition());
}

TEST_F(PlayerFixture, ASwingTooEarlyClosesAgainAndTheNextWaitsForTheRecovery) {
    // Replaces the match's slower time scale, so that frame time and game time are equal here.
    engine::Time::SetTimeScale(1.0f);
    player->shotWindowSeconds = 0.2f;
    player->swingRecoverySeconds = 0.1f;
    ball->SetHitByPlayer(TeamType::Team_B);
    // Game seconds, in steps well clear of the physics step's edges.
    auto seconds = [this](double s) { testing_support::RunFrames(engine, static_cast<int>(s / 0.01 + 0.5), 0.01); };
    // Opens at 0 s for 0.2 s. The second press comes at 0.1 s; if it lengthened the swing, the
    // window would last until 0.3 s and still be open at the check at 0.26 s.
    player->ShotBall();
    seconds(0.1);
    player->ShotBall();  // a second press does not lengthen the swing
    seconds(0.06);
    EXPECT_TRUE(player->ShotWindowOpen());
    seconds(0.1);
    EXPECT_FALSE(player->ShotWindowOpen()) << "the swing met nothing";
    player->ShotBall();
    // At 0.26 s the recovery, which follows the closing at about 0.2 s and lasts 0.1 s, is not
    // over. At 0.38 s it is, and the next request is accepted.
    EXPECT_FALSE(player->ShotWindowOpen()) << "still recovering";
    seconds(0.12);
    player->ShotBall();
    EXPECT_TRUE(player->ShotWindowOpen());
}

TEST_F(PlayerFixture, AShotRequestWithoutABallIsLogged) {
    player->Ball_Ref = nullptr;
    engine::LogCapture capture;
    player->ShotBall();
    EXPECT_TRUE(capture.Contains("ball reference is null"));
    EXPECT_FALSE(player->ShotWindowOpen());
}

TEST_F(PlayerFixture, AVolleyFromTheKitchenIsAFoulAndStillGoesToTheReticle) {
    struct Case {
        int bounces;
        std::vector<std::string> events;
        bool playingAfter;
    };
    // Without a bounce the kitchen hit raises the foul before the hit event and leaves the ball
    // dead; after one bounce the same hit is legal and play goes on.
    for (const Case& c : {Case{0, {"onKitchenAreaVolleyFoul A", "ballHitByTeam A"}, false},
                          Case{1, {"ballHitByTeam A"}, true}}) {
        // The hit in the previous row made Team_A the last hitter, which would refuse the next
        // request, so the ball is set up again. No frame passes between rows, so a swing that met
        // the ball does not hold up the next one.
        ball->SetHitByPlayer(TeamType::Team_B);
        ball->SetPosition({30.0f, 1.0f, 3.0f});
        ball->SetIsPlaying(true);
        ball->SetBounceCount(c.bounces);
        player->SetIsInKitchenArea(true);
        player->ShotBall();
        MatchEventLog log;
        player->TriggerEnter("Ball");
        EXPECT_EQ(log.lines, c.events) << c.bounces;
        EXPECT_EQ(ball->GetIsPlaying(), c.playingAfter) << c.bounces;
        EXPECT_FALSE(player->ShotWindowOpen());
        // Checked in both rows: even after a foul the ball flies on towards the far side, close to
        // the line on which the untouched reticle rests.
        EXPECT_GT(ball->GetVelocity().z, 0.0f);
        EXPECT_NEAR(ball->GetBallBounceTarget().x, AimPrecision::RestingX, 0.2f);
    }
}

TEST_F(PlayerFixture, TheShotWindowIgnoresADeadBallAndTheServer) {
    ball->SetHitByPlayer(TeamType::Team_B);
    player->ShotBall();
    MatchEventLog log;
    // Each of the three calls fails for a different reason: a dead ball, a player who is serving,
    // and a tag other than Ball. None of them uses up the window.
    player->TriggerEnter("Ball");  // not playing
    ball->SetIsPlaying(true);
    player->SetIsServing(true);
    player->TriggerEnter("Ball");
    player->SetIsServing(false);
    player->TriggerEnter("Wall");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(player->ShotWindowOpen());
}

TEST_F(PlayerFixture, BodyContactResetsTheStanceAndClosesTheWindowSilently) {
    ball->SetHitByPlayer(TeamType::Team_B);
    ball->SetIsPlaying(true);
    player->ShotBall();
    AnimatorOf(player)->SetBool("ReadyLeft", true);
    MatchEventLog log;
    // The collision entry stands for the ball touching the body, the trigger entry for the ball
    // reaching the window. A body touch raises no event and is no hit.
    player->CollisionEnter("Ball");
    EXPECT_FALSE(player->ShotWindowOpen());
    EXPECT_FALSE(AnimatorOf(player)->GetBool("ReadyLeft"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PlayerFixture, EndOfRallyReactions) {
    struct Case {
        HubEvent<TeamType>* event;
        TeamType last;
        const char* trigger;
    };
    // The event carries the team that hit last. A missed ball is a point for that team and an
    // outside ball one against it, so the Team_A player celebrates in the first and fourth rows.
    for (const Case& c : {Case{&EventManager::onBallMissed, TeamType::Team_A, "Celebration"},
                          Case{&EventManager::onBallMissed, TeamType::Team_B, "Disappointment"},
                          Case{&EventManager::onBallOutSide, TeamType::Team_A, "Disappointment"},
                          Case{&EventManager::onBallOutSide, TeamType::Team_B, "Celebration"}}) {
        engine::Animator* animator = AnimatorOf(player);
        // All rows share one animator, so triggers left by the previous row are cleared first.
        animator->ResetTrigger("Celebration");
        animator->ResetTrigger("Disappointment");
        // The ball's own record names the opposite team, so the reaction has to follow the event's
        // argument. In the Team_A rows this also lets the request open a window, which the event
        // then has to close.
        ball->SetHitByPlayer(c.last == TeamType::Team_A ? TeamType::Team_B : TeamType::Team_A);
        player->ShotBall();
        c.event->Raise(c.last);
        EXPECT_TRUE(animator->IsTriggerSet(c.trigger)) << c.event->name() << " " << c.trigger;
        EXPECT_FALSE(player->ShotWindowOpen());
    }
}

TEST_F(PlayerFixture, RallyStartPositionsAndReticleResets) {
    player->SetIsRecieving(true);
    // Addressed to the other team, so the player stays where it was. For its own team the
    // receiving player takes the first point and a player who is not receiving the second.
    EventManager::setPlayerPositionOnStartRally.Raise(TeamType::Team_B, {1, 0, 1}, {2, 0, 2});
    EXPECT_EQ(player->GetPosition(), glm::vec3(30.0f, 0.0f, 2.0f));
    EventManager::setPlayerPositionOnStartRally.Raise(TeamType::Team_A, {1, 0, 1}, {2, 0, 2});
    EXPECT_EQ(player->GetPosition(), glm::vec3(1, 0, 1));
    player->SetIsRecieving(false);
    EventManager::setPlayerPositionOnStartRally.Raise(TeamType::Team_A, {1, 0, 1}, {2, 0, 2});
    EXPECT_EQ(player->GetPosition(), glm::vec3(2, 0, 2));

    AimOf(player)->Move(1, 0);
    AimOf(player)->LockOnPosition();
    // A hit by the player's own team keeps the lock; the other team's hit releases the reticle and
    // returns it to rest for the next shot.
    EventManager::ballHitByTeam.Raise(TeamType::Team_A);
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());
    EventManager::ballHitByTeam.Raise(TeamType::Team_B);
    EXPECT_FALSE(AimOf(player)->GetSetLockOnPosition());
    EXPECT_EQ(AimOf(player)->GetPosition(), AimOf(player)->RestingPoint());
}

// An unreturned serve that leaves the court on the out path resets nobody; the same server
// must still aim its next serve.
TEST_F(PlayerFixture, AServerPlacedForTheNextRallyAimsAfresh) {
    player->SetIsServing(true);
    AimOf(player)->Move(1, 1);
    player->ShotForDoubleJoystick_Call();
    // An assertion that stops the test, since the unlocking checked below means nothing unless the
    // serve really locked the reticle.
    ASSERT_TRUE(AimOf(player)->GetSetLockOnPosition());
    const glm::vec3 lastServe = AimOf(player)->GetPosition();

    // Set before the event is raised, because the placement looks at this flag to decide whether
    // the reticle is released.
    player->SetIsServing(true);
    EventManager::setPlayerPositionOnStartRally.Raise(TeamType::Team_A, {1, 0, 1}, {2, 0, 2});
    EXPECT_FALSE(AimOf(player)->GetSetLockOnPosition());
    EXPECT_EQ(AimOf(player)->GetPosition(), AimOf(player)->RestingPoint());
    AimOf(player)->Move(-1, 0);
    // The push differs from the one before the last serve, so an equal position would mean that
    // the reticle was still locked.
    EXPECT_NE(AimOf(player)->GetPosition(), lastServe);

    // A player who is not serving keeps a locked reticle until the other team's hit.
    AimOf(player)->LockOnPosition();
    player->SetIsServing(false);
    EventManager::setPlayerPositionOnStartRally.Raise(TeamType::Team_A, {1, 0, 1}, {2, 0, 2});
    EXPECT_TRUE(AimOf(player)->GetSetLockOnPosition());
}

// Physics all the way: the feet in a kitchen volume and a ball flying into the open window.
TEST_F(PlayerFixture, TheBallReachingTheOpenWindowIsStruckFromTheKitchen) {
    engine::GameObject* kitchen = engine::GameObject::Create("Kitchen");
    kitchen->SetTag("KitchenArea");
    kitchen->SetLayer(CourtLayers::KITCHEN);  // the feet meet nothing else
    kitchen->transform().SetPosition({30.0f, 0.0f, 2.0f});
    auto* box = kitchen->AddComponent<engine::BoxCollider>();
    // The volume covers x 27 to 33 and z 0 to 4, with the player's feet in the middle at (30, 0,
    // 2).
    box->SetSize({6.0f, 0.2f, 4.0f});
    box->SetIsTrigger(true);
    Frames(3);
    ASSERT_TRUE(player->IsInKitchenArea());

    ball->SetHitByPlayer(TeamType::Team_B);
    player->ShotBall();
    // Starts outside the kitchen and flies towards the player at 8 units a second; the loop below
    // stops at the first recorded event.
    ball->SetPosition({30.0f, 1.2f, 6.0f});
    ball->SetIsPlaying(true);
    ball->SetVelocity({0.0f, 0.0f, -8.0f});
    MatchEventLog log;
    testing_support::RunUntil(engine, [&] { return !log.lines.empty(); }, 120);
    EXPECT_THAT(log.lines, ElementsAre("onKitchenAreaVolleyFoul A", "ballHitByTeam A"));
    EXPECT_FALSE(player->ShotWindowOpen());

    // Moved straight out of the volume, past its edge at z 0; the frames give physics time to
    // report the exit.
    player->transform().SetPosition({30.0f, 0.0f, -5.0f});
    Frames(3);
    EXPECT_FALSE(player->IsInKitchenArea());
}

}  // namespace

namespace {

TEST_F(PlayerFixture, ACharacterTemplateBuildsAWorkingPlayer) {
    // The template carries a builder function that receives the new root object, so the
    // character's parts are made at instantiation and not copied from an existing one.
    engine::Template character{"Test/Characters/female_3", [](engine::GameObject& root) {
                                   PlayerCharacterBuilder::Settings settings;
                                   settings.characterShortCode = "female_3";
                                   PlayerCharacterBuilder::BuildOn(root, settings);
                               }};
    engine::GameObject* root = engine::Instantiate(character, {31.0f, 0.0f, 3.0f});
    auto* made = root->GetComponent<PlayerController>();
    // Stops the test here if the component is missing, since the lines below use the pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPosition(), glm::vec3(31.0f, 0.0f, 3.0f));
    EXPECT_NE(made->MyAimPrecision(), nullptr);
    EXPECT_NE(made->MyAnimationController(), nullptr);
    EXPECT_EQ(made->GetPlayerTextureUpdate()->CharacterShortCode(), "female_3");
    EXPECT_EQ(made->GetBallHoldingPoint()->gameObject().name(), "BallHolder");
    // This character did not exist when the fixture's ball was announced, so the ball is handed
    // over directly.
    made->SetBallReference(ball);
    ball->SetHitByPlayer(TeamType::Team_B);
    made->ShotBall();
    EXPECT_TRUE(made->ShotWindowOpen());
}

}  // namespace

namespace {
// Answers the hub's query for the court centre with its own transform, which puts the net at a z
// chosen by the test.
struct NetCentre : engine::Component {
    engine::Transform* Point() { return &transform(); }
};
}  // namespace

// Characters move kinematically; however they are driven, they stop short of the net and
// can still move along it.
TEST_F(PlayerFixture, EveryWayOfMovingStopsShortOfTheNet) {
    auto* centreObject = engine::GameObject::Create("CourtCentre");
    centreObject->transform().SetPosition({30.0f, 0.0f, 6.0f});
    auto* centre = centreObject->AddComponent<NetCentre>();
    // The movement limit is measured from this transform. It is unregistered at the end because
    // the hub outlives the component.
    EventManager::GetCourtCenterTransform.Add(centre, &NetCentre::Point);
    PlayerController* near = MakePlayer(TeamType::Team_A, {30.0f, 0.0f, 4.0f});
    PlayerController* far = MakePlayer(TeamType::Team_B, {30.0f, 0.0f, 8.0f});
    PlayerController* automatic = MakePlayer(TeamType::Team_A, {29.0f, 0.0f, 4.0f}, true);
    automatic->SetBallReference(ball);
    ball->SetBallBounceTarget({29.0f, 0.0f, 9.0f});  // a landing point across the net
    ball->SetHitByPlayer(TeamType::Team_B);
    for (int frame = 0; frame < 120; ++frame) {
        near->MoveFromSingleJoystickController(0.0f, 1.0f);
        // Team_B's stick is mirrored, so +1 leads it towards the net as well, from z 8 downwards.
        far->MoveFromDoubleJoystickController(0.0f, 1.0f);
        automatic->MoveFromSingleJoystickController(0.0f, 0.0f);
        // At full stick a frame covers 6 * 0.0125 = 0.075, so 120 frames would carry a player 9
        // units, far across a net that is 2 away.
        Frames(1);
    }
    const float limit = OwnSideOfNet::Clearance;
    EXPECT_NEAR(near->GetPosition().z, 6.0f - limit, 1e-4f);
    EXPECT_NEAR(far->GetPosition().z, 6.0f + limit, 1e-4f);
    EXPECT_NEAR(automatic->GetPosition().z, 6.0f - limit, 1e-4f);
    // Only the part of the move that would cross the limit is taken away; the sideways part still
    // counts.
    near->MoveFromSingleJoystickController(1.0f, 1.0f);  // along the net is still free
    EXPECT_GT(near->GetPosition().x, 30.0f);
    EXPECT_NEAR(near->GetPosition().z, 6.0f - limit, 1e-4f);
    // A rally spot on the far half makes that half the character's own.
    near->SetPlayerPosition(TeamType::Team_A, {30.0f, 0.0f, 9.0f}, {30.0f, 0.0f, 9.0f});
    // The player now stands at z 9, so the net lies towards -z and the limit applies from the
    // other side.
    near->MoveFromDoubleJoystickController(0.0f, -1.0f);
    // No frames run here, so each call moves by the last frame's 0.075. With the call above that
    // makes 61 calls and almost 4.6 units, more than the 3 to the net.
    for (int frame = 0; frame < 60; ++frame) near->MoveFromDoubleJoystickController(0.0f, -1.0f);
    EXPECT_NEAR(near->GetPosition().z, 6.0f + limit, 1e-4f);
    EventManager::GetCourtCenterTransform.Remove(centre, &NetCentre::Point);
}
