/*
 * Carries one character's sticks, aim, pose and rule flags between clients through a single
 * serializer, and plays them back on the copies the client doesn't own. Awake hooks Serialize to
 * the PhotonView. When reading, it fills the latest-value fields and, if the record is timed, the
 * buffer too. Update then draws from the buffer once the server's time is known, and from the
 * latest values otherwise. It does nothing until a record has marked the player initialised.
 */
#include "game/match/online/Player_MP_Input.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "engine/core/Configuration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/base/vocabulary/IPlayerController.h"
#include "game/gameplay/aim/IAimPrecision.h"
#include "game/gameplay/players/animation/IPlayerAnimation.h"
#include "game/services/online/OnlineSession.h"
#include "game/services/online/PhotonView.h"

namespace rooms = engine::rooms;

void Player_MP_Input::Awake() {
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (!playerController) playerController = GetComponent<IPlayerController>();
    interpolationDelayMs = ConfiguredInterpolationDelayMs();
    if (photonView)
        photonView->SetObserver([this](rooms::SerializationStream& stream, const rooms::MessageInfo& info) {
            Serialize(stream, info.serverTimeMs);
        });
}

double Player_MP_Input::ConfiguredInterpolationDelayMs() {
    return engine::Configuration::GetNumber("online.interpolation_delay_ms", DefaultInterpolationDelayMs, 0.0,
                                            MaxInterpolationDelayMs);
}

bool Player_MP_Input::IsMine() const { return photonView && photonView->IsMine(); }

// Writing and reading share one fixed order of nine values with no tags, so a value added, removed
// or moved in one half must change in the other, or every later value is read as the wrong one.
void Player_MP_Input::Serialize(rooms::SerializationStream& stream, double serverTimeMs) {
    IPlayerController* player = playerController;
    if (!player) return;
    if (stream.IsWriting()) {
        IAimPrecision* aim = player->MyAimPrecision();
        const glm::vec3 p = player->GetPosition();
        const glm::quat q = player->GetRotation();
        stream.SendNext(player->Horizontal());
        stream.SendNext(player->Vertical());
        stream.SendNext(aim ? aim->GetHorizontal() : 0.0f);
        stream.SendNext(aim ? aim->GetVertical() : 0.0f);
        stream.SendNext(rooms::Vec3{p.x, p.y, p.z});
        stream.SendNext(rooms::Quat{q.x, q.y, q.z, q.w});
        stream.SendNext(player->IsInitialized());
        stream.SendNext(player->IsInKitchenArea());
        stream.SendNext(player->IsRestrictMovement());
        return;
    }
    horizonatalMove = rooms::AsFloat(stream.ReceiveNext());
    verticalMove = rooms::AsFloat(stream.ReceiveNext());
    horizonatalPrecision = rooms::AsFloat(stream.ReceiveNext());
    verticalPrecision = rooms::AsFloat(stream.ReceiveNext());
    const rooms::Value position = stream.ReceiveNext();
    // The value is taken off the stream before its type is tested, so a position of another type
    // keeps the last good one without shifting the reads that follow. The rotation works the same
    // way.
    if (const auto* p = std::get_if<rooms::Vec3>(&position)) currentPos = {p->x, p->y, p->z};
    const rooms::Value rotation = stream.ReceiveNext();
    // The stream holds x, y, z, w, while the glm constructor takes w first.
    if (const auto* q = std::get_if<rooms::Quat>(&rotation)) currentRotation = glm::quat(q->w, q->x, q->y, q->z);
    // The three flags take effect on arrival, ahead of the delayed pose. The first one also opens
    // Update for this copy.
    player->SetIsInitialized(rooms::AsBool(stream.ReceiveNext()));
    player->SetIsInKitchenArea(rooms::AsBool(stream.ReceiveNext()));
    player->SetIsRestrictMovement(rooms::AsBool(stream.ReceiveNext()));
    // A record without a server time, the default of 0, can't be placed in the buffer and only
    // refreshes the latest values.
    if (serverTimeMs > 0.0)
        received_.Add(serverTimeMs, RemotePlayerState{currentPos, currentRotation, horizonatalMove, verticalMove,
                                                      horizonatalPrecision, verticalPrecision});
}

void Player_MP_Input::Update() {
    IPlayerController* player = playerController;
    if (!player || IsMine() || !player->IsInitialized()) return;
    IAimPrecision* aim = player->MyAimPrecision();
    // A remote copy's reticle leaves the character and takes its resting point the first
    // time the owner reports the player initialised, as the owner's did.
    if (!reticleInitialized_ && aim) {
        aim->Initialize();
        reticleInitialized_ = true;
    }
    const rooms::RoomClient& client = OnlineSession::Instance().Client();
    std::optional<RemotePlayerState> drawn;
    // With the server at 5000 ms and a delay of 100 ms, the copy shows the owner's state at 4900
    // ms.
    if (client.HasServerTime()) drawn = received_.At(client.ServerTimeMs() - interpolationDelayMs);
    const RemotePlayerState state = drawn.value_or(RemotePlayerState{currentPos, currentRotation, horizonatalMove,
                                                                     verticalMove, horizonatalPrecision, verticalPrecision});
    player->MoveFromDoubleJoystickController(state.horizontalMove, state.verticalMove);
    if (IPlayerAnimation* animation = player->MyAnimationController())
        animation->Movement_Anim(state.horizontalMove, state.verticalMove);
    if (aim) aim->Move(state.horizontalPrecision, state.verticalPrecision);
    engine::Transform* body = player->GetTransform();
    // The pose is set after the movement call, so the streamed position has the last word over it.
    if (drawn) {
        body->SetPosition(drawn->position);
    } else {
        // A 0.02 s frame closes 0.1 of the gap. From 0.2 s on the share would pass 1 and overshoot
        // the target, hence the clamp.
        const float t = std::clamp(engine::Time::deltaTime() * PositionBlendRate, 0.0f, 1.0f);
        body->SetPosition(body->position() + (currentPos - body->position()) * t);
    }
    body->SetRotation(state.rotation);
}
