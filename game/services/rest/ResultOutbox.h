#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/JsonRecord.h"
#include "game/base/profile/User.h"

namespace engine {
class SettingsStore;
}

// A result the backend has to receive for one player: a request body for one endpoint.
struct OutboxEntry {
    // Increasing in the order the results were made.
    std::int64_t id = 0;
    int playerId = 0;
    std::string endpoint;
    engine::json::Ordered body;
};

// Keeps what a signed-in player earned until the backend has answered it. Each entry is in
// the settings store before it is sent and leaves it only on an answer: taken, or refused in
// a way that sending it again cannot change. Entries go out one at a time, oldest first, and
// only while their own player is signed in; one that gets no answer stops the round and is
// sent again at the next round (a new entry, a sign-in, the periodic retry, the next start).
class ResultOutbox {
public:
    enum class Answer { Taken, Refused, None };
    using Done = std::function<void(Answer)>;
    // Sends one entry with the signed-in player's token and reports its answer, once.
    using Sender = std::function<void(const OutboxEntry&, Done)>;
    // The player whose token requests carry now, if anyone is signed in.
    using SignedInPlayer = std::function<std::optional<int>()>;

    ResultOutbox(engine::SettingsStore& store, std::string key, Sender sender, SignedInPlayer signedIn);

    // Stores the entry, then starts a round. A waiting entry of the same player and endpoint
    // whose keys the new body all carries is dropped: the bodies hold totals, so the newer
    // one says everything the older one would.
    void Add(int playerId, const std::string& endpoint, engine::json::Ordered body);
    // Sends the signed-in player's entries in order until one is not answered.
    void SendWaiting();
    // Runs done(true) once the signed-in player (if any) has nothing waiting, done(false) when
    // a round ends with something of theirs still waiting.
    void WhenDelivered(std::function<void(bool)> done);

    std::vector<OutboxEntry> Waiting(int playerId) const;
    bool empty() const { return entries_.empty(); }
    bool sending() const { return inFlight_.has_value(); }
    // Writes the values of the player's waiting "update-profile" bodies over their record, so
    // that the record shows what the backend will hold once they are delivered.
    void ApplyWaitingTo(User& user) const;

private:
    void Load();
    void Save();
    void Finished(std::int64_t id, Answer answer);
    void Settle(bool delivered);
    bool HasWaitingFor(std::optional<int> player) const;

    engine::SettingsStore& store_;
    std::string key_;
    Sender sender_;
    SignedInPlayer signedIn_;
    std::vector<OutboxEntry> entries_;
    std::int64_t nextId_ = 1;
    std::optional<std::int64_t> inFlight_;
    std::vector<std::function<void(bool)>> waiters_;
};
