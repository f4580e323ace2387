/*
 * Loads sound groups from XML, checks sound ids against them and sets up sources to play a sound.
 * Group settings are copied into each sound at load time, so PlayOn needs no group. CheckDebouce,
 * ChooseClip and FindFreeSource answer whether a sound may play, with which clip and on which
 * source.
 */
#include "framework/presentation/audio/SoundCatalogue.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/core/Debug.h"

namespace KW::Audio {

using namespace Engine;

namespace {

const XmlAssetLoader<SoundGroup> g_loader("SoundGroup", [](const XmlNode& element) {
    const Ref<SoundGroup> group = Make<SoundGroup>();
    FieldReader().Read(element, *group);
    for (Sound& sound : group->m_sounds) {
        sound.m_mixerGroup = group->m_mixerGroup;
        // A group flag can switch a bypass on for all its sounds, but a sound can't switch it off
        // again.
        sound.m_bypassReverbZones = sound.m_bypassReverbZones || group->m_bypassReverbZones;
        sound.m_bypassEffects = sound.m_bypassEffects || group->m_bypassEffects;
    }
    return group;
});

const NameValidator g_soundIds("sound", [](const std::string& id) {
    return std::ranges::any_of(SoundGroup::LoadBuiltIn(), [&](const Ref<SoundGroup>& group) {
        return std::ranges::count(group->m_sounds, id, &Sound::m_id) > 0;
    });
});

}  // namespace

void Sound::Describe(Type<Sound>& type) {
    type.Field("m_id", &Sound::m_id)
        .Field("m_clips", &Sound::m_clips)
        .Field("m_volume", &Sound::m_volume)
        .Field("m_minPitch", &Sound::m_minPitch)
        .Field("m_maxPitch", &Sound::m_maxPitch)
        .Field("m_debounceTime", &Sound::m_debounceTime)
        .Field("m_bypassReverbZones", &Sound::m_bypassReverbZones)
        .Field("m_bypassEffects", &Sound::m_bypassEffects);
}

int SoundGroup::ClearEmptyIds() {
    return static_cast<int>(std::erase_if(m_sounds, [](const Sound& sound) { return sound.m_id.empty(); }));
}

int SoundGroup::ClearNullClips() {
    int cleared = 0;
    for (Sound& sound : m_sounds) cleared += static_cast<int>(std::erase(sound.m_clips, nullptr));
    return cleared;
}

bool Sound::CheckDebouce() {
    if (m_debounceTime >= 0 && Time::Now() - m_lastPlayTime < m_debounceTime) return false;
    m_lastPlayTime = Time::Now();
    return true;
}

Ref<AudioClip> Sound::ChooseClip() {
    const auto chosen = m_clips.begin() + Random::Cosmetic().Range(0, static_cast<int>(m_clips.size()) - 1);
    // Moves the chosen clip to the back and keeps the others in order: choosing B from A B C D
    // leaves A C D B. The list must hold at least one clip.
    std::rotate(chosen, chosen + 1, m_clips.end());
    return m_clips.back();
}

bool Sound::Uses(const AudioSource& source) const { return std::ranges::count(m_clips, source.Clip()) > 0; }

void Sound::PlayOn(AudioSource& source, const Ref<AudioClip>& clip, bool looping) const {
    source.SetClip(clip);
    source.outputGroup = m_mixerGroup;
    source.bypassReverbZones = m_bypassReverbZones;
    source.bypassEffects = m_bypassEffects;
    source.SetVolume(m_volume);
    source.pitch = Random::Cosmetic().Range(m_minPitch, m_maxPitch);
    source.loop = looping;
    source.Play();
}

void SoundGroup::Describe(Type<SoundGroup>& type) {
    type.Field("m_mixerGroup", &SoundGroup::m_mixerGroup)
        .Field("m_bypassReverbZones", &SoundGroup::m_bypassReverbZones)
        .Field("m_bypassEffects", &SoundGroup::m_bypassEffects)
        .Field("m_sounds", &SoundGroup::m_sounds);
}

std::vector<Ref<SoundGroup>> SoundGroup::LoadBuiltIn() {
    std::vector<Ref<SoundGroup>> groups;
    for (const std::string& path : Assets::List("Audio/Sounds")) groups.push_back(Assets::Require<SoundGroup>(path));
    return groups;
}

Handle<AudioSource> FindFreeSource(const std::vector<Handle<AudioSource>>& sources) {
    // Tuples compare from left to right: idle sources win, then one-shots over loops, then the
    // longest played. With one-shots at 1 and 3 seconds and a loop at 10, the one-shot at 3 is
    // taken.
    const auto claim = [](const Handle<AudioSource>& source) {
        return source->IsPlaying() ? std::tuple(false, !source->loop, source->PlaybackTime())
                                   : std::tuple(true, true, 0.f);
    };
    const auto best = std::ranges::max_element(sources, {}, claim);
    // A playing loop is picked only when nothing else is left; it is still returned after the
    // error, while an empty list gives null.
    if (best == sources.end() || ((*best)->IsPlaying() && (*best)->loop)) Debug::LogError("Out of audio sources");
    return best != sources.end() ? *best : nullptr;
}

}  // namespace KW::Audio
