/*
 * Turns the component's calls into mixer voices and remembers only their ids: voice_ for its own
 * clip, with 0 for none, and oneShots_ for the sounds beside it. An id can outlast its voice, so
 * whether something still plays is asked of the mixer, after Catch has brought the silent device
 * up to date.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) AudioDevice::mixer().SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) AudioDevice::mixer().SetLoop(voice_, loop_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Comes before the new voice exists, so time already gone is not charged to it.
    AudioDevice::Catch();
    if (voice_) AudioDevice::mixer().Stop(voice_);
    voice_ = 0;
    if (!clip) return;
    voice_ = AudioDevice::mixer().Play(clip, volume_, loop_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    AudioDevice::Catch();
    AudioMixer& mixer = AudioDevice::mixer();
    // Ids of finished shots are dropped here, which keeps the list from growing with every sound.
    std::erase_if(oneShots_, [&](int voice) { return !mixer.IsPlaying(voice); });
    oneShots_.push_back(mixer.Play(std::move(shot), volume_ * volumeScale, false));
}

void AudioSource::Stop() {
    for (int voice : oneShots_) AudioDevice::mixer().Stop(voice);
    oneShots_.clear();
    if (!voice_) return;
    AudioDevice::mixer().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioDevice::Catch();
    return AudioDevice::mixer().IsPlaying(voice_);
}

float AudioSource::time() const {
    if (!voice_) return 0.0f;
    AudioDevice::Catch();
    return AudioDevice::mixer().Position(voice_);
}

}  // namespace engine
