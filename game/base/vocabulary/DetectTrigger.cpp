/*
 * Looks up the receiver once at start and relays enter and exit tags to it; until one is found,
 * both are ignored.
 */
#include "game/base/vocabulary/DetectTrigger.h"

#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IDetectTrigger.h"

void DetectTrigger::Start() { receiver_ = GetComponent<IDetectTrigger>(); }

void DetectTrigger::OnTriggerEnter(engine::GameObject& other) {
    if (receiver_) receiver_->TriggerEnter(other.tag());
}

void DetectTrigger::OnTriggerExit(engine::GameObject& other) {
    if (receiver_) receiver_->TriggerExit(other.tag());
}
