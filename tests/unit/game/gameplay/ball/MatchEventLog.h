/*
 * Subscribes to seven hub events on construction and unsubscribes on destruction, so create it
 * just before the action under test and read its lines afterwards. Events that carry a team get "
 * A" or " B" appended, which lets a test compare a whole sequence as text.
 */
#pragma once
// Records the match events raised while it lives, in order, as short texts.
#include <string>
#include <vector>

#include "game/base/vocabulary/EventManager.h"

class MatchEventLog {
public:
    MatchEventLog() {
        ids_.push_back(EventManager::resetPlayer.Add([this] { lines.push_back("resetPlayer"); }));
        ids_.push_back(EventManager::onCheckTwoBounceRule.Add([this] { lines.push_back("onCheckTwoBounceRule"); }));
        ids_.push_back(EventManager::onBallMidWayDetected.Add([this] { lines.push_back("onBallMidWayDetected"); }));
        team_.push_back({&EventManager::onBallMissed, "onBallMissed"});
        team_.push_back({&EventManager::onBallOutSide, "onBallOutSide"});
        team_.push_back({&EventManager::ballHitByTeam, "ballHitByTeam"});
        team_.push_back({&EventManager::onKitchenAreaVolleyFoul, "onKitchenAreaVolleyFoul"});
        // Taken by reference, because the id stored here is what the destructor hands back to
        // Remove.
        for (auto& t : team_) {
            std::string name = t.name;
            t.id = t.event->Add([this, name](TeamType team) {
                lines.push_back(name + (team == TeamType::Team_A ? " A" : " B"));
            });
        }
    }
    ~MatchEventLog() {
        // The ids are matched by position: 0, 1 and 2 follow the order of the Add calls in the
        // constructor.
        EventManager::resetPlayer.Remove(ids_[0]);
        EventManager::onCheckTwoBounceRule.Remove(ids_[1]);
        EventManager::onBallMidWayDetected.Remove(ids_[2]);
        for (auto& t : team_) t.event->Remove(t.id);
    }
    // The handlers hold this object's address; a copy would receive no events and would remove the
    // same ids again.
    MatchEventLog(const MatchEventLog&) = delete;
    MatchEventLog& operator=(const MatchEventLog&) = delete;

    std::vector<std::string> lines;

private:
    struct TeamEvent {
        HubEvent<TeamType>* event;
        const char* name;
        uint64_t id = 0;
    };
    std::vector<uint64_t> ids_;
    std::vector<TeamEvent> team_;
};
