#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time. Play starts the clip from its beginning, also when it was
// playing already. Disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1, heard at once
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    void Play();
    // Plays a clip once beside the source's own, at the source's volume times the scale.
    // Stop ends these too.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float volume_ = 1.0f;
    bool loop_ = false;
    int voice_ = 0;
    std::vector<int> oneShots_;
};

}  // namespace engine
