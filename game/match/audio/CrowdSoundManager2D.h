#pragma once

#include <array>
#include <vector>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"
#include "framework/presentation/audio/SoundCatalogue.h"

namespace Brim {

/// The crowd's moods. Each is the id of a sound, and the index of the source that plays it.
ENGINE_ENUM(eCrowdSoundIds, CrowdSwell, CrowdBedHighExcite, CrowdBedDisappointment, CrowdBoo, NUM);

/// Plays the crowd on the six sources of its object: an endless bed of clips that fade into each other on the first
/// two, and over it a swell for each mood, at the level that the crowd's manager sets.
class CrowdSoundManager2D final : public KW::SingletonComponent<CrowdSoundManager2D> {
public:
    using Source = Engine::Handle<Engine::AudioSource>;

    static void Describe(Engine::Type<CrowdSoundManager2D>& type);

    Source LoopSwell(eCrowdSoundIds soundId, int index, float volumeModifier);
    /// `volume` scales the sound's own. At 0 the swell stops, and will come back with another clip.
    void SetVolumeOfAudioSource(eCrowdSoundIds id, float volume);
    /// Stops them all. From then on they do not loop, but start again whenever their level is set.
    void ResetAllSwells();
    bool IsPlaying(std::string_view soundId);

private:
    void Awake() override;
    void Start() override { PlayBed(); }
    void PlayBed();
    Engine::Routine WaitForCrossfade(Source source);
    Engine::Routine FadeVolume(Source source, float target);
    KW::Audio::Sound* FindSound(std::string_view soundId);
    Source Swell(int index) const;

    float m_crossfadeTriggerTime = 3;  ///< Seconds that two clips of the bed overlap.
    Engine::Ref<KW::Audio::SoundGroup> m_group;

    std::vector<KW::Audio::Sound> m_sounds;
    /// The sound of each mood, found once its sounds are listed, since the manager sets their levels in every frame.
    std::array<KW::Audio::Sound*, static_cast<int>(eCrowdSoundIds::NUM)> m_swells{};
    std::vector<Source> m_sources;
};

}  // namespace Brim
