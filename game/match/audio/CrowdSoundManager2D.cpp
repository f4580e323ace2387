/*
 * Splits the audio sources of one object between an endless bed and the swells above it. PlayBed
 * starts a clip on one bed source and launches two routines: one fades it in, the other waits
 * until its end is near, fades it out and calls PlayBed again, which keeps the chain alive. The
 * swells have no routine of their own and change only when a caller sets or resets them.
 * Everything relies on Awake having listed the sounds and sources first.
 */
#include "game/match/audio/CrowdSoundManager2D.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Audio::Sound;

constexpr int kBedSources = 2;
// NUM comes last in the enum and so counts the moods: four swells, on sources 2 to 5.
constexpr int kSwellSources = static_cast<int>(eCrowdSoundIds::NUM);

}  // namespace

void CrowdSoundManager2D::Describe(Type<CrowdSoundManager2D>& type) {
    type.Field("m_crossfadeTriggerTime", &CrowdSoundManager2D::m_crossfadeTriggerTime)
        .Field("m_group", &CrowdSoundManager2D::m_group);
}
ENGINE_REGISTER(CrowdSoundManager2D);

void CrowdSoundManager2D::Awake() {
    SingletonComponent::Awake();
    for (const Sound& sound : m_group->m_sounds) {
        // The first of a name is the one that plays.
        if (FindSound(sound.m_id))
            KW::Debug::LogError("Sound listed twice " + sound.m_id, this);
        else
            m_sounds.push_back(sound);
    }
    // These are pointers into m_sounds, so they are taken after the list is complete; adding a
    // sound later could move the list and leave them dangling.
    for (int index = 0; index < kSwellSources; ++index)
        m_swells[index] = FindSound(EnumName(static_cast<eCrowdSoundIds>(index)));
    m_sources = GetComponents<AudioSource>();
    KW::Assert::TestFormat(m_sources.size() == kBedSources + kSwellSources,
                           "Number of crowd audio sources should equal {0}. Current amount: {1}",
                           kBedSources + kSwellSources, static_cast<int>(m_sources.size()));
    // Missing sources become empty handles, which the methods below test for, so that indexing
    // stays in range even when the check above fails.
    m_sources.resize(kBedSources + kSwellSources);
}

void CrowdSoundManager2D::PlayBed() {
    Sound* sound = FindSound("CrowdBed");
    if (!sound) return KW::Assert::LogError("Sound 'CrowdBed' could not be found");
    // During a crossfade the old clip is still playing, so the new one goes to the other source.
    const Source source = m_sources[m_sources[0] && m_sources[0]->IsPlaying() ? 1 : 0];
    if (!source || sound->m_clips.empty()) return;

    sound->PlayOn(*source, sound->ChooseClip(), false);
    // FadeVolume starts from the source's current volume, so this must come before it for the clip
    // to rise from silence.
    source->SetVolume(0);
    StartRoutine(FadeVolume(source, sound->m_volume));
    StartRoutine(WaitForCrossfade(source));
}

Routine CrowdSoundManager2D::WaitForCrossfade(Source source) {
    // At least a frame, or a clip that is shorter than the crossfade would start the next without end.
    do {
        // With a crossfade of 3 seconds, a clip of 10 leaves this loop once it has played 7. A
        // source that has stopped leaves it too, needs no fade, and still hands over to the next
        // clip.
        co_await NextFrame();
    } while (source->IsPlaying() && source->Clip()->Length() - source->PlaybackTime() > m_crossfadeTriggerTime);
    if (source->IsPlaying()) StartRoutine(FadeVolume(source, 0));
    PlayBed();
}

Routine CrowdSoundManager2D::FadeVolume(Source source, float target) {
    const float start = source->Volume();
    // In real time, as the clips run: slow motion or a pause must not leave a fade behind its clip.
    for (float elapsed = 0; elapsed < m_crossfadeTriggerTime; elapsed += Time::UnscaledDeltaTime()) {
        source->SetVolume(SmoothStep(start, target, elapsed / m_crossfadeTriggerTime));
        co_await NextFrame();
    }
    // The loop ends before the ratio reaches 1, so the target is set exactly here. With a
    // crossfade time of 0 the loop is skipped, and nothing is divided by it.
    source->SetVolume(target);
}

// The sound and the source are chosen separately: index counts from the first swell source,
// whatever the mood. Returns an empty handle when there is nothing to play or to play it on.
CrowdSoundManager2D::Source CrowdSoundManager2D::LoopSwell(eCrowdSoundIds soundId, int index, float volumeModifier) {
    Sound* sound = FindSound(EnumName(soundId));
    KW::Assert::TestFormat(sound != nullptr, "Sound '{0}' could not be found", soundId);
    const Source source = Swell(index);
    if (!sound || sound->m_clips.empty() || !source) return {};
    sound->PlayOn(*source, sound->ChooseClip(), true);
    source->SetVolume(sound->m_volume * volumeModifier);
    return source;
}

void CrowdSoundManager2D::SetVolumeOfAudioSource(eCrowdSoundIds id, float volume) {
    const Source source = Swell(static_cast<int>(id));
    // A swell that is already silent has nothing to do at level 0, which also keeps it from
    // choosing a new clip on every call.
    if (!source || (volume == 0 && !source->IsPlaying())) return;
    Sound* sound = m_swells.at(static_cast<int>(id));
    if (!sound) return KW::Debug::LogErrorCat("Sound not found ", id);
    if (sound->m_clips.empty()) return;

    if (volume <= 0 && source->IsPlaying()) {
        source->Stop();
        // The clip is swapped while the source is stopped, ready for the Play below when the level
        // next rises.
        source->SetClip(sound->ChooseClip());
    } else if (volume > 0 && !source->IsPlaying()) {
        source->Play();
    }
    // A sound of volume 0.8 at level 0.5 plays at 0.4.
    source->SetVolume(sound->m_volume * volume);
}

void CrowdSoundManager2D::ResetAllSwells() {
    for (int index = 0; index < kSwellSources; ++index) {
        const Source source = Swell(index);
        if (!source) continue;
        const auto id = static_cast<eCrowdSoundIds>(index);
        Sound* sound = FindSound(EnumName(id));
        // Started only to load a clip and turn looping off; the Stop that follows silences it.
        // SetVolumeOfAudioSource can then simply call Play.
        if (sound && !sound->m_clips.empty()) sound->PlayOn(*source, sound->ChooseClip(), false);
        source->Stop();
        if (!sound) return KW::Debug::LogErrorCat("Sound returning null when getting: ", id);
    }
}

bool CrowdSoundManager2D::IsPlaying(std::string_view soundId) {
    const Sound* sound = FindSound(soundId);
    return sound && std::ranges::any_of(m_sources, [&](const Source& source) {
               return source && source->IsPlaying() && sound->Uses(*source);
           });
}

// Null for an unknown id; otherwise a pointer into m_sounds, not a copy.
Sound* CrowdSoundManager2D::FindSound(std::string_view soundId) {
    const auto found = std::ranges::find(m_sounds, soundId, &Sound::m_id);
    return found == m_sounds.end() ? nullptr : &*found;
}

CrowdSoundManager2D::Source CrowdSoundManager2D::Swell(int index) const { return m_sources.at(kBedSources + index); }

}  // namespace Brim
