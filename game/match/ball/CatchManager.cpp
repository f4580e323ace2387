/*
 * Carries a catch from the throw or snap to its result. StartNewCatchOpportunity predicts where
 * and when the ball comes down, and StartCatch and Swat then set the players in motion and store
 * the outcome. UpdateCatch waits for the ball to arrive and reports that outcome, which was
 * settled beforehand. A snap skips the decision, because StartSnap names its catcher directly.
 */
#include "game/match/ball/CatchManager.h"

#include "engine/core/Type.h"
#include "framework/core/utils/MathUtils.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using namespace Engine;

/// Seconds before a snap comes within his reach at which the receiver opens his hands.
constexpr float kSnapOpenTime = 0.5f;

Vector2 OnGround(Vector3 vector) { return {vector.x, vector.z}; }

}  // namespace

void CatchManager::Describe(Type<CatchManager>& type) {
    type.Field("m_localCatchDist", &CatchManager::m_localCatchDist)
        .Field("m_localSwatDist", &CatchManager::m_localSwatDist)
        .Field("m_catchHeight", &CatchManager::m_catchHeight)
        .Field("m_minCatchHeight", &CatchManager::m_minCatchHeight)
        .Field("m_idealCatchPosHeight", &CatchManager::m_idealCatchPosHeight)
        .Field("m_standingCatchCompletionHeight", &CatchManager::m_standingCatchCompletionHeight)
        .Field("m_diveCatchCompletionHeight", &CatchManager::m_diveCatchCompletionHeight)
        .Field("m_jumpSwatCompletionHeight", &CatchManager::m_jumpSwatCompletionHeight)
        .Field("m_catchTime", &CatchManager::m_catchTime)
        .Field("m_jumpSwatTime", &CatchManager::m_jumpSwatTime);
}
ENGINE_REGISTER(CatchManager);

const CatchSettings& CatchManager::Settings() { return InGameModeSetup::Current().GameplayConfig->m_catchSettings; }

void CatchManager::Init() { CanIntercept = InGameModeSetup::Current().EnableInterceptions(); }

// Call it once the ball has its launch velocity and wind, as the predictions are computed from
// them. Clearing the tested pairs gives every blocker a new roll for this throw.
void CatchManager::StartNewCatchOpportunity(const Handle<Ball>& ball, float gravity, const PlayerHandle& lastHolder) {
    m_ball = ball;
    m_gravity = gravity;
    m_lastBallHolder = lastHolder;
    m_catcher = m_swatter = FailedCatcher = nullptr;
    m_snapRequireOpenAnim = m_allowBadCatch = false;
    m_blockTestedPlayers.clear();

    m_throwTime = TimeToFallTo(m_idealCatchPosHeight);
    m_idealCatchPos = DriftedPosition(m_throwTime);
    const float swatTime = TimeToFallTo(m_jumpSwatCompletionHeight);
    // SolveTime gives 0 for a ball that never rises that high. The empty position then rules out a
    // jump swat in FindWindow.
    m_jumpSwatPos = swatTime > 0 ? std::optional(DriftedPosition(swatTime)) : std::nullopt;
}

// Heights count upwards, so gravity goes in negative. For a ball at 2 m rising at 9 m/s under
// gravity 10, a height of 1 m is reached after about 1.9 s, on the way down.
float CatchManager::TimeToFallTo(float height) const {
    return Ball::SolveTime(m_ball->Velocity.y, -m_gravity, height - m_ball->Position().y);
}

Vector3 CatchManager::DriftedPosition(float time) const {
    return m_ball->CalculateFuturePosition(time, m_gravity) + m_ball->WindAcceleration * (time * time / 2);
}

// With the catcher set and the fumble flag cleared, UpdateCatch can end only in a catch, and
// CheckForNewCatch starts no pass of its own.
void CatchManager::StartSnap(const Handle<Ball>& ball, const PlayerHandle& player) {
    m_ball = ball;
    m_catcher = player;
    m_swatter = nullptr;
    m_isFumble = InsaneCatch = m_allowBadCatch = false;
    m_snapRequireOpenAnim = true;
    m_catchCompletionHeight = m_standingCatchCompletionHeight;
}

CatchManager::eResult CatchManager::UpdateCatch(PlayerHandle& catcher) {
    catcher = m_catcher;
    if (!m_catcher) return eResult::Idle;
    if (m_snapRequireOpenAnim) OpenForSnapIfDue();
    return HasBallArrived() ? EndCatch(catcher) : eResult::Active;
}

// Treats the ball as a point and the receiver as a moving circle of m_catchRange. If the ball is
// due at its edge in 0.4 s, below the 0.5 s limit, the hands open. Clearing the flag makes this
// happen once per snap.
void CatchManager::OpenForSnapIfDue() {
    float leave = 0, reach = 0;
    const int meetings = KW::MathUtils::GetCircleCollisionTime(
        OnGround(m_ball->Position()), OnGround(m_ball->Velocity), OnGround(m_catcher->CurrentPos),
        OnGround(m_catcher->Velocity), 0, Settings().m_catchRange, leave, reach);
    // Exactly zero is taken as no time at all, while a negative one, a crossing already past,
    // counts as soon.
    const auto isSoon = [](float time) { return time != 0 && time < kSnapOpenTime; };
    if (meetings == 0 || !(isSoon(reach) || isSoon(leave))) return;
    m_snapRequireOpenAnim = false;
    m_catcher->StartSnapCatch();
}

bool CatchManager::HasBallArrived() {
    const Vector3 ballPos = m_ball->Position();
    const Vector3 toTarget = Flat((m_swatter ? m_swatter->m_centerPos : m_catcher->m_ballParent)->Position() - ballPos);
    // Being close over the ground is not enough: the ball must also have dropped below the
    // completion height.
    if (Length(toTarget) < (m_swatter ? m_localSwatDist : m_localCatchDist)) return ballPos.y < m_catchCompletionHeight;
    // The target is still ahead of a moving ball, so it has not been missed yet.
    if (glm::dot(toTarget, m_ball->Velocity) >= 0 && !IsZero(Flat(m_ball->Velocity))) return false;
    // The outcome is already decided, so a ball that misses the hands has one step's grace and then counts anyway.
    return std::exchange(m_allowBadCatch, true);
}

// Clearing m_catcher returns UpdateCatch to idle. The parameter is the caller's own copy, so the
// name survives, and a swat replaces it with the swatter.
CatchManager::eResult CatchManager::EndCatch(PlayerHandle& catcher) {
    m_allowBadCatch = false;
    m_catcher = nullptr;
    if (!m_isFumble) return eResult::Catch;
    if (m_swatter) {
        catcher = m_swatter;
        return eResult::Swat;
    }
    FailedCatcher = catcher;
    return eResult::Fumble;
}

void CatchManager::StartCatch(const PlayerHandle& catcher, float colTime, eCatchPass pass, bool fumble) {
    const bool dive = pass == eCatchPass::Dive;
    // Leaves before any state changes, so an opponent's dive keeps m_catcher as it was.
    if (dive && !catcher->IsPlayerTeam()) return;

    m_catcher = catcher;
    m_isFumble = fumble;
    Dive = dive;
    m_catchCompletionHeight = dive ? m_diveCatchCompletionHeight : m_standingCatchCompletionHeight;
    // Height is tested before the dive, so a ball above m_catchHeight is jumped for in every pass.
    if (m_idealCatchPos.y > m_catchHeight) {
        StartJumpCatch(*catcher, colTime);
    } else if (dive) {
        catcher->DiveCatch(Flat(m_idealCatchPos), fumble);
        m_ball->SetLerp(catcher->m_ballParent, colTime, false);
    } else {
        StartStandingCatch(catcher, colTime, pass == eCatchPass::Stretch);
    }
}

void CatchManager::StartJumpCatch(Player& catcher, float colTime) {
    const Vector3 toBall = Flat(m_idealCatchPos) - catcher.CurrentPos;
    // The leap need only bring him within catching range: 3 m away with a range of 1 leaves 2 m,
    // which over 0.5 s is 4 m/s.
    const float drift = std::max(Length(toBall) - Settings().m_catchRange, 0.0f);
    catcher.Jump(Normalized(toBall) * (drift / colTime), -m_ball->Velocity, false);
    m_ball->SetLerp(catcher.m_centerPos, colTime, true);
}

void CatchManager::StartStandingCatch(const PlayerHandle& catcher, float colTime, bool stretch) {
    catcher->StartCatch(m_ball, FuturePos(catcher), colTime, stretch, m_isFumble);
    const Game& game = *Game::Instance();
    for (const PlayerHandle& mate : catcher->IsPlayerTeam() ? game.FriendlyPlayers() : game.OpponentPlayers())
        if (mate != catcher) mate->ImmediateThink = true;
    m_ball->SetLerp(catcher->m_centerPos, colTime, false);
}

void CatchManager::Swat(const PlayerHandle& swatter, Vector3 swatPos, float colTime, bool jumpSwat) {
    const Vector3 heading = Normalized(Flat(m_ball->Velocity));
    Vector3 direction = Normalized(swatPos - swatter->CurrentPos);
    // A swat must not send the ball on along its flight, so the forward part is mirrored: with
    // heading (0, 0, 1), (0.6, 0, 0.8) becomes (0.6, 0, -0.8).
    if (glm::dot(direction, heading) > 0) direction = glm::reflect(direction, heading);
    SwatDirection = jumpSwat ? Slerp(direction, -heading, 0.5f) : direction;
    m_swatter = swatter;
    swatter->StartSwat(m_ball, swatPos, SwatDirection, jumpSwat, colTime);
}

// The swat point lies m_localCatchDist in front of the catcher's predicted position, on the side
// the ball comes from.
void CatchManager::SwatOnGround(const PlayerHandle& catcher, const PlayerHandle& swatter, const Window& window) {
    const Vector3 catchPos = FuturePos(catcher);
    Swat(swatter, catchPos + Normalized(Flat(window.ballPos) - catchPos) * m_localCatchDist, window.arrivalTime, false);
}

// A player without a prediction in the current pass is taken to stay where he is.
Vector3 CatchManager::FuturePos(const PlayerHandle& player) const {
    const auto found = std::ranges::find(m_futurePos, player, &decltype(m_futurePos)::value_type::first);
    return found == m_futurePos.end() ? player->CurrentPos : found->second;
}

void CatchManager::SetFuturePos(const PlayerHandle& player, Vector3 pos) {
    // Removing the old entry keeps one per player; otherwise FuturePos would find the outdated one
    // first.
    std::erase_if(m_futurePos, [&](const auto& entry) { return entry.first == player; });
    m_futurePos.emplace_back(player, pos);
}

}  // namespace Brim
