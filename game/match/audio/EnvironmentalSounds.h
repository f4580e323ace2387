#pragma once

#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/presentation/audio/SoundCatalogue.h"

namespace Engine {
class ParticleSystem;
}

namespace Brim {

/// Plays the stadium's effects on the sources of its object: two for each sound of its group, in order.
class EnvironmentalSoundManager final : public KW::SingletonComponent<EnvironmentalSoundManager> {
public:
    using Source = Engine::Handle<Engine::AudioSource>;

    static void Describe(Engine::Type<EnvironmentalSoundManager>& type);

    /// Returns the source, or none when the play is refused. A `unique` sound is refused while it is playing.
    Source PlaySound(std::string_view soundId, bool looping, bool unique);
    void StopSound(std::string_view soundId);
    bool IsPlaying(std::string_view soundId);
    bool HasAvailableSource() const;

private:
    struct Channel {
        KW::Audio::Sound sound;
        std::vector<Source> sources;
    };

    void Awake() override;
    Channel* Find(std::string_view soundId);

    Engine::Ref<KW::Audio::SoundGroup> m_group;
    std::vector<Channel> m_channels;
};

/// Plays a stadium sound each time that the particles of its object start.
class PlayEnvironmentalEffect final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayEnvironmentalEffect>& type);

private:
    void Awake() override;
    void Update() override;
    Engine::Routine PlaySound();

    std::string m_soundId;
    float m_delayTime = 0;  ///< Seconds after the first particles.
    Engine::Handle<Engine::ParticleSystem> m_particleSystem;
    bool m_canPlay = true;
};

}  // namespace Brim
