/*
 * Plays one album at a time by running routines over one or two sources. A request to change the
 * music calls Interrupt, which halts the routines that are running, and then starts a track loop
 * or a transition. The loop picks clips and waits for each to end, while a transition runs beside
 * it and changes the fade factor. What is heard is the product of master volume, fade factor and
 * album volume, which ApplyVolume writes to the source. m_musicSource stands for the current
 * music, so a crossfade swaps it with the second source before the new album starts.
 */
#include "framework/presentation/audio/MusicManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace KW::Audio {

using namespace Engine;

namespace {

Ref<AudioClip> LoadTrack(const std::string& name) {
    Ref<AudioClip> clip = Assets::Load<AudioClip>("Music/" + name);
    Assert::Test(clip != nullptr, "Failed to load music clip " + name);
    return clip;
}

std::string AnyOf(const std::vector<std::string>& tracks) {
    return tracks.at(Random::Cosmetic().Range(0, static_cast<int>(tracks.size())));
}

}  // namespace

ENGINE_REGISTER(MusicManager);

void MusicManager::Album::Describe(Type<Album>& type) {
    type.Field("m_id", &Album::m_id).Field("m_tracks", &Album::m_tracks).Field("m_volume", &Album::m_volume);
}

void MusicManager::Transition::Describe(Type<Transition>& type) {
    type.Field("m_id", &Transition::m_id).Field("m_out", &Transition::m_out).Field("m_in", &Transition::m_in);
}

void MusicManager::Describe(Type<MusicManager>& type) {
    type.Field("m_musicSource", &MusicManager::m_musicSource)
        .Field("m_startAlbum", &MusicManager::m_startAlbum)
        .Field("m_albums", &MusicManager::m_albums)
        .Field("m_transitions", &MusicManager::m_transitions)
        .Field("m_defaultTransition", &MusicManager::m_defaultTransition);
}

void MusicManager::Awake() {
    SingletonComponent::Awake();
    // FindTransition falls back to this entry by calling itself, so without it an unknown name
    // would recurse without end. The created pair fades out over 2 seconds and back in from 2 to
    // 2.5.
    if (std::ranges::count(m_transitions, m_defaultTransition, &Transition::m_id) == 0) {
        Debug::LogError("Music manager is missing a default transition, creating one");
        m_transitions.push_back({m_defaultTransition, Curve::EaseInOut(0, 1, 2, 0), Curve::EaseInOut(2, 0, 2.5f, 1)});
    }
    if (!m_musicSource) m_musicSource = GetSceneObject()->GetOrAddComponent<AudioSource>();
    // The first other source on the same mixer group becomes the second source. Finding one
    // decides that TransitionMusic crossfades; without it the album fades out and then in.
    for (const Handle<AudioSource>& source : m_musicSource->GetComponents<AudioSource>()) {
        const bool isTwin = source != m_musicSource && source->outputGroup == m_musicSource->outputGroup;
        if (isTwin && !m_altMusicSource) m_altMusicSource = source;
    }
}

void MusicManager::Start() {
    if (!m_startAlbum.empty()) PlayMusic(m_startAlbum);
}

std::optional<MusicManager::Album> MusicManager::FindAlbum(const std::string& id) const {
    const auto album = std::ranges::find(m_albums, id, &Album::m_id);
    if (album != m_albums.end()) return *album;
    Debug::LogError("COUNLDNT FIND ALBUM " + id);
    return std::nullopt;
}

const MusicManager::Transition& MusicManager::FindTransition(const std::string& id) const {
    const auto transition = std::ranges::find(m_transitions, id, &Transition::m_id);
    return transition != m_transitions.end() ? *transition : FindTransition(m_defaultTransition);
}

bool MusicManager::IsPlaying(const std::string& albumId) const {
    Assert::Test(FindAlbum(albumId).has_value(), "NO CLIP OF TYPE" + albumId);
    return m_playingAlbum && m_playingAlbum->m_id == albumId && m_musicSource->IsPlaying();
}

std::string MusicManager::GetTrackName() const { return m_musicSource->Clip() ? m_musicSource->Clip()->Name() : ""; }

int MusicManager::GetTrackIndex() const {
    if (!m_playingAlbum) return -1;
    const std::vector<std::string>& tracks = m_playingAlbum->m_tracks;
    const auto track = std::ranges::find(tracks, GetTrackName());
    return track != tracks.end() ? static_cast<int>(track - tracks.begin()) : -1;
}

// Halts the track loop and any master volume fade along with the transition. m_masterVolume stays
// at the level that fade had reached.
void MusicManager::Interrupt() {
    StopAllRoutines();
    // With its crossfade gone, nothing else would ever silence the outgoing music.
    if (m_altMusicSource) m_altMusicSource->Stop();
    m_fadeFactor = 1;
}

void MusicManager::PlayMusic(const std::string& albumId) {
    if (IsPlaying(albumId)) return;
    Interrupt();
    m_masterVolume = 1;
    StartTrack(albumId);
}

void MusicManager::TransitionMusic(const std::string& albumId, const std::string& transitionName,
                                   bool ignoreIfAlbumPlaying) {
    // Compares names only, so it also returns when the album is current but its source has gone
    // quiet.
    if (ignoreIfAlbumPlaying && GetAlbumName() == albumId) return;
    Interrupt();
    const Transition& transition = FindTransition(transitionName);
    StartRoutine(m_altMusicSource ? Crossfade(albumId, transition) : FadeOutIn(albumId, transition));
}

void MusicManager::StopMusic(const std::string& transitionName) {
    Interrupt();
    StartRoutine(FadeOutAndStop(FindTransition(transitionName).m_out));
}

void MusicManager::SkipTrack() {
    if (!m_playingAlbum || m_playingAlbum->m_tracks.empty()) return;
    const std::vector<std::string>& tracks = m_playingAlbum->m_tracks;
    // The index wraps: with 3 tracks, 2 leads to 0, and an unknown current track (-1) also leads
    // to 0. The restarted loop then takes this preloaded clip first.
    PreloadSpecificTrack(m_playingAlbum->m_id, tracks[(GetTrackIndex() + 1) % tracks.size()]);
    Interrupt();
    StartRoutine(LoopAlternatives(*m_playingAlbum));
}

void MusicManager::PreloadSpecificTrack(const std::string& albumId, const std::string& trackName) {
    const std::optional<Album> album = FindAlbum(albumId);
    if (!album || std::ranges::count(album->m_tracks, trackName) == 0) {
        return Assert::LogError("Failed to find track " + trackName + " in album " + albumId);
    }
    m_preloadedClip = LoadTrack(trackName);
    if (m_preloadedClip) m_preloadedTrackId = trackName;
}

void MusicManager::PreloadNextTrack(const std::string& albumId) {
    const std::optional<Album> album = FindAlbum(albumId);
    if (album && !album->m_tracks.empty()) PreloadSpecificTrack(albumId, AnyOf(album->m_tracks));
}

// Doesn't call Interrupt, because the transitions call it from inside a routine that
// StopAllRoutines would halt.
void MusicManager::StartTrack(const std::string& albumId) {
    const std::optional<Album> album = FindAlbum(albumId);
    if (!album) return;
    m_playingAlbum = album;
    StartRoutine(LoopAlternatives(*album));
}

Routine MusicManager::LoopAlternatives(Album album) {
    std::vector<std::string> alternatives = album.m_tracks;
    // Leaves out the track whose clip the source still holds, so that a restart doesn't repeat it.
    // Matching the end of the name lets a clip named Theme match a track listed as Battle/Theme.
    if (alternatives.size() > 1 && m_musicSource->Clip()) {
        std::erase_if(alternatives, [this](const std::string& name) { return name.ends_with(GetTrackName()); });
    }
    while (!alternatives.empty()) {
        if (const Ref<AudioClip> clip = TakeNextClip(alternatives)) {
            m_musicSource->SetClip(clip);
            // A lone track loops in the source itself, so the wait below lasts until the source
            // stops or gets another clip.
            m_musicSource->loop = album.m_tracks.size() == 1;
            ApplyVolume();
            m_musicSource->Play();
            co_await WaitUntil([&] { return !m_musicSource->IsPlaying() || m_musicSource->Clip() != clip; });
            // Refilled only after a clip that loaded, so an album with no loadable track ends the
            // loop instead of retrying forever.
            if (alternatives.empty()) alternatives = album.m_tracks;
        }
        co_await NextFrame();
    }
}

Ref<AudioClip> MusicManager::TakeNextClip(std::vector<std::string>& alternatives) {
    // A preloaded track that isn't among the remaining ones stays stored for a later pass or
    // album.
    if (m_preloadedClip && std::erase(alternatives, m_preloadedTrackId) > 0) {
        m_preloadedTrackId.clear();
        return std::exchange(m_preloadedClip, nullptr);
    }
    const std::string track = AnyOf(alternatives);
    std::erase(alternatives, track);
    return LoadTrack(track);
}

Routine MusicManager::FadeOutIn(std::string albumId, Transition transition) {
    // Both curves are read against this one start time. With the pair made in Awake, a new track
    // that replaces a playing album starts at about 2 seconds, just as the in curve begins to
    // rise.
    const float start = Time::Now();
    co_await FadeVolume(transition.m_out, start);
    StartTrack(albumId);
    co_await FadeVolume(transition.m_in, start);
}

Routine MusicManager::Crossfade(std::string albumId, Transition transition) {
    const float start = Time::Now();
    // Read before StartTrack replaces m_playingAlbum with the new album.
    const float outgoingVolume = m_playingAlbum ? m_playingAlbum->m_volume : 0;
    std::swap(m_musicSource, m_altMusicSource);
    StartTrack(albumId);
    for (;; co_await NextFrame()) {
        const float t = Time::Now() - start;
        // ApplyVolume now reaches only the incoming source, so the outgoing one is worked out
        // here: 0.5 on the curve, an album volume of 0.8 and a master volume of 1 give 0.4.
        m_altMusicSource->SetVolume(transition.m_out.Evaluate(t) * outgoingVolume * m_masterVolume);
        SetFadeFactor(transition.m_in.Evaluate(t));
        if (t >= std::max(transition.m_out.EndTime(), transition.m_in.EndTime())) break;
    }
}

Routine MusicManager::FadeVolume(Curve curve, float start) {
    for (; m_playingAlbum; co_await NextFrame()) {
        SetFadeFactor(curve.Evaluate(Time::Now() - start));
        if (Time::Now() - start >= curve.EndTime()) break;
    }
}

Routine MusicManager::FadeOutAndStop(Curve curve) {
    co_await FadeVolume(std::move(curve), Time::Now());
    m_musicSource->Stop();
    // Empties GetAlbumName, so a later TransitionMusic to the same album isn't ignored.
    m_playingAlbum.reset();
}

void MusicManager::FadeOutMasterVolume(const std::string& transitionName) {
    m_masterVolumeFadeRoutine.Stop();
    m_masterVolumeFadeRoutine = StartRoutine(FadeMasterVolume(FindTransition(transitionName).m_out));
}

void MusicManager::FadeInMasterVolume(const std::string& transitionName) {
    m_masterVolumeFadeRoutine.Stop();
    m_masterVolumeFadeRoutine = StartRoutine(FadeMasterVolume(FindTransition(transitionName).m_in));
}

Routine MusicManager::FadeMasterVolume(Curve curve) {
    for (const float start = Time::Now();; co_await NextFrame()) {
        SetMasterVolume(curve.Evaluate(Time::Now() - start));
        if (Time::Now() - start >= curve.EndTime()) break;
    }
}

void MusicManager::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    ApplyVolume();
}

void MusicManager::SetFadeFactor(float factor) {
    m_fadeFactor = factor;
    ApplyVolume();
}

void MusicManager::ApplyVolume() const {
    // With no album the source's volume is left as it is.
    if (m_playingAlbum) m_musicSource->SetVolume(m_masterVolume * m_fadeFactor * m_playingAlbum->m_volume);
}

}  // namespace KW::Audio
