// The lessons that single features give the first time that the player meets them.

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialDialogs.h"
#include "game/tutorial/TutorialManager.h"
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

TutorialManager& Manager() { return *TutorialManager::Instance(); }

class FeatureLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::GameHubMarketplace, [this] { return GameHubMarketplace(); });
        manager.RegisterLesson(eLesson::SynergyRepeatable, [this] { return SynergyRepeatable(); });
        manager.RegisterLesson(eLesson::MarketplaceIntroduction, [this] { return MarketplaceIntroduction(); });
        manager.RegisterLesson(eLesson::Achievements, [] { return Achievements(); });
    }

private:
    /// The hub shows the market's button as newly unlocked.
    Routine GameHubMarketplace() {
        constexpr eLesson kLesson = eLesson::GameHubMarketplace;
        if (const auto hub = FEScreenManager::Instance()->GetComponentOnScreen<GameHUBScreen>("GameHUBScreen", false))
            hub->UnlockFeature(eUnlockableFeature::Marketplace);
        Manager().LogTutorialStep(kLesson, 1, "Unlocked");
        Manager().EndGuide(kLesson, true, false);
        co_return;
    }

    /// Synergy in three pictures, from the card's synergy tab.
    Routine SynergyRepeatable() {
        constexpr eLesson kLesson = eLesson::SynergyRepeatable;
        Generic3ImageTutorialDialog::Id = "SynergyExplain";
        FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
        co_await Arrived(Generic3ImageTutorialDialog::SCREEN_NAME);
        co_await Gone(Generic3ImageTutorialDialog::SCREEN_NAME);
        Manager().LogTutorialStep(kLesson, 1, "ShowingDialog");
        co_await Overlay();
        Manager().LogTutorialStep(kLesson, 2, "DismissedDialog");
        Manager().EndGuide(kLesson, true, false);
    }

    /// The achievements, from the hub's button: their tabs, one by one.
    static Routine Achievements() {
        constexpr eLesson kLesson = eLesson::Achievements;
        Manager().InitInteractive(kHubLayer, "achievements", "Achievement_Intro", true);
        Manager().LogTutorialStep(kLesson, 1, "Intro");
        co_await Arrived("AchievementDialog");
        const struct {
            const char* message;
            int step;
            const char* name;
        } prompts[] = {{"Achievement_ExplainTabs", 2, "ExplainAchievementTabs"},
                       {"Achievement_ExplainProgram", 3, "ExplainProgram"},
                       {"Achievement_ExplainDaily", 4, "ExplainDaily"},
                       {"Achievement_ExplainCareer", 5, "ExplainCareer"}};
        for (const auto& prompt : prompts) {
            Manager().InitCloseOnAnyClick(kAchievementLayer, "achievements", prompt.message, false);
            Manager().LogTutorialStep(kLesson, prompt.step, prompt.name);
            co_await Overlay();
        }
        Manager().EndGuide(kLesson, true, false);
    }

    /// The market in three steps, then the lineup editor's ways to it.
    Routine MarketplaceIntroduction() {
        constexpr eLesson kLesson = eLesson::MarketplaceIntroduction;
        if (!MarketplaceParams::Instance()->m_enableRecommendationsTutorial)
            co_return Manager().EndGuide(kLesson, false, false);
        co_await NextFrame();
        MarketPlaceTutorialDialog::Show();
        co_await Arrived("MarketPlaceTutorialDialog");
        const auto dialog = MarketPlaceTutorialDialog::Instance();
        const auto busy = std::make_shared<bool>(true);
        if (dialog) dialog->OnConfirm = {this, [busy] { *busy = false; }};
        co_await WaitUntil([busy, dialog] { return !*busy || !dialog; });
        Manager().LogTutorialStep(kLesson, 1, "MarketplaceIntroduction");
        FEFlowController::Instance()->SendFlowEvent("ON_BACK", "overlay");
        co_await Gone("MarketPlaceTutorialDialog");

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
