// The league final that a new player plays before choosing a club of his own: he picks one of two finalists, takes
// over for its last quarter a few points behind, and sees the title won or lost.

#include <memory>

#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/config/shop/PackParams.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/results/PreMatchPlayerRewardsDialog.h"
#include "game/match/results/ResultsScreen.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/shell/dialogs/SelectTeamDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;
using eTeam = BrimStructure::eTeam;
using ePlayState = Game::ePlayState;

constexpr const char* kGameLayer = "GameScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }
void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, true); }

/// The cards that the final is played for, read from the server's reply; none when it gave none.
std::vector<Ref<BrimPlayerItem>> CardsOf(const std::optional<Dictionary>& reply) {
    // A missing reply becomes an empty Value, which is not a list, so it takes the same early
    // return as a reply without definitions.
    std::vector<Ref<BrimPlayerItem>> cards;
    const Value definitions = reply ? reply->Get("definitions") : Value();
    if (!definitions.IsList()) return cards;
    for (const Value& entry : definitions.AsList()) {
        if (!entry.IsDictionary()) continue;
        KW::DictReader reader(entry.AsDictionary());
        // An item of some other kind fails the cast and is left out, so the result can be shorter
        // than the server's list.
        if (const Ref<BrimPlayerItem> card = BrimItemFactory::SerialiseItem(reader).As<BrimPlayerItem>())
            cards.push_back(card);
    }
    return cards;
}

class CrownmatchLesson final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::Crownmatch, [] { return Crownmatch(); });
    }

private:
    static Routine Crownmatch() {
        // A final whose rewards lesson is already done is not played again: one step is logged and
        // the guide ends before any match is set up.
        if (Manager().IsLessonDone(eLesson::CrownmatchRewards)) {
            Log(9, "RestartSkipLesson");
            co_return Manager().EndGuide(true);
        }
        // The faces of the cards that the final is played for, ready before the dialog that shows them.
        if (const auto textures = KW::Frontend::TextureManager::Instance()) {
            for (const std::string& defId : PackParams::Instance()->m_tutorialPack->m_defIds)
                textures->Load("PlayerCards/Headshots/" + defId, "", false, {});
        }
        // The final is for a player who has not yet chosen a club.
        if (Manager().IsLessonDone(eLesson::SelectAffiliation)) co_return Manager().EndGuide(true);

        InGameModeSetup& setup = InGameModeSetup::Current();
        // A provisional pairing, so that the intro and the team choice have a match to run on; the
        // setup is made again below once the player has chosen.
        setup.InitTutorialMatch(SelectTeamDialog::TeamA, SelectTeamDialog::TeamB, true);
        setup.m_cameraSetup.m_introEvent = "ON_INTRO_STATIC";
        // Only the events up to the choice are queued. The later ones are appended when their data
        // is ready, each followed by ON_DONE to move the flow on.
        setup.PreMatchEvents = {ePreMatchEvent::Intro, ePreMatchEvent::SelectTeam};
        co_await Manager().BootEvent(true, false, true);
        co_await Gone("LoadingScreen");
        Log(1, "ShowChoice");

        co_await Arrived("SelectTeamDialog");
        const auto dialog = FEScreenManager::Instance()->GetComponentOnScreen<SelectTeamDialog>("SelectTeamDialog");
        if (!dialog) co_return Manager().EndGuide(false, true);
        // The wait ends on a choice or on the dialog's end, so the dialog is tested once more
        // before its choice is read.
        co_await WaitUntil([dialog] { return !dialog || dialog->SelectedTeam != eTeam::invalid; });
        if (!dialog) co_return Manager().EndGuide(false, true);
        const eTeam chosen = dialog->SelectedTeam;
        const bool isTeamB = chosen == SelectTeamDialog::TeamB;
        const eTeam other = isTeamB ? SelectTeamDialog::TeamA : SelectTeamDialog::TeamB;
        Log(isTeamB ? 3 : 2, "Pick" + Capitalised(EnumName(chosen)));
        Log(4, "TeamSelected");

        // The teams keep a fixed order here and the third argument carries the choice: true for
        // TeamB, false for TeamA.
        setup.InitTutorialMatch(SelectTeamDialog::TeamB, SelectTeamDialog::TeamA, isTeamB);
        const auto start = Make<KW::Server::GenericServerTransactionLogic>(
            "startTutorialMatch", KW::Server::TransactionLogic::ORDER_DEPENDENT);
        start->AddData("lesson", EnumName(eLesson::Crownmatch));
        start->AddData("player_team", EnumName(chosen));
        start->AddData("opponent_team", EnumName(other));
        start->Submit();

        co_await WaitUntil([] { return !KW::Server::ServerTransactionController::Instance()->IsBusy(false); });
        // A request that fails for good starts the game again, and this lesson with it.
        if (!start->GetResult()) co_return;
        const Ref<GameplayConfiguration> config = setup.GameplayConfig;
        const auto rewards = PreMatchPlayerRewardsDialog::Instance();
        if (rewards) {
            // Filled before the PreMatchDialog event is queued, so the cards are in place by the
            // time the dialog arrives.
            rewards->Items = CardsOf(start->GetResult());
            rewards->IsTutorial = true;
        }
        setup.PreMatchEvents.push_back(ePreMatchEvent::PreMatchDialog);
        FEFlowController::Instance()->SendFlowEvent("ON_DONE");

        co_await Arrived("PreMatchPlayerRewardsDialog");
        // Shared with the callbacks, which may outlive a given wait. The same flag is raised again
        // after the match for the collect.
        const auto busy = std::make_shared<bool>(true);
        if (rewards) rewards->OnStart = {rewards, [busy] { *busy = false; }};
        co_await WaitUntil([busy] { return !*busy; });

        const Handle<Game> game = Game::Instance();
        if (!game) co_return;
        // The score, clock and plays have to be in the setup before StartTutorialMatch is queued
        // and the flow moves on.
        PrepareFinal(*game, *config);
        setup.PreMatchEvents.push_back(ePreMatchEvent::StartTutorialMatch);
        FEFlowController::Instance()->SendFlowEvent("ON_DONE");

        // True also when the game has gone, so a wait on it ends either way; the test of the
        // handle after each wait tells the two apart.
        const auto hasSubmitted = [game] { return !game || game->HasSubmittedResults; };
        // The hold on the first play needs the Prep state and an active game screen. A start with
        // a kickoff stays here through KickOffPrep; a match that is already over gets past and
        // skips the hold.
        co_await WaitUntil([game, hasSubmitted] {
            const auto screen = GameScreen::Instance();
            return hasSubmitted() || (game->PlayState() == ePlayState::Prep && screen && screen->IsScreenActive);
        });
        if (!game) co_return;
        if (!game->HasSubmittedResults) co_await FirstPlay(game);
        co_await WaitUntil(hasSubmitted);
        if (!game) co_return;

        // A tie loses the final.
        const bool won = game->PlayerScore() > game->OpponentScore();
        Log(won ? 6 : 7, won ? "WinMatch" : "LoseMatch");
        const auto results = ResultsScreen::Instance();
        // Until the epilogue prompt is closed, the collect is given an action that does nothing;
        // afterwards it gets one that lowers the flag and lets the lesson end.
        if (results) results->m_overrideCollectAction = {results, [] {}};
        co_await Arrived("ResultsScreen");
        co_await WaitUntil([results] { return !results || !results->WaitingForAnim; });
        Manager().InitNoTarget(won ? "Crownmatch_Win" : "Crownmatch_Lose", true);
        co_await Overlay();
        Log(8, "Epilogue");
        *busy = true;
        if (results) results->m_overrideCollectAction = {results, [busy] { *busy = false; }};
        co_await WaitUntil([busy, results] { return !*busy || !results; });
        Manager().EndGuide(true);
        // No lesson follows this one, so the collect goes on to the front end, as after any match.
        if (results) {
            results->m_overrideCollectAction = {};
            FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND");
        }
    }

    /// The last quarter of the final, a few points down, from the settings of the lesson.
    static void PrepareFinal(Game& game, const GameplayConfiguration& config) {
        game.Simulation().CanOpponentScore = false;
        // Kept off until FirstPlay has ended its hold, which turns it on again and refreshes the
        // screen.
        if (const auto screen = GameScreen::Instance()) screen->ShowTapToHike = false;
        const TutorialParams::MatchSettings& settings = TutorialParams::Instance()->m_crownmatchSettings;
        InGameModeSetup::TutorialInGameState& state = InGameModeSetup::Current().TutorialState;
        state.SetPlayerScore(settings.m_playerScore);
        state.SetOpponentScore(settings.m_opponentScore);
        state.Quarter = settings.m_quarter;
        state.PlayState = settings.m_startWithKickoff ? ePlayState::KickOffPrep : ePlayState::Prep;
        // Minutes become seconds: a quarter of 2 minutes gives 120.
        state.SetTimeRemaining(config.m_timeSettings.m_realtimeQuarterMinutes * 60);
        state.ScrimmageYards = 0;
        state.TargetYards = 10;
        const auto plays = PlayManager::Instance();
        if (!plays) return;
        // Plays are drawn at random and the first of each kind is used; an empty list gives
        // nullptr. Without a PlayManager the state keeps the score and clock set above, and its
        // plays stay as they were.
        plays->Init();
        plays->PickRandomPlays(false, false);
        state.m_offensivePlay = plays->OffensivePlays().empty() ? nullptr : plays->OffensivePlays().front();
        state.m_defensivePlay = plays->DefensivePlays().empty() ? nullptr : plays->DefensivePlays().front();
    }

    /// Holds the match on its first play until the player has picked a play or snapped the ball.
    static Routine FirstPlay(Handle<Game> game) {
        const Handle<InGameSlowMo> slowMo = game->GetComponent<InGameSlowMo>();
        // The pause lasts until the end of this routine, past the removal of the hooks, so play
        // resumes only with the prompt down and the screen refreshed.
        if (slowMo) slowMo->TutorialPause = true;
        Manager().InitCloseOnAnyClick(kGameLayer, "plays", "FourthQuarter_Plays", false);
        if (const auto overlay = TutorialOverlay::Instance()) overlay->AllowClickThrough();
        const auto busy = std::make_shared<bool>(true);
        // Takes the place of the first snap: the player's snap merely lowers the flag. It has to
        // be cleared below, or later snaps would end up here as well.
        game->m_overrideSnap = {game, [busy] { *busy = false; }};
        game->m_onPlayStateChanged.Add(game, [busy](ePlayState, ePlayState) { *busy = false; });
        co_await WaitUntil([busy, game] { return !*busy || !game; });
        // The hooks belong to the game and are removed only while it exists; the rest of the
        // clean-up runs in either case.
        if (game) {
            game->m_onPlayStateChanged.Remove(game);
            game->m_overrideSnap = {};
        }
        if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);
        if (const auto screen = GameScreen::Instance()) {
            screen->ShowTapToHike = true;
            screen->Refresh();
        }
        Log(5, "Plays");
        if (slowMo) slowMo->TutorialPause = false;
    }

    static std::string Capitalised(std::string name) {
        // Changes only a first letter from a to z: "abc" becomes "Abc", while "Abc", "1a" and an
        // empty name come back unchanged.
        if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
        return name;
    }
};
ENGINE_REGISTER(CrownmatchLesson);

}  // namespace
}  // namespace Brim
