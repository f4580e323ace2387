// The lessons of the season's pass: the live hub when it opens, with the new players' pass first; a finished rookie
// task that waits to be collected; and the Power track when the full pass first shows.

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/FTUECardUpsellDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shop/programs/PassScreenRewards.h"
#include "game/ui/shop/programs/ProgramLiveHubScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;
using eTabs = ProgramLiveHubScreen::eTabs;

// Scripts three lessons around the live hub as coroutines that alternate prompts with waits. A
// prompt goes on a named control of a layer, and the routine then suspends until the player's
// action shows in the screens, the hub's current tab or the player data. LiveHubUnlock is the
// branching one: an optional upsell first, then one of two walks through the hub chosen by a
// tutorial parameter. Components are reached through handles that are tested before use, because a
// screen can close while a routine is suspended. All three lessons finish with EndGuide.
constexpr const char* kTopBarLayer = "TopBarLayer";
constexpr const char* kLiveHubLayer = "ProgramLiveHubScreenLayer";
constexpr const char* kLiveHub = "ProgramLiveHubScreen";
constexpr const char* kUpsell = "FTUECardUpsellDialog";

TutorialManager& Manager() { return *TutorialManager::Instance(); }
void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

// An empty result means that the hub is not on screen; callers test for it and skip the steps that
// need the hub.
Handle<ProgramLiveHubScreen> LiveHub() {
    return FEScreenManager::Instance()->GetComponentOnScreen<ProgramLiveHubScreen>(kLiveHub, false);
}

/// The first rookie task that is done and waits to be collected, in list order.
Ref<PeriodicTasks::Task> FirstTaskToCollect() {
    // Null when the list is empty or nothing in it is ready, which both callers take as having no
    // collecting step to run.
    for (const auto& task : PlayerData::GetAccountStats()->m_ftueTasks->Tasks())
        if (task->CanCollect()) return task;
    return nullptr;
}

int ReachedRookieTiers() { return PlayerData::GetFtueTaskData()->GetUncollectedRewardCount(); }

// Looks the hub up again at every check and also ends when the hub is gone, so closing it does not
// leave the lesson waiting for a tab. The tab is captured by value because the condition outlives
// this call.
Wait OnTab(eTabs tab) {
    return WaitUntil([tab] {
        const auto hub = LiveHub();
        return !hub || hub->TabCurrent == tab;
    });
}

class PassLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::LiveHubUnlock, [this] { return LiveHubUnlock(); });
        manager.RegisterLesson(eLesson::ForceCollectFtueTask, [this] { return ForceCollectFtueTask(); });
        manager.RegisterLesson(eLesson::PowerPassStart, [this] { return PowerPassStart(); });
    }

private:
    Routine LiveHubUnlock() {
        co_await WaitUntil([] { return !FEScreenManager::Instance()->IsTransitioning(); });
        if (const auto bar = TitleBar::Instance()) bar->UnlockPowerPass();
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::PowerPass);
        Log(1, "HighlightLiveHub");
        Manager().InitInteractive(kTopBarLayer, "topbar_powerpass_new", "", true);
        // Comes after the prompt on the button, since it changes what a tap on that same button
        // does. With the parameter off, the tap keeps the button's own action.
        if (TutorialParams::Instance()->m_showPopupBeforeFtuePass) co_await UpsellBeforePass();
        co_await Arrived(kLiveHub);
        const auto hub = LiveHub();
        const auto road = hub ? hub->FtueRewards() : nullptr;
        // Holds the road on its last reward while the lesson runs. Both branches must end with the
        // flag cleared.
        if (road) road->ForceFocusOnFinalReward = true;
        Log(2, "LandedOnLiveHub");

        if (TutorialParams::Instance()->m_ftuePassShowCollectFirst) {
            co_await CollectFirst();
        } else {
            co_await ExplainPass(road);
        }
        // Needed for CollectFirst, which leaves the flag alone; after ExplainPass it is already
        // false. The handle is tested again because the road may have gone during the waits.
        if (road) road->ForceFocusOnFinalReward = false;
        Log(6, "End");
        Manager().EndGuide(false);
    }

    /// The pass's button first shows what the pass holds, and the dialog's confirmation then opens the pass.
    Routine UpsellBeforePass() {
        const auto bar = TitleBar::Instance();
        const auto upsell = FTUECardUpsellDialog::Instance();
        // Without the bar or the dialog nothing is overridden, and the caller goes straight on to
        // wait for the hub.
        if (!bar || !upsell) co_return;
        bar->OverridePassAction = {
            this, [] { KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_FTUE_CARD_UPSELL", "overlay"); }};
        upsell->OverrideConfirmAction = {this, [] {
                                             KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK",
                                                                                                       "overlay");
                                             if (const auto bar = TitleBar::Instance()) {
                                                 // The override is removed before the click is
                                                 // replayed; otherwise the click would ask for the
                                                 // upsell again instead of opening the pass.
                                                 bar->OverridePassAction = {};
                                                 bar->OnPassClicked();
                                             }
                                         }};
        // Waiting for the dialog to arrive comes first, as a wait for its absence could be over
        // before it had opened.
        co_await Arrived(kUpsell);
        co_await Gone(kUpsell);
    }

    /// The reached rookie tiers are collected, then the tasks that fill the road are shown.
    Routine CollectFirst() {
        if (const int reached = ReachedRookieTiers(); reached >= 1) {
            // The controls are numbered from zero, so the highest uncollected one is count minus
            // one: with three rewards waiting, the prompt goes on collect_reward_2. With none, the
            // whole step is skipped.
            Manager().InitInteractive(kLiveHubLayer, "collect_reward_" + std::to_string(reached - 1), "", true);
            // One prompt is shown, but the wait lasts until the count in the player data is zero,
            // not merely until it drops.
            co_await WaitUntil([] { return ReachedRookieTiers() == 0; });
            co_await Arrived(kLiveHub);
            co_await Gone("RewardsScreen");
        }
        // Looked up here and not earlier, because the rewards screen may have come and gone in
        // between. If the tasks tab is already current, neither the tab prompt nor step 4 happens.
        const auto hub = LiveHub();
        if (hub && hub->TabCurrent != eTabs::FtueTasks) {
            Manager().InitInteractive(kLiveHubLayer, "livehub_tab_FtueTasks", "", true);
            Log(4, "AllFtueTasksCollected");
            co_await OnTab(eTabs::FtueTasks);
        }
        co_await Overlay();
        Manager().InitCloseOnAnyClick(kLiveHubLayer, "task_summary_task_01", "LiveHubUnlock_HighlightTargetTask",
                                      false);
        // Lets the task summary prompt close before the next one is put up on the hub's close
        // button.
        co_await Overlay();
        Manager().InitInteractive(kLiveHubLayer, "close", "", true);
        co_await Gone(kLiveHub);
    }

    /// A finished task is collected, then the road that the tasks fill is explained.
    Routine ExplainPass(Handle<FtueScreenRewards> road) {
        // If the hub opened on any tab but the tasks, both collecting and the tab prompt are
        // skipped and the explanation comes at once.
        const auto hub = LiveHub();
        if (hub && hub->TabCurrent == eTabs::FtueTasks) {
            if (const auto task = FirstTaskToCollect()) {
                Manager().InitInteractive(kLiveHubLayer, "collect_" + task->Id(), "", true);
                // The condition keeps its own reference to the task, and goes by the task's state,
                // not by the tap on the button.
                co_await WaitUntil([task] { return task->IsCollected(); });
                Log(3, "CollectFtueTask");
            }
            Manager().InitInteractive(kLiveHubLayer, "livehub_tab_FtueRewards", "", true);
            Log(4, "AllFtueTasksCollected");
            co_await OnTab(eTabs::FtueRewards);
        }
        Manager().InitNoTarget("FtuePass_Explain", true);
        Log(5, "ExplainFtuePass");
        co_await Overlay();
        if (road) {
            // The hold on the final reward is released before the road is sent to the active tier,
            // so that the two do not compete for its position.
            road->ForceFocusOnFinalReward = false;
            road->OnOffscreenActiveTierButton();
        }
    }

    Routine ForceCollectFtueTask() {
        // Besides screen transitions, this waits out any tutorial screen still up, so the first
        // prompt does not land on top of it.
        co_await WaitUntil([] {
            return !FEScreenManager::Instance()->IsTransitioning() && !TutorialManager::IsTutorialScreenActive();
        });
        Log(1, "HighlightLiveHub");
        Manager().InitInteractive(kTopBarLayer, "topbar_powerpass", "", true);
        co_await Arrived(kLiveHub);
        Log(2, "LandedOnLiveHub");
        const auto hub = LiveHub();
        // A task is sought only when the hub opened on the tasks tab. Otherwise, or when none is
        // ready, the lesson logs steps 1, 2 and 6 and ends.
        const auto task = hub && hub->TabCurrent == eTabs::FtueTasks ? FirstTaskToCollect() : nullptr;
        if (task) {
            Manager().InitInteractive(kLiveHubLayer, "collect_" + task->Id(), "", true);
            co_await WaitUntil([task] { return task->IsCollected(); });
            Log(3, "CollectFtueTask");
        }
        Log(6, "End");
        Manager().EndGuide(false);
    }

    Routine PowerPassStart() {
        // Puts up no prompt to open the hub; it waits until the hub is there and the rewards
        // screen is out of the way, so the animation is not played behind it.
        co_await Arrived(kLiveHub);
        co_await Gone("RewardsScreen");
        Log(1, "TravelToPowerPass");
        // Without a season road the animation is skipped, but the lesson still logs its second
        // step and ends.
        if (const auto hub = LiveHub(); hub && hub->SeasonRewards()) hub->SeasonRewards()->ShowFirstTimeAnim();
        Log(2, "ExplainedPowerPass");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(PassLessons);

}  // namespace
}  // namespace Brim
