#include "game/home/menus/MaterialOffsetAnimator.h"

#include "engine/core/Time.h"

void MaterialOffsetAnimator::Update() {
    if (!targetMaterial) return;
    // The material has one texture; the property name only names it.
    targetMaterial->textureOffset = {targetMaterial->textureOffset.x + offsetSpeed * engine::Time::deltaTime(), 1.0f};
}
