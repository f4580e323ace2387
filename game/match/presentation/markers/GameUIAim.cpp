/*
 * Draws a pass from aim to catch: the arc, target, ring and ground arrow while aiming, then the
 * catch markers and the fades once the ball is thrown. UpdateAim places the parts from the current
 * aim and stores its difficulty, which UpdateAimPulse turns into pulsing colours in each
 * post-update. A lesson adds a faint arc of its own and, through TargetAimPos, replaces the pulse
 * with colours that show how far off the aim is. After the throw, routines take over the fading
 * and shrinking, so the per-frame code must leave those colours alone.
 */
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/effects/LineRenderer.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/GameUI.h"

namespace Brim {

using Engine::Color;
using Engine::Vector3;
namespace Axis = Engine::Axis;

namespace {

constexpr int ARC_SEGMENTS = 8;
constexpr float TUTORIAL_ARC_ALPHA = 0.25f;
constexpr Vector3 SHADOW_OFFSET{0, 0.01f, 0};
constexpr float RING_FADE_TIME = 1;
/// A lesson's aim is good enough within this share of the target's width.
constexpr float ON_TARGET_ERROR = 0.25f;

/// The spot on the ground over which the ball comes down to this height.
Vector3 SpotAtHeight(const Ball& ball, float height) {
    // The height is passed as a change from where the ball is now, and gravity is negated because
    // Ball keeps it as a positive number.
    const float time = Ball::SolveTime(ball.Velocity.y, -ball.Gravity, height - ball.Position().y);
    return Flat(ball.CalculateFuturePosition(time, ball.Gravity));
}

// Lifts the marker just off the turf, scales it evenly and switches it on, so whoever calls this
// need not show it first.
void Place(Engine::Transform& marker, Vector3 groundPos, float scale) {
    marker.SetPosition(groundPos + GameUI::GROUND_OFFSET);
    marker.SetLocalScale(Vector3(scale));
    marker.GetSceneObject()->SetActive(true);
}

}  // namespace

// Samples a parabola over the straight line between the two ends, at ARC_SEGMENTS + 1 points so
// that both ends are included. The fade is stopped first, or it would go on overwriting the alpha
// set here.
void GameUI::ShowArc(Vector3 from, Vector3 to, float gravity, float time, const Line& renderer, float alpha) {
    StopFadeArc();
    renderer->positions.resize(ARC_SEGMENTS + 1);
    for (int i = 0; i <= ARC_SEGMENTS; ++i) {
        const float along = static_cast<float>(i) / ARC_SEGMENTS;
        // The height is zero at both ends and greatest halfway. With gravity 10 and a time of 2,
        // the middle point (i = 4) is raised by 0.5 * 10 * 4 * 0.25 = 5. A time of 0 gives a flat
        // line.
        const float height = 0.5f * gravity * time * time * along * (1 - along);
        renderer->positions[i] = Engine::Lerp(from, to, along) + height * Axis::Up;
    }
    SetAlpha(renderer, alpha);
    renderer->SetEnabled(true);
}

void GameUI::SetAlpha(const Line& renderer, float alpha) { renderer->color.a = alpha; }

void GameUI::FadeArc(float duration) {
    StopFadeArc();
    m_fadeArcCoroutine = StartRoutine(FadeArcRoutine(duration));
}

// The null test is needed because the drop shadow and the run direction line are optional.
void GameUI::HideTargetUi() {
    for (const Line& line : {m_arcRenderer, m_arcRendererDropShadow, m_runDirectionArc, m_goalKickArc}) {
        if (line) line->SetEnabled(false);
    }
}

// Two copies of the spot serve two ends: m_visualTargetAimPos keeps the faint arc redrawn, while
// TargetAimPos makes UpdateAim colour the player's own aim by its error.
void GameUI::SetTargetAimPos(const PlayerHandle& qb, Vector3 pos, bool colourAimUi) {
    ShowArcs(*qb, pos, Config().m_aimSettings.m_minThrowOffset, true);
    m_visualTargetAimPos = pos;
    if (colourAimUi) TargetAimPos = pos;
}

void GameUI::ClearTargetAimPos() {
    m_tutorialArcRenderer->SetEnabled(false);
    SetShown(m_tutorialTarget, false);
    m_visualTargetAimPos.reset();
    TargetAimPos.reset();
}

void GameUI::StartAim() {
    if (m_game->PlayState() == ePlayState::Snap)
        m_worldSpaceUiDictionary->SetVariable("is_aiming", true);
    else
        Engine::Log::Error(
            Engine::Format("GameUI.StartAim - PlayState = '{0}', expecting 'Snap'", m_game->PlayState()));
}

// Places the parts first and colours them afterwards, since ShowArc sets the arc's alpha and would
// otherwise undo part of the colour. The difficulty is stored for UpdateAimPulse.
void GameUI::UpdateAim(const Game::Aim& aim) {
    const auto& settings = Config().m_aimSettings;
    const float catchRange = Config().m_catchSettings.m_catchRange;
    const float targetRadius = catchRange + aim.throwOffset;
    const Vector3 aimPoint = aim.aimCentre + aim.targetShake;
    m_aimDifficulty = aim.aimDifficulty;

    if (settings.m_newAimStyle)
        SetShown(m_target, false);
    else
        ShowTarget(aim.targetPos, targetRadius);
    if (m_showGroundArrow) ShowGroundArrow(aim.player->CurrentPos, aimPoint);
    if (settings.m_showAimRing) ShowRing(aimPoint, catchRange + aim.maxThrowOffset);
    ShowArcs(*aim.player, aimPoint, aim.maxThrowOffset, false);

    // The error is the distance from the lesson's spot as a share of the target's width, and it
    // leaves out the shake. With a radius of 2, an aim 1 metre off gives 1 / 4 = 0.25. Returning
    // here keeps the plain colours below from replacing it.
    if (TargetAimPos) return ColourByError(Engine::Distance(aim.aimCentre, *TargetAimPos) / (2 * targetRadius));
    // With colouring on, UpdateAimPulse sets the arc and ring instead. With it off, they are reset
    // here, which also clears the tint of a finished lesson.
    if (!settings.m_colourAimUi) {
        m_arcRenderer->color = m_arcRendererColor;
        ColourRing(m_aimGradients, 0);
    }
    m_targetRenderer->color = m_targetColor;
}

void GameUI::CancelAim() {
    m_worldSpaceUiDictionary->SetVariable("is_aiming", false);
    HideTargetUi();
}

void GameUI::ShowTarget(Vector3 groundPos, float radius) { Place(*m_target, groundPos, 0.5f * radius * m_targetScale); }

// The arrow is one unit long, so its scale is the distance to the aim. Looking straight down with
// the aim as the up direction lays it flat and points its y axis at the aim.
void GameUI::ShowGroundArrow(Vector3 from, Vector3 groundPosTo) {
    const Vector3 toAim = groundPosTo - Flat(from);
    Place(*m_groundArrow->GetTransform(), Flat(from), Engine::Length(toAim));
    m_groundArrow->GetTransform()->SetRotation(Engine::LookRotation(-Axis::Up, toAim));
}

void GameUI::ShowRing(Vector3 groundPos, float radius) {
    Place(*m_targetRing->GetTransform(), groundPos, 0.5f * radius * m_targetRingScale);
    m_targetRingArrowTween->SetEnabled(true);
    m_targetSpinTween->SetEnabled(true);
}

// The path starts at the ball, not at the player, who matters only for the throw's gravity and
// time. Both ends are raised from the ground to the heights of throw and catch.
void GameUI::ShowArcs(const Player& player, Vector3 targetPos, float throwOffset, bool useTargetArcs) {
    const Vector3 origin = Flat(m_game->m_ball->Position());
    const Ball::ThrowStats pass = Ball::GetThrowStats(targetPos - origin, player);
    const Vector3 from = origin + Game::BALL_THROW_HEIGHT * Axis::Up;
    const Vector3 to = targetPos + Game::BALL_CATCH_HEIGHT * Axis::Up;
    if (useTargetArcs) {
        ShowArc(from, to, pass.gravity, pass.time, m_tutorialArcRenderer, TUTORIAL_ARC_ALPHA);
        const float radius = Config().m_catchSettings.m_catchRange + throwOffset;
        Place(*m_tutorialTarget, targetPos, 0.5f * radius * m_targetScale);
        return;
    }
    ShowArc(from, to, pass.gravity, pass.time, m_arcRenderer, 1);
    // A flight time of 0 takes the height out of ShowArc's curve, so the shadow runs straight
    // along the ground.
    if (m_arcRendererDropShadow)
        ShowArc(origin + SHADOW_OFFSET, targetPos + SHADOW_OFFSET, pass.gravity, 0, m_arcRendererDropShadow, 1);
}

void GameUI::ColourRing(const AimGradients& gradients, float at) {
    m_targetRing->color = gradients.m_target.Evaluate(at);
    m_targetRingArrows->color = gradients.m_ringArrows.Evaluate(at);
}

void GameUI::ColourByError(float error) {
    m_arcRenderer->color = m_tutorialAimGradients.m_arc.Evaluate(error);
    ColourRing(m_tutorialAimGradients, error);
    m_targetRenderer->color = {Engine::Clamp01(error), 1 - Engine::Clamp01(error), 0};

    // The tweens run while the aim is off and rest at their start once it is near enough. The
    // limit itself still counts as off: 0.25 keeps them moving, 0.24 stops them.
    const bool isOffTarget = error >= ON_TARGET_ERROR;
    for (const Tweener& tween : {m_targetRingArrowTween, m_targetSpinTween, m_tutorialRingArrowTween}) {
        tween->SetEnabled(isOffTarget);
        if (!isOffTarget) tween->Sample(0, true);
    }
}

void GameUI::UpdateAimPulse() {
    const ePlayState state = m_game->PlayState();
    // The ring may stay in view after the throw, but the test below then leaves its colour to
    // FadeRing.
    if (!m_game->IsAiming() || (state != ePlayState::Snap && state != ePlayState::Thrown))
        return SetShown(m_targetRing, false);
    if (state != ePlayState::Snap) return;

    // Adding up speed times elapsed time lets the pace change with difficulty without a jump in
    // the pulse. Unscaled time keeps that pace when the game is slowed. The clock also runs during
    // a lesson, though nothing is coloured then.
    m_pulseTime += Engine::Time::UnscaledDeltaTime() * m_pulseSpeedCurve.Evaluate(m_aimDifficulty);
    if (TargetAimPos || !Config().m_aimSettings.m_colourAimUi) return;
    const float pulse = m_pulseCurve.Evaluate(Engine::Repeat(m_pulseTime, 1));
    const float alpha = m_alphaForDifficulty.Evaluate(m_aimDifficulty);
    m_targetRing->color = ColourImageForPulse(m_aimGradients.m_target, pulse, alpha);
    m_targetRingArrows->color = ColourImageForPulse(m_aimGradients.m_ringArrows, pulse, alpha);
    m_arcRenderer->color = ColourImageForPulse(m_aimGradients.m_arc, pulse, 1);
    m_targetRingArrowTween->m_duration = m_arrowTweenDurationForDifficulty.Evaluate(m_aimDifficulty);
    if (m_showGroundArrow && !m_groundArrow->gradient.stops.empty())
        m_groundArrow->gradient.stops.back().color = m_targetRing->color;
}

// Swings between two nearby points of the gradient. A difficulty of 1 with a maximum of 2 gives
// 0.5, and a range of 0.1 makes the colour move between those at 0.4 and 0.5 as the pulse goes
// from 0 to 1.
Color GameUI::ColourImageForPulse(const Engine::Gradient& gradient, float pulseLerp, float alpha) const {
    const float at = m_aimDifficulty / m_maxAimDifficulty;
    return Engine::Lerp(gradient.Evaluate(at - m_colourPulseRange), gradient.Evaluate(at), pulseLerp).WithAlpha(alpha);
}

// The lesson's arc is rebuilt in each post-update because it starts at the ball, which moves
// before the throw.
void GameUI::UpdateTutorialArcs() {
    const ePlayState state = m_game->PlayState();
    if (!m_visualTargetAimPos || (state != ePlayState::Prep && state != ePlayState::Snap)) return;
    if (const PlayerHandle qb = m_game->GetPlayer(eRole::qb))
        ShowArcs(*qb, *m_visualTargetAimPos, Config().m_aimSettings.m_minThrowOffset, true);
}

void GameUI::ShowPassMarkers() {
    const Ball& ball = *m_game->m_ball;
    if (ShowBallLandTarget) Place(*m_ballLandPos, SpotAtHeight(ball, Ball::RADIUS), 1);
    if (!ShowBallCatchTarget) return;

    // The ball is catchable between these two heights on its way down. The marker is centred
    // between the two ground spots and turned along the line from the first to the last.
    const Vector3 first = SpotAtHeight(ball, m_game->CatchManager().m_catchHeight);
    const Vector3 last = SpotAtHeight(ball, m_game->CatchManager().m_minCatchHeight);
    const Vector3 middle = (first + last) / 2.0f;
    Place(*m_catchArea, middle, 2 * Config().m_catchSettings.m_catchRange);
    m_catchArea->SetRotation(Engine::LookRotation(-Axis::Up, last - first));
    if (Config().m_aimSettings.m_showAimRing) StartRoutine(FadeRing());
    StartRoutine(ShrinkTarget(middle));
}

// Runs from full alpha to none whatever the alpha was before. The lines stay enabled at the end,
// merely invisible, until HideTargetUi or ShowArc changes that. A duration of zero leaves them
// untouched.
Engine::Routine GameUI::FadeArcRoutine(float duration) {
    for (float time = 0; time < duration;) {
        time += Engine::Time::DeltaTime();
        for (const Line& line : {m_arcRenderer, m_arcRendererDropShadow, m_goalKickArc}) {
            if (line) SetAlpha(line, 1 - Engine::Clamp01(time / duration));
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine GameUI::FadeRing() {
    m_targetRingArrowTween->Stop();
    if (m_stopSpinOnConfirm) m_targetSpinTween->Stop();
    // Starts from the alpha that the last pulse left, so the ring does not flash as it begins to
    // fade.
    const float ringAlpha = m_targetRing->color.a, arrowsAlpha = m_targetRingArrows->color.a;
    for (float progress = 0; progress < 1;) {
        progress += Engine::Time::DeltaTime() / RING_FADE_TIME;
        m_targetRing->color.a = Engine::Lerp(ringAlpha, 0, progress);
        m_targetRingArrows->color.a = Engine::Lerp(arrowsAlpha, 0, progress);
        co_await Engine::NextFrame();
    }
}

Engine::Routine GameUI::ShrinkTarget(Vector3 catchPos) {
    const Vector3 fromPos = m_target->Position(), fromScale = m_target->LocalScale();
    const Vector3 catchScale(0.5f * Config().m_catchSettings.m_catchRange * m_targetScale);
    // It settles on the spot in the first beat, and dwindles away in the second.
    for (float beats = 0; beats < 2;) {
        beats += Engine::Time::DeltaTime() / TARGET_SHRINK_TIME;
        m_target->SetPosition(Engine::Lerp(fromPos, catchPos + GROUND_OFFSET, beats));
        // The last factor stays at 1 through the first beat and then falls: at 1.5 beats it is
        // 0.5. The whole takes 0.6 seconds.
        m_target->SetLocalScale(Engine::Lerp(fromScale, catchScale, beats) * Engine::Clamp01(2 - beats));
        co_await Engine::NextFrame();
    }
    SetShown(m_target, false);
}

}  // namespace Brim
