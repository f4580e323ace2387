// The lessons that single features give the first time that the player meets them.

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialDialogs.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"
#include "game/ui/shell/hub/GameHUBScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kEditTeamLayer = "EditTeamScreenLayer";
constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kAchievementLayer = "AchievementDialogLayer";
constexpr const char* kCardLayer = "BrimPlayerCardDialogLayer";
constexpr const char* kCardDialog = "BrimPlayerCardDialog";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

template <class T>
Handle<T> OnScreen(const std::string& screen) {
    // The handle may be empty when the screen is not there, so callers test it before they use it.
    return FEScreenManager::Instance()->GetComponentOnScreen<T>(screen, false);
}

/// The card of the lineup that the synergy lesson works on: the first whose synergy grid can be bought.
Ref<BrimPlayerItem> SynergyCardOfLineup() {
    const auto lineup = PlayerData::GetTeamData()->FindLineup("default");
    if (!lineup) return nullptr;
    // Empty slots are skipped, and the order of GetAllPlayerItems decides between several cards
    // that qualify. Without a default lineup or a qualifying card the result is null.
    for (const auto& card : lineup->GetAllPlayerItems())
        if (card && SynergyParams::Instance()->CanRecieveSynergy(*card)) return card;
    return nullptr;
}

class FeatureLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::GameHubMarketplace, [this] { return GameHubMarketplace(); });
        manager.RegisterLesson(eLesson::SynergyRepeatable, [this] { return SynergyRepeatable(); });
        manager.RegisterLesson(eLesson::MarketplaceIntroduction, [this] { return MarketplaceIntroduction(); });
        manager.RegisterLesson(eLesson::Achievements, [] { return Achievements(); });
        manager.RegisterLesson(eLesson::SynergyIntroduction, [] { return SynergyIntroduction(); });
    }

private:
    /// The hub shows the market's button as newly unlocked.
    Routine GameHubMarketplace() {
        // Here and in the other lessons of this class, the lesson is named in every log and end
        // call to the manager.
        constexpr eLesson kLesson = eLesson::GameHubMarketplace;
        if (const auto hub = FEScreenManager::Instance()->GetComponentOnScreen<GameHUBScreen>("GameHUBScreen", false))
            hub->UnlockFeature(eUnlockableFeature::Marketplace);
        Manager().LogTutorialStep(kLesson, 1, "Unlocked");
        Manager().EndGuide(kLesson, true, false);
        // Nothing is awaited here; this co_return is what makes the function a coroutine, and so
        // able to give a Routine without a return statement.
        co_return;
    }

    /// Synergy in three pictures, from the card's synergy tab.
    Routine SynergyRepeatable() {
        constexpr eLesson kLesson = eLesson::SynergyRepeatable;
        // Set before the flow event that brings up the dialog, so the right set of pictures is
        // known when it opens.
        Generic3ImageTutorialDialog::Id = "SynergyExplain";
        FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
        co_await Arrived(Generic3ImageTutorialDialog::SCREEN_NAME);
        co_await Gone(Generic3ImageTutorialDialog::SCREEN_NAME);
        Manager().LogTutorialStep(kLesson, 1, "ShowingDialog");
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 2, "DismissedDialog");
        Manager().EndGuide(kLesson, true, false);
    }

    /// The achievements, from the hub's button: their tabs, one by one, each prompt closed by a tap on the list.
    static Routine Achievements() {
        constexpr eLesson kLesson = eLesson::Achievements;
        Manager().InitInteractive(kHubLayer, "achievements", "Achievement_Intro", true);
        Manager().LogTutorialStep(kLesson, 1, "Intro");
        co_await Arrived("AchievementDialog");
        // The steps go on from the intro's 1, in the order shown. A prompt is added as a row here
        // with its own step number; the loop logs it and waits for its overlay before the next.
        const struct {
            const char* message;
            int step;
            const char* name;
        } prompts[] = {{"Achievement_ExplainTabs", 2, "ExplainAchievementTabs"},
                       {"Achievement_ExplainProgram", 3, "ExplainProgram"},
                       {"Achievement_ExplainDaily", 4, "ExplainDaily"},
                       {"Achievement_ExplainCareer", 5, "ExplainCareer"}};
        for (const auto& prompt : prompts) {
            // The target has the same name as the hub's button but lies on the dialog's layer, and
            // it stays the same for all four prompts; only the message changes.
            Manager().InitInteractive(kAchievementLayer, "achievements", prompt.message, false);
            Manager().LogTutorialStep(kLesson, prompt.step, prompt.name);
            co_await Overlay();
        }
        Manager().EndGuide(kLesson, true, false);
    }

    /// A card's synergy grid, from the hub through the lineup to the card, or on a card already open: its first row,
    /// unlocked there and then, its column headers and the button that explains it all again.
    static Routine SynergyIntroduction() {
        constexpr eLesson kLesson = eLesson::SynergyIntroduction;
        const auto openCard = OnScreen<BrimPlayerCardDialog>(kCardDialog);
        const auto openLayer = FEScreenManager::Instance()->FindLayer(kCardLayer, false);
        Ref<BrimPlayerItem> card;
        // The short route needs a card dialog that is present and stays: one whose layer is on its
        // way OUT counts as closed, and the lesson then starts from the hub.
        if (!openCard || !openLayer || openLayer->State() == KW::Frontend::FELayer::eState::OUT) {
            co_await Arrived("GameHUBScreen");
            // The hub keeps the card that the lesson works on; the lesson chooses one when it has none.
            if (const auto hub = OnScreen<GameHUBScreen>("GameHUBScreen")) {
                // The choice is stored back on the hub, so that the hub and this lesson hold the
                // same card; it stays null when no card in the lineup qualifies.
                if (!hub->SynergyTutorialItem) hub->SynergyTutorialItem = SynergyCardOfLineup();
                card = hub->SynergyTutorialItem;
            }
            Manager().InitInteractive(kHubLayer, "gamehub_roster", "SynergyIntroduction_GoToRoster", true);
            co_await Arrived("EditTeamScreen");
            Manager().LogTutorialStep(kLesson, 1, "SynergyIntroductionGoToRoster");
            const auto editor = OnScreen<EditTeamScreen>("EditTeamScreen");
            // One frame after the editor's arrival comes the change of section, and one frame
            // after that the prompt, so that the pip is looked for once the editor has had time to
            // change.
            co_await NextFrame();
            if (editor) editor->SetTeamSectionForTutorial(card);
            co_await NextFrame();
            Manager().InitInteractive(kEditTeamLayer, "synergy_pip", "SynergyIntroduction_HighlightSynergyPip", true);
            co_await Arrived(kCardDialog);
            Manager().LogTutorialStep(kLesson, 2, "SynergyIntroductionHightlightSynergyPip");
            const auto dialog = OnScreen<BrimPlayerCardDialog>(kCardDialog);
            // The lesson opens the tab itself on this route, so the prompt on it closes on any
            // click. On the other route the player has to tap the tab, and the dialog's current
            // tab is what is waited for.
            if (dialog) dialog->OnSynergyTab();
            co_await NextFrame();
            Manager().InitCloseOnAnyClick(kCardLayer, "synergy_tab", "SynergyIntroduction_OpenSynergyTab", false);
            co_await Overlay();
            Manager().LogTutorialStep(kLesson, 3, "SynergyIntroductionOpenSynergyTab");
        } else {
            Manager().InitInteractive(kCardLayer, "synergy_tab", "SynergyIntroduction_OpenSynergyTab", true);
            co_await WaitUntil(
                [openCard] { return !openCard || openCard->Tab() == BrimPlayerCardDialog::eTab::Synergy; });
            // Read after the wait, because the dialog may have closed or changed its card while
            // the prompt was up.
            if (openCard) card = openCard->PlayerItem();
            // This route logs step 1 under its own name and goes straight to 4; steps 2 and 3
            // belong to the route from the hub.
            Manager().LogTutorialStep(kLesson, 1, "SynergyIntroductionOpenSynergyTabUpgradeFlow");
        }

        // The routes meet here, so the dialog is looked up again: openCard is of use only to the
        // short route. The card on show fills in only where no card was chosen before.
        const auto dialog = OnScreen<BrimPlayerCardDialog>(kCardDialog);
        if (dialog) {
            dialog->ScrollToFirstSynergyItem();
            if (!card) card = dialog->PlayerItem();
        }
        co_await NextFrame();
        Manager().InitCloseOnAnyClick(kCardLayer, "synergy_row_0", "SynergyIntroduction_SynergyRow", false);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 4, "SynergyIntroductionSynergyRow");
        Manager().InitInteractive(kCardLayer, "free_unlock_0", "SynergyIntroduction_FreePurchase", true);
        // The roster takes the card anew from the server once the row is bought; a card that has gone ends the wait.
        const std::string cardId = card ? card->ID() : std::string();
        // The lookup runs afresh on each check, by id, so it sees the roster's current object: a
        // level going from 0 to 1 ends the wait.
        co_await WaitUntil([cardId] {
            const auto owned = PlayerData::GetRoster()->FindItem(cardId);
            return !owned || owned->m_synergyLevel != 0;
        });
        Manager().LogTutorialStep(kLesson, 5, "SynergyIntroductionFreePurchase");
        Manager().InitNoTarget("SynergyIntroduction_SynergyRowAvailable", true);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 6, "SynergyIntroductionSynergyRowAvailable");
        // The headers are told apart by the rarity's number: rarity 3 points at synergy_headers_3,
        // and a lesson without a card at synergy_headers_0.
        const int rarity = card ? static_cast<int>(card->m_rarity) : 0;
        Manager().InitCloseOnAnyClick(kCardLayer, "synergy_headers_" + std::to_string(rarity),
                                      "SynergyIntroduction_SynergyHeader", false);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 7, "SynergyIntroductionSynergyHeader");
        Manager().InitCloseOnAnyClick(kCardLayer, "synergy_tutorial_repeat", "SynergyIntroduction_RepeatButton", false);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 8, "SynergyIntroductionRepeatButton");
        Manager().EndGuide(kLesson, true, false);
    }

    /// The market in three steps, then the lineup editor's ways to it.
    Routine MarketplaceIntroduction() {
        constexpr eLesson kLesson = eLesson::MarketplaceIntroduction;
        // With the setting off, the guide ends before the dialog is shown and before a step is
        // logged.
        if (!MarketplaceParams::Instance()->m_enableRecommendationsTutorial)
            co_return Manager().EndGuide(kLesson, false, false);
        co_await NextFrame();
        MarketPlaceTutorialDialog::Show();
        co_await Arrived("MarketPlaceTutorialDialog");
        const auto dialog = MarketPlaceTutorialDialog::Instance();
        const auto busy = std::make_shared<bool>(true);
        if (dialog) dialog->OnConfirm = {this, [busy] { *busy = false; }};
        // Ends on the confirm or when the dialog has gone, so a dialog closed in some other way
        // does not hold up the lesson.
        co_await WaitUntil([busy, dialog] { return !*busy || !dialog; });
        Manager().LogTutorialStep(kLesson, 1, "MarketplaceIntroduction");
        // Confirming only lowers the flag; this event closes the dialog, and the wait for it to go
        // keeps the next prompt from coming up while it is still there.
        FEFlowController::Instance()->SendFlowEvent("ON_BACK", "overlay");
        co_await Gone("MarketPlaceTutorialDialog");

        // Both prompts on the editor are optional: the lesson goes on and logs the step whether
        // the player follows the button or dismisses the prompt.
        Manager().InitOptionalInteractive(kEditTeamLayer, "marketplace_preview", "Marketplace_Recommendations", false);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 2, "MarketplaceRecommendationsRefresh");
        Manager().InitOptionalInteractive(kEditTeamLayer, "improve_lineup", "Marketplace_ImproveMyLineup", false);
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 3, "MarketplaceRecommendationsWebsite");
        Manager().EndGuide(kLesson, true, false);
    }
};
ENGINE_REGISTER(FeatureLessons);

}  // namespace
}  // namespace Brim
