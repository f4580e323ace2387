/*
 * Reads one touch as a small state machine and turns it into jukes, dives and sprints for the ball
 * carrier. From Ready, a touch makes the pad Active; a long enough swipe then leads to a juke or
 * dive state, while a lift opens a short window in which a new touch sprints. Beside this,
 * Update() tells the UI whether sprinting is possible and runs the clocks behind the sprint hint,
 * which are saved between sessions.
 */
#include "game/match/controls/SkillsGestureControlArea.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

namespace Prefs = KW::PerPlayerPrefs;

constexpr const char* kTimeSinceSprintKey = "sprint_tutorial:time_since_sprint";
constexpr const char* kNumSprintsKey = "sprint_tutorial:num_sprints";
constexpr float kSprintTapSeconds = 0.5f;
constexpr float kDefaultSwipePixels = 55;

const Engine::Handle<Player>& Carrier() { return Game::Instance()->BallHolder(); }

// Also true when nobody has the ball, so code that gets past this check may use Carrier()
// directly.
bool IsCarrierBusy() { return !Carrier() || Carrier()->IsDiving() || Carrier()->IsJumping() || Carrier()->IsJuking(); }

}  // namespace

ENGINE_REGISTER(SkillsGestureControlArea);

void SkillsGestureControlArea::Start() {
    const TutorialParams& params = *TutorialParams::Instance();
    m_sprintEnabled = InGameModeSetup::Current().GameplayConfig->m_runSettings.m_sprintEnabled;
    m_secondsToShowSprint = params.m_secondsToShowSprintTutorial;
    m_sprintTimeToRegister = params.m_sprintTimeToRegister;
    // With nothing saved, the wait counts as already served, so the hint can show at the first
    // chance to sprint.
    m_timeSinceSprint = Prefs::GetFloat(kTimeSinceSprintKey, m_secondsToShowSprint);
    m_numSprints = Prefs::GetInt(kNumSprintsKey);

    const auto player = PlayerData::Instance();
    // Decided once here: passing the sprint limit later does not switch the hint off until the
    // next Start().
    m_enableSprintTutorial = m_numSprints < params.m_sprintsToDisableTutorial && player &&
                             player->Level() >= params.m_minLevelToEnableSprintTutorial;
}

void SkillsGestureControlArea::OnEnable() {
    if (!Game::Instance()) return;
    m_timeSprinting = 0;
    m_dd->SetVariable("show_sprint_tutorial", false);
    BecomeReady();
}

void SkillsGestureControlArea::OnDisable() {
    // The pad can be disabled before Start() has loaded these; saving the unset values would
    // overwrite the stored ones.
    if (m_timeSinceSprint == UNSET || m_numSprints < 0) return;
    Prefs::SetFloat(kTimeSinceSprintKey, m_timeSinceSprint);
    Prefs::SetInt(kNumSprintsKey, m_numSprints);
}

void SkillsGestureControlArea::Update() {
    UpdateGesture();
    const bool isSprinting = Carrier() && Carrier()->IsBoosted();
    const bool canSprint = CanSprint();
    // Set in every frame, and only shown.
    m_dd->SetVariableIfChanged("is_sprinting", isSprinting);
    m_dd->SetVariableIfChanged("can_sprint", canSprint);
    if (m_enableSprintTutorial) UpdateSprintHint(isSprinting, canSprint);
}

void SkillsGestureControlArea::SetState(eState state) {
    m_state = state;
    m_dd->SetVariable("state", state);
}

void SkillsGestureControlArea::UpdateGesture() {
    if (m_state == eState::Active) return UpdateActive();
    if (IsCarrierBusy()) return;
    if (Touch().IsDown) {
        // A finger still down once the juke time is over begins a new gesture without being
        // lifted.
        if (!IsFollowingThrough()) StartGesture();
    } else if (m_state != eState::Ready) {
        BecomeReady();
    }
}

/// The rest of a swipe must not count as more jukes, each of which costs stamina.
bool SkillsGestureControlArea::IsFollowingThrough() const {
    const bool hasJuked = m_state == eState::JukeLeft || m_state == eState::JukeRight;
    return hasJuked && Engine::Time::LevelNow() - m_jukeTime < Player::JUKE_TIME;
}

void SkillsGestureControlArea::UpdateActive() {
    // UNSET means the finger has not left since the gesture began. A running countdown cannot be
    // mistaken for it, as BecomeReady() ends the gesture in the same frame that the time reaches
    // zero or less.
    const bool wasLifted = m_deactivateTime != UNSET;
    if (Touch().IsDown) {
        if (IsCarrierBusy()) return;
        return wasLifted ? StartGesture() : ReadGesture();
    }
    m_deactivateTime = wasLifted ? m_deactivateTime - Engine::Time::DeltaTime() : kSprintTapSeconds;
    if (m_deactivateTime <= 0) BecomeReady();
}

void SkillsGestureControlArea::BecomeReady() {
    m_deactivateTime = UNSET;
    SetState(eState::Ready);
    MovePadHome();
}

void SkillsGestureControlArea::StartGesture() {
    // Both tests need the old state, so SetState() comes last. Ready means a first touch, which
    // brings the pad under the finger; Active means a second tap, which sprints. UpdateActive()
    // has by then made sure that there is a carrier, which CanSprint() alone does not.
    if (m_state == eState::Ready) MovePadTo(Touch().StartPosition);
    if (m_state == eState::Active && CanSprint()) Carrier()->BoostRun();
    m_deactivateTime = UNSET;
    SetState(eState::Active);
}

void SkillsGestureControlArea::ReadGesture() {
    const Engine::Vector2 swipe = Touch().Delta();
    if (Engine::Length(swipe) <= SwipeThreshold()) return;
    // Up to 45 degrees either side of straight up is a dive: (30, 40) dives, (40, 30) jukes right.
    // Downward swipes juke too, by their sideways part, so (-10, -60) goes left.
    if (swipe.y >= std::abs(swipe.x)) {
        SetState(eState::Dive);
        return Carrier()->DiveWithBall();
    }
    const float side = Engine::Sign(swipe.x);
    SetState(side > 0 ? eState::JukeRight : eState::JukeLeft);
    m_jukeTime = Engine::Time::LevelNow();
    // The cross product gives the carrier's own right or left: facing (0, 0, 1), a swipe to the
    // right yields (1, 0, 0).
    Carrier()->Juke(glm::cross(Carrier()->Forward(), -side * Engine::Axis::Up));
}

/// Asked each time, since a window can change its size.
float SkillsGestureControlArea::SwipeThreshold() const {
    const float inches = InGameModeSetup::Current().GameplayConfig->m_screenInchesToPerformSkill;
    // For example, 0.25 inches at 160 DPI asks for more than 40 pixels.
    return inches > 0 ? inches * KW::DeviceSettings::GetScreenDPI() : kDefaultSwipePixels;
}

bool SkillsGestureControlArea::CanSprint() const {
    // Before the handoff there is no carrier whose stamina could be asked, so a running play alone
    // is enough.
    return m_sprintEnabled && (Carrier() ? Carrier()->HasStaminaForSpecial() : Game::Instance()->RunningPlayHandoff);
}

void SkillsGestureControlArea::UpdateSprintHint(bool isSprinting, bool canSprint) {
    const float deltaTime = Engine::Time::DeltaTime();
    if (isSprinting) {
        // Comparing before and after the addition counts each sprint once, in the frame where it
        // passes the limit; shorter bursts do not restart the wait.
        const bool wasCounted = m_timeSprinting > m_sprintTimeToRegister;
        m_timeSprinting += deltaTime;
        if (m_timeSprinting > m_sprintTimeToRegister) {
            m_timeSinceSprint = 0;
            if (!wasCounted) ++m_numSprints;
        }
    } else if (canSprint) {
        // When the carrier neither sprints nor could, both clocks stand still, so time without
        // stamina does not bring the hint nearer.
        m_timeSinceSprint += deltaTime;
        m_timeSprinting = 0;
    }
    m_dd->SetVariableIfChanged("show_sprint_tutorial",
                               canSprint && !isSprinting && m_timeSinceSprint >= m_secondsToShowSprint);
}

}  // namespace Brim
