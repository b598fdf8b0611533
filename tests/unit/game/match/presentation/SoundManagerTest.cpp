/*
 * Checks the sound manager's stored volumes, its one-instance rule and the menu click, using a
 * silent audio device and an in-memory store. Tests make the manager with CreateDefault and run a
 * frame before they read its two channels, so its start-up has had a chance to run. Volumes meant
 * to be picked up at start are therefore stored before the manager is created.
 */
#include <gtest/gtest.h>

#include "FrameDriver.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/match/presentation/SoundManager.h"
#include "game/screenkit/MenuSound.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    void SetUp() override {
        engine::SettingsStore::Install(std::make_unique<engine::SettingsStore>(":memory:"));
        engine::AudioDevice::OpenSilent();
    }
    engine::SettingsStore& store() { return engine::SettingsStore::Default(); }
};

TEST_F(SoundManagerTest, FirstLaunchPlaysBothChannelsAtHalfAndStoresTheVolumes) {
    SoundManager* sound = SoundManager::CreateDefault();
    testing_support::RunFrames(engine, 1);
    EXPECT_FLOAT_EQ(sound->gameMusicAudioSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sound->gameSoundAudioSource->volume(), 0.5f);
    EXPECT_TRUE(sound->gameMusicAudioSource->isPlaying());
    // The fallback of -1 is no volume the test expects, so a key that was never written cannot
    // pass for a stored one.
    EXPECT_FLOAT_EQ(store().GetFloat(ConstantKeys::MUSIC_VOLUME, -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(store().GetFloat(ConstantKeys::SOUND_VOLUME, -1.0f), 0.5f);
}

TEST_F(SoundManagerTest, StoredVolumesAreUsedAndMutedMusicKeepsRunning) {
    store().SetFloat(ConstantKeys::MUSIC_VOLUME, 0.8f);
    store().SetFloat(ConstantKeys::SOUND_VOLUME, 0.2f);
    SoundManager* sound = SoundManager::CreateDefault();
    testing_support::RunFrames(engine, 1);
    EXPECT_FLOAT_EQ(sound->gameMusicAudioSource->volume(), 0.8f);
    EXPECT_FLOAT_EQ(sound->gameSoundAudioSource->volume(), 0.2f);

    sound->OnMusicChange(0.0f);
    EXPECT_FLOAT_EQ(store().GetFloat(ConstantKeys::MUSIC_VOLUME, -1.0f), 0.0f);
    // Zero volume silences the channel but must not stop it, so the track is still running when
    // the volume comes back up.
    EXPECT_TRUE(sound->gameMusicAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine.scenes().Register(0, "A", [] {});
    engine.scenes().Register(1, "B", [] {});
    engine.scenes().LoadScene(0);
    testing_support::RunFrames(engine, 1);
    SoundManager* first = SoundManager::CreateDefault();
    // The second manager is put together by hand because CreateDefault returns the existing one,
    // as the last check shows, and so could not make a rival.
    engine::GameObject* extra = engine::GameObject::Create("Extra");
    extra->AddComponent<engine::AudioSource>();
    extra->AddComponent<SoundManager>();
    testing_support::RunFrames(engine, 1);
    // The whole game object has to go, not just the duplicate component, and Instance must still
    // point to the first manager.
    EXPECT_FALSE(engine.IsAlive(extra));
    EXPECT_EQ(SoundManager::Instance, first);

    engine.scenes().LoadScene(1);
    testing_support::RunFrames(engine, 2);
    // The engine is asked whether the pointer is still alive before anything else relies on it,
    // since loading scene B clears away ordinary scene objects.
    EXPECT_TRUE(engine.IsAlive(static_cast<const engine::Component*>(first)));
    EXPECT_EQ(SoundManager::CreateDefault(), first);
}

TEST_F(SoundManagerTest, MenuButtonTapsPutTheClickOnTheEffectsChannel) {
    SoundManager* sound = SoundManager::CreateDefault();
    testing_support::RunFrames(engine, 1);
    MenuSound::PlayButtonTap();
    EXPECT_EQ(sound->gameSoundAudioSource->clip, sound->buttonTap);
    EXPECT_TRUE(sound->gameSoundAudioSource->isPlaying());
}

}  // namespace
