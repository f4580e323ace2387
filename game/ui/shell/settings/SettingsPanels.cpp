// The small panels of the settings: volumes, training points and the build's version.

#include "engine/core/Type.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/audio/AudioMixerManager.h"
#include "game/ui/shell/settings/SettingsScreen.h"

namespace Brim {

using namespace Engine;
using KW::Audio::AudioMixerManager;

namespace {

/// The music and effects volumes, each from 0 to 1. The mixer manager keeps them in the preferences.
class SettingsAudioWidget final : public Component {
public:
    static void Describe(Type<SettingsAudioWidget>& type) {
        type.Field("musicSlider", &SettingsAudioWidget::musicSlider)
            .Field("sfxSlider", &SettingsAudioWidget::sfxSlider)
            .Handler("ChangeMusicVolume", &SettingsAudioWidget::ChangeMusicVolume)
            .Handler("ChangeSFXVolume", &SettingsAudioWidget::ChangeSFXVolume);
    }

    Handle<Slider> musicSlider;
    Handle<Slider> sfxSlider;

private:
    void Awake() override {
        // The manager writes both as it starts, so they are there.
        if (musicSlider)
            musicSlider->SetValueWithoutNotify(Preferences::GetFloat("AudioMixerManager_BootMusicVolume", 1));
        if (sfxSlider) sfxSlider->SetValueWithoutNotify(Preferences::GetFloat("AudioMixerManager_BootSFXVolume", 1));
    }

    void ChangeMusicVolume(float normalisedVolume) {
        if (const auto mixer = AudioMixerManager::Instance()) mixer->SetMusicVolume(normalisedVolume);
    }
    void ChangeSFXVolume(float normalisedVolume) {
        if (const auto mixer = AudioMixerManager::Instance()) mixer->SetSFXVolume(normalisedVolume);
    }
};
ENGINE_REGISTER(SettingsAudioWidget);

/// Lists the kinds of training point once, at its first update.
class TrainingPointsPanel final : public Component {
    void Update() override {
        if (std::exchange(m_initialized, true)) return;
        LayoutRebuilder::ForceRebuildImmediate(*GetComponent<RectTransform>());
        GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("training_points",
                                                                    SettingsScreen::TrainingPointRecords());
    }

    bool m_initialized = false;
};
ENGINE_REGISTER(TrainingPointsPanel);

/// Says which build this is, or hides itself where that is not wanted.
class ShowBuildNumber final : public Component {
public:
    static void Describe(Type<ShowBuildNumber>& type) { type.Field("m_showInFinal", &ShowBuildNumber::m_showInFinal); }

private:
    void Awake() override {
        if (!m_showInFinal) return GetSceneObject()->SetActive(false);
        if (const auto text = GetComponent<Text>()) text->SetText("VER: " + BuildInfo::Get().version);
    }

    bool m_showInFinal = false;
};
ENGINE_REGISTER(ShowBuildNumber);

/// The details of a development build, which a build for players keeps out of sight.
class ShowBuildInfo final : public Component {
    void Start() override { GetSceneObject()->SetActive(false); }
};
ENGINE_REGISTER(ShowBuildInfo);

}  // namespace
}  // namespace Brim
