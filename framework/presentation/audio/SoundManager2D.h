#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/presentation/audio/SoundCatalogue.h"

namespace KW::Audio {

/// A component that can say which source it is playing on.
class IAudioSourceProxy {
public:
    virtual Engine::Handle<Engine::AudioSource> GetAudioSource() const = 0;

protected:
    ~IAudioSourceProxy() = default;
};

/// Plays the sounds of Audio/Sounds by id, on a fixed pool of sources.
class SoundManager2D final : public SingletonComponent<SoundManager2D> {
public:
    static void Describe(Engine::Type<SoundManager2D>& type);

    /// PlaySound, for callers that may run where there is no manager.
    static Engine::Handle<Engine::AudioSource> Play(std::string_view soundId,
                                                    const Engine::Ref<Engine::AudioClip>& clip = {});

    /// Returns the source, or none when the play is refused. A `unique` sound is refused while it is playing.
    Engine::Handle<Engine::AudioSource> PlaySound(std::string_view soundId, bool enableRumble = false,
                                                  bool looping = false, bool unique = false);
    /// Plays another clip with the sound's settings.
    Engine::Handle<Engine::AudioSource> PlaySound(const Engine::Ref<Engine::AudioClip>& clip, std::string_view soundId);

    bool IsPlaying(std::string_view soundId) const;
    void StopSound(std::string_view soundId) const;
    /// Fades `source`, or else the first that holds the sound. It gives up if another sound takes the source over.
    Engine::Routine FadeSoundOut(std::string soundId, float time, Engine::Handle<Engine::AudioSource> source = {});
    void FadeAllActiveSounds(float time);

    bool DoesSoundExist(std::string_view soundId) const { return m_idToSound.contains(soundId); }
    void AssertSoundExist(std::string_view soundId, const Engine::Object* context = nullptr) const;

    /// Tidy the catalogue of Audio/Sounds for the managers that wake after; nothing in a match calls them.
    static void ClearEmptyIds();
    static void ClearNullClips();

private:
    void Awake() override;

    Sound* RequireSound(std::string_view soundId);
    std::vector<Engine::Handle<Engine::AudioSource>> SourcesHolding(std::string_view soundId) const;

    int m_sourceCount = 16;  ///< Sources are added on waking until the object has this many.
    std::vector<Engine::Handle<Engine::AudioSource>> m_sources;
    std::map<std::string, Sound, std::less<>> m_idToSound;
};

}  // namespace KW::Audio
