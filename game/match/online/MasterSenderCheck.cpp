/*
 * Decides whether a remote call really came from the room's current master client, and counts and
 * logs those that did not. FromMaster looks the master up afresh on each call, so a change of
 * master takes effect at once.
 */
#include "game/match/online/MasterSenderCheck.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/online/OnlineSession.h"

std::int32_t MasterSenderCheck::MasterActor() const {
    if (masterActor) return masterActor();
    const engine::rooms::Room* room = OnlineSession::Instance().Client().CurrentRoom();
    return room ? room->MasterClientActor() : 0;
}

bool MasterSenderCheck::FromMaster(const std::string& call, const engine::rooms::MessageInfo& info) {
    const std::int32_t master = MasterActor();
    // Actor 0 stands for no known master; without this test a call with sender 0 would pass while
    // there is no room.
    if (master != 0 && info.senderActor == master) return true;
    Refuse(call, "sent by actor " + std::to_string(info.senderActor) + ", not by the master client (actor " +
                     std::to_string(master) + ")");
    return false;
}

void MasterSenderCheck::Refuse(const std::string& call, const std::string& why) {
    ++refused_;
    LogState& state = logs_[call];
    const double now = engine::Engine::Current().time().unscaledTime;
    // With refusals of one call at 10.0, 10.4, 10.9 and 11.2 seconds, the first is logged, two are
    // suppressed, and the last is logged with "2 more". The very early initial lastAt lets the
    // first refusal through.
    if (now - state.lastAt < LogInterval) {
        ++state.suppressed;
        return;
    }
    std::string line = "remote call " + call + " refused: " + why;
    if (state.suppressed > 0) line += " (" + std::to_string(state.suppressed) + " more refused since the last report)";
    engine::Log::Warning(line);
    state.lastAt = now;
    state.suppressed = 0;
}
