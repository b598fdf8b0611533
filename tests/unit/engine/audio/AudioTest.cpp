/*
 * Checks the mixer's sums sample by sample, how an AudioSource plays on a silent device, and the
 * length and level of the synthesised clips. Mixer tests use constant or ramp clips at low rates,
 * so the expected output can be worked out by hand. Output is interleaved stereo: frame i starts
 * at index 2 * i. AudioSource tests move time by running engine frames and look at the shared
 * mixer to count voices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FrameDriver.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// With a constant clip each voice adds its value times its volume, wherever it stands in the clip.
// At the default rate one frame lasts a millisecond.
std::shared_ptr<AudioClip> Constant(float value, size_t frames, int rate = 1000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->samples.assign(frames, value);
    return clip;
}

TEST(AudioMixer, SumsVoicesAtTheirVolumesAndDropsFinishedOnes) {
    AudioMixer mixer(1000);
    int shortVoice = mixer.Play(Constant(0.5f, 4), 1.0f, false);
    int quiet = mixer.Play(Constant(0.8f, 100), 0.25f, false);
    // Six frames outlast the short clip's four, so the same buffer shows both voices together and
    // then one alone.
    float out[2 * 6];
    mixer.Mix(out, 6);
    // 0.5 at full volume plus 0.8 at a quarter.
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.5f + 0.2f) << "mono plays on both sides";
    EXPECT_FLOAT_EQ(out[2 * 5], 0.2f) << "the short clip has ended";
    EXPECT_FALSE(mixer.IsPlaying(shortVoice));
    EXPECT_TRUE(mixer.IsPlaying(quiet));
    mixer.SetVolume(quiet, 0.0f);
    mixer.Mix(out, 1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(quiet)) << "silent is still playing";
}

TEST(AudioMixer, HeldVoicesStaySilentWhereTheyWereWhileLaterOnesPlay) {
    AudioMixer mixer(1000);
    int music = mixer.Play(Constant(0.5f, 10), 1.0f, false);
    float out[2 * 20];
    mixer.Mix(out, 4);
    mixer.HoldAll();
    // The hold applies to voices playing at the moment of HoldAll, so this later one is not
    // affected.
    int tap = mixer.Play(Constant(0.25f, 100), 1.0f, false);
    mixer.Mix(out, 20);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "only the sound started after the hold is heard";
    EXPECT_TRUE(mixer.IsHeld(music));
    EXPECT_FALSE(mixer.IsHeld(tap));
    // Still the four frames mixed before the hold, at 1000 per second; the 20 mixed since have not
    // counted.
    EXPECT_FLOAT_EQ(mixer.Position(music), 0.004f) << "a held voice does not move on";
    // Moves voices on without producing any output.
    mixer.Advance(50);
    EXPECT_FLOAT_EQ(mixer.Position(music), 0.004f) << "nor on the silent device";
    mixer.ResumeHeld();
    mixer.Mix(out, 1);
    // 0.5 + 0.25: both have samples left, as the music stands at 4 of 10 and the tap at 70 of 100.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FALSE(mixer.IsHeld(music));
}

TEST(AudioMixer, LoopingVoiceWrapsAndResamplesToTheOutputRate) {
    AudioMixer mixer(2000);
    auto ramp = std::make_shared<AudioClip>();
    ramp->sampleRate = 1000;
    ramp->samples = {0.0f, 0.2f, 0.4f, 0.6f};
    int voice = mixer.Play(ramp, 1.0f, true);
    float out[2 * 10];
    mixer.Mix(out, 10);
    // The output rate is twice the clip's, so each step moves half a sample and every second value
    // lies between two samples. Value 7 lies between the last sample, 0.6, and the first, 0, which
    // gives 0.3.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0.0f, 0.1f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[i * 2], expected[i], 1e-5f) << i;
    // 500,000 clip samples, or 125,000 rounds of the four-sample clip: wrapping must cope with far
    // more than one length at a time.
    mixer.Advance(1'000'000);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_EQ(mixer.playingCount(), 0);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so the engine and the source already exist
    // when the device opens, but nothing has played yet.
    AudioSourceTest() { AudioDevice::OpenSilent(); }
    Engine engine;
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, SilentDevicePlaysAClipForItsLengthInRealTime) {
    source->clip = Constant(0.1f, 44100 / 4, 44100);  // a quarter second
    source->Play();
    testing_support::RunFrames(engine, 12);  // 0.2 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2f, 0.002f);
    // Sixteen frames make about 0.27 s, just past the clip's quarter second.
    testing_support::RunFrames(engine, 4);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsStopEndsLoopKeepsGoingAndDisablingSilences) {
    source->clip = SynthesizedClips::ButtonClick();
    source->Play();
    testing_support::RunFrames(engine, 1);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f) << "a second Play starts again";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->clip = SynthesizedClips::ButtonClick();
    source->SetLoop(true);
    source->SetVolume(2.0f);
    // A volume above 1 is limited to 1.
    EXPECT_EQ(source->volume(), 1.0f);
    source->Play();
    // A full second, far longer than the click, so only looping can keep it playing.
    testing_support::RunFrames(engine, 60);
    EXPECT_TRUE(source->isPlaying());
    source->PlayOneShot(SynthesizedClips::PaddleHit());
    source->PlayOneShot(SynthesizedClips::BallBounce());
    // One-shots are voices of their own: they join the looping clip and do not replace it.
    EXPECT_EQ(AudioDevice::mixer().playingCount(), 3);
    // Has to end the one-shots as well as the source's own clip.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioDevice::mixer().playingCount(), 0);
}

TEST(SynthesizedClips, AreAudibleBoundedAndTheMusicLoopsWithoutASeam) {
    struct Case { const char* name; std::shared_ptr<AudioClip> clip; float minSeconds, maxSeconds; };
    const Case cases[] = {{"click", SynthesizedClips::ButtonClick(), 0.01f, 0.1f},
                          {"paddle", SynthesizedClips::PaddleHit(), 0.05f, 0.3f},
                          {"bounce", SynthesizedClips::BallBounce(), 0.05f, 0.3f},
                          {"music", SynthesizedClips::MusicLoop(), 4.0f, 30.0f}};
    for (const Case& c : cases) {
        const auto& s = c.clip->samples;
        EXPECT_GE(c.clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(c.clip->length(), c.maxSeconds) << c.name;
        double energy = 0.0;
        float peak = 0.0f;
        for (float v : s) {
            // Summed in double, since a music clip can have very many samples.
            energy += static_cast<double>(v) * v;
            peak = std::max(peak, std::fabs(v));
        }
        // The root mean square measures the whole clip, so one loud sample in a silent clip would
        // not be enough.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.01) << c.name << " is silent";
        EXPECT_LE(peak, 1.0f) << c.name;
    }
    const auto& music = SynthesizedClips::MusicLoop()->samples;
    // When the clip loops, the first sample follows the last, and a large step between them would
    // be heard as a click.
    EXPECT_LT(std::fabs(music.back() - music.front()), 0.02f);
    // Compares pointers, not samples: both calls must return the same clip object.
    EXPECT_EQ(SynthesizedClips::MusicLoop(), SynthesizedClips::MusicLoop()) << "made once";
}

}  // namespace
