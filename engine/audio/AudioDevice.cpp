/*
 * Feeds one process-wide mixer in either of two ways: an SDL device pulls frames through a
 * callback on its own thread, or, with no device open, Catch pushes the mixer on by the engine
 * time that has passed. A zero device id means silent, and the functions branch on it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct DeviceState {
    AudioMixer mixer{44100};
    SDL_AudioDeviceID device = 0;
    double lastTime = -1.0;
    double carry = 0.0;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

void Callback(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // SDL counts in bytes and a stereo float frame takes 8, so 8192 bytes make 1024 frames.
    state().mixer.Mix(out, static_cast<size_t>(bytes) / (sizeof(float) * 2));
}

}  // namespace

bool AudioDevice::OpenSdl(std::string& error) {
    DeviceState& s = state();
    if (s.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = s.mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    // The last 0 allows no changes to the format, so SDL converts if it must and Callback can rely
    // on stereo floats.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!s.device) {
        error = std::string("cannot open the audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void AudioDevice::OpenSilent() { Close(); }

void AudioDevice::Close() {
    DeviceState& s = state();
    if (!s.device) return;
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Makes the next Catch only take a new starting time, rather than advance voices by the time
    // the device was open.
    s.lastTime = -1.0;
}

bool AudioDevice::silent() { return state().device == 0; }

AudioMixer& AudioDevice::mixer() { return state().mixer; }

void AudioDevice::PauseSounds() {
    Catch();
    state().mixer.HoldAll();
}

void AudioDevice::ResumeSounds() {
    Catch();
    state().mixer.ResumeHeld();
}

void AudioDevice::Catch() {
    DeviceState& s = state();
    if (s.device || !Engine::Exists()) return;
    double now = Engine::Current().time().unscaledTime;
    // A new engine starts its clock again: only time that moves forward counts.
    if (s.lastTime < 0.0 || now < s.lastTime) {
        s.lastTime = now;
        return;
    }
    double frames = (now - s.lastTime) * s.mixer.outputRate() + s.carry;
    auto whole = static_cast<size_t>(frames);
    // The part of a frame left over waits for the next call: 10.6 frames advance 10 and carry 0.6,
    // so frequent calls do not fall behind.
    s.carry = frames - static_cast<double>(whole);
    s.lastTime = now;
    if (whole > 0) s.mixer.Advance(whole);
}

}  // namespace engine
