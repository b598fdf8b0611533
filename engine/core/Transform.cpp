/*
 * Keeps a tree of local poses and derives world poses from them on demand. A setter changes local
 * values and calls Moved, which marks this transform and its descendants stale; the next world
 * query settles the parents first and caches the result. World setters convert their argument into
 * the parent's space and store only local values. SetParent keeps both sides of the link, parent_
 * and children_, in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
float NormalisedDegrees(float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle would otherwise come out just under 360: -0.0001 becomes 359.9999 and
    // then 0.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat Transform::QuaternionFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. EulerFromQuaternion relies on this
    // order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::EulerFromQuaternion(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // For the y * x * z order this element is -sin(x). Rounding can push it slightly past 1, where
    // asin would give NaN, hence the clamp.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Within about 0.26 degrees of x = 90 or -90, y and z turn about the same axis and only
        // their combination is known. All of it goes to y: (90, 30, 10) comes back as about (90,
        // 20, 0), the same rotation.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {NormalisedDegrees(x), NormalisedDegrees(y), NormalisedDegrees(z)};
}

void Transform::MarkStale() {
    // Set before visiting the children, which keeps the rule that nothing below a stale transform
    // is fresh; Moved depends on it to stop early.
    stale_ = true;
    for (Transform* child : children_) child->Moved();
}

void Transform::Recompute() const {
    if (parent_) {
        // Needed because the parent's cached rotation and scale are read directly below.
        parent_->Settle();
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // Scales multiply per axis, without regard to rotation, so this cannot express the shear
        // that a rotated child gets under an uneven parent scale.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
    ++worldRevision_;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    Moved();
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // Undoes the parent's rotation: under a parent turned 90 degrees about y, a world turn of 120
    // about y is stored as 30.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
    Moved();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 scale = lossyScale();
    glm::vec3 unrotated = glm::inverse(rotation()) * (world - position());
    // An axis scaled to zero cannot be undone; dividing by 1 there keeps infinities and NaN out of
    // the stored positions.
    auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
    return {unrotated.x / safe(scale.x), unrotated.y / safe(scale.y), unrotated.z / safe(scale.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    // Multiplies the full matrices up to the root instead of using the cached pose, so shear is
    // kept and the result can differ from TransformPoint under uneven scales.
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 forward = worldTarget - position();
    // A target at the own position gives no direction, so the rotation stays as it is.
    if (glm::length(forward) < 1e-6f) return;
    forward = glm::normalize(forward);
    glm::vec3 up = worldUp;
    // The cross product below vanishes when up and forward are parallel. Looking straight up with
    // the default up vector therefore takes z as up.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    glm::vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis(right, trueUp, forward);
    SetRotation(glm::quat_cast(basis));
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetPosition(position() + rotation() * offset);
    } else {
        SetPosition(position() + offset);
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat delta = QuaternionFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch puts delta
        // on the left.
        localRotation_ = glm::normalize(localRotation_ * delta);
        Moved();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    // Moving under an own descendant would close a loop, and the walks up parent_ would never end.
    if (newParent && newParent->IsChildOf(*this)) return;
    // Read before the links change. This also settles the transform, so that the Moved call below
    // really marks the subtree.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Moved();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        auto safe = [](float v) { return std::abs(v) < 1e-12f ? 1.0f : v; };
        // Divides out the new parent's scale per axis: world scale 2 under a parent of scale 4 is
        // stored as 0.5.
        localScale_ = {worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y),
                       worldScale.z / safe(parentScale.z)};
        Moved();
    }
    gameObject_.OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() == head) {
            if (slash == std::string_view::npos) return child;
            // Siblings may share a name, so when the rest of the path fails under one the search
            // goes on to the next.
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

}  // namespace engine
