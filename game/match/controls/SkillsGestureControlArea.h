#pragma once

#include "engine/core/Global.h"
#include "game/match/controls/ControlPad.h"

namespace Brim {

/// The runner's pad: a swipe sideways jukes, a swipe upwards dives, and a second touch soon after the first sprints.
/// It also reminds a player who has not sprinted for a while.
class SkillsGestureControlArea final : public ControlPad {
public:
    ENGINE_ENUM(eState, Off, Ready, Active, JukeLeft, JukeRight, Dive);

    /// Kept for the developers' controls page; the pad does not read them.
    struct Tunables {
        float BUTTON_X = 0.25f;
        float BUTTON_Y = 0.25f;
        bool RECENTER_SKILLS_ON_TAP = true;  ///< The skills button moves to where a tap lands.
    };
    static inline Engine::Global<Tunables> g_tunables;

    SkillsGestureControlArea() : ControlPad(eHalf::Right) {}

private:
    static constexpr float UNSET = -1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetState(eState state);
    void UpdateGesture();
    bool IsFollowingThrough() const;
    void UpdateActive();
    void BecomeReady();
    void StartGesture();
    void ReadGesture();
    float SwipeThreshold() const;
    bool CanSprint() const;
    void UpdateSprintHint(bool isSprinting, bool canSprint);

    eState m_state = eState::Off;
    float m_deactivateTime = UNSET;  ///< Seconds left in which a new touch sprints.
    float m_jukeTime = 0;
    bool m_sprintEnabled = true;

    bool m_enableSprintTutorial = false;
    float m_timeSinceSprint = UNSET;
    int m_numSprints = -1;
    float m_timeSprinting = 0;
    float m_secondsToShowSprint = 60;
    float m_sprintTimeToRegister = 0.5f;
};

}  // namespace Brim
