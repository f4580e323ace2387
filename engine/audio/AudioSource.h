#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioVoice;

/// Plays one clip at a time, without position. Playback follows the engine's unscaled clock, and so is the same with
/// or without a sound device. Disabling the source stops it.
class AudioSource final : public Component {
public:
    static void Describe(Type<AudioSource>& type);

    AudioSource();
    ~AudioSource() override;

    const Ref<AudioClip>& Clip() const { return m_clip; }
    /// Another clip stops the one that is playing.
    void SetClip(const Ref<AudioClip>& clip);

    /// From the start, or from where SetPlaybackTime put a source that was not playing.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }

    /// Seconds into the clip.
    float PlaybackTime() const { return m_time; }
    void SetPlaybackTime(float seconds);

    float Volume() const { return m_volume; }
    /// Kept within 0 and 1.
    void SetVolume(float volume);

    float pitch = 1;
    bool loop = false;
    bool playOnEnable = false;
    Ref<AudioMixerGroup> outputGroup;
    /// Heard past the low-pass filters of its groups, though still at their volume: a sound that must stay clear
    /// while a snapshot muffles the rest of its group.
    bool bypassEffects = false;
    /// Kept out of the echo of a reverb zone: heard dry, as if not in the place.
    bool bypassReverbZones = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Advance();
    void UpdateVoice();

    Ref<AudioClip> m_clip;
    std::unique_ptr<AudioVoice> m_voice;
    float m_volume = 1;
    float m_time = 0;
    int m_startFrame = 0;
    bool m_playing = false;
};

}  // namespace Engine
