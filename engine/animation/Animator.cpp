/*
 * Plays an AnimatorController's states on the objects below its own and writes the blended pose to
 * their transforms. Advance drives a frame: it moves the playback times on, ends a finished fade,
 * calls the state behaviours, looks for a transition and then applies the pose. At most two states
 * play at once, current_ and, during a fade, next_. Parameter values, behaviours and bones sit in
 * arrays indexed like the controller's parameters and states and the bone list, so they are
 * rebuilt when the controller changes. Bones are bound on the first pose, and their transforms at
 * that moment serve as the rest pose.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Once per name for the whole run: every character would repeat it otherwise.
void ReportMissingBehaviour(const std::string& name) {
    // Shared by all animators; insert reports whether the name is new.
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Warning("animator: no state behaviour called " + name + " is registered");
}
}  // namespace

// Starts from scratch with the new controller: parameters at their defaults, no state entered,
// bones back in their rest pose. The old states' OnStateExit is not called, and behaviours added
// with AttachBehaviour are dropped. A null controller leaves the animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    weightsTree_ = nullptr;  // the old controller's trees may be gone
    floats_.clear();
    flags_.clear();
    behaviours_.clear();
    started_ = false;
    fading_ = false;
    current_ = next_ = Playback{};
    Unbind();
    if (!controller_) return;
    // Each parameter gets a slot in both arrays whatever its type, so one index works for either.
    // Triggers start unset even if the parameter has a true default.
    for (auto& p : controller_->parameters) {
        floats_.push_back(p.defaultFloat);
        flags_.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
    }
    behaviours_.resize(controller_->states.size());
    for (size_t s = 0; s < controller_->states.size(); ++s) {
        for (auto& name : controller_->states[s].behaviours) {
            if (auto b = StateMachineBehaviour::Create(name)) behaviours_[s].push_back(std::move(b));
            else ReportMissingBehaviour(name);
        }
    }
}

// Must follow SetController, which empties the lists. If the state is unknown, the behaviour is
// destroyed on return.
bool Animator::AttachBehaviour(std::string_view state, std::unique_ptr<StateMachineBehaviour> behaviour) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("animator: no state " + std::string(state) + " to attach a behaviour to");
        return false;
    }
    behaviours_[static_cast<size_t>(index)].push_back(std::move(behaviour));
    return true;
}

// Looks up a parameter and checks its type, giving -1 if either fails. A trigger may be used
// through the bool methods, but a bool not through the trigger methods. Each name is reported once
// per animator, so a call made each frame does not flood the log.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    int index = controller_ ? controller_->FindParameter(name) : -1;
    bool fits = index >= 0;
    if (fits) {
        auto actual = controller_->parameters[static_cast<size_t>(index)].type;
        fits = actual == type || (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    }
    if (fits) return index;
    if (warned_.insert(std::string(name)).second) {
        Log::Warning("animator on " + gameObject().name() + ": no parameter " + std::string(name) + " of that kind");
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimatorParameterType::Float);
    if (i >= 0) floats_[static_cast<size_t>(i)] = value;
}

// An unknown name reads as 0, just as GetBool and IsTriggerSet read as false.
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) flags_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && flags_[static_cast<size_t>(i)];
}

// The trigger stays set across frames until a transition that tests it starts, or until
// ResetTrigger or SetBool clears it.
void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) flags_[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) flags_[static_cast<size_t>(i)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && flags_[static_cast<size_t>(i)];
}

bool Animator::HasParameter(std::string_view name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// Remembers the weights of one tree at one point. The returned reference is to that shared buffer,
// so it holds only until this is called for another tree or point.
const std::vector<float>& Animator::TreeWeights(const BlendTree& tree) const {
    glm::vec2 point{floats_[static_cast<size_t>(tree.parameterX)], floats_[static_cast<size_t>(tree.parameterY)]};
    // A frame asks several times for the same point.
    if (weightsTree_ != &tree || !(weightsPoint_ == point)) {
        tree.Weights(point, weights_);
        weightsTree_ = &tree;
        weightsPoint_ = point;
    }
    return weights_;
}

// For a blend tree the clip lengths are averaged by weight: weights 0.25 and 0.75 on clips of 1 s
// and 2 s give 1.75 s. The length therefore changes as the tree's parameters do. A state without
// motion counts as 1 s long.
float Animator::StateLength(int state) const {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    if (s.clip) return s.clip->length;
    if (!s.blendTree) return 1.0f;
    const BlendTree& tree = *s.blendTree;
    const std::vector<float>& weights = TreeWeights(tree);
    float length = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) length += weights[i] * tree.children[i].clip->length;
    return length;
}

// Without a controller or a state the default info is returned. normalizedTime is passed on as it
// stands, so it goes past 1 when a state has run through more than once.
AnimatorStateInfo Animator::Info(const Playback& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = p.time;
    info.length = StateLength(p.state);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(current_); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const { return fading_ ? Info(next_) : AnimatorStateInfo{}; }

// Time is counted in lengths of the state: 0.5 s at speed 1 in a 2 s state adds 0.25. The lower
// bound keeps a state of length zero from dividing by zero. Nothing is wrapped here; Accumulate
// does that when sampling.
void Animator::Tick(Playback& p, float dt) const {
    float length = std::max(1e-4f, StateLength(p.state));
    p.time += dt * controller_->states[static_cast<size_t>(p.state)].speed / length;
}

// The info is a snapshot taken before the first hook runs, so all behaviours of the state see the
// same values.
void Animator::Enter(const Playback& p) {
    auto& behaviours = behaviours_[static_cast<size_t>(p.state)];
    if (behaviours.empty()) return;
    AnimatorStateInfo info = Info(p);
    for (auto& b : behaviours) b->OnStateEnter(*this, info);
}

void Animator::Exit(const Playback& p) {
    auto& behaviours = behaviours_[static_cast<size_t>(p.state)];
    if (behaviours.empty()) return;
    AnimatorStateInfo info = Info(p);
    for (auto& b : behaviours) b->OnStateExit(*this, info);
}

void Animator::UpdateHooks(const Playback& p) {
    auto& behaviours = behaviours_[static_cast<size_t>(p.state)];
    if (behaviours.empty()) return;
    AnimatorStateInfo info = Info(p);
    for (auto& b : behaviours) b->OnStateUpdate(*this, info);
}

// All conditions must hold, and a transition without any passes as soon as its exit time is
// reached. That time is compared with the unwrapped playback time, so once reached it stays
// reached while the state runs forward.
bool Animator::Passes(const AnimatorTransition& t, const Playback& source) const {
    if (t.hasExitTime && source.time < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        auto i = static_cast<size_t>(c.parameter);
        float value = floats_[i];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = flags_[i]; break;
            case AnimatorConditionMode::IfNot: ok = !flags_[i]; break;
            case AnimatorConditionMode::Greater: ok = value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = value < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts at most one transition per call. Those from any state (-1) come before the state's own,
// and within each group the first in the list wins.
void Animator::EvaluateTransitions() {
    // During a fade the state being entered is the one to leave from. This is a copy because
    // StartTransition changes both playbacks.
    const Playback source = fading_ ? next_ : current_;
    for (const AnimatorTransition& t : controller_->transitions) {
        // Without this test an any-state transition whose conditions stay true would restart its
        // own state again and again.
        if (t.from != -1 || (t.to == source.state && !t.canTransitionToSelf)) continue;
        if (Passes(t, source)) return StartTransition(t);
    }
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != source.state) continue;
        if (Passes(t, source)) return StartTransition(t);
    }
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // Uses up the triggers this transition tested. It happens before any hook runs, so a trigger
    // set inside a hook survives for the next evaluation.
    for (const AnimatorCondition& c : t.conditions) {
        auto i = static_cast<size_t>(c.parameter);
        if (controller_->parameters[i].type == AnimatorParameterType::Trigger) flags_[i] = false;
    }
    if (fading_) {
        // A new transition cuts the running one short: its source is left at once.
        Playback old = current_;
        current_ = next_;
        fading_ = false;
        Exit(old);
    }
    // The destination begins at the transition's offset, in lengths of the state.
    Playback destination{t.to, t.offset};
    // An instant change must not become a fade, since ApplyPose divides by the fade's duration.
    // current_ is replaced before the hooks run, so a hook asking for the current state already
    // gets the new one.
    if (t.duration <= 0.0f) {
        Playback old = current_;
        current_ = destination;
        Exit(old);
        Enter(current_);
        return;
    }
    next_ = destination;
    fading_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.duration;
    // The destination is entered when the fade begins, while the source is left only when it ends
    // or is cut short.
    Enter(next_);
}

// Jumps to a state at once, without a fade or conditions. Playing the state that is already
// current leaves it and enters it again. An unknown name changes nothing.
void Animator::Play(std::string_view state, float normalizedTime) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("animator: no state " + std::string(state) + " to play");
        return;
    }
    Playback target{index, normalizedTime};
    // Nothing has been entered yet, so there is no state to leave. Setting started_ keeps Advance
    // from entering the default state over this one.
    if (!started_) {
        started_ = true;
        current_ = target;
        Enter(current_);
        return;
    }
    // The fade's target has been entered too, so both states must be left: first the source here,
    // then the target below.
    if (fading_) {
        Playback old = current_;
        current_ = next_;
        fading_ = false;
        Exit(old);
    }
    Playback old = current_;
    current_ = target;
    Exit(old);
    Enter(current_);
}

// The first call only enters the default state, so its time step is not used and playback begins
// at 0.
void Animator::Advance(float dtSeconds) {
    if (!controller_) return;
    if (!started_) {
        started_ = true;
        current_ = {controller_->defaultState, 0.0f};
        Enter(current_);
    } else {
        // speed_ scales the fade as well as the states, so at double speed a fade takes half the
        // time.
        float dt = dtSeconds * speed_;
        Tick(current_, dt);
        if (fading_) {
            Tick(next_, dt);
            fadeElapsed_ += dt;
            // The target keeps the time it gathered during the fade, so it carries on without a
            // jump when it becomes current.
            if (fadeElapsed_ >= fadeDuration_) {
                Playback old = current_;
                current_ = next_;
                fading_ = false;
                Exit(old);
            }
        }
        // The hooks run before the transitions are evaluated, so a parameter set in OnStateUpdate
        // can start a transition in the same frame.
        UpdateHooks(current_);
        if (fading_) UpdateHooks(next_);
    }
    EvaluateTransitions();
    ApplyPose();
}

void Animator::Update() { Advance(Time::deltaTime()); }

// The next Advance enters the default state again. Parameters and bone bindings are kept, and no
// exit hooks are called.
void Animator::OnDisable() {
    started_ = false;
    fading_ = false;
}

// Puts living bones back in their rest pose before forgetting them. Bind takes whatever pose it
// finds as the rest pose, so without this a rebind would build on the animated one.
void Animator::Unbind() {
    for (auto& bone : bones_) {
        if (!Alive(bone)) continue;
        bone.transform->SetLocalPosition(bone.restPosition);
        bone.transform->SetLocalRotation(bone.restRotation);
    }
    bones_.clear();
    trackBones_.clear();
    bound_ = false;
}

// The id is compared as well because a new object may have been created at the address of a
// destroyed one.
bool Animator::Alive(const Bone& bone) {
    return Engine::Current().IsAlive(bone.object) && bone.object->id() == bone.objectId;
}

void Animator::Rebind() {
    Unbind();
    Bind();
}

void Animator::Bind() {
    // Set before the controller is checked, so a bind that finds nothing is not repeated each
    // frame.
    bound_ = true;
    if (!controller_) return;
    // Breadth first, so the bone nearest the animator wins when two share a name.
    std::map<std::string, Transform*, std::less<>> byName;
    // The search starts at the animator's own transform, so a track may name that object too.
    std::deque<Transform*> queue{&transform()};
    while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        // emplace leaves an existing entry alone, which is what lets the first one found win.
        byName.emplace(t->gameObject().name(), t);
        for (Transform* child : t->children()) queue.push_back(child);
    }
    // Clips that move the same transform share one entry in bones_, so their poses can be added
    // together.
    std::map<Transform*, int> indexOf;
    for (auto& clip : controller_->Clips()) {
        std::vector<int> indices;
        for (auto& track : clip->tracks) {
            auto it = byName.find(track.bone);
            if (it == byName.end()) {
                // The placeholder keeps the list in step with the clip's tracks; Accumulate skips
                // it.
                indices.push_back(-1);
                continue;
            }
            auto [slot, added] = indexOf.emplace(it->second, static_cast<int>(bones_.size()));
            if (added) {
                GameObject& o = it->second->gameObject();
                // Records the pose at this moment as the rest pose, and whether the object is
                // already destroyed.
                bones_.push_back({&o, o.id(), it->second, it->second->localPosition(), it->second->localRotation(), !Alive({&o, o.id(), nullptr, {}, {}, false})});
            }
            indices.push_back(slot->second);
        }
        trackBones_[clip.get()] = std::move(indices);
    }
}

// Adds one state's pose, scaled by weight, to offsets_ and rotations_. ApplyPose must have sized
// and cleared them first, and normalizes the rotations afterwards.
void Animator::Accumulate(const Playback& p, float weight) {
    const AnimatorState& s = controller_->states[static_cast<size_t>(p.state)];
    auto sampleClip = [&](const AnimationClip& clip, float w) {
        if (w <= 0.0f) return;
        // The state's loop flag decides, not the clip's. A time of 2.25 becomes 0.25 in a looping
        // state and 1 in any other, which holds the last pose.
        float t = s.loop ? (p.time - std::floor(p.time)) : std::clamp(p.time, 0.0f, 1.0f);
        float seconds = t * clip.length;
        // Clearing first means that bones this clip has no track for contribute their rest pose,
        // not values left from the clip before.
        std::fill(scratch_.begin(), scratch_.end(), BoneDelta{});
        const auto& indices = trackBones_[&clip];
        for (size_t k = 0; k < clip.tracks.size(); ++k) {
            if (indices[k] >= 0) scratch_[static_cast<size_t>(indices[k])] = clip.Sample(k, seconds);
        }
        for (size_t b = 0; b < bones_.size(); ++b) {
            offsets_[b] += w * scratch_[b].offset;
            glm::quat q = scratch_[b].rotation;
            // Opposite signs of the same rotation would cancel in the sum, so each one is brought
            // to the half with positive w.
            if (q.w < 0.0f) q = -q;
            rotations_[b] = rotations_[b] + q * w;
        }
    };
    if (s.clip) {
        sampleClip(*s.clip, weight);
    } else if (s.blendTree) {
        const BlendTree& tree = *s.blendTree;
        const std::vector<float>& weights = TreeWeights(tree);
        for (size_t i = 0; i < weights.size(); ++i) sampleClip(*tree.children[i].clip, weight * weights[i]);
    } else {
        // A state without motion adds the identity rotation and no offset, so fading into it leads
        // back to the rest pose.
        for (size_t b = 0; b < bones_.size(); ++b) rotations_[b] = rotations_[b] + glm::quat(1, 0, 0, 0) * weight;
    }
}

void Animator::ApplyPose() {
    if (!bound_) Bind();
    if (bones_.empty()) return;
    scratch_.assign(bones_.size(), BoneDelta{});
    offsets_.assign(bones_.size(), glm::vec3(0.0f));
    rotations_.assign(bones_.size(), glm::quat(0, 0, 0, 0));
    // 0.1 s into a fade of 0.4 s gives 0.25, so the source counts 0.75 and the target 0.25.
    // fadeDuration_ is above 0 whenever fading_ is set, because StartTransition handles the other
    // case.
    float blend = fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0.0f;
    Accumulate(current_, 1.0f - blend);
    if (fading_) Accumulate(next_, blend);
    // Bones only die when objects are destroyed: look them up again only after that happened.
    uint64_t destroyed = Engine::Current().destroyedObjectCount();
    if (destroyed != bonesCheckedAt_) {
        // Once gone, a bone stays gone until the next bind.
        for (Bone& bone : bones_) bone.gone = bone.gone || !Alive(bone);
        bonesCheckedAt_ = destroyed;
    }
    for (size_t b = 0; b < bones_.size(); ++b) {
        Bone& bone = bones_[b];
        if (bone.gone) continue;  // a bone the game has destroyed
        glm::quat q = rotations_[b];
        float length = glm::length(q);
        // A weighted sum of quaternions is shorter than 1 and has to be normalized. If the parts
        // nearly cancel out there is no usable direction, and the rest rotation is kept.
        q = length > 1e-6f ? q / length : glm::quat(1, 0, 0, 0);
        bone.transform->SetLocalPosition(bone.restPosition + offsets_[b]);
        // The blended rotation goes on the right, so it acts in the bone's rest frame.
        bone.transform->SetLocalRotation(bone.restRotation * q);
    }
}

}  // namespace engine
