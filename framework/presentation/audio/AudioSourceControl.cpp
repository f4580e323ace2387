/*
 * Drives an audio source's volume and pitch from routines that advance once a frame. A fade moves
 * one property and has its own handle, so a volume fade and a pitch fade can run side by side. A
 * controlled play sets both from curves in a single routine that both handles share. Starting a
 * fade during such a play therefore ends the play's curves, though the source keeps sounding.
 */
#include "framework/presentation/audio/AudioSourceControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/presentation/audio/SoundManager2D.h"

namespace KW::Audio {

using namespace Engine;

ENGINE_REGISTER(AudioSourceControl);

void AudioSourceControl::ControlledPlayParams::Describe(Type<ControlledPlayParams>& type) {
    type.Field("m_id", &ControlledPlayParams::m_id)
        .Field("m_volume", &ControlledPlayParams::m_volume)
        .Field("m_pitch", &ControlledPlayParams::m_pitch)
        .Field("m_playTime", &ControlledPlayParams::m_playTime)
        .Field("m_stopOnEnd", &ControlledPlayParams::m_stopOnEnd);
}

// A positive m_playTime wins; otherwise the longer curve decides. With a volume curve ending at 2
// and a single-key pitch curve, the result is max(2, 0) = 2.
float AudioSourceControl::ControlledPlayParams::GetPlayTime() const {
    const auto end = [](const NormalisedAnimationCurve& curve) { return curve.Length() > 1 ? curve.m_maxX : 0; };
    return m_playTime > 0 ? m_playTime : std::max(end(m_volume), end(m_pitch));
}

void AudioSourceControl::Describe(Type<AudioSourceControl>& type) {
    type.Field("m_controlledPlayParams", &AudioSourceControl::m_controlledPlayParams)
        .Handler("ControlledPlay", &AudioSourceControl::ControlledPlay)
        .Handler("Stop", &AudioSourceControl::Stop);
}

Handle<AudioSource> AudioSourceControl::GetAudioSource() const {
    if (Handle<AudioSource> source = GetComponent<AudioSource>()) return source;
    const Handle<IAudioSourceProxy> proxy = GetComponent<IAudioSourceProxy>();
    return proxy ? proxy->GetAudioSource() : nullptr;
}

void AudioSourceControl::FadeToVolume(float volume, float time, CurveUtils::CurveType transitionType) {
    m_volumeRoutine.Stop();
    m_volumeRoutine = StartRoutine(Fade(eProperty::Volume, volume, time, transitionType));
}

void AudioSourceControl::FadeToPitch(float pitch, float time, CurveUtils::CurveType transitionType) {
    m_pitchRoutine.Stop();
    m_pitchRoutine = StartRoutine(Fade(eProperty::Pitch, pitch, time, transitionType));
}

Routine AudioSourceControl::Fade(eProperty property, float target, float time, CurveUtils::CurveType transitionType) {
    const Handle<AudioSource> source = GetAudioSource();
    if (!source) co_return;
    const float from = property == eProperty::Volume ? source->Volume() : source->pitch;
    for (float t = 0; t < 1; co_await NextFrame()) {
        // With a time of 2 and frames of 0.5 seconds, t goes 0.25, 0.5, 0.75, 1. The cap keeps a
        // long frame from pushing t past 1, and a time of 0 gets there in one step.
        t = time > 0 ? std::min(t + Time::DeltaTime() / time, 1.0f) : 1;
        const float value = Lerp(from, target, CurveUtils::ApplyCurve(transitionType, t));
        if (property == eProperty::Volume) {
            source->SetVolume(value);
        } else {
            source->pitch = value;
        }
    }
}

void AudioSourceControl::ControlledPlay(const std::string& id) {
    // Comes before the lookup, so an unknown id still halts the running fades.
    StopAllRoutines();
    const auto params = std::ranges::find(m_controlledPlayParams, id, &ControlledPlayParams::m_id);
    if (params != m_controlledPlayParams.end()) m_volumeRoutine = m_pitchRoutine = StartRoutine(PlayAlong(*params));
}

Routine AudioSourceControl::PlayAlong(ControlledPlayParams params) {
    const Handle<AudioSource> source = GetAudioSource();
    if (!source) co_return;
    source->SetPlaybackTime(0);
    source->Play();
    // The time advances before the curves are read, so a play time of 1 with frames of 0.4 reads
    // them at 0.4, 0.8 and 1.2.
    for (float time = 0; time <= params.GetPlayTime(); co_await NextFrame()) {
        time += Time::DeltaTime();
        if (params.m_volume.Length() > 1) source->SetVolume(params.m_volume.Evaluate(time));
        if (params.m_pitch.Length() > 1) source->pitch = params.m_pitch.Evaluate(time);
    }
    if (params.m_stopOnEnd) source->Stop();
}

void AudioSourceControl::Stop() {
    StopAllRoutines();
    if (const Handle<AudioSource> source = GetAudioSource()) source->Stop();
}

}  // namespace KW::Audio
