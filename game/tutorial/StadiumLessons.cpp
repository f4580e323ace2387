// The contextual lessons of stadiums mode: the first stadium match, led from wherever the player is to the first
// stadium's play button (by way of what live matches are, where stadiums meet other players) and through the first
// play, and a second match at the same stadium; both stay with the match to its end.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/modes/stadiums/StadiumsModeScreen.h"
#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"
#include "game/ui/shell/hub/GameHUBScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

// Guides a player to the first configured stadium's play button and follows the match started
// there to its end, in two coroutine lessons. Both test first whether they still apply, then use
// GoToCarousel to reach the stadiums and PointTowardsMatch to highlight the way. The first lesson
// can also put an explanation between the play button and the match, by way of a node's
// OverridePlayAction, and can hold the match at its first play. Screens are looked up again at
// each use, since they may close during a wait, and an override has to be cleared before the
// button can start a match.
constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kModesLayer = "ModeSelectScreenLayer";
constexpr const char* kHubScreen = "GameHUBScreen";
constexpr const char* kGameLayer = "GameScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

// Null when no stadiums are configured. Otherwise it points into the configuration's own list, and
// the lessons keep it across waits, so that list must not be rebuilt while one runs.
const StadiumsModeParams::StadiumsModeDefinition* FirstStadium() {
    const auto& stadiums = StadiumsModeParams::Instance()->m_stadiums;
    return stadiums.empty() ? nullptr : &stadiums.front();
}

/// The hub's carousel, while the hub shows its stadiums.
Handle<StadiumsModeScreen> Carousel() {
    // An empty handle means the player is elsewhere: the hub isn't on the stack, or it shows
    // another view. GoToCarousel relies on this to know when it has arrived, so the view test
    // matters as much as the screen test.
    const auto screens = FEScreenManager::Instance();
    if (!screens->IsScreenOnStack(kHubScreen)) return {};
    const auto hub = screens->GetComponentOnScreen<GameHUBScreen>(kHubScreen, false);
    if (!hub || hub->View() != GameHUBScreen::eView::Stadiums) return {};
    return screens->GetComponentOnScreen<StadiumsModeScreen>(kHubScreen, false);
}

/// Points at a way towards the match; Back instead leaves the lesson, which is not offered again.
void PointTowardsMatch(const std::string& layer, const std::string& target, const std::string& message,
                       std::function<void()> onLeave = {}) {
    Manager().InitInteractive(layer, target, message, true);
    const auto overlay = TutorialOverlay::Instance();
    if (!overlay) return;
    // Set after InitInteractive, on the overlay that is then present. Back first runs the caller's
    // own undoing, then closes the overlay, and ends the guide last.
    overlay->BackAction = [onLeave = std::move(onLeave)] {
        if (onLeave) onLeave();
        if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);
        Manager().EndGuide(false);
    };
}

bool CanAffordWager(const StadiumsModeParams::StadiumsModeDefinition& stadium) {
    // Cash equal to the wager is enough: with a wager of 100, a player holding 100 passes and one
    // holding 99 does not.
    if (PlayerData::GetResources()->GetResource(eResourceType::cash) >= stadium.m_match_wager) return true;
    // Log::Error reaches the engine's logger in spite of the function Log above, because a name
    // before :: is looked up among namespaces and types, not functions.
    Log::Error("Skipping stadium tutorial since the player can't afford the wager");
    return false;
}

class StadiumLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::StadiumMatch, [this] { return StadiumMatch(); });
        manager.RegisterLesson(eLesson::SecondStadiumMatch, [this] { return SecondStadiumMatch(); });
    }

private:
    /// The carousel is the hub's stadiums, reached through the mode select: from anywhere else the lesson leads there.
    static Routine GoToCarousel() {
        if (Carousel()) co_return;
        // This leg is taken from the hub while it shows some other view. If the hub isn't on the
        // stack, the lesson goes straight on to the mode select.
        if (FEScreenManager::Instance()->IsScreenOnStack(kHubScreen)) {
            PointTowardsMatch(kHubLayer, "play", "StadiumMatch_GoToModes");
            co_await Arrived("ModeSelectScreen");
        }
        // Scrolling comes before pointing, so that the highlighted entry is within view.
        ScrollIntoView(kModesLayer, "modeselect_stadiums");
        PointTowardsMatch(kModesLayer, "modeselect_stadiums", "StadiumMatch_GoToStadiums");
        // The hub may already be on the stack with another view, so the stadiums view is awaited
        // first and the screen's arrival after it.
        co_await WaitUntil([] { return static_cast<bool>(Carousel()); });
        co_await Arrived(kHubScreen);
    }

    /// The hub, as for any lesson of the hub; the carousel is where both lessons lead from there.
    static Routine BootUnlessOnCarousel() {
        if (!Carousel()) co_await Manager().BootEvent(false, true, false);
    }

    Routine StadiumMatch() {
        co_await BootUnlessOnCarousel();
        const auto* stadium = FirstStadium();
        const auto data = PlayerData::GetStadiumsModeData();
        const auto record = stadium ? data->GetStadiumData(stadium->m_id) : nullptr;
        // A single finished match at the first stadium is enough to skip the lesson, even a lost
        // one: 0 wins and 1 loss make 1. So do trophies from anywhere in the mode. A null record
        // counts as no matches played.
        if (!stadium || data->TotalTrophies() > 0 || (record && record->Wins + record->Losses > 0)) {
            if (const auto carousel = Carousel()) carousel->UnlockStadiums();
            Log(1, "AlreadyUnlocked");
            co_return Manager().EndGuide(false);
        }
        if (!CanAffordWager(*stadium)) {
            // This exit unlocks the carousel as the guided path does further down, so a player
            // short of cash still gets his stadiums opened.
            if (const auto carousel = Carousel()) carousel->UnlockStadiums();
            co_return Manager().EndGuide(false);
        }

        const bool isPvp = ClientTweakParams::Instance()->m_stadiumModeUsesPvp;
        if (isPvp && PlayerData::Instance()->HasCompletedSeason2Ftue()) {
            // A player who knows the game has only the live matches explained, then goes straight to the match.
            co_await GoToCarousel();
            ShowLiveExplanation();
            Log(3, "StadiumModeExplainNewPlayer");
        } else {
            Manager().InitNoTarget("StadiumMatch_Intro", true);
            co_await Overlay();
            Log(1, "Intro");
            co_await GoToCarousel();
            // A copy, because the Back action keeps the id and may run after this scope has been
            // left.
            const std::string stadiumId = stadium->m_id;
            PointTowardsMatch(kHubLayer, "new_play_" + stadiumId, "StadiumMatch_Play", [stadiumId] {
                // Leaving by Back takes off the override set below; otherwise the play button
                // would go on opening the explanation instead of a match.
                if (const auto node = NodeOf(stadiumId)) node->OverridePlayAction = nullptr;
            });
            if (const auto carousel = Carousel()) carousel->UnlockStadiums();
            Log(2, "HighlightPlayButton");
            if (isPvp) {
                // For live matches the first press of the play button opens the explanation. The
                // match itself is started later, by PlayAfterExplanation.
                if (const auto node = NodeOf(stadium->m_id)) node->OverridePlayAction = [] { ShowLiveExplanation(); };
                Log(3, "StadiumModeExplainOldPlayer");
            }
            co_await Overlay();
        }
        // Both branches meet here with the explanation requested or already open. Without live
        // matches, the player's own press has led to the match and this step is skipped.
        if (isPvp) co_await PlayAfterExplanation(stadium->m_id);
        Log(4, "GoToGame");

        co_await Arrived("GameScreen");
        // The lesson on choosing a play is left out for players who have done the Crownmatch
        // lesson.
        if (!Manager().IsLessonDone(eLesson::Crownmatch)) co_await FirstPlay(isPvp);
        Log(5, "PlayGame");
        co_await MatchLessons::WaitForMatchEnd();
        Log(6, "FinishGame");
        Manager().EndGuide(false);
    }

    static Handle<StadiumsModeNodeItem> NodeOf(const std::string& stadiumId) {
        const auto carousel = Carousel();
        return carousel ? carousel->GetStadiumNodeItem(stadiumId) : Handle<StadiumsModeNodeItem>();
    }

    static void ShowLiveExplanation() {
        Generic3ImageTutorialDialog::Id = "StadiumModeExplain";
        FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
    }

    /// The explanation's button closes it and presses the stadium's play button, this time for the match.
    Routine PlayAfterExplanation(std::string stadiumId) {
        // The node is looked up when the button is pressed, not when the action is set, as the
        // carousel may have been rebuilt in between. The id is captured by value for the same
        // reason.
        Generic3ImageTutorialDialog::OverrideConfirmAction = {this, [stadiumId] {
                                                                  FEFlowController::Instance()->SendFlowEvent(
                                                                      "ON_BACK", "overlay");
                                                                  const auto node = NodeOf(stadiumId);
                                                                  if (!node) return;
                                                                  // Must come before OnPlayClicked, or the press would
                                                                  // run the override and open the explanation again.
                                                                  node->OverridePlayAction = nullptr;
                                                                  node->OnPlayClicked();
                                                              }};
        co_await Arrived(Generic3ImageTutorialDialog::SCREEN_NAME);
        co_await Gone(Generic3ImageTutorialDialog::SCREEN_NAME);
    }

    /// Holds the match at its first play, and lets it go once the player has chosen a play and snapped.
    static Routine FirstPlay(bool isPvp) {
        // The game may not exist yet when this starts, so the instance is fetched anew at each
        // poll and kept once it has reached Prep.
        co_await WaitUntil([] { return Game::Instance() && Game::Instance()->PlayState() == ePlayState::Prep; });
        const Handle<Game> game = Game::Instance();
        if (!game) co_return;
        const Handle<InGameSlowMo> slowMo = game->GetComponent<InGameSlowMo>();
        const Handle<AsyncOpponent> opponent = game->GetAsyncOpponent();
        Manager().InitBlocking(false);
        // The clock and the opponent stop before the wait below, so neither moves on during those
        // three seconds. The slow-motion pause follows after the wait.
        game->TimerPaused = true;
        if (opponent) opponent->IsPaused = true;
        // A live match gives both sides time to settle before the first call.
        if (isPvp) co_await WaitSeconds(3);
        if (!game) co_return;
        if (slowMo) slowMo->TutorialPause = true;

        Manager().InitCloseOnAnyClick(kGameLayer, "plays", "FourthQuarter_Plays", false);
        if (const auto overlay = TutorialOverlay::Instance()) overlay->AllowClickThrough();
        // Shared by two callbacks, either of which ends the hold: the player's snap, or any change
        // of play state. The second keeps the lesson from waiting for ever if the down moves on
        // without that snap.
        const auto busy = std::make_shared<bool>(true);
        game->m_overrideSnap = {game, [busy] { *busy = false; }};
        game->m_onPlayStateChanged.Add(game, [busy](ePlayState, ePlayState) { *busy = false; });
        co_await WaitUntil([busy] { return !*busy; });

        // Undoes the hold. The clock, snap override and listener belong to the game and are
        // restored if it still exists; the overlay, opponent and slow motion are released under
        // tests of their own, even when the game is gone.
        if (game) {
            game->m_onPlayStateChanged.Remove(game);
            game->m_overrideSnap = {};
            game->TimerPaused = false;
        }
        if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);
        if (opponent) opponent->IsPaused = false;
        if (slowMo) slowMo->TutorialPause = false;
    }

    Routine SecondStadiumMatch() {
        const auto* stadium = FirstStadium();
        const auto data = PlayerData::GetStadiumsModeData();
        const auto record = stadium ? data->GetStadiumData(stadium->m_id) : nullptr;
        // These tests come before the boot, unlike in the first lesson, so a player whom the
        // lesson doesn't concern isn't taken to the hub for nothing.
        if (PlayerData::Instance()->HasCompletedSeason2Ftue()) {
            Log(1, "DoesntAffectOldUsers");
            co_return Manager().EndGuide(false);
        }
        // Wins and losses count alike: 1 and 1 make 2 and skip the lesson, while 1 and 0 let it go
        // on.
        if (!stadium || (record && record->Wins + record->Losses >= 2)) {
            Log(1, "AlreadyPlayed");
            co_return Manager().EndGuide(false);
        }
        co_await BootUnlessOnCarousel();
        if (!CanAffordWager(*stadium)) {
            Log(1, "CantAfford");
            co_return Manager().EndGuide(false);
        }
        co_await GoToCarousel();
        // No leave action is passed, since this lesson puts no override on the play button.
        PointTowardsMatch(kHubLayer, "play_" + stadium->m_id, "SecondStadiumMatch_Play");
        co_await Overlay();
        Log(2, "HighlightPlayButton");
        // Step 3 is left out because it stands for the explanation in the first lesson, and the
        // other numbers keep the same meaning in both.
        Log(4, "GoToGame");
        co_await Arrived("GameScreen");
        Log(5, "PlayGame");
        co_await MatchLessons::WaitForMatchEnd();
        Log(6, "FinishGame");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(StadiumLessons);

}  // namespace
}  // namespace Brim
