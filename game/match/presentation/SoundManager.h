#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

// The game's single sound player: a music channel, an effects channel, the button-tap
// click and the two stored volumes. Lives across scene changes; a later copy removes itself.
class SoundManager : public engine::Component {
public:
    static constexpr float DefaultVolume = 0.5f;
    static inline SoundManager* Instance = nullptr;

    engine::AudioSource* gameSoundAudioSource = nullptr;
    engine::AudioSource* gameMusicAudioSource = nullptr;
    std::shared_ptr<engine::AudioClip> buttonTap;

    void OnMusicChange(float value);
    void OnSoundChange(float value);
    void PlayButtonTapClip();
    // A short effect beside whatever the effects channel plays, at its volume times the scale.
    void PlayEffect(std::shared_ptr<engine::AudioClip> clip, float volumeScale = 1.0f);

    // An object with both channels, the synthesised music and click; nothing new when a
    // sound manager already exists.
    static SoundManager* CreateDefault();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
