/*
 * Decides when a match has a final result, sends it once, and records the answer. ChangeState
 * calls CheckForSubmitResults, which waits until the result is due, then has SubmitResults build
 * the request for the mode. ResultsState goes from InFlight to Answered when the reply arrives, or
 * when the request queue falls idle without one. ForfeitGame writes a losing final score and goes
 * through the same path.
 */
#include "framework/core/Debug.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/app/live/PhotonManager.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/CompressedMatchLog.h"
#include "game/match/flow/FinishRequest.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/rules/MatchStats.h"
#include "game/match/rules/PointHistory.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/requests/MatchLogic.h"
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"

namespace Brim {
namespace {

constexpr int kForfeitMargin = 7;

/// Whether a try, or a play that has been set up, has still to be played.
bool IsMoreToCome(ePlayState state, bool isOvertime) {
    using enum ePlayState;
    switch (state) {
        case Prep:
        case Touchdown:
        case ConversionChoice:
        case GoalPrep:
        case SimulationOnePointConversion:
        case SimulationTwoPointConversion: return true;
        case SimulationTouchdown:
        // In overtime these touchdowns leave no try to wait for, so the result may be due at once.
        case InterceptionTouchdown: return !isOvertime;
        default: return false;
    }
}

}  // namespace

void Game::CheckForSubmitResults() {
    CheckForUnappliedResults();
    if (HasSubmittedResults || !IsResultDue()) return;
    // Set before anything is sent, so a further change of state cannot submit twice. It stays set
    // when nobody is logged in, so that case is not retried.
    HasSubmittedResults = true;
    RefreshUi = true;

    const auto server = KW::Server::ServerController::Instance();
    if (server && server->IsLoggedIn()) {
        SubmitResults();
    } else {
        KW::Debug::LogError("Trying to submit results and not logged in");
    }
    m_matchLog->SendLog();
}

bool Game::IsResultDue() const {
    // Results wait for the async opponent to finish and for the point events to be seen. A forfeit
    // waits for neither.
    if (!Forfeited() && (IsAsyncOpponentPlaying || !m_pointHistory->AreAllEventsSeen())) return false;
    // With no time left in the last quarter, 14 to 13 is decided and 14 to 14 is not. Even a
    // decided score is held back below while a try is still to be played.
    const bool isDecided =
        !IsPlayActive() && TimeRemaining() <= 0 && Quarter() == LAST_QUARTER && PlayerScore() != OpponentScore();
    return (isDecided || m_playState == ePlayState::EndOfGame) && !IsMoreToCome(m_playState, IsOvertime());
}

bool Game::HasWon() const {
    const auto live = PhotonManager::Instance();
    const bool isWalkedOut = InGameModeSetup::Current().IsPvp && live && live->HasOpponentWalkedOut();
    // In PvP, an opponent who has walked out hands over the win whatever the score, unless this
    // player forfeited.
    return PlayerScore() > OpponentScore() || (isWalkedOut && !Forfeited());
}

void Game::SubmitResults() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const Engine::Handle<MatchStats> stats = Engine::SceneObject::FindFirst<MatchStats>();
    if (const auto request = MakeFinishRequest(setup)) {
        request->AddData("won", HasWon());
        request->AddData("player_score", PlayerScore());
        request->AddData("opponent_score", OpponentScore());
        request->AddData("forfeit", Forfeited());
        stats->AddStatsToLogic(*request);
        // Set before Submit, so an answer that came at once would not be overwritten by InFlight.
        ResultsState = eResultsState::InFlight;
        request->Submit({this, [this, request] { ResultsLogicCallback(*request); }});
    } else if (setup.Mode == eGameMode::NONE) {
        // A match of no mode, such as a developer's, only reports its score.
        ResultsState = eResultsState::InFlight;
        Engine::Make<FinishMatchLogic>(PlayerScore(), OpponentScore())->Submit({this, [this] {
                                                                                    ResultsState =
                                                                                        eResultsState::Answered;
                                                                                }});
    } else {
        KW::Debug::LogErrorCat("Unhandled mode ", setup.Mode);
    }
    if (const auto live = PhotonManager::Instance())
        live->SetLocalPlayerState(Forfeited() ? PhotonPlayerInfo::eState::ForfeitSubmitted
                                              : PhotonPlayerInfo::eState::ResultsSubmitted);
    GameplayTracker::Instance()->LogMatchCompleted(setup, *stats);
}

void Game::CheckForUnappliedResults() {
    if (ResultsState != eResultsState::InFlight) return;
    // The result's request is order-dependent: while it waits, travels or has a reply to apply, the queue is busy.
    const auto transactions = KW::Server::ServerTransactionController::Instance();
    // An idle queue while the state is InFlight means that no reply is coming. A missing
    // controller counts as idle too, so the state does not stay InFlight for good.
    if (transactions && transactions->IsBusy()) return;
    KW::Debug::LogWarning(
        "The result's request has ended with no answer that could be applied, so the results are shown without one");
    ResultsState = eResultsState::Answered;
}

void Game::ResultsLogicCallback(const KW::Server::GenericServerTransactionLogic& request) {
    // Answered even when the reply carries no data. ResultsData has to be tested separately, as
    // below.
    ResultsState = eResultsState::Answered;
    ResultsData = request.GetResult();
    const InGameModeSetup& setup = InGameModeSetup::Current();
    if (setup.Mode == eGameMode::STADIUMS_MODE && ResultsData)
        StadiumPostMatchManager::Instance()->SetPostMatchData(*ResultsData, setup);
}

void Game::ForfeitGame(eForfeitType forfeitType) {
    // First, so that no routine started earlier, such as a kick waiting out its run-up, acts on
    // the ended match.
    StopAllRoutines();
    m_state.Quarter = LAST_QUARTER;
    m_state.SetTimeRemaining(0);
    // A player ahead by 10 to 7 ends at 10 to 17. One who is already behind keeps the score as it
    // stands.
    if (PlayerScore() >= OpponentScore()) m_state.SetOpponentScore(PlayerScore() + kForfeitMargin);
    m_simulation->EndSimulation();
    m_state.YardsImprovement = 0;
    ForfeitType = forfeitType;
    m_asyncOpponent->Stop();
    GameScreen::Instance()->ShowYardsGained = false;
    // Clock, score and ForfeitType are all set by now, because ChangeState runs the check that
    // reads the final result.
    ChangeState(ePlayState::EndOfPlay);
    ProcessScript(eScriptEvent::Forfeit);
}

}  // namespace Brim
