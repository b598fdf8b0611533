/*
 * Checks what networked players and balls accept from other clients and what they put in their
 * streams. The request tests call the RPC methods directly with a made-up sender, so no connection
 * is needed, and look at whether the player's state changed. The record tests let one object write
 * its values, check their order and types, then hand the same values to a second object that reads
 * them. Serialize works both ways, depending on whether the stream was made for writing or
 * reading.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/rooms/RoomClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/ball/Ball.h"
#include "game/gameplay/ball/BallBuilder.h"
#include "game/gameplay/players/controller/PlayerCharacterBuilder.h"
#include "game/match/online/AimPrecision_MP.h"
#include "game/match/online/BallSync.h"
#include "game/match/online/PlayerAnimation_MP.h"
#include "game/match/online/PlayerController_MP.h"
#include "game/match/online/Player_MP_Input.h"
#include "game/services/online/PhotonView.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using namespace match_doubles;
namespace rooms = engine::rooms;

constexpr std::int32_t Owner = 3;

// Counts the shots it is asked for instead of flying, so a test can tell that a copy did not
// strike the ball itself.
class ShotCountingBall : public FakeBall {
public:
    int shots = 0;
    void NormalShot(const glm::vec3&, float, TeamType, bool) override { ++shots; }
};

// A networked player owned by actor 3, outside any room (its view answers to its owner).
class ReplicationTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::LogCapture log;
    rooms::RoomClient client;
    // Owns the views, while each PhotonView holds a plain pointer to one. Keeping them behind
    // unique_ptr leaves their addresses unchanged when the vector grows.
    std::vector<std::unique_ptr<rooms::NetworkView>> views;

    // Builds a character with the networked controller, animation and aim, then ties it to a view
    // owned by the given actor. Team and server number are set last, as the RPC checks compare
    // requests with them.
    PlayerController_MP* NetworkedPlayer(TeamType team, int serverNo, std::int32_t owner = Owner) {
        PlayerCharacterBuilder::Settings settings;
        settings.team = team;
        settings.addController = [](engine::GameObject& o) { return o.AddComponent<PlayerController_MP>(); };
        settings.addAnimation = [](engine::GameObject& o) { return o.AddComponent<PlayerAnimation_MP>(); };
        settings.addAim = [](engine::GameObject& o) { return o.AddComponent<AimPrecision_MP>(); };
        auto* player = dynamic_cast<PlayerController_MP*>(PlayerCharacterBuilder::Build(settings));
        // The id is made from the owner and the number of views so far, read before this one is
        // added: owner 3 gets 3001 first, then 3002, so two players in one test do not share an
        // id.
        views.push_back(std::make_unique<rooms::NetworkView>(client, 1000u * owner + static_cast<std::uint32_t>(views.size()) + 1,
                                                             rooms::NetworkView::Kind::Player, owner, "test", rooms::Vec3{},
                                                             rooms::Quat{}));
        auto* photon = player->gameObject().AddComponent<PhotonView>();
        photon->view = views.back().get();
        player->photonView = photon;
        player->SetMyTeamType(team);
        player->SetBallServerNo(serverNo);
        return player;
    }
};

TEST_F(ReplicationTest, ServeAndShotAreTakenOnlyFromTheOwnerForItsOwnSideAndServerNumber) {
    PlayerController_MP* player = NetworkedPlayer(TeamType::Team_A, 1);
    auto* ball = engine::GameObject::Create("ball")->AddComponent<ShotCountingBall>();
    player->SetBallReference(ball);
    player->SetIsServing(true);
    // Each request differs from the valid one (sender 3, Team_A, server 1) in a single value, so a
    // check that was dropped would let exactly its own case through.
    struct Request {
        const char* what;
        std::int32_t sender;
        TeamType team;
        int serverNo;
    };
    for (const Request& r : {Request{"another client", 4, TeamType::Team_A, 1},
                             Request{"another side", Owner, TeamType::Team_B, 1},
                             Request{"another server number", Owner, TeamType::Team_A, 2}}) {
        SCOPED_TRACE(r.what);
        player->ServeBall_RPC(r.team, r.serverNo, rooms::MessageInfo{r.sender, 0});
        player->ShotBall_RPC(r.team, r.serverNo, rooms::MessageInfo{r.sender, 0});
        // A refused serve leaves the player serving, and a refused shot leaves the window closed.
        // The player set up above is reused, so a request let through would also spoil the cases
        // after it.
        EXPECT_TRUE(player->IsServing());
        EXPECT_FALSE(player->ShotWindowOpen());
    }
    // This copy is not the owner's: it stops serving and leaves the shot to the master's launch.
    player->ServeBall_RPC(TeamType::Team_A, 1, rooms::MessageInfo{Owner, 0});
    EXPECT_FALSE(player->IsServing());
    // The count covers the refused requests as well as the accepted serve.
    EXPECT_EQ(ball->shots, 0);
    // The same call as in the loop, now with all three values right: it opens the window that
    // stayed closed before.
    player->ShotBall_RPC(TeamType::Team_A, 1, rooms::MessageInfo{Owner, 0});
    EXPECT_TRUE(player->ShotWindowOpen());
}

TEST_F(ReplicationTest, ServerNumberIsTakenOnlyForTheControllersOwnPlayer) {
    PlayerController_MP* player = NetworkedPlayer(TeamType::Team_B, 1);
    // The first call comes from actor 4 about itself, the second from the owner but naming actor
    // 4. Both must fail, so the sender and the named actor each have to be the owner.
    player->RPC_SyncBallServerPlayerNo(4, 2, rooms::MessageInfo{4, 0});
    player->RPC_SyncBallServerPlayerNo(4, 2, rooms::MessageInfo{Owner, 0});
    EXPECT_EQ(player->BallServerNo(), 1);
    player->RPC_SyncBallServerPlayerNo(Owner, 2, rooms::MessageInfo{Owner, 0});
    EXPECT_EQ(player->BallServerNo(), 2);
    EXPECT_EQ(player->MyAimPrecision()->MyServerNo(), 2) << "the reticle resets by the same server number";
}

// Reads one value as the kind the record should hold. A wrong kind fails the test but returns a
// default T, so the remaining values are still checked rather than the read throwing.
template <class T>
T As(const rooms::Value& v) {
    const T* value = std::get_if<T>(&v);
    EXPECT_NE(value, nullptr) << "value of kind " << v.index();
    return value ? *value : T{};
}

TEST_F(ReplicationTest, PlayerRecordCarriesItsNineValuesInOrder) {
    PlayerController_MP* owner = NetworkedPlayer(TeamType::Team_A, 1);
    // The four stick and aim values all differ, so two of them written in the wrong order cannot
    // pass unnoticed.
    owner->SetHorizontal(0.25f);
    owner->SetVertical(-0.5f);
    owner->MyAimPrecision()->SetHorizontal(0.75f);
    owner->MyAimPrecision()->SetVertical(-1.0f);
    owner->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    owner->GetTransform()->SetRotation(turn);
    owner->SetIsInitialized(true);
    owner->SetIsInKitchenArea(true);
    owner->SetIsRestrictMovement(false);
    auto* writer = owner->gameObject().AddComponent<Player_MP_Input>();
    writer->playerController = owner;

    auto stream = rooms::SerializationStream::ForWriting();
    writer->Serialize(stream);
    const rooms::Values& v = stream.AllValues();
    // Must hold before the indexing below, so a shorter record ends the test here instead of being
    // read past its end.
    ASSERT_EQ(v.size(), 9u);
    EXPECT_FLOAT_EQ(As<float>(v[0]), 0.25f);
    EXPECT_FLOAT_EQ(As<float>(v[1]), -0.5f);
    EXPECT_FLOAT_EQ(As<float>(v[2]), 0.75f);
    EXPECT_FLOAT_EQ(As<float>(v[3]), -1.0f);
    EXPECT_EQ(As<rooms::Vec3>(v[4]), (rooms::Vec3{1.0f, 2.0f, 3.0f}));
    // A turn of 0.5 rad about y gives a quaternion y of sin(0.25), about 0.247, which also tells
    // it from an unturned player.
    EXPECT_NEAR(As<rooms::Quat>(v[5]).y, turn.y, 1e-6);
    EXPECT_TRUE(As<bool>(v[6]));
    EXPECT_TRUE(As<bool>(v[7]));
    EXPECT_FALSE(As<bool>(v[8]));

    PlayerController_MP* copy = NetworkedPlayer(TeamType::Team_A, 1);
    // Set opposite to the record's false, so the last check proves that the value was read and not
    // merely left at its start.
    copy->SetIsRestrictMovement(true);
    auto* reader = copy->gameObject().AddComponent<Player_MP_Input>();
    reader->playerController = copy;
    auto incoming = rooms::SerializationStream::ForReading(v);
    reader->Serialize(incoming);
    // Sticks, aim, position and rotation land in the reader's own fields, while the three flags go
    // straight to the controller.
    EXPECT_FLOAT_EQ(reader->horizonatalMove, 0.25f);
    EXPECT_FLOAT_EQ(reader->verticalMove, -0.5f);
    EXPECT_FLOAT_EQ(reader->horizonatalPrecision, 0.75f);
    EXPECT_FLOAT_EQ(reader->verticalPrecision, -1.0f);
    EXPECT_EQ(reader->currentPos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(reader->currentRotation.y, turn.y, 1e-6);
    EXPECT_TRUE(copy->IsInitialized());
    EXPECT_TRUE(copy->IsInKitchenArea());
    EXPECT_FALSE(copy->IsRestrictMovement());
}

TEST_F(ReplicationTest, BallRecordCarriesItsFiveValuesInOrder) {
    Ball* ball = BallBuilder::Build();
    auto* sync = ball->gameObject().AddComponent<BallSync>();
    sync->IBall_Ref = ball;
    // These values are chosen to differ from those the copy below must still have after reading,
    // so that an overwrite would show.
    ball->SetIsPlaying(false);
    ball->SetLastTeamWhoHitTheBall(TeamType::Team_B);
    ball->rigidBody->SetPosition({1.0f, 2.0f, 3.0f});
    ball->rigidBody->SetIsKinematic(false);
    ball->rigidBody->SetVelocity({4.0f, 5.0f, 6.0f});

    auto stream = rooms::SerializationStream::ForWriting();
    sync->Serialize(stream);
    const rooms::Values& v = stream.AllValues();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_FALSE(As<bool>(v[0]));
    // The team travels as a 64-bit integer, so both ends depend on the numbering of TeamType.
    EXPECT_EQ(As<std::int64_t>(v[1]), static_cast<std::int64_t>(TeamType::Team_B));
    EXPECT_EQ(As<rooms::Vec3>(v[2]), (rooms::Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(As<rooms::Vec3>(v[3]), (rooms::Vec3{4.0f, 5.0f, 6.0f}));
    EXPECT_FALSE(As<bool>(v[4]));

    Ball* copy = BallBuilder::Build();
    // Again the opposite of the record's false: the body must still be kinematic after the read.
    copy->rigidBody->SetIsKinematic(true);
    auto* reader = copy->gameObject().AddComponent<BallSync>();
    reader->IBall_Ref = copy;
    auto incoming = rooms::SerializationStream::ForReading(v);
    reader->Serialize(incoming);
    // Only position and velocity are taken in, and they are kept as the latest ones received.
    EXPECT_EQ(reader->latestPos, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(reader->latestVel, glm::vec3(4.0f, 5.0f, 6.0f));
    // The copy flies from the launch records: the late stream leaves its state alone.
    EXPECT_TRUE(copy->GetIsPlaying());
    EXPECT_EQ(copy->LastTeamWhoHitTheBall(), TeamType::Team_A);
    EXPECT_TRUE(copy->rigidBody->isKinematic());
}

}  // namespace
