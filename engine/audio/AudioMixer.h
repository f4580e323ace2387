#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace Engine {

struct XmlNode;

/// What a group does to the sound that passes through it.
struct MixLevels {
    static constexpr float NoLowPass = 22000;

    float decibels = 0;
    float lowPass = NoLowPass;  ///< The cut-off in hertz.
};

/// A tree of groups that sources play through, and named snapshots of their levels:
///
///     <AudioMixer>
///       <Group name="SFX" exposedVolume="SFXVolume"><Group name="Crowd" volume="-6"/></Group>
///       <Snapshot name="Muffled"><Set group="Crowd" volume="-12" lowPass="900"/></Snapshot>
///     </AudioMixer>
class AudioMixer final : public Object {
public:
    explicit AudioMixer(const XmlNode& element);

    /// Sets an exposed volume, which snapshots leave alone from then on. Returns false for an unknown name.
    bool SetFloat(std::string_view exposedName, float decibels);
    std::optional<float> GetFloat(std::string_view exposedName) const;

    /// Moves from the present mix over real seconds. Returns false, and changes nothing, for an unknown name.
    bool TransitionToSnapshot(std::string_view name, float seconds);

    std::optional<int> FindGroup(std::string_view name) const;
    /// The effect of the group together with its ancestors.
    MixLevels Output(int group) const;

private:
    struct Group {
        std::string name;
        int parent = -1;
        std::string exposedName;
        std::optional<float> exposedDecibels;
    };
    struct Snapshot {
        std::string name;
        std::vector<MixLevels> levels;  ///< By group.
    };

    void ReadGroup(const XmlNode& element, int parent);
    void ReadSnapshot(const XmlNode& element);
    MixLevels Blended(int group) const;

    std::vector<Group> m_groups;
    std::vector<Snapshot> m_snapshots;
    std::vector<MixLevels> m_from;
    std::vector<MixLevels> m_to;
    float m_transitionStart = 0;
    float m_transitionEnd = 0;
};

/// One group of a mixer. As an asset it is the mixer's path, "/" and the group's name.
class AudioMixerGroup final : public Object {
public:
    AudioMixerGroup(Ref<AudioMixer> mixer, int index) : m_mixer(std::move(mixer)), m_index(index) {}

    MixLevels Output() const { return m_mixer->Output(m_index); }

private:
    Ref<AudioMixer> m_mixer;
    int m_index;
};

}  // namespace Engine
