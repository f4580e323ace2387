/*
 * Turns the stopped aim and power bars into a spot on the ground, then kicks the ball or draws a
 * preview arc to it. GetKickTarget() serves both: aim sets the direction, and power scales the
 * range of a shot that clears the goal. KickBall() waits frame by frame until the ball is held and
 * the kicker has arrived.
 */
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/effects/LineRenderer.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/GameUI.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr float kCorrectionStep = 0.001f;

float KickAngle() { return Game::Instance()->m_kickAngle * DegToRad; }

void SetArcColor(Color color) { GameUI::Instance()->m_goalKickArc->OwnMaterial()->SetMainColor(color); }

}  // namespace

bool KickControls::IsKickState() {
    const auto game = Game::Instance();
    return game && (game->PlayState() == ePlayState::GoalPrep || game->PlayState() == ePlayState::GoalSnap);
}

bool KickControls::HasKickerArrived() {
    const Player& kicker = *Game::Instance()->GetPlayer(eRole::k);
    return kicker.Plan == ePlan::KickBall && IsZero(kicker.PlanTargetPos() - kicker.Position());
}

float KickControls::RangeOf(float speed) {
    return speed * speed * std::sin(2 * KickAngle()) / Game::Instance()->m_gravity;
}

Vector3 KickControls::GetKickTarget() {
    if (std::exchange(CantFailMode, false)) MakeBarsGood();
    const Game& game = *Game::Instance();
    const Vector3 holder = game.GetPlayer(eRole::h)->Position();
    const float goalZ = game.PlayDirection.z * game.m_field->m_distanceToGoal;
    // Sideways distance is measured from x = 0, so an aim of 0 points there on the goal line
    // wherever the holder stands.
    const Vector3 toGoal = Vector3(std::tan(GetKickAngle() * DegToRad) * (goalZ - holder.z), 0, goalZ) - holder;

    const float distance = Length(toGoal);
    // Projectile formula solved for the speed that clears the goal height at this distance; rise
    // must be above zero for a real root. At 45 degrees, 30 away, 3 high and gravity 9.8, rise is
    // 18.2, speed 18.5 and range 34.9, where a power of 1 lands.
    const float rise = distance * std::sin(KickAngle()) - (game.m_field->m_goalHeight - holder.y);
    const float speed = std::sqrt(0.5f * game.m_gravity * distance * distance / (std::cos(KickAngle()) * rise));
    return holder + Normalized(toGoal) * RangeOf(speed) * GetPowerLerp();
}

// Small steps stop at the first good value, which keeps the kick close to the taps. The second
// test ends each loop at its goal value even if nothing on the way was good.
void KickControls::MakeBarsGood() {
    while (!IsGoodAim() && m_horizSlider != 0.5f) m_horizSlider = MoveTowards(m_horizSlider, 0.5f, kCorrectionStep);
    while (!IsGoodPower() && m_vertSlider != 1) m_vertSlider = MoveTowards(m_vertSlider, 1, kCorrectionStep);
}

void KickControls::PreviewKickArc(float feedbackLevel) {
    if (!m_showArcDuringKick) return;
    const Color base = m_kickArcFeedback.Evaluate(feedbackLevel);
    const Color flash = m_kickArcConfirm.Evaluate(Time::LevelNow() - m_kickConfirmTime);
    ShowKickArcTo(GetKickTarget(),
                  {base.r + flash.r * flash.a, base.g + flash.g * flash.a, base.b + flash.b * flash.a, base.a});
}

void KickControls::ShowKickArcTo(Vector3 groundPos, Color color) {
    const Game& game = *Game::Instance();
    const Vector3 from = game.m_ball->CatchPos;
    // Time aloft over level ground: a distance of 40 at 45 degrees with gravity 9.8 takes about
    // 2.9 seconds.
    const float flightTime = std::sqrt(2 * Distance(from, groundPos) * std::tan(KickAngle()) / game.m_gravity);
    GameUI& ui = *GameUI::Instance();
    ui.ShowArc(from, groundPos, game.m_gravity, flightTime, ui.m_goalKickArc, 1);
    SetArcColor(color);
}

Routine KickControls::KickBall() {
    const Handle<Game> game = Game::Instance();
    while (IsKickState() && !(game->BallHolder() && HasKickerArrived())) co_await NextFrame();
    // A forfeit can end the play during the run-up.
    if (!IsKickState()) co_return;

    // The target comes first: in CantFailMode it moves the sliders, and the result raised next
    // must be judged on the moved ones.
    game->KickTo(GetKickTarget(), false);
    m_onGoalKick.Raise(IsGoodPower() && IsGoodAim());
    SetArcColor(m_kickArcConfirm.Evaluate(0));
    GameUI::Instance()->FadeArc(m_kickArcFadeTime);
}

}  // namespace Brim
