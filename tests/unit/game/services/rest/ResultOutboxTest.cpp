/*
 * Tests the queue that keeps match results until the backend has answered for them, using a real
 * settings file so that a restart can be played through. The sender given to the outbox sends
 * nothing: it stores each entry with its done callback, and Reply later answers the newest one.
 * That lets a test look at the queue while a request is still open. Which entries may go depends
 * on signedIn, which the tests change between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/services/rest/ResultOutbox.h"

namespace {
using Answer = ResultOutbox::Answer;
using Json = engine::json::Ordered;

const char* const kKey = "result_outbox";
const std::string kProfile = "update-profile";

Json Totals(int coins, int experience) { return {{"coins", coins}, {"experience_points", experience}}; }
Json Count(int count) { return {{"tournaments_won", count}}; }

// An outbox on a settings file, with a sender that keeps each request open until the test answers it.
class ResultOutboxTest : public ::testing::Test {
protected:
    struct Sent {
        OutboxEntry entry;
        ResultOutbox::Done done;
    };

    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("outbox-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        // Removes what an earlier run may have left, so the outbox starts out empty.
        std::filesystem::remove(file);
        Start();
    }
    void TearDown() override {
        outbox.reset();
        store.reset();
        std::filesystem::remove(file);
    }
    // A fresh process: the same file, nothing of the old outbox in memory.
    void Start() {
        // The outbox works on the store it was given, so it has to go before that store is
        // replaced.
        outbox.reset();
        store = std::make_unique<engine::SettingsStore>(file);
        // Emptied before the new outbox exists, so that anything it sends while starting is still
        // recorded.
        sent.clear();
        outbox = std::make_unique<ResultOutbox>(
            *store, kKey, [this](const OutboxEntry& e, ResultOutbox::Done done) { sent.push_back({e, std::move(done)}); },
            [this] { return signedIn; });
    }
    void Reply(Answer answer) {
        // The callback is copied out first because calling it can send the next entry. That
        // appends to the vector, which may move its elements while the stored callback is still
        // running.
        auto done = sent.back().done;
        done(answer);
    }
    std::vector<Json> WaitingBodies(int player) const {
        std::vector<Json> bodies;
        for (const OutboxEntry& e : outbox->Waiting(player)) bodies.push_back(e.body);
        return bodies;
    }

    std::filesystem::path file;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<ResultOutbox> outbox;
    std::vector<Sent> sent;
    // Player 7 is signed in unless a test says otherwise, and an empty value means nobody is.
    std::optional<int> signedIn = 7;
};

TEST_F(ResultOutboxTest, EntriesGoOneAtATimeOldestFirstAndLeaveOnlyOnAnAnswer) {
    outbox->Add(7, kProfile, Totals(1100, 150));
    outbox->Add(7, kProfile, Count(1));
    ASSERT_EQ(sent.size(), 1u) << "the second waits for the first's answer";
    EXPECT_EQ(sent[0].entry.body, Totals(1100, 150));

    Reply(Answer::None);
    EXPECT_EQ(sent.size(), 1u) << "no answer ends the round";
    EXPECT_EQ(WaitingBodies(7), (std::vector<Json>{Totals(1100, 150), Count(1)}));

    // After an unanswered round the outbox does not try again by itself, and this call starts the
    // next round.
    outbox->SendWaiting();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].entry.body, Totals(1100, 150)) << "the same entry again, still first";
    Reply(Answer::Taken);
    ASSERT_EQ(sent.size(), 3u) << "an answer lets the next one go";
    EXPECT_EQ(sent[2].entry.body, Count(1));
    Reply(Answer::Refused);
    EXPECT_TRUE(outbox->empty()) << "a refusal that resending cannot change removes it too";

    // Restarting on the same file proves that the removals were written to the store.
    Start();
    EXPECT_TRUE(outbox->empty()) << "answered entries are gone from the store as well";
}

TEST_F(ResultOutboxTest, WhatWasNotAnsweredBeforeTheProcessEndedIsSentOnTheNextStartInItsOrder) {
    outbox->Add(7, kProfile, Totals(1100, 150));  // in flight when the process is killed
    outbox->Add(7, kProfile, Count(2));
    outbox->Add(8, kProfile, Totals(1300, 200));
    // Signing out before the restart keeps the new outbox from sending at once, so what it loaded
    // can be inspected.
    signedIn.reset();
    Start();
    EXPECT_TRUE(sent.empty()) << "nobody signed in yet";
    EXPECT_EQ(WaitingBodies(7), (std::vector<Json>{Totals(1100, 150), Count(2)}));
    EXPECT_EQ(WaitingBodies(8), (std::vector<Json>{Totals(1300, 200)}));

    signedIn = 7;
    // Adding an entry is also what starts the sending here. The older totals go first although the
    // count is the entry just added, and Count(3) takes the place of the waiting Count(2).
    outbox->Add(7, kProfile, Count(3));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].entry.body, Totals(1100, 150));
    Reply(Answer::Taken);
    EXPECT_EQ(sent.back().entry.body, Count(3)) << "the new count replaces the older one, and follows the totals";
    EXPECT_GT(sent.back().entry.id, sent[0].entry.id);
}

TEST_F(ResultOutboxTest, EntriesGoOnlyWithTheirOwnPlayerSignedIn) {
    signedIn = 8;
    outbox->Add(7, kProfile, Totals(1100, 150));
    EXPECT_TRUE(sent.empty()) << "player 7's result is not sent with player 8's token";
    outbox->Add(8, kProfile, Totals(2100, 550));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].entry.playerId, 8);

    // Player 7 signs in while 8's request is still out: 7's goes once that one is answered.
    signedIn = 7;
    // One request at a time holds across players too, so player 7's entry waits until player 8's
    // has been answered.
    outbox->SendWaiting();
    EXPECT_EQ(sent.size(), 1u);
    Reply(Answer::Taken);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].entry.playerId, 7);

    signedIn.reset();
    // Without an answer player 7's entry stays in the queue, so the next call does have something
    // it could send and holds it back for lack of a signed-in player.
    Reply(Answer::None);
    outbox->SendWaiting();
    EXPECT_EQ(sent.size(), 2u) << "signed out: nothing goes";
}

TEST_F(ResultOutboxTest, NewerTotalsReplaceTheWaitingOnesButNotTheOneInFlight) {
    // These totals go out at once and may not be replaced any more, as the backend may already
    // have them.
    outbox->Add(7, kProfile, Totals(1100, 150));
    outbox->Add(7, kProfile, Totals(1200, 200));
    outbox->Add(7, kProfile, Count(1));
    // Takes the place of the waiting 1200 and 200, but joins at the end, which puts it behind
    // Count(1) in the expected list.
    outbox->Add(7, kProfile, Totals(1300, 250));
    outbox->Add(7, kProfile, Json{{"coins", 1200}});  // a coin total alone says nothing of experience
    EXPECT_EQ(WaitingBodies(7), (std::vector<Json>{Totals(1100, 150), Count(1), Totals(1300, 250), Json{{"coins", 1200}}}));
}

TEST_F(ResultOutboxTest, TheRecordASignInBringsShowsWhatIsStillWaiting) {
    // With nobody signed in nothing is sent, so all three entries are still waiting when the
    // record arrives.
    signedIn.reset();
    outbox->Add(7, kProfile, Totals(1400, 250));
    outbox->Add(7, kProfile, Count(3));
    outbox->Add(8, kProfile, Totals(9000, 9000));
    User fromServer;
    fromServer.id = 7;
    fromServer.name = "Ann";
    fromServer.coins = 1100;
    fromServer.experience_points = 100;
    fromServer.tournaments_won = 2;
    // Player 7's waiting values go over the older ones from the server: 1100 coins become 1400,
    // 100 experience becomes 250 and 2 tournaments become 3. Player 8's 9000 must not show up, and
    // fields with nothing waiting, such as the name, stay as they were.
    outbox->ApplyWaitingTo(fromServer);
    EXPECT_EQ(fromServer.coins, 1400);
    EXPECT_EQ(fromServer.experience_points, 250);
    EXPECT_EQ(fromServer.tournaments_won, 3);
    EXPECT_EQ(fromServer.name, "Ann");
}

TEST_F(ResultOutboxTest, WhenDeliveredWaitsForTheSignedInPlayersEntries) {
    std::vector<bool> outcomes;
    auto record = [&outcomes](bool delivered) { outcomes.push_back(delivered); };
    outbox->WhenDelivered(record);
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "nothing waiting: at once";

    outbox->Add(7, kProfile, Totals(1100, 150));
    outbox->WhenDelivered(record);
    EXPECT_EQ(outcomes.size(), 1u);
    // No answer ends the wait with false, so a caller is told of the failure and not left hanging.
    // The entry itself stays in the queue.
    Reply(Answer::None);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));

    // The earlier callback has been used up, so waiting again needs a new registration, and this
    // one gets true once the entry is taken.
    outbox->WhenDelivered(record);
    Reply(Answer::Taken);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false, true}));
}

TEST_F(ResultOutboxTest, AnUnreadableStoredValueIsKeptAside) {
    // The old outbox goes first, so it cannot write to the key while the test puts its own value
    // there.
    outbox.reset();
    // This is valid JSON but no usable entry: the id is text and the other fields are absent.
    store->SetString(kKey, "[{\"id\":\"x\"}]");
    engine::LogCapture log;
    outbox = std::make_unique<ResultOutbox>(*store, kKey, [](const OutboxEntry&, ResultOutbox::Done) {}, [] { return 7; });
    EXPECT_TRUE(outbox->empty());
    // The outbox starts empty, and the original text is kept word for word under the key with
    // ".unreadable" added, so unsent results are not lost when new entries are stored.
    EXPECT_EQ(store->GetString(std::string(kKey) + ".unreadable"), "[{\"id\":\"x\"}]");
    EXPECT_TRUE(log.Contains("cannot be read"));
}

}  // namespace
