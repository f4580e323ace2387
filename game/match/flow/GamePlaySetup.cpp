/*
 * Prepares each kind of play and carries it through the snap or kick, then spots the ball
 * afterwards. The Setup methods write scrimmage and target into m_state, apply special plays where
 * needed, and end in ResetPlay, which readies the players and lets HandOutBall choose the holder
 * and the next state. Applying a play rebuilds m_players, and an offensive one also picks m_qb and
 * m_snapReceiver, on which HandOutBall and StartSnap depend. Yards are counted along PlayDirection
 * and turned into metres for positions on the field.
 */
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/DefensivePlay.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Vector3;

constexpr int kTwoPointScrimmage = 48;
constexpr int kShortYards = 2;
constexpr float kKickOffRunUpSeconds = 1.5f;
/// A ball this far past a yard line is spotted on the next one.
constexpr float kRoundUpFraction = 0.915f;

void LogConversionRefused(ePlayState state) {
    KW::Debug::LogErrorFormat("Going into conversion from wrong state {0}", state);
}

}  // namespace

void Game::SetupFirstDown() {
    m_state.Down = 0;
    // Down counts from zero. The target is capped at the goal line, so a first down close to it
    // leaves only a score to play for.
    m_state.TargetYards = std::min(ScrimmageYards() + FIRST_DOWN_YDS, GOAL_LINE_YDS);
    ResetPlay(true, false, false);
}

void Game::SetupNextDown() {
    ++m_state.Down;
    ResetPlay(true, false, false);
}

void Game::SetupDown() { ResetPlay(m_refreshPlays, false, false); }

void Game::SetupKickoff() {
    m_simulation->EndSimulation();
    // Both ApplyPlay calls lay their formation out from ScrimmageMetres, so the line is set before
    // them.
    m_state.ScrimmageYards = 0;
    m_state.TargetYards = FIRST_DOWN_YDS;
    ApplyPlay(PlayManager::Instance()->OffensiveKickOffPlay);
    ApplyPlay(PlayManager::Instance()->DefensiveKickOffPlay);
    // The first argument is false so that OfferPlays does not replace the kick-off plays just
    // applied.
    ResetPlay(false, false, true);
    // This needs the holder that HandOutBall chose at the end of ResetPlay.
    m_ball->PlaceForKick(m_ballHolder->StartPos(), BALL_RADIUS);
}

void Game::SetupFieldGoal() {
    ApplyPlay(PlayManager::Instance()->OffensiveGoalPlay);
    ApplyPlay(PlayManager::Instance()->DefensiveGoalPlay);
    ResetPlay(false, true, false);
}

void Game::Setup2PtConversion() {
    m_state.ScrimmageYards = kTwoPointScrimmage;
    m_state.TargetYards = GOAL_LINE_YDS;
    ResetPlay(true, false, false);
}

void Game::OnePointConversion() {
    if (m_playState != ePlayState::ConversionChoice && m_playState != ePlayState::Timeout)
        return LogConversionRefused(m_playState);
    m_state.IsConversion = true;
    m_state.ScrimmageYards = ONE_PT_CONVERSION_YDS;
    SetupFieldGoal();
}

void Game::TwoPointConversion() {
    if (m_playState != ePlayState::ConversionChoice) return LogConversionRefused(m_playState);
    // Set before the setup, because OfferPlays passes IsConversion on when it picks the plays.
    m_state.IsConversion = true;
    Setup2PtConversion();
}

// Common end of the setup methods. With refreshOffensivePlays, new plays are picked and applied
// first, since that rebuilds the player lists that the loop and the strategy go on to use. Without
// it, the plays applied earlier stand.
void Game::ResetPlay(bool refreshOffensivePlays, bool isGoal, bool isKickOff) {
    m_simulation->EndSimulation();
    if (refreshOffensivePlays) OfferPlays();

    const PlayManager& plays = *PlayManager::Instance();
    for (const auto& player : m_players)
        player->ResetPlayer(m_ball, isGoal, isKickOff, plays.LastOffensive->PlayTypeHeat);
    m_strategy->ResetPlay(plays.LastOffensive, plays.LastDefensive, m_offensivePlayers, m_defensivePlayers, m_ball,
                          PlayDirection);
    m_fumble = false;
    m_state.IsKickOff = isKickOff;
    EligibleReceivers.clear();
    m_ball->GetSceneObject()->SetActive(true);
    BallCatcher = nullptr;
    // Last, because it fills EligibleReceivers and may go straight on to Snap. Clearing the list
    // or BallCatcher after it would undo the start of the play.
    HandOutBall();
}

// Lays the last two plays out again without the rest of ResetPlay: the play state, the eligible
// receivers and the picked plays stay as they are. It does nothing until both sides have a last
// play.
void Game::LineUpAtScrimmage() {
    const PlayManager& plays = *PlayManager::Instance();
    if (!plays.LastOffensive || !plays.LastDefensive) return;
    // The formations are laid out afresh from the line and the way that the play now goes.
    ApplyPlay(plays.LastOffensive);
    ApplyPlay(plays.LastDefensive);
    for (const auto& player : m_players) player->ResetPlayer(m_ball, false, false, plays.LastOffensive->PlayTypeHeat);
    m_strategy->ResetPlay(plays.LastOffensive, plays.LastDefensive, m_offensivePlayers, m_defensivePlayers, m_ball,
                          PlayDirection);
    m_ball->GetSceneObject()->SetActive(true);
    if (const Engine::Handle<Player> centre = GetLinesmenBallHolder()) GiveBallToPlayer(centre);
}

void Game::OfferPlays() {
    PlayManager& plays = *PlayManager::Instance();
    // With 2 yards left, Down 1 is not short yardage unless the target is the goal line, while
    // Down 2 is.
    const bool isShortYards = YardsLeft() <= kShortYards && (Down() >= 2 || TargetYards() >= GOAL_LINE_YDS);
    plays.PickRandomPlays(IsConversion(), isShortYards);
    ApplyPlay(plays.OffensivePlays().at(0));
    ApplyPlay(plays.DefensivePlays().at(0));
}

// Chooses the opening state from the line-up that FindSnapReceiver found. Neither m_qb nor a snap
// receiver means a kick-off, m_qb means Prep, and a snap receiver alone means GoalPrep.
void Game::HandOutBall() {
    if (!m_qb && !m_snapReceiver) {
        GiveBallToPlayer(GetPlayer(eRole::k));
        return ChangeState(ePlayState::KickOffPrep);
    }

    const Engine::Handle<Player> centre = GetLinesmenBallHolder();
    if (m_qb && !centre) {
        GiveBallToPlayer(m_qb);
        // With no linesman to snap the ball, the play starts at once. Prep is still passed
        // through, because entering it draws the wind.
        ChangeState(ePlayState::Prep);
        return Snap();
    }
    EligibleReceivers.push_back(m_qb ? m_qb : m_snapReceiver);
    GiveBallToPlayer(centre);
    ChangeState(m_qb ? ePlayState::Prep : ePlayState::GoalPrep);
}

Engine::Handle<Player> Game::GetLinesmenBallHolder() const {
    // A copy, so that filtering and sorting leave m_offensivePlayers in its own order.
    PlayerList line = m_offensivePlayers;
    std::erase_if(line, [](const auto& player) { return player->Role != eRole::ol; });
    KW::ListExtensions::SortAscending(line, [](const auto& player) { return player->FormationPosition.m_position.x; });
    // The middle by x: five linesmen give index 2, and four also give index 2, the third from the
    // low side. An empty line gives null, which callers check.
    return line.empty() ? nullptr : line[line.size() / 2];
}

void Game::ApplyPlay(const Engine::Ref<OffensivePlay>& play) {
    InGameModeSetup& setup = InGameModeSetup::Current();
    setup.m_difficultyMode = setup.m_difficulty.m_mode;
    // A play with no entry for this difficulty mode leaves the lookahead as an earlier play set
    // it.
    if (const OffensivePlay::Difficulty* difficulty = play->GetDifficulty(setup.m_difficultyMode))
        m_strategy->ManCoverageLookahead = difficulty->m_assignmentLookahead;
    const MatchDifficulty::RouteCover& cover = setup.m_difficulty.GetRouteCover();
    for (int i = 0; i < std::ssize(setup.m_coverDifficulties); ++i)
        setup.m_coverDifficulties[i] = cover.GetRouteDifficulty(i);

    PlayManager::Instance()->ApplyPlay(play, m_offensivePlayers, ScrimmageMetres(), PlayDirection,
                                       m_friendlyPlayerParent);
    ListPlayers();
    FindSnapReceiver(*play);
}

void Game::ApplyPlay(const Engine::Ref<DefensivePlay>& play) {
    PlayManager::Instance()->ApplyPlay(play, m_defensivePlayers, ScrimmageMetres(), PlayDirection,
                                       m_opponentPlayerParent);
    ListPlayers();
}

void Game::ListPlayers() {
    m_players = m_offensivePlayers;
    m_players.insert(m_players.end(), m_defensivePlayers.begin(), m_defensivePlayers.end());
}

// The last player with a fitting role wins. A position named by the play then replaces that
// receiver, but m_qb stays as found by role.
void Game::FindSnapReceiver(const OffensivePlay& play) {
    m_qb = m_snapReceiver = nullptr;
    for (const auto& player : m_offensivePlayers) {
        if (player->Role == eRole::qb) m_qb = player;
        if (HasRole(eRole::qb | eRole::h, player->Role)) m_snapReceiver = player;
    }
    if (play.m_overrideSnapReceiver.empty()) return;
    m_snapReceiver = KW::ListExtensions::FirstOrDefault(m_offensivePlayers, [&](const auto& player) {
        return player->Stats->m_position == play.m_overrideSnapReceiver;
    });
}

void Game::StartSnap() {
    // The override serves for one snap. It is taken out of the member before it is called, so a
    // call back into StartSnap would not run it again. If it returns true, the ordinary snap is
    // skipped.
    if (const Engine::Callback<> replacement = std::exchange(m_overrideSnap, nullptr); replacement()) return;
    const bool isGoal = m_playState == ePlayState::GoalPrep;
    if (!isGoal && m_playState != ePlayState::Prep)
        return KW::Debug::LogErrorFormat("Trying to start snap from wrong state {0}", m_playState);

    PassTo(m_snapReceiver, Ball::GetThrowSpeed(0, m_ballHolder->Stats->ThrowDist(), m_gravity));
    // Uses isGoal, read before the pass, so the kick does not depend on the state that PassTo
    // leaves.
    if (isGoal) GetPlayer(eRole::k)->GroundKick();
}

void Game::Snap() {
    m_isAiming = false;
    ChangeState(ePlayState::Snap);
    ListEligibleReceivers();
    PlayStarted();
}

void Game::ListEligibleReceivers() {
    EligibleReceivers = m_offensivePlayers;
    std::erase_if(EligibleReceivers, [](const auto& player) { return !HasRole(eRole::Receivers, player->Role); });
}

void Game::PlayStarted() {
    for (const auto& player : m_players) player->PlayStarted();
}

void Game::StartKickOff() {
    if (m_playState != ePlayState::KickOffPrep)
        return KW::Debug::LogErrorFormat("Trying to start kickoff from wrong state {0}", m_playState);
    KickTo((OverrideKickOffPos ? *OverrideKickOffPos : ChooseKickOffTarget()) * m_field->YardsToMetres(), true);
}

Vector3 Game::ChooseKickOffTarget() const {
    // A hard kick is deep, and near the sideline.
    Engine::Random& random = Engine::Random::Shared();
    // Difficulty -1 gives a depth of 35 to 40 yards and 0 to 10 sideways, 0 gives 40 to 45 and 0
    // to 20, and 1 gives 45 to 50 and 10 to 20.
    const float extraDepth = 10 * Engine::Clamp01((m_kickoffDifficulty + 1) / 2);
    const float depth = random.Range(35 + extraDepth, 40 + extraDepth);
    const float lateral =
        random.Range(10 * Engine::Clamp01(m_kickoffDifficulty), 20 - 10 * Engine::Clamp01(-m_kickoffDifficulty));
    return {GameRandom::Value() > 0.5f ? lateral : -lateral, 0, -depth * PlayDirection.z};
}

void Game::KickTo(Vector3 groundPos, bool isKickoff) {
    if (isKickoff) {
        // A holder whose KickStarted is set is already kicking, so a second request is dropped.
        // Other kicks skip this block and launch without a run-up.
        if (!ExpectBallHolder("KickTo") || m_ballHolder->KickStarted) return;
        m_ballHolder->PlayStarted();
        m_ballHolder->GroundKick();
    }
    StartRoutine(KickRoutine(groundPos, isKickoff ? kKickOffRunUpSeconds : 0));
}

Engine::Routine Game::KickRoutine(Vector3 groundPos, float delay) {
    if (delay > 0) co_await Engine::WaitSeconds(delay);

    // Read after the wait, so the distance is taken from where the ball lies when it is struck.
    const Vector3 from = m_ball->GetTransform()->Position();
    const float distance = Engine::Distance(Vector3(from.x, 0, from.z), groundPos);
    const float angle = m_kickAngle * Engine::DegToRad;
    // Solves the flat range formula, distance = v² · 2 · sin · cos / gravity, for v. A distance of
    // 40 at 45 degrees with gravity 10 gives the root of 400, a speed of 20, of which about 14.1
    // is horizontal. The angle must lie strictly between 0 and 90 degrees, or the divisor is not
    // positive.
    const float launchSpeed = std::sqrt(distance * 0.5f * m_gravity / (std::sin(angle) * std::cos(angle)));
    m_ball->KickAt(Engine::Axis::Up * BALL_RADIUS, groundPos, launchSpeed * std::cos(angle), m_gravity);
    BallReleased();
}

void Game::UpdateScrimmageTo(Vector3 position, int maxScrimmage) {
    const auto yardsAlong = [this](Vector3 point) { return point.z * PlayDirection.z / m_field->YardsToMetres(); };
    const float exact = yardsAlong(position);
    int yards = Engine::FloorToInt(exact);
    // A ball at 12.95 is spotted on 13 and one at 12.9 on 12. The last yard before the goal line
    // is exempt, so a ball just short of the line is not rounded onto it.
    if (exact - yards > kRoundUpFraction && yards != GOAL_LINE_YDS - 1) ++yards;
    // A maxScrimmage below 1 means no limit.
    if (maxScrimmage >= 1) yards = Engine::Clamp(yards, -maxScrimmage, maxScrimmage);

    // Read before ScrimmageYards is overwritten. From a start on 10, a ball spotted on 13 gains 3.
    // A kick-off return is measured from the catch instead.
    const int start = IsKickOff() ? Engine::FloorToInt(yardsAlong(m_ball->CatchPos)) : ScrimmageYards();
    m_state.YardsImprovement = yards - start;
    m_state.ScrimmageYards = yards;
}

void Game::UpdateScrimmageToBall(int maxScrimmage) {
    UpdateScrimmageTo(m_ball->GetTransform()->Position(), maxScrimmage);
}

}  // namespace Brim
