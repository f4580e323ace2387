#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Curve.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Audio {

/// Plays albums, each in shuffled passes, and moves between them by named pairs of volume curves: as a crossfade when
/// its object has a second source on the same mixer group. Fades run on game time.
class MusicManager final : public SingletonComponent<MusicManager> {
public:
    struct Album {
        static void Describe(Engine::Type<Album>& type);

        std::string m_id;
        std::vector<std::string> m_tracks;  ///< Under Music/.
        float m_volume = 1;
    };

    /// Both curves count seconds from the start of the transition.
    struct Transition {
        static void Describe(Engine::Type<Transition>& type);

        std::string m_id;
        Engine::Curve m_out;
        Engine::Curve m_in;
    };

    static void Describe(Engine::Type<MusicManager>& type);

    /// At once, and at full master volume.
    void PlayMusic(const std::string& albumId);
    /// An unknown transition, here and below, means the default one.
    void TransitionMusic(const std::string& albumId, const std::string& transitionName, bool ignoreIfAlbumPlaying);
    void StopMusic(const std::string& transitionName);

    void SetMasterVolume(float volume);
    void FadeOutMasterVolume(const std::string& transitionName);
    void FadeInMasterVolume(const std::string& transitionName);

    bool IsPlaying(const std::string& albumId) const;
    std::string GetAlbumName() const { return m_playingAlbum ? m_playingAlbum->m_id : ""; }
    std::string GetTrackName() const;
    int GetTrackIndex() const;

    /// The track is played first when the album next chooses one.
    void PreloadSpecificTrack(const std::string& albumId, const std::string& trackName);
    void PreloadNextTrack(const std::string& albumId);
    void SkipTrack();

    const Engine::Handle<Engine::AudioSource>& MusicSource() const { return m_musicSource; }

private:
    void Awake() override;
    void Start() override;

    std::optional<Album> FindAlbum(const std::string& id) const;
    const Transition& FindTransition(const std::string& id) const;
    void Interrupt();
    void StartTrack(const std::string& albumId);
    Engine::Ref<Engine::AudioClip> TakeNextClip(std::vector<std::string>& alternatives);
    void SetFadeFactor(float factor);
    void ApplyVolume() const;

    Engine::Routine LoopAlternatives(Album album);
    Engine::Routine FadeOutIn(std::string albumId, Transition transition);
    Engine::Routine Crossfade(std::string albumId, Transition transition);
    Engine::Routine FadeVolume(Engine::Curve curve, float start);
    Engine::Routine FadeOutAndStop(Engine::Curve curve);
    Engine::Routine FadeMasterVolume(Engine::Curve curve);

    Engine::Handle<Engine::AudioSource> m_musicSource;
    Engine::Handle<Engine::AudioSource> m_altMusicSource;
    std::string m_startAlbum;
    std::vector<Album> m_albums;
    std::vector<Transition> m_transitions;
    std::string m_defaultTransition = "default";

    std::optional<Album> m_playingAlbum;
    float m_masterVolume = 1;
    float m_fadeFactor = 1;
    Engine::RoutineHandle m_masterVolumeFadeRoutine;
    Engine::Ref<Engine::AudioClip> m_preloadedClip;
    std::string m_preloadedTrackId;
};

}  // namespace KW::Audio
