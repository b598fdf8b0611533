/*
 * Runs the rigid body simulation on a Bullet world and keeps it in step with the transforms of
 * game objects. Each Bullet object belongs to one Entry, which Bullet's callbacks reach through
 * the user pointer; Build drops and remakes the entries of one object whenever its colliders,
 * body, parent or layer change. A step reads transforms in, splits the time for fast bodies,
 * simulates and scans contacts after each piece, writes dynamic poses back, and then calls the
 * components' trigger and collision handlers. The handlers come last because they may destroy or
 * rebuild objects, which changes the entry list the earlier stages walk through.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Set by Instance and cleared by the destructor, so a call to Instance after the world is gone
// makes a new one.
PhysicsWorld* current = nullptr;

// Contacts closer than this count as touching.
constexpr float kTouchDistance = 0.002f;
// Near an obstacle, a continuous body moves at most this share of its inner radius per
// sub-step, so its centre cannot cross the middle of a thin wall between two sub-steps.
constexpr float kMotionPerSubstep = 0.75f;
// Bounds the cost of a step: short pieces are never planned shorter than dt / 40, even if a very
// fast body then moves further per piece than its share.
constexpr int kMaxSubsteps = 40;

// Static is a volume with no owning Rigidbody; Kinematic is a kinematic body or a separate volume
// that follows an owner; Dynamic is a body that Bullet moves itself.
enum class Kind { Static, Kinematic, Dynamic };

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes w last and glm's takes it first, hence the different order in the two
// conversions.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

bool SamePose(const Pose& a, const Pose& b) {
    constexpr float eps = 1e-6f;
    glm::vec3 d = glm::abs(a.position - b.position);
    if (d.x > eps || d.y > eps || d.z > eps) return false;
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    return std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }

// Bullet scales velocity by (1 - damping)^dt, so this value makes it decay by exp(-drag * dt). A
// drag of 1 gives a damping of about 0.632, and a 0.02 s step then keeps about 98% of the speed.
// Negative drag counts as 0.
float DampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); }

}  // namespace

// One Bullet object and its link to the game object. An object can have several: one for its body
// and one for each collider that stands apart. Entries live on the heap and must not move, as
// Bullet holds their addresses. The shapes are declared before `bullet`, so they outlive the
// object that points at them.
struct Entry {
    GameObject* object = nullptr;
    uint64_t objectId = 0;
    Transform* parent = nullptr;      // the parent when built; a new parent may mean a new owner
    int layer = 0;                    // the object's layer when built
    Rigidbody* body = nullptr;        // set for the entry of a Rigidbody
    Rigidbody* owner = nullptr;       // the Rigidbody this volume moves with, if any
    Collider* collider = nullptr;     // gives the surface material
    Collider* separate = nullptr;     // set for a collider with its own Bullet object
    Kind kind = Kind::Static;
    bool trigger = false;
    bool meetsTriggers = true;
    bool continuous = false;
    bool sweepsStaticOnly = false;
    bool boundsStale = true;          // a static object's bounds need working out again
    float innerRadius = 0.0f;
    glm::vec3 offset{0.0f};           // the collider's scaled centre, for separate volumes
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionObject> bullet;
    Pose synced;                      // the transform's pose last read or written
    uint64_t readRevision = 0;        // the transform's world-pose revision when last read
    btTransform stepStart;
    btTransform stepTarget;
    // Taken just before a sub-step, so collision reports carry the speed from before the solver's
    // response.
    glm::vec3 velocityBefore{0.0f};

    // The cast holds because BuildBody sets `body` and creates a btRigidBody, while BuildVolume
    // leaves `body` null and creates a plain collision object.
    btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(bullet.get()) : nullptr; }
};

namespace {

Entry* EntryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

float Combine(PhysicsCombine a, PhysicsCombine b, float x, float y) {
    // std::max relies on the declaration order of PhysicsCombine. Average against Maximum uses
    // Maximum, so bounciness 0 and 0.8 gives 0.8; with Average on both sides it gives 0.4.
    switch (std::max(a, b)) {
        case PhysicsCombine::Minimum: return std::min(x, y);
        case PhysicsCombine::Multiply: return x * y;
        case PhysicsCombine::Maximum: return std::max(x, y);
        case PhysicsCombine::Average: break;
    }
    return 0.5f * (x + y);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    Entry* ea = EntryOf(a);
    Entry* eb = EntryOf(b);
    // A body without solid colliders has no material, so the plain product of Bullet's own values
    // is used.
    if (!ea || !eb || !ea->collider || !eb->collider) return a->getRestitution() * b->getRestitution();
    return Combine(ea->collider->bounceCombine(), eb->collider->bounceCombine(), ea->collider->bounciness(),
                   eb->collider->bounciness());
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    Entry* ea = EntryOf(a);
    Entry* eb = EntryOf(b);
    if (!ea || !eb || !ea->collider || !eb->collider) return a->getFriction() * b->getFriction();
    return Combine(ea->collider->frictionCombine(), eb->collider->frictionCombine(), ea->collider->friction(),
                   eb->collider->friction());
}

// Reads only a's mask, so swapping the arguments gives the same answer as long as the masks are
// symmetric. For b on layer 3 it tests the bit with value 8.
bool LayersMeet(const Entry& a, const Entry& b) { return (Physics::LayersMetBy(a.layer) & (1u << b.layer)) != 0; }

// Which pairs Bullet looks at: anything against a dynamic body; triggers against anything
// that moves with a Rigidbody; never two volumes of the same body.
struct PairFilter : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to enter its pair cache, not on each step. A change to
    // layers, triggers or owners therefore takes effect by removing and adding the object again,
    // as Build does.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Entry* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Entry* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->objectId == b->objectId) return false;
        // Volumes without an owner must not match each other here, hence the null check.
        if (a->owner && a->owner == b->owner) return false;
        if ((a->trigger && !b->meetsTriggers) || (b->trigger && !a->meetsTriggers)) return false;
        if (!LayersMeet(*a, *b)) return false;
        if (a->kind == Kind::Dynamic || b->kind == Kind::Dynamic) return true;
        // Two solid kinematic volumes never pair, and neither do two static ones, even if one is a
        // trigger: some Rigidbody has to be involved.
        return (a->trigger || b->trigger) && (a->kind == Kind::Kinematic || b->kind == Kind::Kinematic);
    }
};

// Everything but the body itself that its layer meets, triggers included.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    // The base class gets dummy end points because only the hit fraction is read afterwards.
    explicit SweepCallback(const btCollisionObject* self)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == self_) return false;
        const Entry* a = EntryOf(self_);
        const Entry* b = EntryOf(other);
        // In the static-only mode, moving objects and triggers do not make the step finer.
        if (a && a->sweepsStaticOnly && (!b || b->kind != Kind::Static || b->trigger)) return false;
        return !a || !b || LayersMeet(*a, *b);
    }
    const btCollisionObject* self_;
};

// Bullet works out the bounds of every object each step; those of static objects only change
// when they are moved.
class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            Entry* e = EntryOf(o);
            if (e && e->kind == Kind::Static) {
                // Code that moves a static object must set boundsStale, or the broadphase goes on
                // finding it at its old place.
                if (!e->boundsStale) continue;
                e->boundsStale = false;
            }
            updateSingleAabb(o);
        }
    }
};

// A sphere meeting a trigger box only needs to know whether they overlap: the direct
// sphere-box test answers that for a fraction of the general convex test's cost (GJK, then
// EPA for as long as the sphere is inside). Solid pairs keep the general test.
class SphereBoxPairs : public btCollisionAlgorithmCreateFunc {
public:
    SphereBoxPairs(btCollisionAlgorithmCreateFunc* general, bool sphereFirst) : general_(general) {
        // The direct algorithm expects the sphere first, and m_swapped tells it that the box comes
        // first instead.
        direct_.m_swapped = !sphereFirst;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // The choice is made when Bullet creates the algorithm for a pair, from the
        // no-contact-response flag that BuildVolume puts on triggers.
        bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
        return (trigger ? static_cast<btCollisionAlgorithmCreateFunc&>(direct_) : *general_).CreateCollisionAlgorithm(info, a, b);
    }

private:
    btCollisionAlgorithmCreateFunc* general_;
    btSphereBoxCollisionAlgorithm::CreateFunc direct_;
};

using PairKey = std::tuple<uint64_t, uint64_t, bool>;

// A snapshot of one touching pair, where `a` is the object with the smaller id. It can outlive
// both objects, so the ids are kept beside the pointers and checked before delivery.
struct PairInfo {
    GameObject* a = nullptr;
    uint64_t aId = 0;
    GameObject* b = nullptr;
    uint64_t bId = 0;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f};  // from b towards a
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct Event {
    EventKind kind;
    PairInfo pair;
};

// The liveness check has to come first, since id() reads the object. The id then tells the
// original apart from a newer object at the same address.
bool Alive(GameObject* o, uint64_t id) { return Engine::Current().IsAlive(o) && o->id() == id; }

Pose ReadPose(const Entry& e) {
    const Transform& t = e.object->transform();
    Pose p;
    p.rotation = t.rotation();
    // A separate volume sits at its collider's centre. A body stays at the transform's origin,
    // because BuildBody puts the centre offsets into its compound shape.
    p.position = e.separate ? t.TransformPoint(e.separate->center()) : t.position();
    return p;
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the dispatcher, broadphase, solver and configuration, which it points to and
    // which must outlive it.
    World world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // The general functions come from the configuration, not the dispatcher, so registering the
    // replacements below cannot make them call themselves.
    SphereBoxPairs sphereBox{configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), true};
    SphereBoxPairs boxSphere{configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE), false};
    std::vector<std::unique_ptr<Entry>> entries;
    // Pairs touching after the last sub-step, sorted by key; `scanned` is reused to avoid
    // allocating every sub-step.
    std::vector<std::pair<PairKey, PairInfo>> touching, scanned;
    std::vector<Event> events;
    int lastSubsteps = 0;

    Impl() {
        // With this callback set, Bullet no longer compares collision groups and masks; the 1 and
        // -1 passed when objects are added do not decide which pairs meet.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.setGravity(ToBt(Physics::gravity()));
        // The solver uses split impulse for contacts whose distance does not exceed the threshold.
        // A huge threshold applies it at shallow depths too, not just to deep overlaps.
        world.getSolverInfo().m_splitImpulse = 1;
        // Push overlapping bodies apart without adding speed, so bounces keep their height.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 1e30f;
        // These hooks are global to Bullet, so another Bullet world in the process would call them
        // too and have its user pointers read as Entry.
        gCalculateCombinedRestitutionCallback = &CombinedRestitution;
        gCalculateCombinedFrictionCallback = &CombinedFriction;
    }

    ~Impl() {
        // Entries are destroyed before the world, being declared after it, so their objects must
        // leave it first or it would be left with dangling pointers.
        for (auto& e : entries) RemoveFromWorld(*e);
        entries.clear();
    }

    void RemoveFromWorld(Entry& e) {
        if (auto* rigid = e.rigid()) world.removeRigidBody(rigid);
        else world.removeCollisionObject(e.bullet.get());
    }

    void Remove(GameObject& object) {
        for (auto it = entries.begin(); it != entries.end();) {
            Entry& e = **it;
            if (e.object != &object) {
                ++it;
                continue;
            }
            if (auto* rigid = e.rigid()) {
                // Saves the velocities in the Rigidbody so that a rebuild can put them back. The
                // Rigidbody must therefore still exist when its entry is removed.
                e.body->Store(ToGlm(rigid->getLinearVelocity()), ToGlm(rigid->getAngularVelocity()));
            }
            RemoveFromWorld(e);
            // `touching` is left alone: it is keyed by object ids, so an object rebuilt in place
            // does not get a second enter event for a pair that still touches.
            it = entries.erase(it);
        }
    }

    static Rigidbody* LiveBody(GameObject& object) {
        for (Rigidbody* r : object.GetComponents<Rigidbody>()) {
            if (r->isActiveAndEnabled()) return r;
        }
        return nullptr;
    }

    static Rigidbody* OwnerOf(GameObject& object) {
        // Starts at the object itself, so the nearest live Rigidbody wins.
        for (Transform* t = &object.transform(); t; t = t->parent()) {
            if (Rigidbody* r = LiveBody(t->gameObject())) return r;
        }
        return nullptr;
    }

    // Can be called repeatedly, and for an inactive or destroyed object it just removes the
    // entries. It changes `entries`, so callers that loop over that list collect the objects
    // first.
    void Build(GameObject& object) {
        Remove(object);
        if (!object.activeInHierarchy() || object.destroyed()) return;
        std::vector<Collider*> colliders;
        for (Collider* c : object.GetComponents<Collider>()) {
            if (c->isActiveAndEnabled()) colliders.push_back(c);
        }
        Rigidbody* body = LiveBody(object);
        Rigidbody* owner = body ? body : OwnerOf(object);
        glm::vec3 scale = object.transform().lossyScale();
        if (body) BuildBody(object, *body, colliders, scale);
        for (Collider* c : colliders) {
            // BuildBody has already merged the solid colliders into the body's shape; its triggers
            // still need objects of their own.
            if (body && !c->isTrigger()) continue;
            BuildVolume(object, *c, owner, scale);
        }
    }

    Entry& NewEntry(GameObject& object) {
        auto e = std::make_unique<Entry>();
        e->object = &object;
        e->objectId = object.id();
        e->parent = object.transform().parent();
        e->layer = object.layer();
        entries.push_back(std::move(e));
        return *entries.back();
    }

    void BuildBody(GameObject& object, Rigidbody& body, const std::vector<Collider*>& colliders, const glm::vec3& scale) {
        Entry& e = NewEntry(object);
        e.body = &body;
        e.owner = &body;
        e.kind = body.isKinematic() ? Kind::Kinematic : Kind::Dynamic;
        e.continuous = body.collisionDetectionMode() != CollisionDetectionMode::Discrete;
        e.sweepsStaticOnly = body.collisionDetectionMode() == CollisionDetectionMode::ContinuousAgainstStatic;
        std::vector<Collider*> solid;
        for (Collider* c : colliders) {
            if (!c->isTrigger()) solid.push_back(c);
        }
        // Bullet sees one object however many colliders it has, so the first solid one supplies
        // the bounciness and friction for the whole body.
        e.collider = solid.empty() ? nullptr : solid.front();
        e.meetsTriggers = solid.empty() || std::any_of(solid.begin(), solid.end(), [](const Collider* c) { return c->meetsTriggers(); });
        e.innerRadius = 0.0f;
        for (Collider* c : solid) {
            float r = c->InnerRadius(scale);
            // The smallest radius limits the motion per sub-step: 0.5 and 0.2 give 0.2. Zero means
            // that none has been taken yet.
            e.innerRadius = e.innerRadius == 0.0f ? r : std::min(e.innerRadius, r);
        }
        if (solid.empty()) {
            e.shape = std::make_unique<btEmptyShape>();
        } else if (solid.size() == 1 && solid.front()->center() == glm::vec3(0.0f)) {
            e.shape = solid.front()->CreateShape(scale);
        } else {
            auto compound = std::make_unique<btCompoundShape>();
            for (Collider* c : solid) {
                // btCompoundShape does not own its children, so the entry keeps them alive.
                e.childShapes.push_back(c->CreateShape(scale));
                btTransform local(btQuaternion::getIdentity(), ToBt(c->center() * scale));
                compound->addChildShape(local, e.childShapes.back().get());
            }
            e.shape = std::move(compound);
        }
        // Bullet treats zero mass as immovable, so a dynamic body gets at least a tiny one.
        float mass = e.kind == Kind::Dynamic ? std::max(1e-4f, body.mass()) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) {
            // An empty shape cannot supply an inertia, so one is made from the mass; a mass of 2
            // gives 0.008 about each axis.
            if (solid.empty()) inertia = btVector3(1, 1, 1) * (0.004f * mass);
            else e.shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        auto rigid = std::make_unique<btRigidBody>(info);
        e.synced = ReadPose(e);
        rigid->setCenterOfMassTransform(ToBt(e.synced));
        // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
        // they start out equal.
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        int flags = rigid->getCollisionFlags();
        if (e.kind == Kind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (solid.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rigid->setCollisionFlags(flags);
        rigid->forceActivationState(DISABLE_DEACTIVATION);
        rigid->setDamping(DampingFromDrag(body.drag()), DampingFromDrag(body.angularDrag()));
        if (body.freezeRotation()) rigid->setAngularFactor(0.0f);
        // Must be set before addRigidBody, which gives the world's gravity to bodies without this
        // flag.
        if (!body.useGravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Has to be set before the object joins the world, as adding it can already call the pair
        // filter.
        rigid->setUserPointer(&e);
        e.bullet = std::move(rigid);
        btRigidBody* r = e.rigid();
        world.addRigidBody(r, 1, -1);
        if (!body.useGravity()) r->setGravity(btVector3(0, 0, 0));
        // Restores what Remove stored. Kinematic bodies are left out because Bullet works out
        // their velocity from their motion.
        if (e.kind == Kind::Dynamic) {
            r->setLinearVelocity(ToBt(body.storedVelocity()));
            r->setAngularVelocity(body.freezeRotation() ? btVector3(0, 0, 0) : ToBt(body.storedAngularVelocity()));
        }
    }

    void BuildVolume(GameObject& object, Collider& collider, Rigidbody* owner, const glm::vec3& scale) {
        Entry& e = NewEntry(object);
        e.owner = owner;
        e.collider = &collider;
        // Must be set before ReadPose below, which uses it to place the volume at the collider's
        // centre.
        e.separate = &collider;
        e.trigger = collider.isTrigger();
        // A trigger counts as willing, so in the pair filter only a solid collider's own setting
        // can refuse.
        e.meetsTriggers = e.trigger || collider.meetsTriggers();
        e.kind = owner ? Kind::Kinematic : Kind::Static;
        e.shape = collider.CreateShape(scale);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(e.shape.get());
        e.synced = ReadPose(e);
        o->setWorldTransform(ToBt(e.synced));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        int flags = o->getCollisionFlags();
        flags |= e.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->forceActivationState(DISABLE_DEACTIVATION);
        o->setUserPointer(&e);
        e.bullet = std::move(o);
        world.addCollisionObject(e.bullet.get(), 1, -1);
    }

    Entry* FindBody(const Rigidbody& body) const {
        for (auto& e : entries) {
            if (e->body == &body) return e.get();
        }
        return nullptr;
    }

    // Objects given a new parent (which may mean a new owner) or a new layer.
    void RebuildChanged() {
        // Gathered first because Build alters `entries`, and without repeats because an object may
        // have several entries.
        std::vector<GameObject*> moved;
        for (auto& e : entries) {
            bool changed = e->object->transform().parent() != e->parent || e->object->layer() != e->layer;
            if (changed &&
                std::find(moved.begin(), moved.end(), e->object) == moved.end()) {
                moved.push_back(e->object);
            }
        }
        for (GameObject* o : moved) Build(*o);
    }

    void ReadTransforms() {
        RebuildChanged();
        for (auto& ep : entries) {
            Entry& e = *ep;
            // Most objects (the court) never move: skip working out a pose that cannot have changed.
            uint64_t revision = e.object->transform().worldPoseRevision();
            // Bodies are read even when unchanged: a kinematic one that has stopped needs its
            // start and target made equal, or it would repeat its last move.
            if (revision == e.readRevision && !e.rigid()) continue;
            Pose pose = ReadPose(e);
            if (auto* rigid = e.rigid(); rigid && e.kind == Kind::Kinematic) {
                // A kinematic body is not placed at once; MoveKinematics carries it from where
                // Bullet left it to the transform's pose over the sub-steps.
                e.stepStart = rigid->getWorldTransform();
                e.stepTarget = ToBt(pose);
                e.synced = pose;
                continue;
            }
            e.readRevision = revision;
            // For a dynamic body, the pose written by the last step matches `synced` and is left
            // to Bullet. A difference means the transform was moved from outside, and the body
            // jumps there with its velocity kept.
            if (SamePose(pose, e.synced)) continue;
            e.synced = pose;
            if (auto* rigid = e.rigid()) {
                rigid->setCenterOfMassTransform(ToBt(pose));
                rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
            } else {
                e.bullet->setWorldTransform(ToBt(pose));
                e.bullet->setInterpolationWorldTransform(e.bullet->getWorldTransform());
                e.boundsStale = true;
            }
        }
    }

    // How to split the step so that a fast continuous body can neither skip nor cross a
    // volume in one go: when its sweep over the coming step meets something, the step runs
    // in one piece up to just before the meeting point and in short pieces after it.
    std::vector<float> SubstepsFor(float dt) {
        // Example: inner radius 0.1, speed 20, dt 0.02, hit at half the sweep. The limit is 0.075,
        // so untilHit is 0.01 - 0.0075 = 0.0025 and `fine` is 0.00375. The remaining 0.0175 s
        // needs 5 pieces of 0.0035 s, which makes 6 sub-steps with the lead.
        float lead = dt;
        float fine = dt;
        for (auto& e : entries) {
            if (e->kind != Kind::Dynamic || !e->continuous || e->innerRadius <= 0.0f) continue;
            btRigidBody* rigid = e->rigid();
            // Adds the speed gravity would give by the end of the step, so a falling body is not
            // underestimated.
            btVector3 velocity = rigid->getLinearVelocity() + rigid->getGravity() * dt;
            float speed = velocity.length();
            float limit = e->innerRadius * kMotionPerSubstep;
            if (speed * dt <= limit) continue;
            btSphereShape probe(e->innerRadius);
            btTransform from = rigid->getWorldTransform();
            btTransform to = from;
            to.setOrigin(from.getOrigin() + velocity * dt);
            SweepCallback sweep(rigid);
            world.convexSweepTest(&probe, from, to, sweep);
            if (!sweep.hasHit()) continue;
            // Backs off by two limits of travel so that the short pieces begin before contact.
            float untilHit = sweep.m_closestHitFraction * dt - 2.0f * limit / speed;
            // The list of steps is shared by the whole world, so the earliest meeting point and
            // the finest pieces among the bodies are taken.
            lead = std::min(lead, std::max(0.0f, untilHit));
            fine = std::min(fine, std::max(limit / speed, dt / static_cast<float>(kMaxSubsteps)));
        }
        std::vector<float> steps;
        if (fine >= dt) return {dt};
        if (lead > 0.0f) steps.push_back(lead);
        float left = dt - lead;
        // The small tolerance stops rounding from adding a piece: 4.00001 gives 4.
        int pieces = static_cast<int>(std::ceil(left / fine - 1e-4f));
        for (int i = 0; i < pieces; ++i) steps.push_back(left / static_cast<float>(pieces));
        return steps;
    }

    // `fraction` is the share of the whole step done so far. Interpolating from the fixed start
    // pose keeps errors from building up over the sub-steps.
    void MoveKinematics(float fraction) {
        for (auto& e : entries) {
            auto* rigid = e->rigid();
            if (!rigid || e->kind != Kind::Kinematic) continue;
            btTransform t;
            t.setOrigin(e->stepStart.getOrigin().lerp(e->stepTarget.getOrigin(), fraction));
            t.setRotation(e->stepStart.getRotation().slerp(e->stepTarget.getRotation(), fraction));
            // The interpolation transform is left behind on purpose: Bullet gets the body's
            // velocity from the difference, which lets a moving body push what it hits.
            rigid->setWorldTransform(t);
        }
    }

    static glm::vec3 VelocityOf(const Entry& e) { return e.rigid() ? ToGlm(e.rigid()->getLinearVelocity()) : glm::vec3(0.0f); }

    void ScanContacts() {
        std::vector<std::pair<PairKey, PairInfo>>& now = scanned;
        now.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int contacts = m->getNumContacts();
            if (contacts == 0) continue;
            int deepest = 0;
            for (int c = 1; c < contacts; ++c) {
                if (m->getContactPoint(c).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = c;
            }
            const btManifoldPoint& point = m->getContactPoint(deepest);
            // Bullet keeps contact points for shapes that are near but still apart, so being in a
            // manifold does not yet mean touching. Penetration gives a negative distance.
            if (point.getDistance() > kTouchDistance) continue;
            Entry* a = EntryOf(m->getBody0());
            Entry* b = EntryOf(m->getBody1());
            if (!a || !b) continue;
            // Ordering by id gives the same key whichever way round Bullet holds the pair.
            if (a->objectId > b->objectId) std::swap(a, b);
            bool swapped = a != EntryOf(m->getBody0());
            // The trigger flag is part of the key because two objects can touch through a trigger
            // and through solid volumes at once; the two are tracked apart.
            PairKey key{a->objectId, b->objectId, a->trigger || b->trigger};
            // Several volumes of the same two objects can touch together; the first manifold found
            // stands for them.
            if (std::any_of(now.begin(), now.end(), [&key](const auto& t) { return t.first == key; })) continue;
            PairInfo info;
            info.a = a->object;
            info.aId = a->objectId;
            info.b = b->object;
            info.bId = b->objectId;
            info.trigger = std::get<2>(key);
            // Bullet's point and normal refer to its second body. After a swap `b` is the first
            // one, so the other point is used and the normal reversed.
            info.point = ToGlm(swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
            info.normalOnB = swapped ? -normal : normal;
            info.velocityA = a->velocityBefore;
            info.velocityB = b->velocityBefore;
            now.emplace_back(key, info);
        }
        auto byKey = [](const auto& t, const PairKey& key) { return t.first < key; };
        auto holds = [&byKey](const std::vector<std::pair<PairKey, PairInfo>>& pairs, const PairKey& key) {
            auto it = std::lower_bound(pairs.begin(), pairs.end(), key, byKey);
            return it != pairs.end() && it->first == key;
        };
        // Must come before `holds` searches `now`. `touching` is already sorted, being the list
        // from the previous scan.
        std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [key, info] : now) {
            if (holds(touching, key)) continue;
            events.push_back({info.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, info});
        }
        for (auto& [key, info] : touching) {
            // Solid pairs end without an event. The exit carries the details from the last scan in
            // which the pair touched.
            if (info.trigger && !holds(now, key)) events.push_back({EventKind::TriggerExit, info});
        }
        touching.swap(now);
    }

    void WriteDynamics() {
        for (auto& e : entries) {
            auto* rigid = e->rigid();
            if (!rigid || e->kind != Kind::Dynamic) continue;
            const btTransform& t = rigid->getWorldTransform();
            Transform& transform = e->object->transform();
            transform.SetPosition(ToGlm(t.getOrigin()));
            // With rotation frozen, the transform keeps the rotation set by game code.
            if (!e->body->freezeRotation()) transform.SetRotation(ToGlm(t.getRotation()));
            // Read back from the transform rather than copied from Bullet, so rounding in the
            // transform does not look like an outside move on the next step.
            e->synced = ReadPose(*e);
        }
    }

    static void Deliver(GameObject* receiver, uint64_t receiverId, GameObject* other, uint64_t otherId,
                        EventKind kind, const Collision* collision) {
        // Both objects must still exist, so destroying one side means the other gets no trigger
        // exit.
        if (!Alive(receiver, receiverId) || !Alive(other, otherId) || !receiver->activeInHierarchy()) return;
        // Works on a copy because a handler may add or remove components; those destroyed
        // meanwhile are skipped below.
        std::vector<Component*> components;
        for (auto& c : receiver->components()) components.push_back(c.get());
        for (Component* c : components) {
            if (!Engine::Current().IsAlive(c) || !receiver->activeInHierarchy()) continue;
            switch (kind) {
                case EventKind::TriggerEnter: c->OnTriggerEnter(*other); break;
                case EventKind::TriggerExit: c->OnTriggerExit(*other); break;
                case EventKind::CollisionEnter: c->OnCollisionEnter(*collision); break;
            }
        }
    }

    void Dispatch() {
        std::vector<Event> pending;
        // Emptied before the handlers run, so events recorded during a handler wait for a later
        // dispatch.
        pending.swap(events);
        for (const Event& ev : pending) {
            const PairInfo& p = ev.pair;
            if (ev.kind == EventKind::CollisionEnter) {
                // Each side gets the normal pointing towards itself and its own velocity relative
                // to the other.
                Collision onA{p.b, p.point, p.normalOnB, p.velocityA - p.velocityB};
                Collision onB{p.a, p.point, -p.normalOnB, p.velocityB - p.velocityA};
                Deliver(p.a, p.aId, p.b, p.bId, ev.kind, &onA);
                Deliver(p.b, p.bId, p.a, p.aId, ev.kind, &onB);
            } else {
                Deliver(p.a, p.aId, p.b, p.bId, ev.kind, nullptr);
                Deliver(p.b, p.bId, p.a, p.aId, ev.kind, nullptr);
            }
        }
    }

    void Step(float dt) {
        ReadTransforms();
        std::vector<float> steps = SubstepsFor(dt);
        lastSubsteps = static_cast<int>(steps.size());
        float done = 0.0f;
        for (float sub : steps) {
            done += sub;
            // Summed pieces can come out slightly above dt, so the fraction is capped at 1.
            MoveKinematics(std::min(1.0f, done / dt));
            for (auto& e : entries) e->velocityBefore = VelocityOf(*e);
            // With 0 as the maximum number of sub-steps, Bullet advances once by exactly `sub`
            // instead of using its own fixed step.
            world.stepSimulation(sub, 0);
            ScanContacts();
        }
        // Comes before Dispatch so that handlers see the positions at the end of the step.
        WriteDynamics();
        Dispatch();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    if (current == this) current = nullptr;
    // The handler holds a raw pointer to this world, so it must not outlive it. The Engine may
    // already be gone at shutdown.
    if (phaseHandler_ && Engine::Exists()) Engine::Current().RemovePhaseHandler(phaseHandler_);
}

PhysicsWorld& PhysicsWorld::Instance() {
    if (current) return *current;
    GameObject* holder = GameObject::Create("PhysicsWorld");
    DontDestroyOnLoad(holder);
    auto* world = holder->AddComponent<PhysicsWorld>();
    world->phaseHandler_ =
        Engine::Current().AddPhaseHandler(FramePhase::PhysicsStep, [world] { world->Step(Time::fixedDeltaTime()); });
    current = world;
    return *world;
}

// Unlike Instance, returns null instead of creating a world.
PhysicsWorld* PhysicsWorld::Existing() { return current; }

void PhysicsWorld::Rebuild(GameObject& object) { impl_->Build(object); }

void PhysicsWorld::RebuildHierarchy(GameObject& root) {
    impl_->Build(root);
    std::vector<Transform*> children = root.transform().children();
    // Volumes further down may have gained or lost an owner through a change at the root, so they
    // are rebuilt too.
    for (Transform* child : children) RebuildHierarchy(child->gameObject());
}

// `layers` is a bit mask: layers 2 and 5 are 4 + 32 = 36. Rebuilding makes Bullet ask the pair
// filter again.
void PhysicsWorld::RebuildLayers(unsigned layers) {
    std::vector<GameObject*> affected;
    for (auto& e : impl_->entries) {
        if ((layers & (1u << e->layer)) && std::find(affected.begin(), affected.end(), e->object) == affected.end()) {
            affected.push_back(e->object);
        }
    }
    for (GameObject* o : affected) impl_->Build(*o);
}

void PhysicsWorld::ApplyGravity(const glm::vec3& gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (auto& e : impl_->entries) {
        auto* rigid = e->rigid();
        if (rigid && !e->body->useGravity()) rigid->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Step(float dtSeconds) {
    // The step divides by dt, so zero must not get through.
    if (dtSeconds <= 0.0f) return;
    impl_->Step(dtSeconds);
}

btRigidBody* PhysicsWorld::FindBody(const Rigidbody& body) const {
    Entry* e = impl_->FindBody(body);
    return e ? e->rigid() : nullptr;
}

void PhysicsWorld::BodyMoved(const Rigidbody& body) {
    Entry* e = impl_->FindBody(body);
    if (!e) return;
    // Updating `synced` and Bullet's pose together makes this a jump: a kinematic body's next step
    // starts from the new place, without sweeping across the gap or gaining speed from it.
    e->synced = ReadPose(*e);
    auto* rigid = e->rigid();
    rigid->setCenterOfMassTransform(ToBt(e->synced));
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
}

size_t PhysicsWorld::objectCount() const { return impl_->entries.size(); }

int PhysicsWorld::substepsOfLastStep() const { return impl_->lastSubsteps; }

}  // namespace engine
