/*
 * Moves the ball between players: snaps, hand-offs, throws and kicks let it go, and catches,
 * fumbles and swats decide where it ends up. Throws and drops pass through BallReleased, which
 * empties the holder, tells the catch manager who may catch, and moves the play state on. While
 * nobody holds the ball, UpdateBall flies it and either judges a goal kick or asks the catch
 * manager for an outcome. A catch closes the circle through GiveBallToPlayer. The play state, the
 * holder and m_fumble are shared throughout, so a release must read the old state before it
 * changes it.
 */
#include "engine/core/Time.h"
#include "engine/platform/StackTrace.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/GoalKick.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Vector3;
using Engine::Axis::Up;

constexpr float kSnapHeight = 1;
/// The share of its speed that a ball keeps when it is knocked away, and that the goal's frame may throw it sideways.
constexpr float kDeflection = 0.25f;

/// Whether a receiver can make for the catch without turning back on his route.
bool IsCatchInCone(const Player& receiver, Vector3 catchPos) {
    // Near catches and standing receivers pass at once; only a moving receiver further off is held
    // to the angle. The zero test comes before the angle, which has no meaning for a velocity
    // without direction.
    const Vector3 toCatch = catchPos - receiver.CurrentPos;
    const InGameModeSetup& setup = InGameModeSetup::Current();
    return Engine::SqrLength(toCatch) <= setup.MoveToCatchRangeSq() || receiver.Velocity == Vector3(0) ||
           Engine::Angle(receiver.Velocity, toCatch) < setup.GameplayConfig->m_catchSettings.m_routeToCatchAngle;
}

}  // namespace

void Game::GiveBallToPlayer(Engine::Handle<Player> player) {
    // LastBallHolder outlives the release, so the thrower is still known when m_ballHolder is
    // empty. The player must not be empty.
    m_ballHolder = LastBallHolder = player;
    player->GiveBall(m_ball);
}

void Game::SetAim(const Aim& aim) {
    AimPos = aim.aimCentre;
    // The flag is set before the event, so the start is raised once per aim, while the update
    // follows on each call.
    if (!std::exchange(m_isAiming, true)) {
        m_onStartAim.Raise();
        m_qb->SetIsAiming(true);
    }
    m_onUpdateAim.Raise(aim);
}

void Game::CancelAim() {
    if (!std::exchange(m_isAiming, false)) return;
    m_onCancelAim.Raise();
    m_qb->SetIsAiming(false);
}

void Game::UpdateHandoff() {
    // The hand-off cannot repeat: its release turns Snap into Thrown, and the snap receiver no
    // longer holds the ball.
    if (m_playState != ePlayState::Snap || !RunningPlayHandoff) return;
    if (!m_ballHolder || m_ballHolder != m_snapReceiver || m_ballHolder->IsDiving()) return;
    if (!PlayManager::Instance()->LastOffensive->IsRunningPlay) return;

    const Engine::Handle<Player> runningBack = GetPlayer(eRole::rb);
    if (runningBack && runningBack->ShouldReceiveHandoff(m_snapReceiver))
        PassTo(runningBack, Ball::GetThrowSpeed(0, m_snapReceiver->Stats->ThrowDist(), m_gravity));
}

void Game::PassTo(const Engine::Handle<Player>& player, float throwSpeed) {
    // The snap goes to where its receiver stands, without prediction and at a lower height than
    // other passes.
    if (player == m_snapReceiver)
        return PassTo(player->CurrentPos, throwSpeed, kSnapHeight, false, eSpecialPlayerType::None);

    // Other receivers are led. Over 12 metres at 6 metres a second the ball needs 2 seconds, so it
    // is aimed where the player should be 2 seconds from now. The speed must not be zero.
    const float flightTime = Engine::Distance(player->CurrentPos, m_ballHolder->CurrentPos) / throwSpeed;
    PassTo(player->PredictPos(flightTime, false), throwSpeed, m_catchManager->m_idealCatchPosHeight, false,
           eSpecialPlayerType::None);
}

void Game::PassTo(Vector3 groundPos, float throwSpeed, float heightOffset, bool showTrail,
                  eSpecialPlayerType specialPlayerType) {
    if (!ExpectBallHolder("BallReleased")) return;
    m_ballHolder->SetIsAiming(false);
    const Vector3 lift = Up * heightOffset;
    // The ball must be thrown before BallReleased, which reads its new velocity and gravity.
    m_ball->ThrowAt(lift, groundPos + lift, throwSpeed, m_gravity, showTrail, specialPlayerType);
    BallReleased();
}

void Game::PassToAngle(Vector3 groundPos, float angle, float gravity, bool showTrail,
                       eSpecialPlayerType specialPlayerType) {
    if (!ExpectBallHolder("BallReleased")) return;
    m_ballHolder->SetIsAiming(false);
    const Vector3 lift = Up * BALL_THROW_HEIGHT;
    m_ball->ThrowAtAngle(lift, groundPos + lift, angle, gravity, showTrail, specialPlayerType);
    BallReleased();
}

void Game::DropBall() {
    // Dropping with empty hands is a normal case here, so it is not logged as the throws log it.
    if (!m_ballHolder) return;
    m_ballHolder->DropBall();
    BallReleased();
}

void Game::BallReleased() {
    // The time to rise and fall back to the height of release. Flights under a second are averaged
    // with one second: an upward speed of 1.96 under a gravity of 9.8 gives 0.4, which becomes
    // 0.7.
    const float airTime = 2 * m_ball->Velocity.y / m_ball->Gravity;
    PredictedThrowTime = airTime >= 1 ? airTime : (airTime + 1) / 2;
    if (!ExpectBallHolder("BallReleased")) return;

    // Listeners are told while the thrower still has the ball.
    if (m_playState == ePlayState::Snap) m_ballHolder->m_onPostThrown.Raise();
    m_ballHolder->RemoveBall();
    ClearBallHolder();
    EligibleReceivers.clear();
    // The state is still the one before the release. From these two the ball is a snap meant for
    // one player; from the others it is open to a catch. The ball's own gravity is passed on,
    // since PassToAngle takes one that may differ from m_gravity.
    if (m_playState == ePlayState::Prep || m_playState == ePlayState::GoalPrep) {
        m_catchManager->StartSnap(m_ball, m_snapReceiver);
    } else {
        m_catchManager->StartNewCatchOpportunity(m_ball, m_ball->Gravity, LastBallHolder);
    }

    // One release moves the play one stage on. In states not named here, such as a drop by a
    // runner, the state is left for others to change.
    switch (m_playState) {
        case ePlayState::Prep: return Snap();
        case ePlayState::Snap: ChangeState(ePlayState::Thrown); return UpdateCatchCones(false);
        case ePlayState::GoalPrep: ChangeState(ePlayState::GoalSnap); return PlayStarted();
        case ePlayState::GoalSnap: return ChangeState(ePlayState::GoalKicked);
        case ePlayState::KickOffPrep:
            ChangeState(ePlayState::KickOffKicked);
            UpdateCatchCones(true);
            return PlayStarted();
        default: return;
    }
}

void Game::UpdateCatchCones(bool isKickOff) {
    // Only the player's own team is tested against its routes; opponents may go for any ball, and
    // on a kick-off everyone may.
    for (const auto& player : m_players)
        player->IsCatchInCone = isKickOff || !player->IsPlayerTeam() || IsCatchInCone(*player, m_ball->CatchPos);
}

void Game::UpdateBall() {
    Ball& ball = *m_ball;
    ball.UpdateScale();
    // A held ball still needs its scale, but its flight is skipped, as it is for a hidden ball or
    // one waiting in Prep.
    if (m_ballHolder || !ball.GetSceneObject()->ActiveSelf() || m_playState == ePlayState::Prep) return;

    ball.UpdatePosition();
    if (m_playState == ePlayState::GoalKicked) {
        UpdateGoalKick();
    } else if (m_playState != ePlayState::EndOfPlay) {
        // After the end of the play the ball flies on, but nobody can catch it.
        UpdateCatch();
    }
}

void Game::UpdateGoalKick() {
    Ball& ball = *m_ball;
    const eGoalKick kick = JudgeGoalKick(*m_field, ball.GetTransform()->Position(), ball.Velocity, PlayDirection);
    // A short kick is undecided until it bounces, as it may yet reach the goal.
    if (kick == eGoalKick::Short && !ball.HasBounced) return;

    if (kick == eGoalKick::HitFrame) {
        ball.Velocity.z = -ball.Velocity.z;
        // The random value is spread from -1 to 1, so a ball at 20 metres a second is thrown up to
        // 5 to either side. Hitting the frame then counts as a miss.
        ball.Velocity.x += Engine::Length(ball.Velocity) * kDeflection * (2 * GameRandom::Value() - 1);
    }
    ProcessScript(kick == eGoalKick::Good ? eScriptEvent::GoalKickSuccess : eScriptEvent::GoalKickFail);
}

void Game::UpdateCatch() {
    Engine::Handle<Player> catcher;
    switch (m_catchManager->UpdateCatch(catcher)) {
        case Brim::CatchManager::eResult::Active: return;
        case Brim::CatchManager::eResult::Idle: return UpdateLooseBall();
        case Brim::CatchManager::eResult::Fumble: return PlayerFumbleCatch(*catcher);
        case Brim::CatchManager::eResult::Catch: PlayerCaughtBall(catcher); return m_onPlayerCatch.Raise("Catch");
        case Brim::CatchManager::eResult::Swat:
            PlayerSwatCatch(m_catchManager->SwatDirection);
            return m_onPlayerCatch.Raise("Swat");
    }
}

void Game::UpdateLooseBall() {
    if (!IsPlayActive()) return;
    // A bounce ends the run of completed passes, but a kick-off is no pass.
    if (m_ball->HasBounced && !IsKickOff()) GoodThrowCount = 0;
    ProcessScript(eScriptEvent::BallInAir);

    Engine::Handle<Player> catcher;
    bool isFumble = false;
    // The state is asked again because the script, just run, may have ended the play.
    if (!m_fumble && IsPlayActive() && m_catchManager->CheckForNewCatch(catcher, isFumble))
        m_onStartCatch.Raise(catcher, isFumble);
}

void Game::PlayerCaughtBall(Engine::Handle<Player> catcher) {
    // The recorded spot moves halfway to the catcher: a catch at 10 by a player at 12 is put at
    // 11.
    m_ball->CatchPos = Engine::Lerp(m_ball->CatchPos, catcher->CurrentPos, 0.5f);
    BallCatcher = catcher;
    GiveBallToPlayer(catcher);

    const eRole role = catcher->Role;
    // Taking the snap is no completed pass: the play state stays, and the receivers, cleared at
    // the release, are listed anew.
    if (role == eRole::qb) {
        RefreshUi = true;
        ListEligibleReceivers();
    } else if (role == eRole::h) {
        // The state stays here too; the next release from GoalSnap makes it GoalKicked.
        EligibleReceivers.clear();
        catcher->PlaceBallForKicker();
    } else if (catcher->IsPlayerTeam()) {
        // Steering from before the catch must not carry over to the new runner. A kick return does
        // not count as a completed pass.
        IsManualMoving = false;
        if (role != eRole::kr) ++GoodThrowCount;
        ChangeState(role == eRole::kr ? ePlayState::KickOffRunner : ePlayState::Runner);
        if (catcher->IsJumping()) m_ball->JumpCatchEffect();
    } else {
        GoodThrowCount = 0;
        ChangeState(ePlayState::Intercept);
    }
    // The script runs last, so that it finds the new holder and state in place.
    ProcessScript(eScriptEvent::Catch);
}

void Game::PlayerFumbleCatch(const Player& catcher) {
    const Vector3 away = Engine::ProjectOnPlane(m_ball->GetTransform()->Position() - catcher.CurrentPos, Up);
    // As long as `away` and at right angles to it, so the ball leaves at 45 degrees to the left or
    // right of its line from the catcher.
    const Vector3 aside = glm::cross(Up, away) * (GameRandom::Value() > 0.5f ? 1.0f : -1.0f);
    DeflectBall(Engine::Normalized(away + aside));
}

void Game::PlayerSwatCatch(Vector3 swatDirection) {
    DeflectBall(swatDirection);
    m_ball->MatchArcToPosition();
}

void Game::DeflectBall(Vector3 direction) {
    // From here UpdateLooseBall starts no new catch. The direction should have unit length, as it
    // scales the speed: 20 becomes 5.
    m_fumble = true;
    m_ball->Velocity = direction * Engine::Length(m_ball->Velocity) * kDeflection;
    m_ball->KillAllLerps();
}

void Game::ClearBallHolder() {
    // Without a holder the earlier record stays, so it keeps describing the clearing that really
    // took the ball away.
    if (!m_ballHolder) return;
    m_ballHolderClear = {Engine::CapturedStack::Take(), m_playState, Engine::Time::LevelRealtime()};
    m_ballHolder = nullptr;
}

void Game::LogBallHolderClear() const {
    // The time sent is how long ago the holder was cleared, not when.
    KW::CoreAnalytics::Log("ballholder_clear",
                           {{"stack", m_ballHolderClear.stack.Text()},
                            {"state", Engine::EnumName(m_ballHolderClear.state)},
                            {"realtime", Engine::Time::LevelRealtime() - m_ballHolderClear.realTime}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

bool Game::ExpectBallHolder(const char* operation) const {
    if (m_ballHolder) return true;
    KW::Debug::LogErrorFormat("Null ball holder in {0}, play state: {1}, last state: {2}", operation, m_playState,
                              m_lastPlayState);
    LogBallHolderClear();
    return false;
}

}  // namespace Brim
