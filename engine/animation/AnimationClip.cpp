/*
 * Reads key-framed bone animation from JSON and computes a bone's offset and rotation at a given
 * time. Loading does the costly work once: it checks the keys, turns Euler angles into quaternions
 * and prepares a span for each pair of neighbouring rotation keys. Sampling then finds the key
 * before the requested time and blends towards the next. Sample is const but updates the position
 * hints stored in each track, so calls for the same track must not overlap on different threads.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Equal times are allowed and make a jump from one value to the next. Locate searches by bisection
// and depends on this order.
template <class Key> void CheckKeys(const std::vector<Key>& keys, const std::string& where) {
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].time < keys[i - 1].time) throw std::runtime_error(where + ": key times must not decrease");
    }
}

// Packs the time into x and the three values into y, z and w; FromJson unpacks them in that order.
glm::vec4 ReadKey(const nlohmann::json& key, const std::string& where) {
    if (!key.is_array() || key.size() != 4) throw std::runtime_error(where + ": a key is [time, x, y, z]");
    for (auto& v : key) {
        if (!v.is_number()) throw std::runtime_error(where + ": a key holds numbers only");
    }
    return {key[0].get<float>(), key[1].get<float>(), key[2].get<float>(), key[3].get<float>()};
}

// Index of the key at or before t, and the blend towards the next one. Playback moves on a
// little each frame, so the span found last time (or the one after it) is tried first.
template <class Key> std::pair<size_t, float> Locate(const std::vector<Key>& keys, float t, size_t& hint) {
    // keys must not be empty. At or beyond either end the blend is 0, which tells the caller to
    // use the key alone and not touch the one after it.
    if (t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    // The span is closed at its start and open at its end, so two keys at the same time never form
    // one. The bounds test also covers a hint near the end of the list.
    auto spans = [&](size_t i) { return i + 1 < keys.size() && keys[i].time <= t && t < keys[i + 1].time; };
    size_t i = hint;
    if (!spans(i)) {
        if (spans(i + 1)) {
            ++i;
        } else {
            // Finds the first key later than t and steps back one: with keys at 0, 0.5 and 1, t =
            // 0.7 finds index 2 and gives 1. The two tests at the top keep the result between the
            // first key and the last but one.
            auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
            i = static_cast<size_t>(next - keys.begin()) - 1;
        }
        hint = i;
    }
    float span = keys[i + 1].time - keys[i].time;
    // Continuing the example, 0.2 into a span of 0.5 gives a blend of 0.4.
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}

// The same steps as glm::slerp, split into the part fixed by the two keys and the part that
// depends on the blend, so results match glm's to the bit.
AnimationClip::RotationSpan SpanBetween(const glm::quat& from, const glm::quat& to) {
    AnimationClip::RotationSpan span;
    span.to = to;
    float cosTheta = glm::dot(from, to);
    // A quaternion and its negative are the same rotation. Flipping the target when the dot
    // product is negative makes the blend take the shorter arc.
    if (cosTheta < 0.0f) {
        span.to = -to;
        cosTheta = -cosTheta;
    }
    // For almost equal keys the sine of the angle is close to zero and Blend would divide by it,
    // so those spans are mixed linearly and leave angle and sinAngle at 0.
    span.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!span.linear) {
        span.angle = std::acos(cosTheta);
        span.sinAngle = std::sin(span.angle);
    }
    return span;
}

// from must be the key the span was built from, and a runs from 0 to 1.
glm::quat Blend(const glm::quat& from, const AnimationClip::RotationSpan& span, float a) {
    const glm::quat& z = span.to;
    if (span.linear) return glm::quat(glm::mix(from.w, z.w, a), glm::mix(from.x, z.x, a), glm::mix(from.y, z.y, a), glm::mix(from.z, z.z, a));
    return (std::sin((1.0f - a) * span.angle) * from + std::sin(a * span.angle) * z) / span.sinAngle;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("an animation clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = data.value("name", std::string());
    if (clip->name.empty()) throw std::runtime_error("an animation clip needs a name");
    clip->length = data.value("length", 1.0f);
    clip->loop = data.value("loop", false);
    // Written as a negated test so that a NaN length is refused as well.
    if (!(clip->length > 0.0f)) throw std::runtime_error("clip " + clip->name + ": length must be positive");
    if (data.contains("bones")) {
        if (!data["bones"].is_object()) throw std::runtime_error("clip " + clip->name + ": bones is an object");
        // A bone with neither channel still gets a track, which samples as the rest pose.
        for (auto& [bone, channels] : data["bones"].items()) {
            std::string where = "clip " + clip->name + ", bone " + bone;
            Track track;
            track.bone = bone;
            if (channels.contains("position")) {
                for (auto& key : channels["position"]) {
                    glm::vec4 k = ReadKey(key, where);
                    track.position.push_back({k.x, {k.y, k.z, k.w}});
                }
            }
            if (channels.contains("rotation")) {
                for (auto& key : channels["rotation"]) {
                    glm::vec4 k = ReadKey(key, where);
                    track.rotation.push_back({k.x, Transform::QuaternionFromEuler({k.y, k.z, k.w})});
                }
            }
            CheckKeys(track.position, where);
            CheckKeys(track.rotation, where);
            // n keys give n - 1 spans, with span i leading from key i to key i + 1; a single key
            // gives none.
            for (size_t i = 1; i < track.rotation.size(); ++i) {
                track.spans.push_back(SpanBetween(track.rotation[i - 1].value, track.rotation[i].value));
            }
            clip->tracks.push_back(std::move(track));
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // Parsing without exceptions yields a discarded value on bad input, so the error can name the
    // file.
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) throw std::runtime_error(file.string() + " is not valid JSON");
    return FromJson(data);
}

// index must be below tracks.size(). A channel without keys keeps its default: no offset, no
// rotation.
BoneDelta AnimationClip::Sample(size_t index, float seconds) const {
    const Track& track = tracks[index];
    BoneDelta delta;
    if (!track.position.empty()) {
        auto [i, f] = Locate(track.position, seconds, track.positionHint);
        delta.offset = f > 0.0f ? glm::mix(track.position[i].value, track.position[i + 1].value, f) : track.position[i].value;
    }
    if (!track.rotation.empty()) {
        auto [i, f] = Locate(track.rotation, seconds, track.rotationHint);
        // The prepared spans are used when their number fits the keys. A track filled in by other
        // code without spans falls back to slerp. A blend of 0 is handled first because i may then
        // be the last key.
        if (f <= 0.0f) delta.rotation = track.rotation[i].value;
        else if (track.spans.size() + 1 == track.rotation.size()) delta.rotation = Blend(track.rotation[i].value, track.spans[i], f);
        else delta.rotation = glm::slerp(track.rotation[i].value, track.rotation[i + 1].value, f);
    }
    return delta;
}

}  // namespace engine
