/*
 * Owns the run's one room client, opens its connection and passes its callbacks on as events.
 * Connect hooks the client into the current engine's frame, where one phase handler takes in
 * messages and the other sends. LoadSceneHoldingMessages stops incoming messages; its loaded
 * handler and the send phase together let them run again. Objects the service announces are built
 * from templates, with PhotonView::viewBeingBuilt handing over the view.
 */
#include "game/services/online/OnlineSession.h"

#include <chrono>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Configuration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "game/base/profile/MatchLength.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/services/online/OnlineNotices.h"
#include "game/services/online/PhotonView.h"
#include "game/services/online/RoomTicketRequest.h"
#include "game/services/online/RoomsAddress.h"

namespace {
constexpr int DefaultSendRate = 20;
constexpr int MaxSendRate = 60;
constexpr int DefaultPeerTimeoutMs = 10000;
constexpr int MaxPeerTimeoutMs = 60000;
}  // namespace

OnlineSession& OnlineSession::Instance() {
    static OnlineSession session;
    return session;
}

// Runs at the first Instance() call, so the configuration must be in place by then: the client
// gets both settings here, once.
OnlineSession::OnlineSession() {
    client_.SetLogSink([](engine::rooms::LogLevel level, std::string_view text) {
        const std::string line = "rooms: " + std::string(text);
        switch (level) {
            case engine::rooms::LogLevel::Error: engine::Log::Error(line); break;
            case engine::rooms::LogLevel::Warning: engine::Log::Warning(line); break;
            default: engine::Log::Info(line); break;
        }
    });
    client_.SetSerializationRate(SendRate());
    client_.SetPeerTimeoutMs(PeerTimeoutMs());
    client_.SetInstantiateHandler([this](engine::rooms::NetworkView& view) { BuildNetworkedObject(view); });
    auto& c = client_.callbacks;
    c.onConnectedToMaster = [this] {
        unavailableReason_.reset();
        connectedToMaster.Raise();
    };
    c.onJoinedLobby = [this](const engine::rooms::TypedLobby&) { joinedLobby.Raise(); };
    c.onJoinedRoom = [this] { joinedRoom.Raise(); };
    c.onCreateRoomFailed = [this](engine::rooms::ReturnCode code, const std::string& m) { createRoomFailed.Raise(code, m); };
    c.onJoinRoomFailed = [this](engine::rooms::ReturnCode code, const std::string& m) { joinRoomFailed.Raise(code, m); };
    c.onJoinRandomFailed = [this](engine::rooms::ReturnCode code, const std::string& m) { joinRandomFailed.Raise(code, m); };
    c.onPlayerEnteredRoom = [this](const engine::rooms::Player& p) { playerEntered.Raise(p); };
    c.onPlayerLeftRoom = [this](const engine::rooms::Player& p) { playerLeft.Raise(p); };
    c.onMasterClientSwitched = [this](const engine::rooms::Player& p) { masterClientSwitched.Raise(p); };
    c.onRoomPropertiesUpdated = [this](const engine::rooms::Properties& changed) { roomPropertiesUpdated.Raise(changed); };
    c.onLeftRoom = [this] { leftRoom.Raise(); };
    c.onDisconnected = [this](engine::rooms::DisconnectReason reason) {
        // Leaving on purpose keeps the earlier reason. A new one is stored before the event goes
        // out, so subscribers to disconnected can already read it.
        if (reason != engine::rooms::DisconnectReason::ClientLeft) unavailableReason_ = OnlineNotices::WhyUnavailable(reason);
        disconnected.Raise(reason);
    };
}

int OnlineSession::SendRate() {
    return static_cast<int>(engine::Configuration::GetNumber("rooms.send_rate", DefaultSendRate, 1, MaxSendRate));
}

std::uint32_t OnlineSession::PeerTimeoutMs() {
    return static_cast<std::uint32_t>(
        engine::Configuration::GetInteger("rooms.peer_timeout_ms", DefaultPeerTimeoutMs, 1000, MaxPeerTimeoutMs));
}

void OnlineSession::Reconnect() {
    if (fetchingTicket_ || client_.GetState() != engine::rooms::RoomClient::State::Disconnected) return;
    // A ticket lives a few minutes: the one of the first connection may be stale by now.
    fetchingTicket_ = true;
    // The flag goes up before Fetch, so an answer delivered at once still leaves it down. Connect
    // checks the state again, so a connection opened meanwhile is kept.
    RoomTicketRequest::Fetch([this, userId = client_.UserId()](std::optional<std::string> ticket) {
        fetchingTicket_ = false;
        if (!Connect(userId, ticket.value_or(""))) engine::Log::Error("reconnecting to the room service failed at once");
    });
}

// Connect comes through here each time; without the id check every call would add another pair of
// handlers and serve the client twice a frame.
void OnlineSession::AttachToEngine() {
    engine::Engine& current = engine::Engine::Current();
    // Compared by id: a later engine may be built where an earlier one was freed.
    if (attachedEngine_ == current.instanceId()) return;
    attachedEngine_ = current.instanceId();
    // The old id belongs to the earlier engine's scenes and must not remove a handler from the new
    // one's.
    resumeHandler_ = 0;
    framesUntilResume_ = 0;
    current.AddPhaseHandler(engine::FramePhase::NetworkDispatch, [this] { client_.Service(); });
    current.AddPhaseHandler(engine::FramePhase::NetworkSend, [this] {
        // Incoming messages resume once the new scene has had its first frame, so its
        // components have started (the match set-up exists) before any call reaches them.
        if (framesUntilResume_ > 0 && --framesUntilResume_ == 0) client_.SetMessageQueueRunning(true);
        client_.SendOutgoing();
    });
}

// True also covers a connection already open or under way, for which the given user and ticket are
// ignored.
bool OnlineSession::Connect(const std::string& userId, const std::string& ticket) {
    AttachToEngine();
    if (client_.GetState() != engine::rooms::RoomClient::State::Disconnected) return true;
    const RoomsAddress address = RoomsAddress::Configured();
    engine::Log::Info("connecting to the room service at " + address.host + ":" + std::to_string(address.port) +
                      " as " + userId);
    if (client_.Connect(address.host, address.port, userId, ticket)) return true;
    unavailableReason_ = OnlineNotices::CannotConnect;
    return false;
}

// The value comes from the room's creator, so its range is checked before it is narrowed to 32
// bits. A creator with no configured match length writes 0, which gives nothing here.
std::optional<std::int32_t> OnlineSession::RoomMaxScore() const {
    const engine::rooms::Room* room = client_.CurrentRoom();
    if (!room) return std::nullopt;
    auto found = room->CustomProperties().find(ConstantKeys::MATCH_MAX_SCORE);
    if (found == room->CustomProperties().end()) return std::nullopt;
    const std::int64_t score = engine::rooms::AsInt(found->second);
    if (score < 1 || score > MatchLength::MaxScoreLimit) return std::nullopt;
    return static_cast<std::int32_t>(score);
}

int OnlineSession::RoomPlayerCount() const {
    const engine::rooms::Room* room = client_.CurrentRoom();
    return room ? room->PlayerCount() : 0;
}

void OnlineSession::LoadSceneHoldingMessages(int sceneIndex) {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    client_.SetMessageQueueRunning(false);
    // Drops the previous load's handler, so that its scene cannot end this hold early.
    if (resumeHandler_ != 0) scenes.RemoveLoadedHandler(resumeHandler_);
    resumeHandler_ = scenes.AddLoadedHandler([this, sceneIndex](const engine::SceneInfo& scene) {
        // The next send phase takes 1 to 0 and opens the queue, so held messages wait for a later
        // dispatch.
        if (scene.buildIndex == sceneIndex) framesUntilResume_ = 1;
    });
    if (!scenes.LoadScene(sceneIndex)) {
        // No loaded event will come for this scene, so the queue is reopened here or it would stay
        // shut.
        client_.SetMessageQueueRunning(true);
        engine::Log::Error("scene " + std::to_string(sceneIndex) + " is not part of this game");
    }
}

void OnlineSession::BuildNetworkedObject(engine::rooms::NetworkView& view) {
    const engine::Template* tpl = engine::Templates::Find(view.PrefabPath());
    if (!tpl) {
        engine::Log::Error("networked object " + view.PrefabPath() + " has no template in this scene");
        return;
    }
    const engine::rooms::Vec3 p = view.InstantiatePosition();
    const engine::rooms::Quat q = view.InstantiateRotation();
    // Builds can nest when one object's components create another, so the outer view is put back
    // afterwards.
    engine::rooms::NetworkView* outer = PhotonView::viewBeingBuilt;
    PhotonView::viewBeingBuilt = &view;
    // glm::quat takes w first.
    engine::GameObject* object = engine::Instantiate(*tpl, {p.x, p.y, p.z}, glm::quat(q.w, q.x, q.y, q.z));
    PhotonView::viewBeingBuilt = outer;
    if (!object) return;
    // A template without a PhotonView gets one here; viewBeingBuilt is already restored, so the
    // view is assigned directly.
    if (!object->GetComponentInChildren<PhotonView>(true)) object->AddComponent<PhotonView>()->view = &view;
    // The object goes when its view goes (its owner left, or this client left the room).
    view.SetDestroyedHandler([ref = engine::ObjectRef(object)] {
        // The object may be gone before its view; the reference then gives null and nothing is
        // destroyed twice.
        if (engine::GameObject* alive = ref.get()) engine::Destroy(alive);
    });
}

// Steady clocks of two machines have unrelated starting points, so the fallback value cannot be
// compared between clients.
double OnlineSession::MatchClockMs() const {
    if (client_.HasServerTime()) return client_.ServerTimeMs();
    // Until the service's clock is known (the first answer comes within a round trip of
    // connecting, long before a match), the machine's own monotonic clock.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}
