#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips into a stereo float stream. The game thread starts and stops voices; the
// audio device's thread mixes; a lock keeps them apart.
class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

    int outputRate() const { return outputRate_; }
    // Returns the voice's id (never 0).
    int Play(std::shared_ptr<AudioClip> clip, float volume, bool loop);
    void Stop(int voice);
    void StopAll();
    void SetVolume(int voice, float volume);
    void SetLoop(int voice, bool loop);
    bool IsPlaying(int voice) const;
    // Seconds into the clip.
    float Position(int voice) const;
    int playingCount() const;
    // Holds every voice playing now where it is, silent, until ResumeHeld; voices started
    // later play as usual (the taps of a pause menu are heard).
    void HoldAll();
    void ResumeHeld();
    bool IsHeld(int voice) const;

    // Adds frames of every playing voice into out (stereo, interleaved) after clearing it.
    void Mix(float* out, size_t frames);
    // Moves the voices on without making sound (the silent device).
    void Advance(size_t frames);

private:
    struct Voice {
        int id;
        std::shared_ptr<AudioClip> clip;
        double position;  // in clip frames
        float volume;
        bool loop;
        bool held = false;
    };
    void Run(float* out, size_t frames);

    int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine
