/*
 * Assembles a character from primitives at run time. Build looks up the proportions, creates the
 * root object and its renderer, then lets BuildSkeleton hang bones under each other and meshes on
 * the bones. Body meshes pass through Part, which ties them to a material slot, while the paddle
 * keeps materials of its own. Proportions and renderer must be in place before the first bone is
 * made, because the building methods read both.
 */
#include "game/gameplay/players/models/CharacterModel.h"

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gameplay/players/models/CosmeticMaterials.h"

using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Transform;

namespace {

// Meshes are shared between characters of the same proportions.
std::shared_ptr<Mesh> CachedCapsule(float radius, float height) {
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    // Sizes are cut to whole thousandths, so radii 0.0525 and 0.0529 share key 52 and both get the
    // mesh of whichever was asked for first.
    auto key = std::make_pair(static_cast<int>(radius * 1000.0f), static_cast<int>(height * 1000.0f));
    auto& mesh = cache[key];
    // A capsule cannot be shorter than its two round ends, so a height below twice the radius is
    // raised and yields a sphere.
    if (!mesh) mesh = Mesh::Capsule(radius, std::max(height, 2.0f * radius), 16);
    return mesh;
}

// Diameter 1, so the scale given to a part is its size along each axis. The box and the cylinder
// below follow the same rule.
std::shared_ptr<Mesh> UnitSphere() {
    static auto mesh = Mesh::Sphere(0.5f, 20, 14);
    return mesh;
}

std::shared_ptr<Mesh> UnitBox() {
    static auto mesh = Mesh::Box(glm::vec3(1.0f));
    return mesh;
}

std::shared_ptr<Mesh> UnitCylinder() {
    static auto mesh = Mesh::Cylinder(0.5f, 1.0f, 24);
    return mesh;
}

// One material for every character: a change to it shows on all of them. The same goes for the
// eyes and the grip.
const std::shared_ptr<engine::Material>& ShoeMaterial() {
    static auto m = engine::Material::Colored("shoes", {0.93f, 0.93f, 0.95f, 1.0f});
    return m;
}

const std::shared_ptr<engine::Material>& EyeMaterial() {
    static auto m = engine::Material::Colored("eyes", {0.08f, 0.08f, 0.10f, 1.0f});
    return m;
}

const std::shared_ptr<engine::Material>& GripMaterial() {
    static auto m = engine::Material::Colored("grip", {0.12f, 0.12f, 0.12f, 1.0f});
    return m;
}

}  // namespace

// The names must match those BuildSkeleton gives its bones, side suffix included. The order
// differs: here both arms come before the legs, there the whole left side comes before the right,
// so an index into this list does not fit bones_.
const std::vector<std::string>& CharacterModel::BoneNames() {
    static const std::vector<std::string> names = {
        "Hips",      "Spine",     "Chest",     "Neck",      "Head",      "UpperArmL", "LowerArmL", "HandL",
        "UpperArmR", "LowerArmR", "HandR",     "UpperLegL", "LowerLegL", "FootL",     "UpperLegR", "LowerLegR",
        "FootR"};
    return names;
}

CharacterModel* CharacterModel::Build(GameObject& parent, std::string_view shortCode) {
    // Looked up before anything is created, so an unknown code leaves no half-built object under
    // parent.
    const CharacterLook* look = CharacterLook::Find(shortCode);
    if (!look) {
        engine::Log::Error("no character model called " + std::string(shortCode));
        return nullptr;
    }
    GameObject* root = GameObject::Create("Model", &parent.transform());
    auto* model = root->AddComponent<CharacterModel>();
    model->look_ = *look;
    model->body_ = root->AddComponent<engine::SkinnedMeshRenderer>();
    // The order must match the Slot enum, since Part passes slots as indices: outfit, skin, hair,
    // shoes, eyes. The first outfit is the default.
    model->body_->SetMaterials({CosmeticMaterials::Outfits().front(),
                                engine::Material::Colored(look->shortCode + "_skin", look->skin),
                                engine::Material::Colored(look->shortCode + "_hair", look->hair), ShoeMaterial(),
                                EyeMaterial()});
    model->BuildSkeleton();
    model->animator_ = root->AddComponent<engine::Animator>();
    model->animator_->SetController(engine::AnimatorController::Load("Player"));
    return model;
}

// Searches only what Bone recorded. Mesh parts such as "Skull", and the ball holder, are not found
// here.
Transform* CharacterModel::bone(std::string_view name) const {
    for (Transform* b : bones_) {
        if (b->gameObject().name() == name) return b;
    }
    return nullptr;
}

Transform* CharacterModel::Bone(const std::string& name, Transform& parent, const glm::vec3& position) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().SetLocalPosition(position);
    bones_.push_back(&o->transform());
    return &o->transform();
}

// Hangs a mesh on a bone as a child object, so it follows the bone while its scale stays off the
// skeleton. It sets no material itself but hands the renderer to body_ with its slot, so body_
// must already be set.
MeshRenderer* CharacterModel::Part(Transform& bone, const std::string& name, std::shared_ptr<Mesh> mesh,
                                   const glm::vec3& position, int slot, const glm::vec3& scale) {
    GameObject* o = GameObject::Create(name, &bone);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalScale(scale);
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    body_->AddPart(*renderer, slot);
    return renderer;
}

// Limbs hang down the bone's -y axis, so the capsule is centred half a length below the joint. The
// extra radius in the height lets it overhang each joint by half a radius, which keeps bent joints
// closed: length 0.29 and radius 0.052 span y from +0.026 to -0.316.
void CharacterModel::Limb(Transform& bone, const std::string& name, float radius, float length, int slot) {
    Part(bone, name, CachedCapsule(radius, length + radius), {0, -length * 0.5f, 0}, slot);
}

// Bone positions are relative to the parent bone, and lengths scale with height. The hips stand at
// thigh plus shin plus ankle, 0.94 at height 1, which leaves the foot bones at ankle height above
// the model's origin. Changing one leg length therefore moves the hips too.
void CharacterModel::BuildSkeleton() {
    const CharacterLook& k = look_;
    const float s = k.height;
    const float thick = k.limbThickness;
    const float thigh = 0.44f * s, shin = 0.43f * s, ankle = 0.07f * s;
    const float upperArm = 0.29f * s, forearm = 0.26f * s;
    const float hipHalf = 0.09f * s * k.hipWidth;
    const float shoulderHalf = (k.female ? 0.17f : 0.19f) * s * k.shoulderWidth;
    const float chestHeight = 0.30f * s;
    const float headRadius = 0.115f * s * k.headSize;

    Transform& model = transform();
    Transform* hips = Bone("Hips", model, {0, thigh + shin + ankle, 0});
    Transform* spine = Bone("Spine", *hips, {0, 0.10f * s, 0});
    Transform* chest = Bone("Chest", *spine, {0, 0.16f * s, 0});
    Transform* neck = Bone("Neck", *chest, {0, chestHeight, 0});
    Transform* head = Bone("Head", *neck, {0, 0.07f * s, 0});

    // Shorts and trunk.
    auto* pelvis = Part(*hips, "Pelvis", UnitBox(), {0, 0.02f * s, 0}, OutfitSlot,
                        glm::vec3(hipHalf * 2.0f + 0.12f * thick, 0.16f * s, 0.19f * s * thick));
    // The pelvis carries the one blob shadow for the whole body, so it stays under the trunk when
    // the limbs swing.
    pelvis->castsBlobShadow = true;
    pelvis->blobShadowRadius = 0.35f * s;
    // With a hip width of 1 the height 0.22 s is below twice the radius, 0.26 s, so CachedCapsule
    // makes a sphere, which the z scale then flattens.
    Part(*spine, "Belly", CachedCapsule(0.13f * s * k.hipWidth, 0.22f * s), {0, 0.08f * s, 0}, OutfitSlot,
         glm::vec3(1.0f, 1.0f, 0.75f * thick));
    // Radius 0.5 and height 1 leave no straight part: this is a unit ball stretched to shoulder
    // width, chest height and depth.
    Part(*chest, "Torso", CachedCapsule(0.5f, 1.0f), {0, chestHeight * 0.5f, 0}, OutfitSlot,
         glm::vec3(shoulderHalf * 2.0f + 0.04f, chestHeight * 1.1f, 0.21f * s * thick));
    if (k.female) {
        Part(*chest, "Bust", UnitSphere(), {0, chestHeight * 0.58f, 0.07f * s}, OutfitSlot,
             glm::vec3(0.26f * s, 0.11f * s, 0.10f * s));
    }
    Part(*neck, "NeckSkin", CachedCapsule(0.045f * s * thick, 0.10f * s), {0, 0.03f * s, 0}, SkinSlot);
    Part(*head, "Skull", UnitSphere(), {0, headRadius, 0}, SkinSlot, glm::vec3(headRadius * 2.0f, headRadius * 2.3f, headRadius * 2.1f));
    Part(*head, "Nose", UnitSphere(), {0, headRadius * 0.95f, headRadius * 1.02f}, SkinSlot, glm::vec3(0.035f * s));
    for (float side : {-1.0f, 1.0f}) {
        Part(*head, side < 0 ? "EyeL" : "EyeR", UnitSphere(), {side * headRadius * 0.38f, headRadius * 1.15f, headRadius * 0.9f},
             EyesSlot, glm::vec3(0.032f * s));
    }
    BuildHair(*head, headRadius);

    // Side 0 is left and lies at -x, side 1 is right at +x. Arms hang from the chest and legs from
    // the hips, so a turn of the chest carries the arms but not the legs.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        const std::string suffix = side == 0 ? "L" : "R";
        Transform* upper = Bone("UpperArm" + suffix, *chest, {x * shoulderHalf, chestHeight * 0.88f, 0});
        Transform* lower = Bone("LowerArm" + suffix, *upper, {0, -upperArm, 0});
        Transform* hand = Bone("Hand" + suffix, *lower, {0, -forearm, 0});
        Limb(*upper, "Sleeve" + suffix, 0.052f * s * thick, upperArm, OutfitSlot);
        Limb(*lower, "Forearm" + suffix, 0.042f * s * thick, forearm, SkinSlot);
        Part(*hand, "Palm" + suffix, UnitSphere(), {0, -0.04f * s, 0}, SkinSlot, glm::vec3(0.085f * s * thick));

        Transform* thighBone = Bone("UpperLeg" + suffix, *hips, {x * hipHalf, 0, 0});
        Transform* shinBone = Bone("LowerLeg" + suffix, *thighBone, {0, -thigh, 0});
        Transform* foot = Bone("Foot" + suffix, *shinBone, {0, -shin, 0});
        Limb(*thighBone, "Thigh" + suffix, 0.07f * s * thick, thigh, SkinSlot);
        // Wider than the thigh (0.08 against 0.07) so the cloth covers the skin, and it ends 0.20
        // s below the hip, short of the knee at 0.44 s.
        Part(*thighBone, "ShortsLeg" + suffix, CachedCapsule(0.08f * s * thick, 0.22f * s), {0, -0.09f * s, 0}, OutfitSlot);
        Limb(*shinBone, "Shin" + suffix, 0.055f * s * thick, shin, SkinSlot);
        Part(*foot, "Shoe" + suffix, UnitBox(), {0, -ankle * 0.6f, 0.05f * s}, ShoesSlot,
             glm::vec3(0.10f * s, ankle, 0.26f * s));

        // The left hand gets an empty holder without a mesh, the right hand the paddle.
        if (side == 0) {
            GameObject* holder = GameObject::Create("BallHolder", hand);
            holder->transform().SetLocalPosition({0, -0.09f * s, 0.03f * s});
            ballHolder_ = &holder->transform();
        } else {
            BuildPaddle(*hand);
        }
    }
}

// Offsets are multiples of the head radius r, measured from the head bone at the base of the
// skull. The cap sits slightly to the back: its front reaches 0.93 r against 1.05 r for the skull,
// so the face stays free.
void CharacterModel::BuildHair(Transform& head, float r) {
    const float s = look_.height;
    // A cap over the top and back of the skull, then the style.
    Part(head, "Hair", UnitSphere(), {0, r * 1.18f, -r * 0.12f}, HairSlot, glm::vec3(r * 2.12f, r * 1.9f, r * 2.1f));
    switch (look_.hairStyle) {
        case HairStyle::Short:
            Part(head, "Fringe", UnitBox(), {0, r * 1.85f, r * 0.55f}, HairSlot, glm::vec3(r * 1.6f, r * 0.35f, r * 0.7f));
            break;
        // The cap alone is the buzz cut.
        case HairStyle::Buzz:
            break;
        case HairStyle::Curly:
            for (int i = 0; i < 5; ++i) {
                // Five balls from -0.9 r to +0.9 r, 0.45 r apart and 0.8 r wide, so they overlap
                // into one row.
                float x = (static_cast<float>(i) - 2.0f) * r * 0.45f;
                Part(head, "Curl" + std::to_string(i), UnitSphere(), {x, r * 2.0f, -r * 0.1f}, HairSlot, glm::vec3(r * 0.8f));
            }
            break;
        case HairStyle::Ponytail:
            Part(head, "Ponytail", CachedCapsule(0.04f * s, 0.26f * s), {0, r * 1.1f, -r * 1.25f}, HairSlot);
            break;
        case HairStyle::Long:
            Part(head, "LongHair", UnitBox(), {0, r * 0.55f, -r * 0.75f}, HairSlot, glm::vec3(r * 2.0f, r * 2.6f, r * 0.7f));
            break;
        case HairStyle::Bun:
            Part(head, "Bun", UnitSphere(), {0, r * 2.1f, -r * 0.55f}, HairSlot, glm::vec3(r * 0.95f));
            break;
    }
}

// Blade and grip have fixed sizes, so every character holds an equal paddle; only the offset from
// the hand follows body height. The renderers are not added to body_, so an outfit change leaves
// them alone, and paddle_ points at the blade, not the grip.
void CharacterModel::BuildPaddle(Transform& hand) {
    const float s = look_.height;
    GameObject* paddle = GameObject::Create("Paddle", &hand);
    paddle->transform().SetLocalPosition({0, -0.06f * s, 0.02f});
    auto* grip = GameObject::Create("Grip", &paddle->transform());
    grip->transform().SetLocalPosition({0, -0.06f, 0});
    auto* gripRenderer = grip->AddComponent<MeshRenderer>();
    gripRenderer->mesh = UnitCylinder();
    gripRenderer->materials = {GripMaterial()};
    grip->transform().SetLocalScale({0.035f, 0.13f, 0.035f});
    // The face: a rounded blade 20 cm wide, 25 cm long, 1.5 cm thick, in the hand's x-y plane.
    auto* face = GameObject::Create("PaddleFace", &paddle->transform());
    face->transform().SetLocalPosition({0, -0.24f, 0});
    // The cylinder's axis is y. The quarter turn about x points it along z, so the y scale becomes
    // the thickness and the z scale the length. The blade then spans -0.115 to -0.365 and overlaps
    // the grip's end at -0.125.
    face->transform().SetLocalEulerAngles({90, 0, 0});
    face->transform().SetLocalScale({0.20f, 0.015f, 0.25f});
    paddle_ = face->AddComponent<MeshRenderer>();
    paddle_->mesh = UnitCylinder();
    paddle_->materials = {CosmeticMaterials::Paddles().front()};
}
