#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = glm::two_pi<float>();

// Repeatable noise, so every run makes the same sounds.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t state_ = 0x1234567u;
};

std::shared_ptr<AudioClip> Make(const char* name, float seconds, const std::function<float(float)>& signal) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 1;
    auto count = static_cast<size_t>(seconds * kRate);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        clip->samples[i] = std::clamp(signal(static_cast<float>(i) / kRate), -1.0f, 1.0f);
    }
    // A few milliseconds of fade at the end so the sound stops without a click.
    size_t fade = std::min<size_t>(count, kRate / 200);
    for (size_t i = 0; i < fade; ++i) clip->samples[count - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return clip;
}

float Midi(int note) { return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f); }

// A sine wave made by turning a phasor a fixed angle each sample: no sinf per sample.
class Oscillator {
public:
    // Starts at phase zero.
    void Start(float frequency) {
        double step = glm::two_pi<double>() * frequency / kRate;
        c_ = 1.0;
        s_ = 0.0;
        dc_ = std::cos(step);
        ds_ = std::sin(step);
    }
    float Next() {
        auto out = static_cast<float>(s_);
        double c = c_ * dc_ - s_ * ds_;
        s_ = s_ * dc_ + c_ * ds_;
        c_ = c;
        return out;
    }

private:
    double c_ = 1.0, s_ = 0.0, dc_ = 1.0, ds_ = 0.0;
};

std::shared_ptr<AudioClip> MakeMusic() {
    // 120 beats a minute, four bars of four beats; positions are counted in whole samples.
    constexpr size_t beat = kRate / 2;
    constexpr size_t eighthLength = beat / 2;
    constexpr size_t barLength = 4 * beat;
    constexpr size_t count = 4 * barLength;
    const float barSeconds = static_cast<float>(barLength) / kRate;
    // C, A minor, F, G: root notes and triads.
    const int roots[4] = {48, 45, 41, 43};
    const int triads[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    float rootHz[4], triadHz[4][3], arpHz[4][3];
    for (int bar = 0; bar < 4; ++bar) {
        rootHz[bar] = Midi(roots[bar]);
        for (int k = 0; k < 3; ++k) {
            triadHz[bar][k] = Midi(triads[bar][k]);
            arpHz[bar][k] = Midi(triads[bar][k] + 12);
        }
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = "music loop";
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples.assign(count, 0.0f);
    Noise noise;
    Oscillator bassTone, padTones[3], pluckTone;
    auto seconds = [](size_t samples) { return static_cast<float>(samples) / kRate; };
    for (size_t i = 0; i < count; ++i) {
        size_t bar = i / barLength;
        size_t eighth = i / eighthLength;
        // Every voice starts at zero on its own note and fades before the next, so the
        // notes (and the loop's end and start) join without clicks.
        if (i % beat == 0) bassTone.Start(rootHz[bar]);
        if (i % barLength == 0) {
            for (int k = 0; k < 3; ++k) padTones[k].Start(triadHz[bar][k]);
        }
        if (i % eighthLength == 0) pluckTone.Start(arpHz[bar][eighth % 3]);
        float inBar = seconds(i % barLength);
        float inBeat = seconds(i % beat);
        float inEighth = seconds(i % eighthLength);
        auto attack = [](float x) { return std::min(1.0f, x / 0.004f); };
        float bass = bassTone.Next() * attack(inBeat) * std::exp(-inBeat * 7.0f) * 0.30f;
        float padEnvelope = std::min({1.0f, inBar / 0.05f, (barSeconds - inBar) / 0.05f});
        float pad = 0.0f;
        for (Oscillator& tone : padTones) pad += tone.Next() * 0.045f * padEnvelope;
        float pluck = pluckTone.Next() * attack(inEighth) * std::exp(-inEighth * 16.0f) * 0.16f;
        float hatNoise = noise.Next();
        float hat = (eighth % 2 == 1) ? hatNoise * attack(inEighth) * std::exp(-inEighth * 60.0f) * 0.06f : 0.0f;
        clip->samples[i] = std::clamp(bass + pad + pluck + hat, -1.0f, 1.0f);
    }
    return clip;
}

}  // namespace

float AudioClip::Sample(size_t frame, int channel) const {
    int c = std::min(channel, channels - 1);
    return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)];
}

std::shared_ptr<AudioClip> SynthesizedClips::ButtonClick() {
    static auto clip = [] {
        Noise noise;
        return Make("button click", 0.04f, [noise](float t) mutable {
            return std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.005f) * 0.6f + noise.Next() * std::exp(-t / 0.002f) * 0.25f;
        });
    }();
    return clip;
}

std::shared_ptr<AudioClip> SynthesizedClips::PaddleHit() {
    static auto clip = [] {
        Noise noise;
        float low = 0.0f;
        return Make("paddle hit", 0.12f, [noise, low](float t) mutable {
            low += (noise.Next() - low) * 0.35f;  // darker noise for the pop
            return low * std::exp(-t / 0.012f) * 0.9f + std::sin(kTwoPi * 420.0f * t) * std::exp(-t / 0.03f) * 0.5f;
        });
    }();
    return clip;
}

std::shared_ptr<AudioClip> SynthesizedClips::BallBounce() {
    static auto clip = [] {
        return Make("ball bounce", 0.15f, [](float t) {
            // Pitch falls from 220 Hz towards 140 Hz; the phase is the integral of the frequency.
            float phase = kTwoPi * (140.0f * t + 80.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
            return std::sin(phase) * std::exp(-t / 0.04f) * 0.7f;
        });
    }();
    return clip;
}

std::shared_ptr<AudioClip> SynthesizedClips::MusicLoop() {
    static auto clip = MakeMusic();
    return clip;
}

}  // namespace engine
