#pragma once
#include <string>

#include "engine/audio/AudioMixer.h"

namespace engine {

// Where the mixer's sound goes: the platform's audio output through SDL, or the silent
// device, which moves playing clips on by real time so they end when they would have.
// Until one is opened the silent device is in use.
class AudioDevice {
public:
    // False with a message when there is no audio output; the silent device stays in use.
    static bool OpenSdl(std::string& error);
    static void OpenSilent();
    static void Close();
    static bool silent();

    static AudioMixer& mixer();
    // Holds every sound playing now until ResumeSounds (a paused game); sounds started in
    // between play as usual.
    static void PauseSounds();
    static void ResumeSounds();
    // Brings the silent device up to the engine's real time; sources call it before asking
    // the mixer anything.
    static void Catch();
};

}  // namespace engine
