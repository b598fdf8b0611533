/*
 * Keeps a stored queue of results and sends them one by one. Add saves an entry and calls
 * SendWaiting, which passes the signed-in player's oldest entry to the sender; its answer arrives
 * in Finished, which either ends the round or removes the entry and calls SendWaiting for the
 * next. inFlight_ holds the id being sent and blocks a second send. Callers waiting for delivery
 * are told by Settle when a round ends.
 */
#include "game/services/rest/ResultOutbox.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/services/rest/APILinks.h"

namespace {
engine::json::Ordered ToJson(const OutboxEntry& entry) {
    return {{"id", entry.id}, {"player_id", entry.playerId}, {"endpoint", entry.endpoint}, {"body", entry.body}};
}

// Accepts an entry only with all four keys of the right type, the ones ToJson writes; change the
// two functions together.
std::optional<OutboxEntry> FromJson(const engine::json::Ordered& json) {
    if (!json.is_object()) return std::nullopt;
    auto id = json.find("id");
    auto player = json.find("player_id");
    auto endpoint = json.find("endpoint");
    auto body = json.find("body");
    if (id == json.end() || !id->is_number_integer() || player == json.end() || !player->is_number_integer() ||
        endpoint == json.end() || !endpoint->is_string() || body == json.end() || !body->is_object())
        return std::nullopt;
    return OutboxEntry{id->get<std::int64_t>(), player->get<int>(), endpoint->get<std::string>(), *body};
}

// True when newer has every key of older, whatever the values: {"coins"} is covered by
// {"coins","experience_points"} but not the other way round.
bool KeysCoveredBy(const engine::json::Ordered& older, const engine::json::Ordered& newer) {
    return std::all_of(older.items().begin(), older.items().end(),
                       [&newer](const auto& item) { return newer.contains(item.key()); });
}
}  // namespace

// The store is held by reference and has to outlive the outbox. Loading does not send anything;
// that waits for SendWaiting.
ResultOutbox::ResultOutbox(engine::SettingsStore& store, std::string key, Sender sender, SignedInPlayer signedIn)
    : store_(store), key_(std::move(key)), sender_(std::move(sender)), signedIn_(std::move(signedIn)) {
    Load();
}

void ResultOutbox::Load() {
    if (!store_.HasKey(key_)) return;
    const std::string text = store_.GetString(key_);
    auto json = engine::json::Ordered::parse(text, nullptr, false);
    std::vector<OutboxEntry> loaded;
    bool readable = json.is_array();
    for (const auto& item : readable ? json : engine::json::Ordered::array()) {
        auto entry = FromJson(item);
        if (!entry) {
            // One bad item makes the whole text unreadable, and the entries read so far are not
            // used.
            readable = false;
            break;
        }
        loaded.push_back(std::move(*entry));
    }
    if (!readable) {
        // Kept aside rather than overwritten by the next result, so that someone can still look at it.
        const std::string asideKey = key_ + ".unreadable";
        store_.SetString(asideKey, text);
        engine::Log::Error("the stored results waiting for the backend cannot be read; they were kept as " + asideKey);
        return;
    }
    std::sort(loaded.begin(), loaded.end(), [](const OutboxEntry& a, const OutboxEntry& b) { return a.id < b.id; });
    entries_ = std::move(loaded);
    // Numbering goes on after the highest stored id, so after 4 and 7 the next entry gets 8 and
    // the queue stays in id order.
    if (!entries_.empty()) nextId_ = entries_.back().id + 1;
}

void ResultOutbox::Save() {
    auto json = engine::json::Ordered::array();
    for (const OutboxEntry& entry : entries_) json.push_back(ToJson(entry));
    // A store that does not save has told the player so; the entries still wait in memory.
    if (!store_.SetString(key_, json.dump()))
        engine::Log::Warning("results waiting for the backend are kept in memory only: the settings store is not saving");
}

void ResultOutbox::Add(int playerId, const std::string& endpoint, engine::json::Ordered body) {
    // The entry in flight is spared because its answer is still to come. With nothing in flight,
    // the comparison with the empty optional is true for any id. This has to run before the body
    // is moved into the new entry.
    std::erase_if(entries_, [&](const OutboxEntry& older) {
        return older.playerId == playerId && older.endpoint == endpoint && older.id != inFlight_ &&
               KeysCoveredBy(older.body, body);
    });
    entries_.push_back({nextId_++, playerId, endpoint, std::move(body)});
    Save();
    SendWaiting();
}

bool ResultOutbox::HasWaitingFor(std::optional<int> player) const {
    return player && std::any_of(entries_.begin(), entries_.end(), [&](const OutboxEntry& e) { return e.playerId == *player; });
}

void ResultOutbox::SendWaiting() {
    if (inFlight_) return;
    const std::optional<int> player = signedIn_();
    auto next = std::find_if(entries_.begin(), entries_.end(), [&](const OutboxEntry& e) { return player && e.playerId == *player; });
    if (next == entries_.end()) {
        // Also reached when nobody is signed in; waiters then hear true although other players'
        // entries may remain.
        Settle(true);
        return;
    }
    // Set before the sender is called, because an answer could come back within that call and
    // Finished clears it.
    inFlight_ = next->id;
    // A copy, since Add and Finished change the vector and would invalidate a reference into it
    // while the sender uses the entry.
    const OutboxEntry entry = *next;
    // Shared by all copies of the callback, so a repeated answer is ignored and cannot clear
    // inFlight_ for a later entry. The callback holds a bare this, so it must not be called once
    // the outbox is gone.
    auto answered = std::make_shared<bool>(false);
    sender_(entry, [this, id = entry.id, answered](Answer answer) {
        if (*answered) return;
        *answered = true;
        Finished(id, answer);
    });
}

void ResultOutbox::Finished(std::int64_t id, Answer answer) {
    inFlight_.reset();
    if (answer == Answer::None) {
        Settle(false);
        return;
    }
    // Removed and saved before the next send, so a restart does not send an answered entry again
    // if the store saved.
    std::erase_if(entries_, [id](const OutboxEntry& e) { return e.id == id; });
    Save();
    SendWaiting();
}

void ResultOutbox::WhenDelivered(std::function<void(bool)> done) {
    if (!inFlight_ && !HasWaitingFor(signedIn_())) {
        done(true);
        return;
    }
    // Queued before SendWaiting, which may settle the round at once. If an entry is already in
    // flight, SendWaiting returns and the waiter hears when that round ends.
    waiters_.push_back(std::move(done));
    SendWaiting();
}

void ResultOutbox::Settle(bool delivered) {
    // The list is emptied before the calls, so a waiter that calls WhenDelivered again joins a
    // fresh list instead of changing the one being walked.
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto& waiter : waiters) waiter(delivered);
}

std::vector<OutboxEntry> ResultOutbox::Waiting(int playerId) const {
    std::vector<OutboxEntry> waiting;
    for (const OutboxEntry& e : entries_)
        if (e.playerId == playerId) waiting.push_back(e);
    return waiting;
}

// Entries are applied in id order, so the newest value wins: coins of 40 in the record with 50 and
// then 70 waiting end as 70. Keys the record does not have are skipped.
void ResultOutbox::ApplyWaitingTo(User& user) const {
    auto record = engine::json::Ordered(user);
    for (const OutboxEntry& e : entries_) {
        if (e.playerId != user.id || e.endpoint != APILinks::UPDATE_SCORE_AND_COINS) continue;
        for (const auto& item : e.body.items())
            if (record.contains(item.key())) record[item.key()] = item.value();
    }
    // If the merged JSON cannot be read back as a user, the record is left as it was.
    if (auto merged = engine::json::Read<User>(record.dump())) user = *merged;
}
