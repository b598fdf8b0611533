#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMeshRenderer.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/players/models/CharacterLook.h"

// A playable character's body: a skeleton of named bones carrying primitive meshes, dressed
// through one material list (outfit first), holding a paddle in the right hand and animated
// by the "Player" animator controller. The character faces +z with its feet at the origin.
class CharacterModel : public engine::Component {
public:
    enum Slot : int { OutfitSlot = 0, SkinSlot, HairSlot, ShoesSlot, EyesSlot, SlotCount };

    // Builds the character of the code on a new child "Model" of parent; null (and an error
    // in the log) for a code that names no character.
    static CharacterModel* Build(engine::GameObject& parent, std::string_view shortCode);
    // Every bone of the skeleton, the names the animation clips use.
    static const std::vector<std::string>& BoneNames();

    const CharacterLook& look() const { return look_; }
    engine::SkinnedMeshRenderer* body() const { return body_; }
    engine::MeshRenderer* paddle() const { return paddle_; }
    engine::Animator* animator() const { return animator_; }
    // Where the ball sits in the left hand before a serve.
    engine::Transform* ballHolder() const { return ballHolder_; }
    engine::Transform* bone(std::string_view name) const;

private:
    void BuildSkeleton();
    engine::Transform* Bone(const std::string& name, engine::Transform& parent, const glm::vec3& position);
    engine::MeshRenderer* Part(engine::Transform& bone, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               const glm::vec3& position, int slot, const glm::vec3& scale = glm::vec3(1.0f));
    void Limb(engine::Transform& bone, const std::string& name, float radius, float length, int slot);
    void BuildHair(engine::Transform& head, float headRadius);
    void BuildPaddle(engine::Transform& hand);

    CharacterLook look_;
    engine::SkinnedMeshRenderer* body_ = nullptr;
    engine::MeshRenderer* paddle_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::Transform* ballHolder_ = nullptr;
    std::vector<engine::Transform*> bones_;
};
