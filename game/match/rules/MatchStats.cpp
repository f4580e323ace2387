/*
 * Turns the match's state changes, catches, jukes and sprints into running totals. Start
 * subscribes to the game, and OnPlayStateChanged then drives most counters: it follows the ball
 * carrier, books the run that has just ended and counts the state being entered. A completed pass
 * is measured in two parts, the throw when the runner state begins and the run when it ends,
 * joined through LastThrowDistance and m_isCompletion. Sprints are measured by a routine that
 * lasts over several frames.
 */
#include "game/match/rules/MatchStats.h"

#include "engine/core/Type.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {
namespace {

// Needs an offensive play to have been chosen already, as the pointer is not tested.
const OffensivePlay& CurrentPlay() { return *PlayManager::Instance()->LastOffensive; }

float ToYards(float metres) { return metres / Field::Instance()->YardsToMetres(); }

// Tells whether a two-point try has just ended without points. A throw that turns into a run is
// still alive, and a success is left out because CountState counts that attempt itself.
bool EndsFailedTry(ePlayState oldState, ePlayState newState) {
    using enum ePlayState;
    if (oldState == Snap) return newState == Sacked;
    return (oldState == Thrown || oldState == Runner) && newState != Runner && newState != TwoPointConversionSuccess;
}

}  // namespace

ENGINE_REGISTER(MatchStats);

void MatchStats::Start() {
    // Set before subscribing, since both handlers read it.
    m_game = Game::Instance();
    m_game->m_onPlayStateChangedPreFinish.Add(this, &MatchStats::OnPlayStateChanged);
    m_game->m_onPlayerCatch.Add(this, &MatchStats::OnPlayerCatch);
}

void MatchStats::AddStatsToLogic(KW::Server::GenericServerTransactionLogic& request) const {
    // The keys differ from the member names in places, as "incompletes" does from
    // IncompletePasses. Counters such as FirstDowns, Sacked, Punts and the attempts are in neither
    // dictionary.
    request.AddData("stats", Engine::Dictionary{{"total_distance_ran", TotalDistanceRanWithBall},
                                                {"total_distance_passed", TotalDistanceBallThrown},
                                                {"longest_distance_ran", LongestDistanceRanWithBall},
                                                {"longest_distance_passed", LongestDistanceBallThrown},
                                                {"one_point_conversions", OnePointConversions},
                                                {"field_goals", FieldGoalSuccess},
                                                {"two_point_conversions", TwoPointConversions},
                                                {"touchdowns", Touchdowns},
                                                {"qb_touchdowns", QBTouchdowns},
                                                {"touchdowns_scored_by_diving", TouchdownsWhileDiving},
                                                {"completed_passes", CompletedPasses},
                                                {"running_plays", RunningPlays},
                                                {"passing_plays", PassingPlays},
                                                {"sprints", Sprints},
                                                {"total_distance_sprinted", YardsSprinted},
                                                {"jukes", Jukes},
                                                {"gassed_jukes", GassedJukes}});
    request.AddData("throwing_stats", Engine::Dictionary{{"out_of_bounds", OutOfBounds},
                                                         {"interceptions", Interceptions},
                                                         {"incompletes", IncompletePasses},
                                                         {"catches", Catches},
                                                         {"insane_catches", InsaneCatches},
                                                         {"dive_catches", DiveCatches}});
}

void MatchStats::OnPlayStateChanged(ePlayState oldState, ePlayState newState) {
    const bool isCarrying = newState == ePlayState::Runner || newState == ePlayState::KickOffRunner;
    // In states without a runner this passes null, which ends the subscriptions to the last
    // carrier.
    WatchCarrier(isCarrying ? m_game->BallHolder() : nullptr);
    if (m_game->IsConversion() && EndsFailedTry(oldState, newState)) ++TwoPointAttempts;
    // Must come before CountState, which clears LastThrowDistance on entering Prep and rewrites
    // m_isCompletion on entering Runner. Otherwise the run would be added to the wrong values.
    if (oldState == ePlayState::Runner) CountRun();
    CountState(oldState, newState);
}

void MatchStats::WatchCarrier(Engine::Handle<Player> carrier) {
    // The old carrier is released first, so a player who stays the carrier is not subscribed twice
    // and his jukes count once.
    if (m_carrier) {
        m_carrier->m_onJuke.Remove(this);
        m_carrier->m_onBoostRun.Remove(this);
    }
    m_carrier = std::move(carrier);
    if (m_carrier) {
        m_carrier->m_onJuke.Add(this, &MatchStats::OnJuke);
        m_carrier->m_onBoostRun.Add(this, &MatchStats::OnSprint);
    }
}

void MatchStats::CountState(ePlayState oldState, ePlayState newState) {
    switch (newState) {
        case ePlayState::Prep:
            LastThrowDistance = 0;
            // Downs count from 0. Staying in Prep adds nothing, but any other entry at down 0
            // does, whatever brought it about.
            if (oldState != ePlayState::Prep && m_game->Down() == 0) ++FirstDowns;
            break;
        case ePlayState::Snap: CountSnap(); break;
        // Kicks count as plays when they are prepared, other plays at the snap.
        case ePlayState::GoalPrep: ++NumberOfPlays; break;
        case ePlayState::Runner:
            // A runner state reached in any other way, such as a handoff or a scramble, clears the
            // flag.
            m_isCompletion = oldState == ePlayState::Thrown && !CurrentPlay().IsRunningPlay;
            if (m_isCompletion) CountCompletion();
            break;
        case ePlayState::Touchdown: CountTouchdown(); break;
        case ePlayState::Intercept: ++Interceptions; break;
        case ePlayState::Sacked: ++Sacked; break;
        case ePlayState::OutOfBounds:
            ++OutOfBounds;
            // A runner who steps out still holds the ball, so only a loose ball is an incomplete
            // pass as well.
            if (!m_game->BallHolder()) ++IncompletePasses;
            break;
        case ePlayState::Incomplete: ++IncompletePasses; break;
        // A success is an attempt too, so it falls through to that counter. The field goal below
        // works the same way.
        case ePlayState::OnePointConversionSuccess: ++OnePointConversions; [[fallthrough]];
        case ePlayState::OnePointConversionFail: ++OnePointAttempts; break;
        case ePlayState::TwoPointConversionSuccess:
            ++TwoPointConversions;
            // Failed tries are counted in OnPlayStateChanged, because they can end in several
            // states.
            ++TwoPointAttempts;
            break;
        case ePlayState::FieldGoalSuccess: ++FieldGoalSuccess; [[fallthrough]];
        case ePlayState::FieldGoalFail: ++FieldGoalAttempts; break;
        case ePlayState::KickOffPrep:
        case ePlayState::SimulationHandover:
        case ePlayState::SimulationInterception: ++Possession; break;
        case ePlayState::SimulationPlayerPunt: ++Punts; break;
        default: break;
    }
}

void MatchStats::CountSnap() {
    const OffensivePlay& play = CurrentPlay();
    ++NumberOfPlays;
    ++(play.IsRunningPlay ? RunningPlays : PassingPlays);
    // Plays of other types raise neither counter, so the two need not add up to PassingPlays.
    if (play.m_type == eOffensivePlayType::LongPass) ++LongPassPlays;
    if (play.m_type == eOffensivePlayType::ShortPass) ++ShortPassPlays;
}

void MatchStats::CountCompletion() {
    const Ball& ball = *m_game->m_ball;
    ++CompletedPasses;
    // Only the part along PlayDirection counts: a catch 10 yards ahead and 5 to the side gives 10.
    // A throw that goes backwards gives 0.
    LastThrowDistance = std::max(ToYards(glm::dot(ball.CatchPos - ball.FromPos, m_game->PlayDirection)), 0.0f);
}

void MatchStats::CountTouchdown() {
    ++Touchdowns;
    // The touchdown counts even without a holder; only the details about the scorer need one.
    const Player* scorer = m_game->BallHolder().Get();
    if (scorer && scorer->Role == eRole::qb) ++QBTouchdowns;
    if (scorer && scorer->IsDiving()) ++TouchdownsWhileDiving;
}

void MatchStats::CountRun() {
    const Player* runner = m_game->BallHolder().Get();
    // Without a holder, or with a loss of ground, the run counts as 0 yards and so cannot reduce a
    // total.
    const float yards = runner ? std::max(ToYards(runner->DistanceRanWithBall), 0.0f) : 0;
    if (CurrentPlay().IsRunningPlay) {
        TotalDistanceRanWithBall += yards;
        LongestDistanceRanWithBall = std::max(LongestDistanceRanWithBall, yards);
    } else if (m_isCompletion) {
        LastThrowDistance += yards;
        TotalDistanceBallThrown += LastThrowDistance;
        LongestDistanceBallThrown = std::max(LongestDistanceBallThrown, LastThrowDistance);
    }
}

void MatchStats::OnPlayerCatch() {
    const ePlayState state = m_game->PlayState();
    // Taking the snap or a kickoff is not a pass catch. Testing this first also avoids asking for
    // the current play in those states.
    const bool isPass =
        state != ePlayState::Snap && state != ePlayState::GoalSnap && state != ePlayState::KickOffRunner;
    if (!isPass || CurrentPlay().IsRunningPlay) return;
    ++Catches;
    if (m_game->CatchManager().InsaneCatch) ++InsaneCatches;
    if (m_game->CatchManager().Dive) ++DiveCatches;
}

void MatchStats::OnJuke() { ++(m_carrier->HasStaminaForSpecial() ? Jukes : GassedJukes); }

void MatchStats::OnSprint() {
    // A boost during a running measurement is already covered by it, and a second routine would
    // count the same yards twice.
    if (m_sprint.IsRunning()) return;
    m_sprint = StartRoutine(MeasureSprint());
    // The exchange returns the play of the previous sprint, so a second sprint in play 3 finds 3
    // and is not counted again. The starting value of -1 matches no play, which lets the first
    // sprint count.
    if (std::exchange(m_lastSprintPlay, NumberOfPlays) != NumberOfPlays) ++Sprints;
}

Engine::Routine MatchStats::MeasureSprint() {
    const int start = CarrierYardLine();
    int gain = 0;
    // The gain is refreshed each frame, so the last value remains when the carrier is lost. Ground
    // lost during a sprint is subtracted from the total.
    while (m_carrier && m_carrier->IsBoosted()) {
        gain = CarrierYardLine() - start;
        co_await Engine::NextFrame();
    }
    YardsSprinted += gain;
}

int MatchStats::CarrierYardLine() const {
    // Multiplying by the direction makes forward positive both ways: at direction -1, moving from
    // z -10 to -20 is a gain. Flooring means that gains are counted in yard lines crossed.
    return Engine::FloorToInt(ToYards(m_carrier->CurrentPos.z * m_game->PlayDirection.z));
}

}  // namespace Brim
