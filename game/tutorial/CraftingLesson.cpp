// The crafting lesson: from the hub's crafting button to one recipe, with its ingredients and its rewards. Started
// from a program's crafting panel, it shows the same within the panel.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/training/crafting/CraftingEventItem.h"
#include "game/ui/training/crafting/CraftingPanel.h"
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

    /// The recipe on show under the layer: its first recipe card that is active and enabled.
    static Handle<CraftingEventItem> ShownRecipe(const std::string& layer) {
        const auto found = FEScreenManager::Instance()->FindLayer(layer, false);
        if (!found) return nullptr;
        for (const Handle<CraftingEventItem>& item : found->GetComponentsInChildren<CraftingEventItem>(true))
            if (item->IsActiveAndEnabled() && item->Event()) return item;
        return nullptr;
    }

    /// Scrolls the recipe's ingredients to the one of that index.
    static void ScrollIngredients(const Handle<CraftingEventItem>& recipe, int index) {
        if (!recipe) return;
        if (const auto dd = recipe->GetComponent<KW::Frontend::UIDataDictionary>())
            dd->SetVariable("scroll_to_end", index);
    }

    /// The ingredients from their first, then the rewards with the ingredients scrolled to their last.
    static Routine IngredientsAndRewards(std::string layer, bool preferActive) {
        const Handle<CraftingEventItem> recipe = ShownRecipe(layer);
        ScrollIngredients(recipe, 0);
        Manager().InitCloseOnAnyClick(layer, "crafting_ingredients", "Crafting_Ingredients", false, preferActive);
        co_await Overlay();
        Log(2, "HighlightCraftingIngredients");
        if (recipe) ScrollIngredients(recipe, static_cast<int>(recipe->Event()->Ingredients.size()) - 1);
        Manager().InitCloseOnAnyClick(layer, "crafting_reward", "Crafting_Rewards", false, preferActive);
        co_await Overlay();
        Log(3, "HighlightCraftingReward");
        Manager().EndGuide(false);
    }

    /// The panel that started the lesson, while it still shows the list with the lesson's recipe chosen.
    static Handle<CraftingPanel> ChoosingPanel() {
        const Handle<CraftingPanel> panel = std::exchange(*CraftingPanel::g_tutorialPanel, {});
        if (!panel || panel->CraftingTutorialEventId.empty()) return nullptr;
        return panel->PanelState() == CraftingPanel::ePanelState::Overview ? panel : nullptr;
    }

    Routine Crafting() {
        if (const auto panel = ChoosingPanel()) {
            co_await InPanel(panel);
            co_return;
        }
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
        co_await IngredientsAndRewards(kRecipeLayer, false);
    }

    Routine InPanel(Handle<CraftingPanel> panel) {
        const auto screen = panel->GetComponentInParent<KW::Frontend::FEScreen>(true);
        if (!screen) co_return Manager().EndGuide(false);
        const std::string name = screen->GetSceneObject()->Name();
        const std::string layer = name + "Layer";
        // The list is pointed at once the screen has come in and its rows stand still.
        co_await Arrived(name);
        if (!panel) co_return Manager().EndGuide(false);
        Manager().InitInteractive(layer, "crafting_event_select_" + panel->CraftingTutorialEventId, "Crafting_Events",
                                  true, true);
        Log(1, "HighlightCraftingEvents");
        while (panel && panel->PanelState() != CraftingPanel::ePanelState::Recipe) co_await NextFrame();
        if (!panel) co_return Manager().EndGuide(false);
        co_await NextFrame();
        co_await IngredientsAndRewards(layer, true);
    }
};
ENGINE_REGISTER(CraftingLesson);

}  // namespace
}  // namespace Brim
