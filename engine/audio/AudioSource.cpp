/*
 * Keeps the playback time by the engine's clock and lets an output voice follow it. Play and Stop
 * change just the state; LateUpdate then advances the time and creates or adjusts the voice. The
 * voice can be dropped at any moment, because the next update starts another at the current time.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(AudioSource);

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Field("bypassEffects", &AudioSource::bypassEffects)
        .Field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .Handler("Play", &AudioSource::Play)
        .Handler("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    if (clip == m_clip) return;
    Stop();
    m_clip = clip;
}

void AudioSource::Play() {
    // Stopping rewinds a source that is playing. One that is not keeps its time, and so starts
    // where SetPlaybackTime put it.
    if (m_playing) Stop();
    m_playing = m_clip && IsEnabled() && GetSceneObject()->ActiveInHierarchy();
    // The delta time of this frame lies before the start, so LateUpdate must not add it.
    m_startFrame = Time::FrameCount();
    if (m_playing) ResumeUpdates(Late);
}

void AudioSource::Stop() {
    m_playing = false;
    m_time = 0;
    m_voice.reset();
}

void AudioSource::SetPlaybackTime(float seconds) {
    m_time = Clamp(seconds, 0, m_clip ? m_clip->Length() : 0);
    m_voice.reset();
}

void AudioSource::SetVolume(float volume) { m_volume = Clamp01(volume); }

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    // Advance may reach the end and stop the source, so the flag is tested again below.
    if (m_playing && Time::FrameCount() != m_startFrame) Advance();
    if (m_playing)
        UpdateVoice();
    else
        PauseUpdates(Late);  // Most sources wait to be played.
}

void AudioSource::Advance() {
    // A negative pitch holds the time still instead of running it backwards.
    m_time += Time::UnscaledDeltaTime() * std::max(pitch, 0.0f);
    if (m_time < m_clip->Length()) return;
    if (loop && m_clip->Length() > 0) {
        // Keeps the overshoot: 2.5 seconds into a clip of 2 becomes 0.5. An empty clip never gets
        // here, as a remainder by zero is not a number; it stops instead.
        m_time = std::fmod(m_time, m_clip->Length());
    } else {
        Stop();
    }
}

void AudioSource::UpdateVoice() {
    // Without a device no voice can sound, so its levels are not worked out: a client without one plays many sources
    // in every frame.
    if (!m_voice && !AudioOutput::IsOpen()) return;
    const MixLevels mix = outputGroup ? outputGroup->Output() : MixLevels();
    const float lowPass = bypassEffects ? MixLevels::NoLowPass : mix.lowPass;
    // Turns decibels into a factor: -20 gives 0.1, so a volume of 0.5 comes out as 0.05.
    const VoiceSettings settings{m_volume * std::pow(10.0f, mix.decibels / 20), pitch, lowPass, loop,
                                 !bypassReverbZones};
    if (m_voice) {
        m_voice->Apply(settings);
    } else {
        // Null when no voice is left. The next update tries again, from the time reached by then.
        m_voice = AudioOutput::Play(m_clip, m_time, settings);
    }
}

}  // namespace Engine
