/*
 * Reads a mixer's groups and snapshots from XML, and works out how loud and how muffled a group is
 * at the moment. The groups lie flat in one vector and the level vectors run parallel to it, so
 * one index serves them all. A snapshot change stores just the two ends and the times of a
 * transition. The mix in between is computed from the clock when it is asked for, so nothing needs
 * an update per frame.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

MixLevels ReadLevels(const XmlNode& element, MixLevels defaults) {
    const FieldReader reader;
    return {reader.Get(element, "volume", defaults.decibels), reader.Get(element, "lowPass", defaults.lowPass)};
}

Ref<AudioMixerGroup> LoadGroup(const std::string& path) {
    // The last slash divides the path: "a/Main/SFX" is the group SFX of the mixer "a/Main". A
    // group whose own name holds a slash is not found this way.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return nullptr;
    const Ref<AudioMixer> mixer = Assets::Load<AudioMixer>(path.substr(0, slash));
    const std::optional<int> index = mixer ? mixer->FindGroup(path.substr(slash + 1)) : std::nullopt;
    return index ? Make<AudioMixerGroup>(mixer, *index) : nullptr;
}

const XmlAssetLoader<AudioMixer> g_mixerLoader("AudioMixer", &Make<AudioMixer, const XmlNode&>);
const DerivedAssetLoader<AudioMixerGroup> g_groupLoader(&LoadGroup);

}  // namespace

AudioMixer::AudioMixer(const XmlNode& element) {
    for (const XmlNode& child : element.children) {
        if (child.name != "Snapshot") ReadGroup(child, -1);
    }
    // Snapshots wait until all groups are read, because each copies the full set of levels and may
    // name a group that is written after it.
    for (const XmlNode& child : element.children) {
        if (child.name == "Snapshot") ReadSnapshot(child);
    }
    m_from = m_to;
}

void AudioMixer::ReadGroup(const XmlNode& element, int parent) {
    if (element.name != "Group") element.Fail("expected <Group>, not <" + element.name + ">");
    element.AllowOnly({"name", "volume", "lowPass", "exposedVolume"});
    // Taken before the children are added, so a parent has a lower index than its children and the
    // walk in Output ends at -1.
    const int index = static_cast<int>(m_groups.size());
    m_groups.push_back({element.Require("name").value, parent, element.Get("exposedVolume")});
    m_to.push_back(ReadLevels(element, {}));
    for (const XmlNode& child : element.children) ReadGroup(child, index);
}

void AudioMixer::ReadSnapshot(const XmlNode& element) {
    element.AllowOnly({"name"});
    // Starts from the groups' own levels, so whatever the snapshot leaves out goes back to those,
    // not to the snapshot before.
    Snapshot& snapshot = m_snapshots.emplace_back(element.Require("name").value, m_to);
    for (const XmlNode& setting : element.children) {
        setting.AllowOnly({"group", "volume", "lowPass"});
        const std::optional<int> group = FindGroup(setting.Require("group").value);
        if (!group) setting.Fail("unknown group '" + setting.Get("group") + "'");
        snapshot.levels[*group] = ReadLevels(setting, snapshot.levels[*group]);
    }
}

bool AudioMixer::SetFloat(std::string_view exposedName, float decibels) {
    const auto group = std::ranges::find(m_groups, exposedName, &Group::exposedName);
    if (group != m_groups.end()) group->exposedDecibels = decibels;
    return group != m_groups.end();
}

std::optional<float> AudioMixer::GetFloat(std::string_view exposedName) const {
    const auto group = std::ranges::find(m_groups, exposedName, &Group::exposedName);
    if (group == m_groups.end()) return std::nullopt;
    return group->exposedDecibels.value_or(Blended(static_cast<int>(group - m_groups.begin())).decibels);
}

bool AudioMixer::TransitionToSnapshot(std::string_view name, float seconds) {
    const auto snapshot = std::ranges::find(m_snapshots, name, &Snapshot::name);
    if (snapshot == m_snapshots.end()) return false;
    // Fixes the present mix as the new start, so a change in mid-transition does not jump. It must
    // come before the new target and times are stored, since Blended reads the old ones.
    for (int group = 0; group < std::ssize(m_groups); ++group) m_from[group] = Blended(group);
    m_to = snapshot->levels;
    m_transitionStart = Time::UnscaledNow();
    m_transitionEnd = m_transitionStart + seconds;
    return true;
}

std::optional<int> AudioMixer::FindGroup(std::string_view name) const {
    const auto group = std::ranges::find(m_groups, name, &Group::name);
    return group != m_groups.end() ? std::optional<int>(group - m_groups.begin()) : std::nullopt;
}

MixLevels AudioMixer::Blended(int group) const {
    const float now = Time::UnscaledNow();
    // Also catches a transition of zero seconds, which would otherwise divide by an empty span.
    if (now >= m_transitionEnd) return m_to[group];
    // Halfway from 0 to -12 decibels is -6, and halfway from 16000 to 1000 hertz is 4000.
    const float t = InverseLerp(m_transitionStart, m_transitionEnd, now);
    const MixLevels& from = m_from[group];
    const MixLevels& to = m_to[group];
    // Pitch is heard by ratio, so the cut-off moves by ratio too.
    return {Lerp(from.decibels, to.decibels, t), from.lowPass * std::pow(to.lowPass / from.lowPass, t)};
}

MixLevels AudioMixer::Output(int group) const {
    MixLevels output;
    // Gains in a chain multiply, so their decibels add up: -6 in a group whose parent is at -10
    // gives -16. The lowest cut-off on the way up wins.
    for (; group >= 0; group = m_groups[group].parent) {
        const MixLevels levels = Blended(group);
        output.decibels += m_groups[group].exposedDecibels.value_or(levels.decibels);
        output.lowPass = std::min(output.lowPass, levels.lowPass);
    }
    return output;
}

}  // namespace Engine
