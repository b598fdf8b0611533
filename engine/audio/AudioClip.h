#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data: interleaved float samples in -1..1.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
    // Sample of one channel at a frame; the last channel serves for channels the clip lacks.
    float Sample(size_t frame, int channel) const;
};

// The game's sounds, made in code so no sound files are needed. Each is made once.
class SynthesizedClips {
public:
    static std::shared_ptr<AudioClip> ButtonClick();
    static std::shared_ptr<AudioClip> PaddleHit();
    static std::shared_ptr<AudioClip> BallBounce();
    // Eight seconds of music that loops without a seam.
    static std::shared_ptr<AudioClip> MusicLoop();
};

}  // namespace engine
