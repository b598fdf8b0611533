/*
 * Streams the ball's state from the copy that owns it to the others. Awake registers Serialize as
 * the view's observer, and it writes or reads depending on the stream's direction. Received
 * position and velocity are only stored as targets; FixedUpdate then draws the local body towards
 * them, while the flags and last team apply at once.
 */
#include "game/match/online/BallSync.h"

#include <algorithm>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/vocabulary/IBall.h"
#include "game/services/online/PhotonView.h"

namespace rooms = engine::rooms;

void BallSync::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!photonView) photonView = GetComponent<PhotonView>();
    if (photonView && !photonView->view) photonView->view = PhotonView::viewBeingBuilt;
    if (photonView)
        photonView->SetObserver([this](rooms::SerializationStream& stream, const rooms::MessageInfo&) { Serialize(stream); });
}

void BallSync::Start() {
    if (!IBall_Ref) IBall_Ref = GetComponent<IBall>();
    // A copy that is not the owner's is held still until a received record says otherwise.
    if (!IsMine() && rb) rb->SetIsKinematic(true);
}

bool BallSync::IsMine() const { return photonView && photonView->IsMine(); }

void BallSync::Serialize(rooms::SerializationStream& stream) {
    if (!IBall_Ref || !rb) return;
    if (stream.IsWriting()) {
        const glm::vec3 p = rb->position();
        const glm::vec3 v = rb->velocity();
        // The reading half below takes the values in this same order, so a change here has to be
        // made there too.
        stream.SendNext(IBall_Ref->GetIsPlaying());
        stream.SendNext(static_cast<std::int64_t>(IBall_Ref->LastTeamWhoHitTheBall()));
        stream.SendNext(rooms::Vec3{p.x, p.y, p.z});
        stream.SendNext(rooms::Vec3{v.x, v.y, v.z});
        stream.SendNext(rb->isKinematic());
        return;
    }
    IBall_Ref->SetIsPlaying(rooms::AsBool(stream.ReceiveNext()));
    IBall_Ref->SetLastTeamWhoHitTheBall(static_cast<TeamType>(rooms::AsInt(stream.ReceiveNext())));
    const rooms::Value position = stream.ReceiveNext();
    // The value is consumed either way; if it is not a vector, the previous target stays.
    if (const auto* p = std::get_if<rooms::Vec3>(&position)) latestPos = {p->x, p->y, p->z};
    const rooms::Value velocity = stream.ReceiveNext();
    if (const auto* v = std::get_if<rooms::Vec3>(&velocity)) latestVel = {v->x, v->y, v->z};
    rb->SetIsKinematic(rooms::AsBool(stream.ReceiveNext()));
}

void BallSync::FixedUpdate() {
    // The owner's body is the source and is never corrected, and a kinematic body is left where it
    // is.
    if (IsMine() || !rb || rb->isKinematic()) return;
    // The share of the gap closed in each step. With smoothness 1 and a step of 0.02 s it is 0.02,
    // so a gap of 1 shrinks to 0.98; the upper limit of 1 keeps a large smoothness from
    // overshooting the target.
    const float t = std::clamp(engine::Time::fixedDeltaTime() * smoothness, 0.0f, 1.0f);
    rb->SetPosition(rb->position() + (latestPos - rb->position()) * t);
    rb->SetVelocity(rb->velocity() + (latestVel - rb->velocity()) * t);
}
