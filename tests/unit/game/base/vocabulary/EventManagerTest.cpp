/*
 * Checks the game-wide events and query hooks: the order of calls, removal, changes during a
 * raise, and the passing of arguments. The events are shared by the whole process, so a handler
 * left behind would still be called in later tests. The first two tests therefore end by checking
 * that their event is empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/base/vocabulary/EventManager.h"
#include "tests/unit/game/match/director/MatchDoubles.h"

namespace {
using match_doubles::Listen;

// Both methods write to a list that the listener does not own, so calls from several listeners end
// up in one sequence.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnHit(TeamType team) { calls->push_back(name + (team == TeamType::Team_B ? ":B" : ":A")); }
    void OnOther(TeamType) { calls->push_back(name + ":other"); }
};

TEST(EventManagerTest, HandlersRunInSubscriptionOrderAndRemovalGoesByIdentity) {
    std::vector<std::string> calls;
    Listener first{&calls, "first"}, second{&calls, "second"};
    auto& event = EventManager::ballHitByTeam;
    event.Add(&first, &Listener::OnHit);
    event.Add(&second, &Listener::OnHit);
    // The same object and method are added a second time on purpose. Duplicates are kept, and each
    // one is called.
    event.Add(&first, &Listener::OnHit);
    event.Add(&first, &Listener::OnOther);
    event.Raise(TeamType::Team_B);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:B", "second:B", "first:B", "first:other"}));

    // Same method on another object, or another method of the same object, is another handler.
    event.Remove(&first, &Listener::OnHit);
    calls.clear();
    event.Raise(TeamType::Team_A);
    // One removal takes out one registration, and of two equal ones the later goes: first still
    // runs before second. Dropping the earlier one would have put second in front.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:A", "second:A", "first:other"}));

    event.Remove(&first, &Listener::OnHit);
    event.Remove(&second, &Listener::OnHit);
    event.Remove(&first, &Listener::OnOther);
    event.Remove(&first, &Listener::OnOther);  // nothing left to remove
    EXPECT_TRUE(event.empty());
    calls.clear();
    event.Raise(TeamType::Team_A);
    EXPECT_TRUE(calls.empty());
}

TEST(EventManagerTest, ChangesMadeByAHandlerApplyFromTheNextRaise) {
    int late = 0, early = 0;
    auto& event = EventManager::resetPlayer;
    HubEvent<>::HandlerId lateId = 0;
    // The handler captures earlyId by reference and reads it only when raised. By then Add has
    // returned and the id is set.
    HubEvent<>::HandlerId earlyId = event.Add([&] {
        ++early;
        event.Remove(earlyId);
        lateId = event.Add([&] { ++late; });
    });
    // The handler removes itself and adds another while the event is running. The new one has to
    // wait, so late stays 0 until the second raise, in which early no longer takes part.
    event.Raise();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    event.Remove(lateId);
    EXPECT_TRUE(event.empty());
}

TEST(EventManagerTest, QueryHooksAnswerNothingWithoutARegistration) {
    engine::Engine engine;
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), nullptr);

    struct Court {
        engine::Transform* node;
        engine::Transform* Center() { return node; }
    };
    // Two objects of the same type share the method Center, so only the object's address tells
    // their registrations apart.
    Court court{&engine::GameObject::Create("centre")->transform()}, other{nullptr};
    EventManager::GetCourtCenterTransform.Add(&court, &Court::Center);
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), court.node);
    EventManager::GetCourtCenterTransform.Remove(&other, &Court::Center);  // not the registered one
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), court.node);
    // The hook was given the address of a local object, so it has to be unregistered before the
    // test returns.
    EventManager::GetCourtCenterTransform.Remove(&court, &Court::Center);
    EXPECT_EQ(EventManager::GetCourtCenterPoint(), nullptr);
}

TEST(EventManagerTest, PayloadsArriveAsRaised) {
    std::vector<int> seen;
    Listen<TeamType, int, int, int, GameType> scored(EventManager::onScoreUpdated,
                                                     [&](TeamType t, int n, int a, int b, GameType g) {
                                                         // The enums are cast to int so that one vector can
                                                         // hold all five arguments. Team_B and Doubles both
                                                         // come out as 1.
                                                         seen = {static_cast<int>(t), n, a, b, static_cast<int>(g)};
                                                     });
    EventManager::onScoreUpdated.Raise(TeamType::Team_B, 2, 7, 5, GameType::Doubles);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 7, 5, 1}));
    EXPECT_STREQ(EventManager::onScoreUpdated.name(), "onScoreUpdated");
}

}  // namespace
