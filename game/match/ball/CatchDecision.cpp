/*
 * Decides who gets to a thrown ball and whether he holds it. CheckForNewCatch tries a standard, a
 * stretch and a dive pass in turn; in each, FindWindow checks the timing, FindCatchers picks those
 * in reach, and Contest settles interceptions, blocks and hard catches by chance and player stats.
 * The result is left in m_catcher, m_swatter and m_isFumble, and each pass records its findings in
 * m_snapshots. StartNewCatchOpportunity must have run for the throw, since it sets the catch point
 * and times used here.
 */
#include "framework/core/ListExtensions.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::ListExtensions::SortAscending;

float ReachOf(eCatchPass pass, const CatchSettings& settings) {
    if (pass == eCatchPass::Dive) return settings.m_diveCatchRange;
    return pass == eCatchPass::Stretch ? settings.m_stretchCatchRange : settings.m_catchRange;
}

// Only his speed is passed on, not his heading, so the direction he is running in makes no
// difference.
float DistanceCovered(const Player& player, float time) {
    return player.Stats->GetDistanceAfterTime(Length(player.Velocity), time, Game::Instance()->IsRunnerPhase());
}

bool IsOurs(const PlayerSnapShot& record) { return record.m_player->IsPlayerTeam(); }

bool CanInterfere(const Player& player) {
    return !player.IsPlayerTeam() && !HasRole(eRole::Linesman, player.Role) && !player.Grab && !player.GrabTarget;
}

}  // namespace

// A later pass runs only if nobody was in reach before it, not merely because a catch failed, so a
// lost standard contest gets no second chance as a dive in the same call. A catcher who is already
// set is kept and reported again.
bool CatchManager::CheckForNewCatch(PlayerHandle& catcher, bool& isFumble) {
    m_someoneCanReachBall = false;
    m_snapshots.clear();
    if (!m_catcher) CheckForCatcher(eCatchPass::Standard);
    if (!m_catcher && !m_someoneCanReachBall && CanStretchCatch) CheckForCatcher(eCatchPass::Stretch);
    if (!m_catcher && !m_someoneCanReachBall && CanDiveCatch) CheckForCatcher(eCatchPass::Dive);
    catcher = m_catcher;
    isFumble = m_catcher && m_isFumble;
    return static_cast<bool>(m_catcher);
}

// Dropping the catcher is what lets the passes run again. m_blockTestedPlayers is kept, so a
// blocker who lost his roll against this catcher is not rolled again.
void CatchManager::RecalculateCatcher() {
    m_catcher = nullptr;
    PlayerHandle catcher;
    bool isFumble = false;
    CheckForNewCatch(catcher, isFumble);
}

void CatchManager::CheckForCatcher(eCatchPass pass) {
    CatchSnapShot& snapshot = BeginSnapShot(pass);
    // Predicted positions hold for one pass only, since each pass has its own reach and timing.
    m_futurePos.clear();
    const std::optional<Window> window = FindWindow(snapshot);
    if (!window) return;
    const std::span<PlayerSnapShot> catchers = FindCatchers(*window, snapshot);
    if (catchers.empty()) return;
    m_someoneCanReachBall = true;

    if (window->isSwat || !CanIntercept || std::ranges::any_of(catchers, IsOurs)) return Contest(catchers, *window);
    // Here all catchers are opponents and interceptions are allowed, so the one nearest the catch
    // point takes the ball without a roll. In a dive pass StartCatch turns him away.
    const PlayerSnapShot& nearest = *std::ranges::min_element(catchers, {}, &PlayerSnapShot::m_distanceToCatch);
    StartCatch(nearest.m_player, window->arrivalTime, pass, false);
}

// The returned reference points into m_snapshots, so it is valid only until another snapshot is
// added.
CatchSnapShot& CatchManager::BeginSnapShot(eCatchPass pass) {
    CatchSnapShot& snapshot = m_snapshots.emplace_back();
    snapshot.m_pass = pass;
    snapshot.m_ballPos = m_ball->Position();
    snapshot.m_ballRot = m_ball->Model()->Rotation();
    snapshot.m_catchAreaPos = Flat(m_idealCatchPos);
    snapshot.m_catchRadius = ReachOf(pass, Settings());
    snapshot.m_interferenceRadius = Settings().m_interferenceRange;
    return snapshot;
}

std::optional<CatchManager::Window> CatchManager::FindWindow(CatchSnapShot& snapshot) const {
    const Vector3 groundVelocity = Flat(m_ball->Velocity);
    if (Field::Instance()->IsOutsideBounds(m_idealCatchPos) || IsZero(groundVelocity)) return {};

    Window window{.pass = snapshot.m_pass, .ballPos = snapshot.m_ballPos, .heading = Normalized(groundVelocity)};
    const auto timeTo = [&](Vector3 pos) {
        // Measures along the flight only: a point 12 m ahead at 8 m/s is 1.5 s away, and a point
        // already passed gives a negative time.
        return glm::dot(pos - window.ballPos, window.heading) / Length(groundVelocity);
    };
    window.contestTime = window.arrivalTime = snapshot.m_timeToArrive = timeTo(m_idealCatchPos);
    if (window.arrivalTime <= 0) return {};
    // The catch is due within m_catchTime. An earlier ball can still be met by a jump swat, but
    // not in a dive pass and not without a swat position.
    if (window.arrivalTime <= m_catchTime) return window;
    if (window.pass == eCatchPass::Dive || !m_jumpSwatPos) return {};

    window.isSwat = true;
    window.contestTime = snapshot.m_timeToSwat = timeTo(*m_jumpSwatPos);
    // The swat is allowed only in a short band before the ball gets there. With m_jumpSwatTime at
    // 0.6 and a margin of 0.1, times from 0.5 to 0.6 pass.
    if (window.contestTime < m_jumpSwatTime - TIME_MARGIN_FOR_JUMP_SWAT || window.contestTime > m_jumpSwatTime)
        return {};
    return window;
}

/// The records of those who can reach the ball, the nearest to it first.
std::span<PlayerSnapShot> CatchManager::FindCatchers(const Window& window, CatchSnapShot& snapshot) {
    // This is the game's own list, so the sort outlives the call. FindBlocker walks the same list
    // and therefore tests opponents nearest the catch point first.
    PlayerList& players = Game::Instance()->Players();
    SortAscending(players, [&](const PlayerHandle& player) { return SqrLength(player->CurrentPos - m_idealCatchPos); });

    size_t catcherCount = 0;
    for (const PlayerHandle& handle : players) {
        const Player& player = *handle;
        // Everyone gets a record, even those passed over below, so that the debug page can put all
        // players back where they stood.
        PlayerSnapShot& record = snapshot.m_players.emplace_back();
        record.m_player = handle;
        record.m_position = player.CurrentPos;
        record.m_velocity = player.Velocity;
        record.m_forward = player.Forward();
        if (handle == m_lastBallHolder || !player.CanCatch() || player.Grab) continue;

        record.m_distanceToCatch = Length(Flat(m_idealCatchPos - player.CurrentPos));
        record.m_distanceCovered = DistanceCovered(player, window.arrivalTime);
        // The radius is taken off the run: at 5 m with a radius of 1.5 he must cover 3.5 m. The
        // floor of zero lets a player standing inside the radius count without moving.
        const bool canReach =
            record.m_distanceCovered >= std::max(record.m_distanceToCatch - snapshot.m_catchRadius, 0.0f);
        record.m_eligibility = canReach ? eCatchEligibility::Valid : eCatchEligibility::TooFar;
        if (!canReach) continue;
        ++catcherCount;
        SetFuturePos(handle, MoveTowards(Flat(player.CurrentPos), Flat(m_idealCatchPos), record.m_distanceCovered));
    }

    // Higher eligibility values sort to the front, then the nearest to the ball. Taking the first
    // catcherCount records relies on Valid ranking above every other value a record can hold at
    // this point.
    SortAscending(snapshot.m_players, [&](const PlayerSnapShot& record) {
        return std::pair(-static_cast<int>(record.m_eligibility), SqrLength(record.m_position - window.ballPos));
    });
    return std::span(snapshot.m_players).first(catcherCount);
}

// Takes the catchers in order, nearest the ball first, and stops at the first one who settles the
// matter. An opponent rolls for an interception; one of ours must first be free of a blocker and
// then pass the hard catch roll. In a swat window the first blocked catcher leads to a jump swat.
void CatchManager::Contest(std::span<PlayerSnapShot> catchers, const Window& window) {
    PlayerHandle primary;
    PlayerHandle primaryBlocker;
    for (PlayerSnapShot& record : catchers) {
        const PlayerHandle& catcher = record.m_player;
        if (!IsOurs(record)) {
            if (window.isSwat || !CanIntercept) continue;
            if (RollInterception()) return AwardCatch(catcher, window);
            record.m_eligibility = eCatchEligibility::InterceptFail;
            continue;
        }

        if (!primary) primary = catcher;
        if (const PlayerHandle blocker = FindBlocker(record, window)) {
            record.m_eligibility = eCatchEligibility::Blocked;
            if (window.isSwat) return JumpSwat(catcher, blocker, window);
            if (catcher == primary) primaryBlocker = blocker;
        } else if (!window.isSwat) {
            if (RollHardCatch(*catcher, window.pass)) return AwardCatch(catcher, window);
            record.m_eligibility = eCatchEligibility::HardCatchFail;
        }
    }
    // Nobody was blocked early, so nothing is started and a later check can still judge the ball.
    if (window.isSwat) return;

    // Everyone failed, so the catch is played out as a fumble by our first catcher or, failing
    // that, the first in the list. CheckForCatcher has made sure the list is not empty.
    StartCatch(primary ? primary : catchers.front().m_player, window.arrivalTime, window.pass, true);
    if (primaryBlocker && window.pass != eCatchPass::Dive) SwatOnGround(primary, primaryBlocker, window);
}

bool CatchManager::RollInterception() const {
    return GameRandom::Value() <= Settings().m_throwTimeToInterceptionChance.Evaluate(m_throwTime);
}

bool CatchManager::RollHardCatch(const Player& catcher, eCatchPass pass) const {
    if (pass == eCatchPass::Standard) return true;
    const float depth = std::abs(m_idealCatchPos.z - m_ball->FromPos.z);
    // The stat scales the dive chance alone: a curve value of 0.6 with a stat of 50 gives 0.3.
    const float chance = pass == eCatchPass::Stretch ? Settings().m_yardsToStretchSuccess.Evaluate(depth)
                                                     : Settings().m_yardsToDiveSuccess.Evaluate(depth) *
                                                           (*catcher.Stats)[eStat::InsaneCatch] / 100;
    return GameRandom::Value() < chance;
}

PlayerHandle CatchManager::FindBlocker(PlayerSnapShot& catcher, const Window& window) {
    for (const PlayerHandle& opponent : Game::Instance()->Players()) {
        if (opponent == m_lastBallHolder || !CanInterfere(*opponent)) continue;
        // Added before the test, so the record also shows the opponents who failed to block.
        CatchAttempt& attempt = catcher.m_interference.emplace_back();
        attempt.m_player = opponent;
        attempt.m_distanceCovered = DistanceCovered(*opponent, window.contestTime);
        attempt.m_eligibility = TestInterference(catcher.m_player, attempt, window);
        if (attempt.m_eligibility == eCatchEligibility::Valid) return opponent;
    }
    return {};
}

// Remembers a pairing only when the stat roll fails. An opponent who was too far off or behind the
// catcher may be tested again later in the flight.
eCatchEligibility CatchManager::TestInterference(const PlayerHandle& catcher, CatchAttempt& attempt,
                                                 const Window& window) {
    const PlayerHandle& opponent = attempt.m_player;
    const std::pair pairing(catcher, opponent);
    if (std::ranges::count(m_blockTestedPlayers, pairing) > 0) return eCatchEligibility::AlreadyTested;

    Vector3 way = Flat(InterferencePoint(window) - opponent->CurrentPos);
    if (window.isSwat) way = AdjustDeltaForJumpSwat(way, Flat(m_ball->Velocity));
    attempt.m_distanceToCatch = Length(way);
    // He stops short of the point by the overlap distance: 3 m away with an overlap of 0.5, he
    // moves at most 2.5 m.
    const float room = attempt.m_distanceToCatch - Game::Instance()->PlayerOverlapResolver().m_overlapDist;
    const Vector3 futurePos = opponent->CurrentPos + Normalized(way) * std::min(attempt.m_distanceCovered, room);
    SetFuturePos(opponent, futurePos);

    const CatchSettings& settings = Settings();
    // Zero when the opponent stands beyond the catcher as seen from the ball, and a half turn when
    // he stands between them.
    const float approach = Angle(opponent->CurrentPos - catcher->CurrentPos, catcher->CurrentPos - window.ballPos);
    if (attempt.m_distanceToCatch - attempt.m_distanceCovered >= settings.m_angleToInterferenceRange.Evaluate(approach))
        return eCatchEligibility::TooFar;
    // A small angle means he ends up farther along the flight than the catcher, who then shields
    // the ball from him.
    if (Angle(m_ball->Velocity, futurePos - FuturePos(catcher)) <
        static_cast<float>(settings.m_minAngleForInterference))
        return eCatchEligibility::BehindCatcher;
    if (!settings.m_canInterferenceFail || catcher->DoCatchTestRoll(opponent, eStat::Catching) < 0)
        return eCatchEligibility::Valid;

    m_blockTestedPlayers.push_back(pairing);
    return eCatchEligibility::StatFail;
}

Vector3 CatchManager::InterferencePoint(const Window& window) const {
    // Only a ball that rises high enough has a swat window, and a swat position.
    if (window.isSwat && m_jumpSwatPos)
        return Flat(*m_jumpSwatPos) + window.heading * Settings().m_jumpInterferenceOffsetAwayFromBall;
    return Flat(m_idealCatchPos) - window.heading * Settings().m_interferenceOffsetTowardsBall;
}

// Splits the way into parts along and across the flight and scales each by itself. With the flight
// along x, a delta of (3, 0, 4) and multipliers 0.5 and 2 it gives (1.5, 0, 8).
Vector3 CatchManager::AdjustDeltaForJumpSwat(Vector3 delta, Vector3 ballVelocityFlat) {
    const Vector3 heading = Normalized(ballVelocityFlat);
    const Vector3 along = heading * glm::dot(delta, heading);
    return along * Settings().m_jumpSwatAlignedMultiplier +
           (delta - along) * Settings().m_jumpSwatPerpendicularMultiplier;
}

// StartCatch has to come first: it sets a completion height and a ball lerp, which the last two
// lines then replace and cancel.
void CatchManager::JumpSwat(const PlayerHandle& catcher, const PlayerHandle& swatter, const Window& window) {
    StartCatch(catcher, window.arrivalTime, window.pass, true);
    Swat(swatter, InterferencePoint(window), window.contestTime, true);
    m_catchCompletionHeight = m_jumpSwatCompletionHeight;
    m_ball->KillAllLerps();
}

// With a ForceBlocker on the other team the won catch becomes a fumble swatted by him. A dive is
// changed to a standard catch, as Contest likewise allows no ground swat on a dive.
void CatchManager::AwardCatch(const PlayerHandle& catcher, const Window& window) {
    if (!ForceBlocker || catcher->IsSameTeam(ForceBlocker))
        return StartCatch(catcher, window.arrivalTime, window.pass, false);

    StartCatch(catcher, window.arrivalTime, window.pass == eCatchPass::Dive ? eCatchPass::Standard : window.pass, true);
    SwatOnGround(catcher, ForceBlocker, window);
}

}  // namespace Brim
