#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"

namespace KW::Audio {

/// A named sound: one of several clips, at a volume and a random pitch.
struct Sound {
    static void Describe(Engine::Type<Sound>& type);

    /// Whether enough game time has passed since the last play; if so, this counts as one.
    bool CheckDebouce();
    /// Never the clip that was chosen last. There must be one.
    Engine::Ref<Engine::AudioClip> ChooseClip();
    bool Uses(const Engine::AudioSource& source) const;
    void PlayOn(Engine::AudioSource& source, const Engine::Ref<Engine::AudioClip>& clip, bool looping) const;

    std::string m_id;
    std::vector<Engine::Ref<Engine::AudioClip>> m_clips;  ///< The one chosen last is at the end.
    float m_volume = 1;
    float m_minPitch = 1;
    float m_maxPitch = 1;
    float m_debounceTime = 0;  ///< Negative for none.
    float m_lastPlayTime = 0;
    /// Each also set by its group.
    bool m_bypassReverbZones = false;
    bool m_bypassEffects = false;
    Engine::Ref<Engine::AudioMixerGroup> m_mixerGroup;
};

/// Sounds that share a mixer group. Each is a file of its own; those under Audio/Sounds are the game's 2D sounds.
struct SoundGroup : Engine::Object {
    static void Describe(Engine::Type<SoundGroup>& type);
    static std::vector<Engine::Ref<SoundGroup>> LoadBuiltIn();

    /// Tidying of an authored group; each returns how many entries it dropped.
    int ClearEmptyIds();
    int ClearNullClips();

    Engine::Ref<Engine::AudioMixerGroup> m_mixerGroup;
    bool m_bypassReverbZones = false;
    bool m_bypassEffects = false;
    std::vector<Sound> m_sounds;
};

/// A silent source; failing that, the one furthest into its clip, preferring those that do not loop.
Engine::Handle<Engine::AudioSource> FindFreeSource(const std::vector<Engine::Handle<Engine::AudioSource>>& sources);

}  // namespace KW::Audio
