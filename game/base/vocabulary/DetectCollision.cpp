/*
 * Looks up the receiver once at start and relays collision tags to it; a collision without a
 * receiver or a struck object is dropped.
 */
#include "game/base/vocabulary/DetectCollision.h"

#include "engine/core/GameObject.h"
#include "game/base/vocabulary/IDetectCollision.h"

void DetectCollision::Start() { receiver_ = GetComponent<IDetectCollision>(); }

void DetectCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (receiver_ && collision.gameObject) receiver_->CollisionEnter(collision.gameObject->tag());
}
