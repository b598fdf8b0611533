/*
 * Moves the reticle around a resting point that Initialize captures and that Move and
 * ResetPosition both work from, so Initialize has to come first. A lock flag makes Move do nothing
 * until ResetPosition, Enable or the setter clears it.
 */
#include "game/gameplay/aim/AimPrecision.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtilities.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

void AimPrecision::Initialize() {
    glm::vec3 current = transform().position();
    // Only x is forced onto the resting line; y and z come from where the object stands now.
    initialPosition = glm::vec3(RestingX, current.y, current.z);
    transform().SetParent(nullptr, true);
    lockPrecisionAtPosition = false;
    transform().SetPosition(initialPosition);
    Enable();
}

void AimPrecision::Move(float horizontalAxis, float verticalAxis) {
    // While locked, the stored stick values stay unchanged too.
    if (lockPrecisionAtPosition) return;
    horizontal = horizontalAxis;
    vertical = verticalAxis;
    float h = horizontalAxis, v = verticalAxis;
    // Only the local copies are mirrored; horizontal and vertical keep the raw stick values.
    if (myTeam == TeamType::Team_B) {
        h = -h;
        v = -v;
    }
    // The offset is from the resting point, not the current position, so a released stick brings
    // the reticle back. For Team B, a horizontal axis of 1 gives x = 30.156 - 2.5 = 27.656.
    glm::vec3 target(initialPosition.x + h * max_X_Point, initialPosition.y, initialPosition.z + v * max_Z_Point);
    // The step is per call, not per second: at 0.5, covering 2.5 units takes five calls.
    transform().SetPosition(engine::MoveTowards(transform().position(), target, speed));
}

void AimPrecision::ResetPosition() {
    if (transform().parent()) transform().SetParent(nullptr, true);
    lockPrecisionAtPosition = false;
    transform().SetPosition(initialPosition);
}

void AimPrecision::LockOnPosition() { lockPrecisionAtPosition = true; }

glm::vec3 AimPrecision::GetPosition() const { return transform().position(); }

void AimPrecision::Enable() {
    lockPrecisionAtPosition = false;
    ShowMesh(true);
}

void AimPrecision::Disable() { ShowMesh(false); }

void AimPrecision::ShowMesh(bool visible) {
    // Only the meshes are switched, so a hidden reticle still follows Move.
    for (engine::MeshRenderer* mesh : GetComponentsInChildren<engine::MeshRenderer>(true)) mesh->SetEnabled(visible);
}
