#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/net/rooms/NetworkView.h"

// Calls that only the master client may send arrive through a scene view, which the
// service lets every member call through: the receiver checks the sender itself. A refused
// call is logged at most once a second per call name, so a client that floods forged calls
// cannot flood the log too.
class MasterSenderCheck {
public:
    static constexpr double LogInterval = 1.0;

    // The current master client's actor number; the room's when left empty.
    std::function<std::int32_t()> masterActor;

    bool FromMaster(const std::string& call, const engine::rooms::MessageInfo& info);
    // Logs a refused call, rate-limited per call name.
    void Refuse(const std::string& call, const std::string& why);
    int Refused() const { return refused_; }

private:
    std::int32_t MasterActor() const;

    struct LogState {
        double lastAt = -1.0e9;
        int suppressed = 0;
    };
    std::map<std::string, LogState> logs_;
    int refused_ = 0;
};
