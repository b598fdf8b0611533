/*
 * Plays music and effects on two audio sources and keeps their volumes in the settings store.
 * Awake claims the single instance, hooks up the menus and finds the sources; Start then applies
 * the stored volumes, which also sets the music going. Menu volume changes pass through the same
 * two methods.
 */
#include "game/match/presentation/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/screenkit/MenuSound.h"

void SoundManager::Awake() {
    // A later copy stops here, before it could replace the menu hooks of the first.
    if (!engine::KeepFirstInstance(this, Instance)) return;
    // The menus reach the sound player through this hook.
    MenuSound::Install({[this] { PlayButtonTapClip(); }, [this](float v) { OnMusicChange(v); },
                        [this](float v) { OnSoundChange(v); }});
    if (!gameSoundAudioSource || !gameMusicAudioSource) {
        auto sources = gameObject().GetComponents<engine::AudioSource>();
        // Order decides the roles: the first source is music, the second effects.
        if (!gameMusicAudioSource && !sources.empty()) gameMusicAudioSource = sources[0];
        if (!gameSoundAudioSource && sources.size() > 1) gameSoundAudioSource = sources[1];
    }
}

void SoundManager::Start() {
    if (Instance != this) return;
    auto& store = engine::SettingsStore::Default();
    // With nothing stored, 0.5 is applied and also written back.
    OnMusicChange(store.GetFloat(ConstantKeys::MUSIC_VOLUME, DefaultVolume));
    OnSoundChange(store.GetFloat(ConstantKeys::SOUND_VOLUME, DefaultVolume));
}

void SoundManager::OnDestroy() {
    // Only the current instance may remove the hooks; otherwise a discarded copy would cut the
    // menus off from the survivor.
    if (Instance == this) MenuSound::Uninstall();
    engine::ReleaseInstance(this, Instance);
}

void SoundManager::OnMusicChange(float value) {
    if (!gameMusicAudioSource) return;
    gameMusicAudioSource->SetVolume(value);
    engine::SettingsStore::Default().SetFloat(ConstantKeys::MUSIC_VOLUME, value);
    // Already playing music is left alone, so dragging the slider does not restart it.
    if (!gameMusicAudioSource->isPlaying()) gameMusicAudioSource->Play();
}

void SoundManager::OnSoundChange(float value) {
    if (!gameSoundAudioSource) return;
    gameSoundAudioSource->SetVolume(value);
    engine::SettingsStore::Default().SetFloat(ConstantKeys::SOUND_VOLUME, value);
    if (!gameSoundAudioSource->isPlaying()) gameSoundAudioSource->Play();
}

void SoundManager::PlayButtonTapClip() {
    if (!gameSoundAudioSource) return;
    gameSoundAudioSource->clip = buttonTap;
    gameSoundAudioSource->Play();
}

void SoundManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip, float volumeScale) {
    if (gameSoundAudioSource && clip) gameSoundAudioSource->PlayOneShot(std::move(clip), volumeScale);
}

SoundManager* SoundManager::CreateDefault() {
    // A set pointer is not enough: the current engine must also report it alive.
    if (Instance && engine::Engine::Current().IsAlive(static_cast<const engine::Component*>(Instance))) return Instance;
    auto& engine = engine::Engine::Current();
    engine.BeginConstruction();
    engine::GameObject* object = engine::GameObject::Create("SoundManager");
    // Added before the effects source, matching the order Awake falls back on.
    auto* music = object->AddComponent<engine::AudioSource>();
    music->clip = engine::SynthesizedClips::MusicLoop();
    music->SetLoop(true);
    auto* effects = object->AddComponent<engine::AudioSource>();
    auto* manager = object->AddComponent<SoundManager>();
    manager->gameMusicAudioSource = music;
    manager->gameSoundAudioSource = effects;
    manager->buttonTap = engine::SynthesizedClips::ButtonClick();
    engine.EndConstruction();
    return manager;
}
