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
        stream.SendNext(IBall_Ref->GetIsPlaying());
        stream.SendNext(static_cast<std::int64_t>(IBall_Ref->LastTeamWhoHitTheBall()));
        stream.SendNext(rooms::Vec3{p.x, p.y, p.z});
        stream.SendNext(rooms::Vec3{v.x, v.y, v.z});
        stream.SendNext(rb->isKinematic());
        return;
    }
    // Kept for what it shows (the last one of each); the copy flies from the master's launch
    // records and applies its contacts, which the stream, late and unordered with them,
    // would only pull out of step.
    stream.ReceiveNext();
    stream.ReceiveNext();
    const rooms::Value position = stream.ReceiveNext();
    if (const auto* p = std::get_if<rooms::Vec3>(&position)) latestPos = {p->x, p->y, p->z};
    const rooms::Value velocity = stream.ReceiveNext();
    if (const auto* v = std::get_if<rooms::Vec3>(&velocity)) latestVel = {v->x, v->y, v->z};
    stream.ReceiveNext();
}
