/*
 * Runs the quick-match map screen: it fills the map panel and title bar from the player's
 * quick-match data and follows that data's update event while the screen is up. Activation builds
 * the map once, and later updates go through Refresh, which lets the panel keep its widgets. Focus
 * and updates both restart a routine that waits for this screen to be the current one and then
 * starts whichever lesson is due. Two small helpers show a progress point and reopen the map
 * through a flow event.
 */
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/saga/SagaMapPanel.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using eLesson = TutorialManager::eLesson;

/// Shows the quick-match map, and starts the lessons about collecting from it.
class QuickMatchScreen final : public Component,
                               public IScreenActivatedHandler,
                               public IScreenDisabledHandler,
                               public IFocusHandler {
public:
    static void Describe(Type<QuickMatchScreen>& type) {
        type.Field("m_sagaMapPanel", &QuickMatchScreen::m_sagaMapPanel);
    }

    void OnScreenActivated() override {
        const auto quickMatch = PlayerData::GetQuickMatchData();
        // Removed first so that a second activation without a disable in between leaves one
        // subscription, not two.
        quickMatch->UpdatedEvents.Remove(this);
        quickMatch->UpdatedEvents.Add(this, &QuickMatchScreen::Refresh);
        FEFlowController::Instance()->GetFlowStateData<QuickMatchStateData>();
        SetTitle();
        m_sagaMapPanel->Init(quickMatch->Map());
        SetData();
    }

    void OnScreenDisabled() override {
        // The screen can be disabled when PlayerData is already gone, and there is then no event
        // to unsubscribe from.
        if (PlayerData::Instance()) PlayerData::GetQuickMatchData()->UpdatedEvents.Remove(this);
        // Ends a lesson routine that is still waiting, which could otherwise start its lesson
        // after the screen was left.
        StopAllRoutines();
    }

    // Gaining and losing focus are treated alike, since the routine itself checks which screen is
    // current.
    void OnFocus(bool) override { CheckTutorial(); }

private:
    static void SetTitle() {
        constexpr int kMostCurrencies = 4;
        const auto bar = TitleBar::Instance();
        bar->SetTitle(PlayerData::GetQuickMatchData()->GetTitle(), TitleBar::eCurrencyState::MultipleCurrencies, true);
        bar->SetMultipleCurrencies({eResourceType::arena_autowin_tickets}, kMostCurrencies);
    }

    void SetData() const {
        const auto quickMatch = PlayerData::GetQuickMatchData();
        // These go to the dictionary on the panel's object, not to one on the screen.
        m_sagaMapPanel->GetComponent<UIDataDictionary>()->SetVariables({{"expire_ts", quickMatch->ExpireTs()},
                                                                        {"has_expire_ts", quickMatch->HasExpireTime()},
                                                                        {"state", quickMatch->GetState()},
                                                                        {"show_offscreen_active_node", false},
                                                                        {"show_offscreen_reward", false}});
    }

    void Refresh() {
        SetTitle();
        SetData();
        CheckTutorial();
        m_sagaMapPanel->Refresh(PlayerData::GetQuickMatchData()->Map());
    }

    void CheckTutorial() {
        // Focus and data updates may come in quick succession; stopping the earlier routine keeps
        // a single one waiting, so a lesson is not started twice.
        StopAllRoutines();
        StartRoutine(StartLessonOnceCurrent());
    }

    Routine StartLessonOnceCurrent() {
        while (FEScreenManager::Instance()->GetCurrentScreen() != GetComponent<FEScreen>()) co_await NextFrame();
        // The lesson is chosen only after the wait, so it reflects the rewards and level at that
        // moment and not those when the routine began.
        if (const eLesson lesson = DueLesson(); lesson != eLesson::None)
            TutorialManager::Instance()->StartLesson(lesson, false);
    }

    // Rewards on the map take precedence over the XP road. With none to collect, a waiting XP road
    // gives ForceXPRoadCollection. With some, the contextual lesson comes first, and the
    // repeatable one follows only if the XP road waits too.
    eLesson DueLesson() const {
        const bool xpRoadWaits = AssessXPRoadTutorial();
        if (!PlayerData::GetQuickMatchData()->Map()->HasRewardsToCollect())
            return xpRoadWaits ? eLesson::ForceXPRoadCollection : eLesson::None;
        if (TutorialManager::Instance()->CanStartContextual(eLesson::QuickPlayExplainRewardNode))
            return eLesson::QuickPlayExplainRewardNode;
        // The repeatable lesson has to pass this limit as well as the one in AssessXPRoadTutorial.
        // With limits of 6 here and 10 there, a level 7 player gets no repeatable lesson, yet can
        // still get ForceXPRoadCollection once the map has nothing to collect.
        const int maxLevel = TutorialParams::Instance()->m_levelTweaks.m_rewardNodeTutorialMaxLevel;
        return xpRoadWaits && PlayerData::Instance()->Level() <= maxLevel
                   ? eLesson::QuickPlayExplainRewardNodeRepeatable
                   : eLesson::None;
    }

    // True only if no lesson is running, the road has rewards, the level is within the road's
    // limit (inclusive) and this object's name is not on the list of excluded screens.
    bool AssessXPRoadTutorial() const {
        const auto road = XPRewardRoadParams::Instance();
        return TutorialManager::Instance()->CurrentLesson() == eLesson::None &&
               PlayerData::GetXPRoadData()->RewardsToCollect > 0 &&
               PlayerData::Instance()->Level() <= road->m_maximumTutorialLevel &&
               std::ranges::count(road->m_invalidTutorialScreens, GetName()) == 0;
    }

    // Filled through the field registered in Describe. Its object must also carry the
    // UIDataDictionary that SetData writes to.
    Handle<SagaMapPanel> m_sagaMapPanel;
};
ENGINE_REGISTER(QuickMatchScreen);

/// One chest in the row that shows how far along the map the player is.
class QuickMatchRewardProgressPointWidget final : public Component, public IGridPopulatorItem {
public:
    // The position in the row is ignored; the value alone says whether the point was collected.
    void OnInitItem(int, const Value& data) override {
        GetComponent<UIDataDictionary>()->SetVariable("collected", data.ToBool());
    }
};
ENGINE_REGISTER(QuickMatchRewardProgressPointWidget);

/// Opens the map again, as after a match.
class RecreateQuickMatchStateData final : public GraphAction {
    void OnEnter() override {
        // The payload is newly made, so nothing from an earlier one is passed along.
        FEFlowController::Instance()->SendFlowEvent("ON_QUICKMATCH", Make<QuickMatchStateData>());
    }
};
ENGINE_REGISTER(RecreateQuickMatchStateData);

}  // namespace
}  // namespace Brim
