/*
 * Holds the moment each absence began and measures it against the time the caller passes in, so a
 * grace runs out without any timer.
 */
#include "game/match/online/ReconnectWatch.h"

void ReconnectWatch::LinkLost(double now) {
    if (!localSince_) localSince_ = now;
}

void ReconnectWatch::MemberAway(std::int32_t actor, double now) { membersAway_.try_emplace(actor, now); }

std::vector<std::int32_t> ReconnectWatch::TakeMembersPastGrace(double now) {
    std::vector<std::int32_t> past;
    for (auto it = membersAway_.begin(); it != membersAway_.end();) {
        if (Within(it->second, now)) {
            ++it;
            continue;
        }
        // Removing the entry as it is reported keeps the next call from returning it again.
        past.push_back(it->first);
        it = membersAway_.erase(it);
    }
    return past;
}

std::string ReconnectWatch::StatusText(double now) const {
    if (localSince_ && Within(*localSince_, now)) return ConnectionLostText;
    for (const auto& [actor, since] : membersAway_)
        if (Within(since, now)) return OpponentReconnectingText;
    return {};
}
