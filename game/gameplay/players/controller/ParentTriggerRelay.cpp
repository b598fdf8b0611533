/*
 * Looks up its receiver once in Awake, starting at the parent so that one on this object is passed
 * over, and drops trigger events when none was found.
 */
#include "game/gameplay/players/controller/ParentTriggerRelay.h"

#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IDetectTrigger.h"

void ParentTriggerRelay::Awake() {
    engine::Transform* parent = transform().parent();
    receiver_ = parent ? parent->gameObject().GetComponentInParent<IDetectTrigger>() : nullptr;
}

void ParentTriggerRelay::OnTriggerEnter(engine::GameObject& other) {
    if (receiver_) receiver_->TriggerEnter(other.tag());
}

void ParentTriggerRelay::OnTriggerExit(engine::GameObject& other) {
    if (receiver_) receiver_->TriggerExit(other.tag());
}
