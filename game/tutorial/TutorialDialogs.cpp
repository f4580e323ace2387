/*
 * Drives two tutorial dialogs and a flow branch, all of them through flow events. The marketplace
 * dialog moves one tab at a time, passes the tab to its UI as a variable, and opens or closes the
 * team editor's panel as it enters or leaves the last step. The three-part dialog receives its
 * state through g_uiState: Show fills it before sending the event, activation reads it, and
 * confirming clears it.
 */
#include "game/tutorial/TutorialDialogs.h"

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/ui/lineup/EditTeamScreen.h"

namespace Brim {

using namespace Engine;
using eTab = MarketPlaceTutorialDialog::eMarketTutorialTab;

ENGINE_REGISTER(MarketPlaceTutorialDialog);

void MarketPlaceTutorialDialog::Describe(Type<MarketPlaceTutorialDialog>& type) {
    // The strings are the names the handlers are bound under; renaming a method leaves them as
    // they are.
    type.Handler("OnBackClicked", &MarketPlaceTutorialDialog::OnBackClicked)
        .Handler("OnNextClicked", &MarketPlaceTutorialDialog::OnNextClicked)
        .Handler("OnConfirmClicked", &MarketPlaceTutorialDialog::OnConfirmClicked);
}

void MarketPlaceTutorialDialog::Show() {
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_SHOW_MARKETPLACE_TUTORIAL", "overlay");
}

void MarketPlaceTutorialDialog::SetTab(eTab tab) {
    CurrentTab = tab;
    // A tab beyond Step3 is remembered in CurrentTab but not sent, so the UI keeps the last step
    // it was given.
    if (tab <= eTab::Step3) GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("tab", static_cast<int>(tab));
}

void MarketPlaceTutorialDialog::OnBackClicked() {
    if (CurrentTab == eTab::Step1) return;
    // Has to be read before SetTab changes the tab. Going back from Step3 closes the editor's
    // panel; going back from an earlier step leaves it alone.
    const bool wasLast = CurrentTab == eTab::Step3;
    SetTab(static_cast<eTab>(static_cast<int>(CurrentTab) - 1));
    if (!wasLast) return;
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    if (const auto editor = screens->GetComponentOnScreen<EditTeamScreen>("EditTeamScreen", false))
        editor->CloseImproveMyLineup();
}

void MarketPlaceTutorialDialog::OnNextClicked() {
    if (CurrentTab >= eTab::Step3) return;
    SetTab(static_cast<eTab>(static_cast<int>(CurrentTab) + 1));
    // The last step is about the players on offer, which the editor's panel shows behind the dialog.
    if (CurrentTab != eTab::Step3) return;
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    // When the editor isn't on screen the tab has still moved on, and only the panel is left out.
    if (const auto editor = screens->GetComponentOnScreen<EditTeamScreen>("EditTeamScreen", false))
        editor->OpenImproveMyLineup();
}

void MarketPlaceTutorialDialog::OnConfirmClicked() {
    // With no callback set, confirming does nothing. The dialog isn't closed from here.
    if (OnConfirm) OnConfirm();
}

ENGINE_REGISTER(TutorialThreePartLessonDialog);

void TutorialThreePartLessonDialog::Describe(Type<TutorialThreePartLessonDialog>& type) {
    type.Handler("OnConfirm", &TutorialThreePartLessonDialog::OnConfirm);
}

void TutorialThreePartLessonDialog::Show(const std::string& uiState) {
    g_uiState = uiState;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_THREE_PART_LESSON_DIALOG", "tutorial");
}

void TutorialThreePartLessonDialog::OnScreenActivated() {
    // An empty state is reported but still passed to the UI.
    if (g_uiState.empty()) KW::Debug::LogError("TutorialDialog opened with no state!");
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("state", g_uiState);
}

void TutorialThreePartLessonDialog::OnConfirm() {
    // Clearing it means that opening the dialog again without Show is reported, instead of
    // repeating the old state.
    g_uiState.clear();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DONE", "tutorial");
}

namespace {

/// Lets a flow branch on whether the player has been through the compulsory lessons: "ON_FINISHED" when he has, else
/// "ON_UNFINISHED".
class IsTutorialFinished final : public Engine::GraphAction {
    void OnEnter() override {
        SendEvent(PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete() ? "ON_FINISHED" : "ON_UNFINISHED");
        Finish();
    }
};
ENGINE_REGISTER(IsTutorialFinished);

}  // namespace

}  // namespace Brim
