/*
 * Plays catalogue sounds by id on a pool of audio sources. Awake has to run first: it fills the
 * pool and copies the built-in groups' sounds into the map that the id lookups read. A play must
 * get past its checks, then takes a source from FindFreeSource and has the sound start on it.
 * IsPlaying, stopping and fading go the other way, from an id to the sources that hold its sound.
 */
#include "framework/presentation/audio/SoundManager2D.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace KW::Audio {

using namespace Engine;

ENGINE_REGISTER(SoundManager2D);

void SoundManager2D::Describe(Type<SoundManager2D>& type) {
    type.Field("m_sourceCount", &SoundManager2D::m_sourceCount);
}

void SoundManager2D::Awake() {
    SingletonComponent::Awake();
    // Sources already on the object join the pool. With 3 there and a count of 16, 13 are added;
    // with 20 there, none are added and all 20 serve.
    m_sources = GetComponents<AudioSource>();
    while (std::ssize(m_sources) < m_sourceCount) m_sources.push_back(GetSceneObject()->AddComponent<AudioSource>());
    for (const Ref<SoundGroup>& group : SoundGroup::LoadBuiltIn()) {
        // The map keeps copies, so the play times and clip choices made while playing do not touch
        // the group itself.
        for (const Sound& sound : group->m_sounds) {
            // A second entry is reported and skipped; the sounds after it still register.
            if (!m_idToSound.emplace(sound.m_id, sound).second)
                Debug::LogError("Sound listed twice " + sound.m_id, this);
        }
    }
}

void SoundManager2D::ClearEmptyIds() {
    for (const Ref<SoundGroup>& group : SoundGroup::LoadBuiltIn()) group->ClearEmptyIds();
}

void SoundManager2D::ClearNullClips() {
    for (const Ref<SoundGroup>& group : SoundGroup::LoadBuiltIn()) group->ClearNullClips();
}

Handle<AudioSource> SoundManager2D::Play(std::string_view soundId, const Ref<AudioClip>& clip) {
    if (!Instance()) return nullptr;
    return clip ? Instance()->PlaySound(clip, soundId) : Instance()->PlaySound(soundId);
}

Handle<AudioSource> SoundManager2D::PlaySound(std::string_view soundId, bool, bool looping, bool unique) {
    if (unique && IsPlaying(soundId)) return nullptr;
    Sound* sound = RequireSound(soundId);
    // The debounce check comes last because passing it counts as a play; a sound without clips is
    // turned away before that.
    if (!sound || sound->m_clips.empty() || !sound->CheckDebouce()) return nullptr;
    const Handle<AudioSource> source = FindFreeSource(m_sources);
    if (source) sound->PlayOn(*source, sound->ChooseClip(), looping);
    return source;
}

Handle<AudioSource> SoundManager2D::PlaySound(const Ref<AudioClip>& clip, std::string_view soundId) {
    Sound* sound = RequireSound(soundId);
    if (!sound || !sound->CheckDebouce()) return nullptr;
    const Handle<AudioSource> source = FindFreeSource(m_sources);
    if (source) sound->PlayOn(*source, clip, false);
    return source;
}

Sound* SoundManager2D::RequireSound(std::string_view soundId) {
    const auto sound = m_idToSound.find(soundId);
    if (sound != m_idToSound.end()) return &sound->second;
    Debug::LogError("Sound not found " + std::string(soundId));
    return nullptr;
}

std::vector<Handle<AudioSource>> SoundManager2D::SourcesHolding(std::string_view soundId) const {
    const auto sound = m_idToSound.find(soundId);
    // Unlike RequireSound, an unknown id is not logged here; it simply has no sources.
    if (sound == m_idToSound.end()) return {};
    std::vector<Handle<AudioSource>> holding = m_sources;
    std::erase_if(holding, [&](const Handle<AudioSource>& source) { return !sound->second.Uses(*source); });
    return holding;
}

bool SoundManager2D::IsPlaying(std::string_view soundId) const {
    return std::ranges::any_of(SourcesHolding(soundId), [](const auto& source) { return source->IsPlaying(); });
}

void SoundManager2D::StopSound(std::string_view soundId) const {
    for (const Handle<AudioSource>& source : SourcesHolding(soundId)) source->Stop();
}

Routine SoundManager2D::FadeSoundOut(std::string soundId, float time, Handle<AudioSource> source) {
    if (const auto holding = SourcesHolding(soundId); !source && !holding.empty()) source = holding.front();
    if (!source) co_return;
    const Ref<AudioClip> clip = source->Clip();
    const float volume = source->Volume();
    // Fading from 0.8 over 2 seconds, the volume is 0.6 once 0.5 seconds have gone. A time of zero
    // or less skips the loop and stops the source at once.
    for (float elapsed = 0; elapsed < time; elapsed += Time::DeltaTime()) {
        source->SetVolume(Lerp(volume, 0, elapsed / time));
        co_await NextFrame();
        if (source->Clip() != clip) co_return;
    }
    source->Stop();
}

void SoundManager2D::FadeAllActiveSounds(float time) {
    for (const Handle<AudioSource>& source : m_sources) {
        // The source is passed in, so the id plays no part in choosing one.
        if (source->IsPlaying()) StartRoutine(FadeSoundOut("", time, source));
    }
}

void SoundManager2D::AssertSoundExist(std::string_view soundId, const Object* context) const {
    Assert::Test(DoesSoundExist(soundId), "Sound doesn't exist " + std::string(soundId), context);
}

}  // namespace KW::Audio
