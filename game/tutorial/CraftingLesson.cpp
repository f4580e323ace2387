// The crafting lesson: from the hub's crafting button to one recipe, with its ingredients and its rewards.

#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/training/crafting/CraftingScreens.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kOverviewLayer = "CraftingOverviewScreenLayer";
constexpr const char* kRecipeLayer = "CraftingRecipeScreenLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

class CraftingLesson final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::Crafting, [this] { return Crafting(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    Routine Crafting() {
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Crafting);
        Manager().InitInteractive(kHubLayer, "gamehub_crafting", "", true);
        co_await Arrived("CraftingOverviewScreen");
        const auto overview =
            FEScreenManager::Instance()->GetComponentOnScreen<CraftingOverviewScreen>("CraftingOverviewScreen");
        if (overview) overview->PickTutorialCraftId();
        // Without a recipe to make, there is nothing to show beyond the list.
        if (!overview || overview->CraftingTutorialEventId.empty()) co_return Manager().EndGuide(false);
        Manager().InitInteractive(kOverviewLayer, "crafting_event_select_" + overview->CraftingTutorialEventId,
                                  "Crafting_Events", true);
        Log(1, "HighlightCraftingEvents");
        co_await Arrived("CraftingRecipeScreen");
        co_await NextFrame();
        Manager().InitCloseOnAnyClick(kRecipeLayer, "crafting_ingredients", "Crafting_Ingredients", false);
        co_await Overlay();
        Log(2, "HighlightCraftingIngredients");
        Manager().InitCloseOnAnyClick(kRecipeLayer, "crafting_reward", "Crafting_Rewards", false);
        co_await Overlay();
        Log(3, "HighlightCraftingReward");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(CraftingLesson);

}  // namespace
}  // namespace Brim
