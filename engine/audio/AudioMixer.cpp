/*
 * Keeps a list of voices, each a clip with a fractional read position, and steps them through Run,
 * which either adds samples to a buffer or only moves positions. Run takes no lock itself and
 * relies on Mix and Advance holding the mutex. It erases voices that have ended, after which their
 * ids match nothing: stopping or changing them has no effect and Position gives 0.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int AudioMixer::Play(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    // A null or empty clip uses up an id but adds no voice, so to the caller it looks already
    // finished. This also keeps the clip length above zero for the fmod calls in Run.
    if (clip && clip->frames() > 0) voices_.push_back({id, std::move(clip), 0.0, std::clamp(volume, 0.0f, 1.0f), loop});
    return id;
}

void AudioMixer::Stop(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::HoldAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.held = true;
}

void AudioMixer::ResumeHeld() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.held = false;
}

bool AudioMixer::IsHeld(int voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice && v.held; });
}

void AudioMixer::SetVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void AudioMixer::SetLoop(int voice, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.loop = loop;
    }
}

bool AudioMixer::IsPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

float AudioMixer::Position(int voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
        if (v.id == voice) return static_cast<float>(v.position / v.clip->sampleRate);
    }
    return 0.0f;
}

int AudioMixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    std::lock_guard lock(mutex_);
    Run(out, frames);
}

void AudioMixer::Advance(size_t frames) {
    std::lock_guard lock(mutex_);
    Run(nullptr, frames);
}

void AudioMixer::Run(float* out, size_t frames) {
    for (Voice& v : voices_) {
        if (v.held) continue;
        const AudioClip& clip = *v.clip;
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves 0.5 at a time,
        // so its pitch is kept.
        const double step = static_cast<double>(clip.sampleRate) / outputRate_;
        const auto length = static_cast<double>(clip.frames());
        if (!out) {
            v.position += step * static_cast<double>(frames);
            // The remainder keeps the overshoot: position 105 in a loop of 100 frames becomes 5.
            if (v.loop) v.position = std::fmod(v.position, length);
            continue;
        }
        for (size_t f = 0; f < frames; ++f) {
            // Tested before reading, so the index below stays inside the clip even when the last
            // step went past the end.
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring frames; a looping clip wraps to its start.
            auto i = static_cast<size_t>(v.position);
            auto frac = static_cast<float>(v.position - static_cast<double>(i));
            // The last frame of a clip that does not loop has no successor, so it blends with
            // itself.
            size_t j = i + 1 < clip.frames() ? i + 1 : (v.loop ? 0 : i);
            for (int c = 0; c < 2; ++c) {
                float s = clip.Sample(i, c) + (clip.Sample(j, c) - clip.Sample(i, c)) * frac;
                out[f * 2 + static_cast<size_t>(c)] += s * v.volume;
            }
            v.position += step;
        }
    }
    // Erasing waits until the loop above is done, as it would upset the iteration. A looping voice
    // may rest past its end here; the next run wraps it.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->frames()); });
    if (out) {
        // Clamped after all voices are summed: 0.8 and 0.7 give 1.5, which becomes 1.
        for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

}  // namespace engine
