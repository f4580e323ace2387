// The first steps in the front end: a pack opened in the shop, a card's way to training, and the way from the hub into
// a campaign match and into a quick match.

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/modes/CampaignArenaParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/modes/saga/SagaMapPanel.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"
#include "game/ui/reveal/RevealFootballPackScreen.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using KW::Frontend::UIDataDictionary;
using eLesson = PlayerTutorial::eLesson;

// Each of these is a screen's name with "Layer" on the end. The Init calls take the layer, while
// Arrived, Gone and OnScreen take the bare screen name, so "ShopScreenLayer" holds the highlight
// but "ShopScreen" is waited for.
constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kShopLayer = "ShopScreenLayer";
constexpr const char* kTopBarLayer = "TopBarLayer";
constexpr const char* kEditTeamLayer = "EditTeamScreenLayer";
constexpr const char* kCardLayer = "BrimPlayerCardDialogLayer";
constexpr const char* kModeSelectLayer = "ModeSelectScreenLayer";
constexpr const char* kArenasLayer = "CampaignArenaSelectScreenLayer";
constexpr const char* kCampaignLayer = "CampaignScreenLayer";
constexpr const char* kQuickMatchLayer = "QuickMatchScreenLayer";
constexpr const char* kMatchUpLayer = "MatchUpScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

// The callers below test the result before they use it, so a screen without the component costs
// the lesson a step or a wait but does not stop it.
template <class T>
Handle<T> OnScreen(const std::string& screen) {
    return FEScreenManager::Instance()->GetComponentOnScreen<T>(screen, false);
}

// Each lesson is a coroutine that repeats one pattern: an Init call puts up a prompt or a
// highlight, a wait suspends until the player has acted on it, and Log records the step. What a
// lesson must remember between steps lives in its coroutine frame, which is why the routines are
// static and the class has no fields. EndGuide is called on every way out, the early ones
// included.
class FirstStepsLessons final : public Component, public ILessonSet {
public:
    // The lambdas are not coroutines themselves. They call a static one and hand back its Routine,
    // so a running lesson does not depend on a lambda or on this component staying alive.
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::OpenPack, [] { return OpenPack(); });
        manager.RegisterLesson(eLesson::UpgradePlayer, [] { return UpgradePlayer(); });
        manager.RegisterLesson(eLesson::StartCampaignMatch, [] { return StartCampaignMatch(); });
        manager.RegisterLesson(eLesson::StartQuickPlayMatch, [] { return StartQuickPlayMatch(); });
    }

private:
    // Step numbers are written out at each call, so a branch that is not taken leaves its number
    // out and the later ones keep theirs. A quick match without scenario details logs 4 and then
    // 6.
    static void Log(eLesson lesson, int step, const std::string& name) {
        Manager().LogTutorialStep(lesson, step, name);
    }

    /// The tutorial pack, bought in the shop and opened.
    static Routine OpenPack() {
        constexpr eLesson kLesson = eLesson::OpenPack;
        // The test is on the rewards lesson, not on this one. When that is already done, the
        // player is not led to the shop for the pack again, and the lesson ends with the same
        // arguments as a full run.
        if (Manager().IsLessonDone(eLesson::OpenPackRewards)) {
            Log(kLesson, 8, "RestartSkipLesson");
            co_return Manager().EndGuide(kLesson, true, true);
        }
        co_await Manager().BootEvent(false, true, true);
        Manager().InitNoTarget("PackOpen_PackIntroduction", true);
        co_await Overlay();
        Log(kLesson, 1, "Intro");
        Manager().InitInteractive(kHubLayer, "gamehub_shop", "", true);
        co_await Arrived("ShopScreen");
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        const Ref<PackData> pack = PackParams::Instance()->m_tutorialPack;
        // Brings up the tab that holds the tutorial pack, whichever tab the shop opened on, so
        // that the pack can be highlighted there.
        if (const auto shop = OnScreen<ShopScreen>("ShopScreen")) shop->TabClicked(pack->Tab(), pack);
        // Leaves a frame between the change of tab and the highlight, which has to find the pack's
        // widget by name.
        co_await NextFrame();
        Log(kLesson, 2, "GoToShop");
        // The name is built from the pack's id: a pack with the id "starter" is looked up as
        // "pack_starter".
        const std::string packTarget = "pack_" + pack->m_id;
        Manager().InitCloseOnAnyClick(kShopLayer, packTarget, "PackOpen_LookAtTutorialPack", false, true);
        co_await Overlay();
        Log(kLesson, 3, "HighlightPack");
        // The same pack is highlighted twice. The first time any click closes the prompt and the
        // lesson only explains; this time it waits for the reveal screen, which the purchase leads
        // to.
        Manager().InitInteractive(kShopLayer, packTarget, "", true, true);
        // The reveal screen depends on the pack, so its name is kept here and used again for the
        // component, for the layer and for the wait until the screen has gone.
        const std::string revealScreen = TutorialManager::GetRevealScreenName(*pack);
        co_await Arrived(revealScreen);
        Log(kLesson, 5, "PackBought");
        // The handle is tested again each frame, so the loop ends when the reveal has finished and
        // also when its screen is no longer there.
        const auto reveal = OnScreen<RevealFootballPackScreen>(revealScreen);
        while (reveal && !reveal->Finished) co_await NextFrame();
        Manager().InitNoTarget("PackOpen_CollectNewPlayers", true);
        co_await Overlay();
        Log(kLesson, 6, "PackReveal");
        Manager().InitOptionalInteractive(revealScreen + "Layer", "collect_button", "", true);
        // Waits for the screen to leave and not for the overlay to close, because the highlight on
        // the collect button is an optional one.
        co_await Gone(revealScreen);
        // The shop gets its way back again, or it would be a dead end.
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, true, true);
        Log(kLesson, 7, "LeavePackReveal");
        Manager().EndGuide(kLesson, true, true);
    }

    /// From a card of the lineup that can be trained to its training.
    static Routine UpgradePlayer() {
        constexpr eLesson kLesson = eLesson::UpgradePlayer;
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        // First an explanation that any click closes, then the same pip again as the thing to tap,
        // as with the pack in OpenPack.
        Manager().InitCloseOnAnyClick(kEditTeamLayer, "upgrade_pip", "Upgrade_ExplainUpgradeSymbol", false, true);
        co_await Overlay();
        Log(kLesson, 1, "UpgradeSymbol");
        Manager().InitInteractive(kEditTeamLayer, "upgrade_pip", "", true, true);
        co_await Arrived("BrimPlayerCardDialog");
        Log(kLesson, 2, "GoToPlayerCard");
        Manager().InitNoTarget("Upgrade_BrimPlayerCardIntroduction", true);
        co_await Overlay();
        using eTab = BrimPlayerCardDialog::eTab;
        const auto card = OnScreen<BrimPlayerCardDialog>("BrimPlayerCardDialog");
        // The tab is pointed out only when the dialog has opened on another one. On Stats there is
        // nothing to tap, and the wait below passes as soon as the dialog's state is Tabs.
        if (card && card->Tab() != eTab::Stats) Manager().InitInteractive(kCardLayer, "stats_tab", "", true);
        Log(kLesson, 3, "PlayerCardIntro");
        // Both conditions are needed: the right tab alone is not enough while the dialog is in
        // another state. A card that has gone ends the wait too, so the lesson cannot hang on a
        // closed dialog.
        co_await WaitUntil([card] {
            return !card || (card->State() == BrimPlayerCardDialog::eState::Tabs && card->Tab() == eTab::Stats);
        });
        Log(kLesson, 4, "GoToUpgradeView");
        // Any click closes this prompt and the lesson then ends, so it shows where training starts
        // without requiring the player to train.
        Manager().InitCloseOnAnyClick(kCardLayer, "train_player", "Upgrade_BrimPlayerCardUpgradeIntroduction", false);
        co_await Overlay();
        Log(kLesson, 5, "UpgradeIntro");
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, true, true);
        Manager().EndGuide(kLesson, true, false);
    }

    /// From the hub to the next match of the campaign, where the solo mode on offer is the campaign.
    static Routine StartCampaignMatch() {
        constexpr eLesson kLesson = eLesson::StartCampaignMatch;
        // With quick match enabled this lesson does not apply. It ends before BootEvent and before
        // the navigation is changed, so there is nothing to put back, and it passes false where a
        // completed run passes true.
        if (CampaignParams::Instance()->m_enableQuickMatch) co_return Manager().EndGuide(kLesson, false, true);
        co_await Manager().BootEvent(false, true, false);
        Manager().InitNoTarget("Campaign_GoToCampaign", true);
        co_await Overlay();
        Log(kLesson, 1, "Intro");
        Manager().InitInteractive(kHubLayer, "play", "", true);
        co_await Arrived("ModeSelectScreen");
        Log(kLesson, 2, "GoToModeSelect");
        Manager().InitInteractive(kModeSelectLayer, "campaign", "", true);
        TutorialManager::ToggleTopBarNavigation("", false, false);
        // The campaign opens on its arenas, or straight on the season of the arena that the player is in.
        co_await Engine::WaitUntil([] {
            return !TutorialManager::IsWaitingForTransitionTo("CampaignArenaSelectScreen") ||
                   !TutorialManager::IsWaitingForTransitionTo("CampaignScreen");
        });
        Log(kLesson, 3, "GoToCampaign");
        TutorialManager::ToggleTopBarNavigation("", false, false);
        if (!TutorialManager::IsWaitingForTransitionTo("CampaignArenaSelectScreen")) {
            const auto& campaign = *PlayerData::GetCampaignData();
            const auto& arenas = CampaignArenaParams::Instance()->m_arenas;
            // Picks the button to highlight. With arena "a2" active it is "arena_continue_a2";
            // with none active and a list of "a1", "a2" it is "arena_start_a1"; with an empty list
            // the name is empty.
            const std::string arena = campaign.IsArenaActive() ? "arena_continue_" + campaign.ArenaId()
                                      : arenas.empty()         ? std::string()
                                                               : "arena_start_" + arenas.front().m_id;
            Manager().InitInteractive(kArenasLayer, arena, "Campaign_ArenasOverview", true, true);
            co_await Arrived("CampaignScreen");
        }
        // The next match is pointed out only after the busy dialog has left the screen.
        co_await Gone("BusyDialog");
        Log(kLesson, 4, "Overview");
        Manager().InitOptionalInteractive(kCampaignLayer, "next_match", "Campaign_PlayoffsPlayNextMatch", false);
        co_await Overlay();
        TutorialManager::ToggleTopBarNavigation("", true, false);
        Log(kLesson, 6, "PlayMatchButton");
        Manager().EndGuide(kLesson, true, true);
    }

    /// From the hub onto the quick match's road, its chests collected on the way, and into its next match.
    static Routine StartQuickPlayMatch() {
        constexpr eLesson kLesson = eLesson::StartQuickPlayMatch;
        co_await Manager().BootEvent(false, true, false);
        Manager().InitNoTarget("QuickPlay_GoToQuickPlay", true);
        co_await Overlay();
        Log(kLesson, 1, "Intro");
        Manager().InitInteractive(kHubLayer, "play", "", true);
        co_await Arrived("ModeSelectScreen");
        Log(kLesson, 2, "GoToModeSelect");
        Manager().InitInteractive(kModeSelectLayer, "quick_play", "", true);
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        co_await Arrived("QuickMatchScreen");
        Log(kLesson, 3, "GoToQuickPlay");

        Handle<SagaMapMatchNodeWidget> match;
        // Stays -1 until a match is found. It is read only after the check on match below, so the
        // -1 never gets into a target name.
        int matchIndex = -1;
        const auto panel = OnScreen<SagaMapPanel>("QuickMatchScreen");
        // A copy of the list, because the walk below suspends while a chest is being collected and
        // must not depend on the panel's own list staying unchanged. Without a panel the list is
        // empty and the lesson ends at the check on match.
        const std::vector<Handle<SagaMapNodeWidget>> widgets = panel ? panel->Nodes() : decltype(widgets){};
        // Walks the road in order and stops at the first match that is ready. Take a ready chest,
        // a match not ready, a ready match and another ready chest: the chest at 0 is collected, 1
        // is skipped, the match at 2 is chosen and the chest at 3 is left alone. The index counts
        // all widgets, chests too.
        for (int index = 0; index < static_cast<int>(widgets.size()) && !match; ++index) {
            const Handle<SagaMapNodeWidget>& widget = widgets[index];
            if (const auto reward = widget.As<SagaMapRewardNodeWidget>()) {
                if (!reward->Node() || !reward->Node()->IsReady()) continue;
                // The chest's own lesson collects it, and the walk goes on once it has.
                Manager().StartLesson(eLesson::QuickPlayExplainRewardNode, false);
                // Starting the chest's lesson does not suspend this one, so without the wait the
                // walk would run on to the next node while that lesson was still current.
                co_await WaitUntil([] { return Manager().CurrentLesson() != eLesson::QuickPlayExplainRewardNode; });
            } else if (const auto node = widget.As<SagaMapMatchNodeWidget>()) {
                if (!node->Node() || !node->Node()->IsReady()) continue;
                match = node;
                matchIndex = index;
            } else if (widget) {
                // A node of another kind is reported and passed over, so it does not keep the
                // player from the match behind it.
                Engine::Log::Error(widget->GetSceneObject()->Name() + " is not implemented in Quick Play Tutorial");
            }
        }
        // No match on the road is ready, so there is nothing to highlight and the lesson ends as
        // not completed, with false.
        if (!match) co_return Manager().EndGuide(kLesson, false, true);

        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        // Ties the names under this node to its index, so that one start button can be told from
        // the others. It has to come before the highlight, which asks for the name with the same
        // index, such as "match_start_2".
        TutorialMaskTarget::NameUnder(*match, std::to_string(matchIndex));
        Manager().InitInteractive(kQuickMatchLayer, "match_start_" + std::to_string(matchIndex),
                                  "QuickPlay_QuickMatchOverview", true, true);
        co_await Overlay();
        // The tap may have reached the button through the prompt; the match is set up only once.
        if (match && !FEScreenManager::Instance()->IsScreenOnStack("MatchUpScreen", true)) match->OnStartMatchClicked();
        co_await Arrived("MatchUpScreen");
        Log(kLesson, 4, "Overview");
        const auto matchUp = OnScreen<UIDataDictionary>("MatchUpScreen");
        // The screen's variables are read only once it is no longer busy, as whether there are
        // scenario details decides the next step. If the dictionary is missing, the wait passes
        // and that step is left out.
        co_await WaitUntil([matchUp] { return !matchUp || !matchUp->GetVariable("is_busy").ToBool(); });
        TutorialManager::ToggleTopBarNavigation(kTopBarLayer, false, false);
        if (matchUp && matchUp->GetVariable("show_scenario_details").ToBool()) {
            Manager().InitCloseOnAnyClick(kMatchUpLayer, "scenario_description", "QuickPlay_ScenarioDescription",
                                          false);
            co_await Overlay();
            Log(kLesson, 5, "ScenarioDescription");
        }
        Manager().InitInteractive(kMatchUpLayer, "play", "QuickPlay_PlayMatch", false);
        // The lesson ends when the prompt on the play button closes; it does not wait for the
        // match itself.
        co_await Overlay();
        Log(kLesson, 6, "PlayMatch");
        Manager().EndGuide(kLesson, true, true);
    }
};
ENGINE_REGISTER(FirstStepsLessons);

}  // namespace
}  // namespace Brim
