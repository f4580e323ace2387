#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "framework/core/values/CurveUtils.h"
#include "framework/core/values/NormalisedAnimationCurve.h"

namespace KW::Audio {

/// Fades the volume and pitch of the source on its object, or plays it along authored curves.
class AudioSourceControl final : public Engine::Component {
public:
    struct ControlledPlayParams {
        static void Describe(Engine::Type<ControlledPlayParams>& type);

        float GetPlayTime() const;

        std::string m_id;
        NormalisedAnimationCurve m_volume;  ///< With fewer than two keys, a curve does nothing.
        NormalisedAnimationCurve m_pitch;
        float m_playTime = 0;  ///< 0 takes it from the curves.
        bool m_stopOnEnd = false;
    };

    static void Describe(Engine::Type<AudioSourceControl>& type);

    /// The source on this object, or else the one that a proxy on it hands out.
    Engine::Handle<Engine::AudioSource> GetAudioSource() const;

    bool IsVolumeBusy() const { return m_volumeRoutine.IsRunning(); }
    bool IsPitchBusy() const { return m_pitchRoutine.IsRunning(); }
    bool IsBusy() const { return IsVolumeBusy() || IsPitchBusy(); }

    void FadeToVolume(float volume, float time, CurveUtils::CurveType transitionType);
    void FadeToPitch(float pitch, float time, CurveUtils::CurveType transitionType);
    void ControlledPlay(const std::string& id);
    void Stop();

private:
    enum class eProperty { Volume, Pitch };

    void OnDisable() override { StopAllRoutines(); }

    Engine::Routine Fade(eProperty property, float target, float time, CurveUtils::CurveType transitionType);
    Engine::Routine PlayAlong(ControlledPlayParams params);

    std::vector<ControlledPlayParams> m_controlledPlayParams;
    Engine::RoutineHandle m_volumeRoutine;
    Engine::RoutineHandle m_pitchRoutine;
};

}  // namespace KW::Audio
