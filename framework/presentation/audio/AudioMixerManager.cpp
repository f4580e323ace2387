/*
 * Turns slider positions into decibels for the mixer and stores the positions as preferences.
 * Awake reads the stored positions back and passes them through the same public setters.
 */
#include "framework/presentation/audio/AudioMixerManager.h"

#include <cmath>

#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"

namespace KW::Audio {

using namespace Engine;

namespace {

constexpr std::string_view SfxVolumeKey = "AudioMixerManager_BootSFXVolume";
constexpr std::string_view MusicVolumeKey = "AudioMixerManager_BootMusicVolume";

}  // namespace

float AudioUtils::NormalisedToDB(float x) { return LinearToDB(Lerp(MIN_LINEAR, MAX_LINEAR, x)); }

float AudioUtils::LinearToDB(float linear) { return 20 * std::log10(linear); }

float AudioUtils::DBToLinear(float db) { return std::pow(10.0f, db / 20); }

ENGINE_REGISTER(AudioMixerManager);

void AudioMixerManager::Describe(Type<AudioMixerManager>& type) { type.Field("m_mixer", &AudioMixerManager::m_mixer); }

void AudioMixerManager::Awake() {
    SingletonComponent::Awake();
    // With nothing stored yet the volume is 1, which is 0 decibels, and the setter writes that
    // value back.
    SetSFXVolume(Preferences::GetFloat(SfxVolumeKey, 1));
    SetMusicVolume(Preferences::GetFloat(MusicVolumeKey, 1));
}

void AudioMixerManager::SetSFXVolume(float normalisedVolume) {
    m_mixer->SetFloat("SFXVolume", AudioUtils::NormalisedToDB(normalisedVolume));
    Preferences::SetFloat(SfxVolumeKey, normalisedVolume);
}

void AudioMixerManager::SetMusicVolume(float normalisedVolume) {
    m_mixer->SetFloat("MusicVolume", AudioUtils::NormalisedToDB(normalisedVolume));
    Preferences::SetFloat(MusicVolumeKey, normalisedVolume);
}

}  // namespace KW::Audio
