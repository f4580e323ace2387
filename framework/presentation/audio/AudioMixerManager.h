#pragma once

#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Audio {

namespace AudioUtils {

inline constexpr float MIN_LINEAR = 0.0001f;
inline constexpr float MAX_LINEAR = 1;

/// A slider's position, from 0 to 1, as -80 to 0 decibels.
float NormalisedToDB(float x);
float LinearToDB(float linear);
float DBToLinear(float db);

}  // namespace AudioUtils

/// Keeps the player's two volumes, from one run to the next, and moves the mix between snapshots.
class AudioMixerManager final : public SingletonComponent<AudioMixerManager> {
public:
    static void Describe(Engine::Type<AudioMixerManager>& type);

    void SetSFXVolume(float normalisedVolume);
    void SetMusicVolume(float normalisedVolume);
    void TransitionToSnapshot(std::string_view snapshotName, float time) {
        m_mixer->TransitionToSnapshot(snapshotName, time);
    }

private:
    void Awake() override;

    Engine::Ref<Engine::AudioMixer> m_mixer;
};

}  // namespace KW::Audio
