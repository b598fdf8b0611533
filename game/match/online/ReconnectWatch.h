#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Who of an online match is away after a lost connection, and whether the match still waits
// for them: this client itself, and the other members the service reports inactive. Each is
// waited for the grace from the moment it went away. Pure logic: the caller tells the time
// (real seconds, any origin).
class ReconnectWatch {
public:
    static constexpr const char* ConnectionLostText = "Connection lost: reconnecting...";
    static constexpr const char* OpponentReconnectingText = "Opponent reconnecting...";

    explicit ReconnectWatch(double graceSeconds) : grace_(graceSeconds) {}
    double GraceSeconds() const { return grace_; }

    // This client's own connection. Losing it again while away keeps the first moment.
    void LinkLost(double now);
    void LinkBack() { localSince_.reset(); }
    // This client stops trying to come back (past its grace, or refused).
    void GiveUp() { localSince_.reset(); }
    bool LocalAway() const { return localSince_.has_value(); }
    bool LocalGraceOver(double now) const { return localSince_ && !Within(*localSince_, now); }

    // Another member; reported away twice, the first moment counts.
    void MemberAway(std::int32_t actor, double now);
    // Back, or gone for good: not waited for any more.
    void StopWaitingFor(std::int32_t actor) { membersAway_.erase(actor); }
    // The members whose grace has run out, each told once; they are not waited for any more.
    std::vector<std::int32_t> TakeMembersPastGrace(double now);

    // Somebody is away within the grace: the next rally waits.
    bool HoldRallyStart(double now) const { return !StatusText(now).empty(); }
    // What the match shows about it; empty while nobody is away within the grace.
    std::string StatusText(double now) const;

private:
    bool Within(double since, double now) const { return now - since < grace_; }

    double grace_;
    std::optional<double> localSince_;
    std::map<std::int32_t, double> membersAway_;
};
