/*
 * Gives each sound of a group its own pair of audio sources, and lets particle effects set such
 * sounds off. PlayEnvironmentalEffect watches its particle system in every frame, and when
 * emission begins it starts a routine that waits and then asks the manager for the sound. The
 * manager finds the sound's channel by id and plays a clip on one of the channel's two sources, so
 * one sound cannot take the sources of another.
 */
#include "game/match/audio/EnvironmentalSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "framework/core/Debug.h"

namespace Brim {
namespace {

using namespace Engine;

bool IsBusy(const Handle<AudioSource>& source) { return source->IsPlaying(); }

}  // namespace

void EnvironmentalSoundManager::Describe(Type<EnvironmentalSoundManager>& type) {
    type.Field("m_group", &EnvironmentalSoundManager::m_group);
}
ENGINE_REGISTER(EnvironmentalSoundManager);

void EnvironmentalSoundManager::Awake() {
    SingletonComponent::Awake();
    const std::vector<Source> sources = GetComponents<AudioSource>();
    for (const KW::Audio::Sound& sound : m_group->m_sounds) {
        // Sources are dealt out in the order of the sounds: the first gets 0 and 1, the fourth 6
        // and 7. With fewer than two for each sound, at() throws.
        const size_t first = 2 * m_channels.size();
        m_channels.push_back({sound, {sources.at(first), sources.at(first + 1)}});
    }
}

EnvironmentalSoundManager::Source EnvironmentalSoundManager::PlaySound(std::string_view soundId, bool looping,
                                                                       bool unique) {
    // A unique sound is refused while either of its sources is busy; the caller gets an empty
    // handle.
    if (unique && IsPlaying(soundId)) return {};
    Channel* channel = Find(soundId);
    if (!channel) KW::Debug::LogError("Sound not found " + std::string(soundId));
    // The debounce is asked last, only for a sound that exists and has clips.
    if (!channel || channel->sound.m_clips.empty() || !channel->sound.CheckDebouce()) return {};
    const Source source = KW::Audio::FindFreeSource(channel->sources);
    channel->sound.PlayOn(*source, channel->sound.ChooseClip(), looping);
    return source;
}

void EnvironmentalSoundManager::StopSound(std::string_view soundId) {
    if (const Channel* channel = Find(soundId))
        for (const Source& source : channel->sources) source->Stop();
}

bool EnvironmentalSoundManager::IsPlaying(std::string_view soundId) {
    const Channel* channel = Find(soundId);
    return channel && std::ranges::any_of(channel->sources, IsBusy);
}

bool EnvironmentalSoundManager::HasAvailableSource() const {
    // One idle source in one channel is enough, whichever sound it belongs to.
    return std::ranges::any_of(m_channels,
                               [](const Channel& channel) { return !std::ranges::all_of(channel.sources, IsBusy); });
}

EnvironmentalSoundManager::Channel* EnvironmentalSoundManager::Find(std::string_view soundId) {
    const auto found =
        std::ranges::find_if(m_channels, [&](const Channel& channel) { return channel.sound.m_id == soundId; });
    return found == m_channels.end() ? nullptr : &*found;
}

void PlayEnvironmentalEffect::Describe(Type<PlayEnvironmentalEffect>& type) {
    type.Field("m_soundId", &PlayEnvironmentalEffect::m_soundId)
        .Field("m_delayTime", &PlayEnvironmentalEffect::m_delayTime);
}
ENGINE_REGISTER(PlayEnvironmentalEffect);

void PlayEnvironmentalEffect::Awake() { m_particleSystem = GetComponent<ParticleSystem>(); }

void PlayEnvironmentalEffect::Update() {
    const bool isEmitting = m_particleSystem->IsEmitting();
    // Fires on the change from not emitting to emitting, so a burst that lasts many frames starts
    // one sound.
    if (isEmitting && m_canPlay) StartRoutine(PlaySound());
    m_canPlay = !isEmitting;
}

Routine PlayEnvironmentalEffect::PlaySound() {
    // The system's own start delay comes first: 0.5 with an m_delayTime of 0.2 waits 0.7 seconds.
    co_await WaitSeconds(m_particleSystem->startDelay + m_delayTime);
    // Looked up after the wait, since the manager may have gone in the meantime.
    const auto manager = EnvironmentalSoundManager::Instance();
    if (manager && manager->HasAvailableSource()) manager->PlaySound(m_soundId, false, true);
}

}  // namespace Brim
