/*
 * Decides the match's time scale afresh on every update. Event callbacks never set the speed
 * themselves: they write the seconds of slow motion left into one shared timer, and `Update` turns
 * that timer, the pause flags and the forced speed into a scale. A later event replaces the time
 * left instead of adding to it. The aim's slow motion is armed when a play reaches `Prep` and used
 * up by the first aim after that, while dives are heard from the current ball carrier alone.
 */
#include "game/match/flow/InGameSlowMo.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

// Play at this scale runs at a quarter of real time, which is where the factor 4 in
// `CalcSlowMoTime` comes from.
constexpr float kSlowestScale = 0.25f;

// Real seconds. The last one of each eases back to full speed.
constexpr float kCatchSeconds = 3;
constexpr float kGoalSnapSeconds = 4;
constexpr float kDiveSeconds = 3;
constexpr float kCelebrationDiveSeconds = 3.8f;
constexpr float kBriefSeconds = 1.5f;

/// The step shrinks with the scale, so that slow motion is as smooth as the rest.
void SetSpeed(float scale) {
    Engine::Time::SetTimeScale(scale);
    // A scale of 0 keeps the last step, since a fixed step can't have zero length. At 0.25 the
    // step is about 0.0083 seconds; the cap at 1 stops a faster forced speed from making the
    // physics coarser.
    if (scale > 0) Engine::Time::SetFixedDeltaTime(std::min(scale, 1.0f) * InGameSlowMo::BASE_FIXED_TIME_DELTA);
}

}  // namespace

ENGINE_REGISTER(InGameSlowMo);

void InGameSlowMo::Describe(Engine::Type<InGameSlowMo>& type) {
    type.Handler("ApplySlowMotion", &InGameSlowMo::ApplySlowMotion);
}

void InGameSlowMo::ApplySlowMotion() { m_slowMotionTime = kBriefSeconds; }

void InGameSlowMo::Start() {
    m_game = Game::Instance();
    m_game->m_onStartCatch.Add(this, &InGameSlowMo::OnStartCatch);
    m_game->m_onPlayStateChanged.Add(this, &InGameSlowMo::OnPlayStateChanged);
    m_game->m_onStartAim.Add(this, &InGameSlowMo::OnStartAim);
    GameScreen::Instance()->KickControls()->m_onKickPhaseChange.Add(this, [this](KickControls::eKickPhase phase) {
        // Once the kick is locked, slow motion still running ends without easing out.
        if (phase == KickControls::eKickPhase::Locked) m_slowMotionTime = 0;
    });
}

void InGameSlowMo::Update() {
    // The order is the priority: a pause beats a forced speed, and both leave the timer untouched,
    // so slow motion resumes with the time it had left.
    if (TutorialPause || MenuPause || DebugPause) {
        SetSpeed(0);
    } else if (ForceSlowMoSpeed >= 0) {
        SetSpeed(ForceSlowMoSpeed);
    } else if (m_slowMotionTime > 0) {
        // Unscaled time is needed here, as scaled time would make slow motion stretch its own
        // length.
        m_slowMotionTime -= Engine::Time::UnscaledDeltaTime();
        // The climb takes the last second: with 0.5 left the scale is 0.25 + 0.75 * 0.5 = 0.625.
        SetSpeed(Engine::Lerp(kSlowestScale, 1, 1 - m_slowMotionTime));
    } else {
        SetSpeed(1);
    }
}

// The time scale outlives this component, so a match left while paused would otherwise leave the
// engine stopped.
void InGameSlowMo::OnDestroy() { SetSpeed(1); }

void InGameSlowMo::OnPlayStateChanged(ePlayState, ePlayState newState) {
    const bool isOurRun = newState == ePlayState::Runner || newState == ePlayState::KickOffRunner;
    // Runs on every change of state, so that leaving a run also drops the old carrier's
    // subscription.
    WatchRunner(isOurRun ? m_game->BallHolder() : nullptr);
    if (newState == ePlayState::Prep) ArmAimSlowMo();
    if (newState == ePlayState::GoalSnap) m_slowMotionTime = kGoalSnapSeconds;
    if (newState == ePlayState::Thrown) m_slowMotionTime = 0;
}

void InGameSlowMo::OnStartCatch(const Engine::Handle<Player>& catcher, bool isFumble) {
    if (!isFumble && (catcher->IsDiving() || catcher->IsJumping())) m_slowMotionTime = kCatchSeconds;
}

void InGameSlowMo::OnStartAim() {
    // `std::exchange` disarms the flag, so a second aim in the same play runs at full speed.
    if (m_throwingSlowMoEnabled && std::exchange(m_slowMoOnAim, false)) m_slowMotionTime = m_qbSlowmoDuration;
}

void InGameSlowMo::OnRunnerDive() {
    const Player::eDive dive = m_runner->DiveType;
    if (!m_runner->WithinDiveDistanceToEndZone(dive)) return;
    if (dive == Player::eDive::DiveWithBall) m_slowMotionTime = kDiveSeconds;
    if (dive == Player::eDive::CelebrationDive) m_slowMotionTime = kCelebrationDiveSeconds;
    // Raised for a dive of whichever type, once it is within reach of the end zone.
    m_slowmoDive.Raise();
}

void InGameSlowMo::ArmAimSlowMo() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    m_slowMoOnAim = true;
    m_throwingSlowMoEnabled = setup.EnableQBSlowMo();
    m_qbSlowmoDuration = setup.QbSlowmoDuration();
    // A mod overrides the setup's duration. Of several the last readable one wins, and text that
    // is no number leaves the value found so far.
    for (const std::string& value : setup.m_gameplayMods.ValuesOf(GameplayMods::eModType::slowmo_duration))
        m_qbSlowmoDuration = Engine::ParseFloat(value).value_or(m_qbSlowmoDuration);
}

void InGameSlowMo::WatchRunner(Engine::Handle<Player> runner) {
    // Removing before adding keeps one subscription when the same player is passed twice in a row.
    if (m_runner) m_runner->m_onDive.Remove(this);
    m_runner = std::move(runner);
    if (m_runner) m_runner->m_onDive.Add(this, &InGameSlowMo::OnRunnerDive);
}

}  // namespace Brim
