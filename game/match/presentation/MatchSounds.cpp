/*
 * Plays the paddle and bounce effects in answer to match events, which it listens to only while
 * enabled. Playback goes through the shared sound manager, and without one the event passes
 * silently.
 */
#include "game/match/presentation/MatchSounds.h"

#include "engine/audio/AudioClip.h"
#include "game/base/vocabulary/EventManager.h"
#include "game/match/presentation/SoundManager.h"

void MatchSounds::Awake() {
    // A clip assigned beforehand is kept; the synthesised one only fills a gap.
    if (!paddleHit) paddleHit = engine::SynthesizedClips::PaddleHit();
    if (!ballBounce) ballBounce = engine::SynthesizedClips::BallBounce();
}

void MatchSounds::OnEnable() {
    EventManager::ballHitByTeam.Add(this, &MatchSounds::OnBallHit);
    EventManager::onCheckTwoBounceRule.Add(this, &MatchSounds::OnBounce);
}

void MatchSounds::OnDisable() {
    EventManager::ballHitByTeam.Remove(this, &MatchSounds::OnBallHit);
    EventManager::onCheckTwoBounceRule.Remove(this, &MatchSounds::OnBounce);
}

void MatchSounds::OnBallHit(TeamType) {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect(paddleHit, paddleHitVolume);
}

void MatchSounds::OnBounce() {
    if (SoundManager::Instance) SoundManager::Instance->PlayEffect(ballBounce, bounceVolume);
}
