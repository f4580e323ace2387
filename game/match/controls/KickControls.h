#pragma once

#include <limits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Kicks at goal: an aim bar and a power bar swing to and fro, and a tap stops each in turn. On a segmented aim bar,
/// a worse aim asks for more power.
class KickControls final : public Engine::Component {
public:
    ENGINE_ENUM(eKickPhase, Power, Aim, Locked);

    static constexpr float MAX_KICK_ANGLE = 15;            ///< Degrees, over half of the aim bar.
    static constexpr float MAX_KICK_DISTANCE_OFFSET = 15;  ///< Metres that full power has to spare.
    static constexpr float KICK_AIM_SPEED_MULTIPLIER = 0.25f;
    static constexpr float CANT_FAIL_MAX_KICK_ANGLE = 10;
    static constexpr float CANT_FAIL_MAX_KICK_DISTANCE_OFFSET = 35;
    static constexpr float CANT_FAIL_SLIDER_SPEED_MODIFIER = 0.1f;

    static void Describe(Engine::Type<KickControls>& type);

    // The bars (KickControls.cpp).
    void Init();
    void Refresh();
    /// Says whether it took the press.
    bool HandlePress();
    bool ShouldAllowConfirm() const;
    eKickPhase KickPhase() const { return m_kickPhase; }
    /// Good from -1 to 1. Like the power, it is never within 5% of its mark, so that no kick is in doubt.
    float GetAimLerp(bool useFirstSegment = false) const;
    /// Good from 1 up.
    float GetPowerLerp() const;
    /// The place on the aim bar that has this value.
    float InverseEvaluate(float value) const;
    float MaxKickAngle() const { return CantFailMode ? CANT_FAIL_MAX_KICK_ANGLE : MAX_KICK_ANGLE; }
    float MaxKickDistanceOffset() const {
        return CantFailMode ? CANT_FAIL_MAX_KICK_DISTANCE_OFFSET : MAX_KICK_DISTANCE_OFFSET;
    }

    // The kick (KickControlsKick.cpp).
    /// Where the bars send the ball, on the ground. It uses up CantFailMode.
    Engine::Vector3 GetKickTarget();
    float GetKickAngle() const { return m_successKickAngle * GetAimLerp(); }

    Engine::Event<eKickPhase> m_onKickPhaseChange;
    Engine::Event<> m_onKickArrowLocked;
    Engine::Event<bool /*good*/> m_onGoalKick;
    Engine::Event<> m_tutorialKickTriggered;
    Engine::Event<> m_kickPhaseFailed;  ///< A bad tap was refused in CantFailMode.

    bool CantFailMode = false;
    int AimSegmentHit = 0;  ///< From 0, the best, to 3, a miss.

private:
    void Update() override;
    void OnDestroy() override;
    void DrawDebugPage();

    void PrepareKick();
    void ShowAids();
    void SetAimThresholds(Engine::Vector3 toPost);
    void SetPowerThresholds(float distance);
    void UpdateSliderSpeed();
    void ShowBars(bool isKickState);
    void Swing(float& slider, float& direction) const;
    void UpdateAimBar();
    void UpdatePowerBar();
    void ForceKick();

    bool IsGoodAim() const { return std::abs(GetAimLerp()) <= 1; }
    bool IsGoodPower() const { return GetPowerLerp() >= 1; }
    float AimValue() const { return 2 * Engine::Clamp01(m_aimCurve.Evaluate(m_horizSlider)) - 1; }
    void ConfirmKickSlider();
    /// Leaves the one power threshold that the aim has earned. False when it has missed every segment.
    bool ChoosePowerThreshold();
    void AdvancePhase();
    void SetPhase(eKickPhase phase);

    static bool IsKickState();
    static bool HasKickerArrived();
    /// Metres over level ground for a kick that leaves at this speed.
    static float RangeOf(float speed);
    void MakeBarsGood();
    void PreviewKickArc(float feedbackLevel);
    static void ShowKickArcTo(Engine::Vector3 groundPos, Engine::Color color);
    Engine::Routine KickBall();

    Engine::Handle<Engine::Transform> m_kickOffAnchor;
    Engine::Curve m_aimCurve;
    Engine::Curve m_powerCurve;
    Engine::Gradient m_kickArcFeedback;  ///< By quality.
    Engine::Gradient m_kickArcConfirm;   ///< By seconds since a tap.
    float m_kickArcFadeTime = 1;
    bool m_showArcDuringKick = false;
    bool m_kickShowAngleFirst = true;
    bool m_forceKickPhaseOnHolderReceive = true;
    bool m_forceKickPhaseOnKickerArrive = true;
    bool m_showKickBars = true;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eKickPhase m_kickPhase = eKickPhase::Locked;
    bool m_multiSegmentMode = false;
    float m_vertSlider = 0;
    float m_vertSliderDir = 1;
    float m_horizSlider = 0;
    float m_horizSliderDir = 1;
    float m_sliderSpeed = 1;
    // Best first.
    std::vector<float> m_vertThresholds;
    std::vector<float> m_horizThresholds;
    float m_maxKickDistance = 0;  ///< At full power.
    float m_successKickPowerThreshold = 0;
    float m_successKickAngle = 0;  ///< Degrees from straight ahead to the inside of an upright.
    float m_kickConfirmTime = 0;   ///< Game time.
    /// Unscaled time, refused taps included; never, before the first.
    float m_lastConfirmTime = -std::numeric_limits<float>::infinity();
};

}  // namespace Brim
