// The quick-trade lessons: the market's button at the hub, a listing, the purchase dialog's way into a trade, and the
// choice of cards that pays for it.

#include <vector>

#include "engine/core/Type.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using eLesson = PlayerTutorial::eLesson;
using KW::Frontend::FELayer;
using KW::Frontend::FEScreenManager;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kInventoryLayer = "InventoryMarketplaceScreenLayer";
constexpr const char* kPurchaseLayer = "MarketplacePurchaseDialogLayer";
constexpr const char* kMessageLayer = "MessageDialogLayer";
constexpr const char* kConfirmationLayer = "ConfirmationDialogLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

class QuickTradeLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::QuickTradeMarketplaceHighlight, [this] { return MarketplaceHighlight(); });
        manager.RegisterLesson(eLesson::QuickTradeListingsPlayerHighlight, [this] {
            return Point({kInventoryLayer}, "quick_trade_tutorial_target", "Quick_Trade_Listing_Highlight",
                         "QuickTradeListingsPlayerHighlight");
        });
        manager.RegisterLesson(eLesson::QuickTradePurchaseDialogHightlight, [this] {
            return Point({kPurchaseLayer}, "quick_trade_marketplace_purchase_button",
                         "Quick_Trade_Marketplace_Dialog_Highlight", "QuickTradePurchaseDialogHightlight");
        });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstEntry, [this] {
            return Point({kInventoryLayer}, "quick_trade_tutorial_target_0", "Quick_Trade_First_Entry_Highlight",
                         "QuickTradeInventoryFirstEntry");
        });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstSelection, [this] { return FirstSelection(); });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstCompletion, [this] {
            return Point({kInventoryLayer, kConfirmationLayer}, "quick_trade_confirm", "Quick_Trade_Confirmation",
                         "QuickTradeInventoryFirstCompletion");
        });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// The layers as the lesson begins; one that is not loaded has nothing to settle.
    static std::vector<Handle<FELayer>> Layers(const std::vector<std::string>& names) {
        std::vector<Handle<FELayer>> layers;
        for (const std::string& name : names) layers.push_back(FEScreenManager::Instance()->FindLayer(name, false));
        return layers;
    }

    /// Until each layer in turn has come to rest.
    static Routine LayersSettle(std::vector<Handle<FELayer>> layers) {
        for (const Handle<FELayer>& layer : layers)
            co_await WaitUntil([layer] { return !layer || !layer->IsTransitioning(); });
    }

    /// A frame, then until the layers have come to rest and no other prompt is up.
    static Routine Settled(std::vector<Handle<FELayer>> layers) {
        co_await NextFrame();
        co_await LayersSettle(std::move(layers));
        co_await Overlay();
    }

    /// The lesson is done once its prompt stands and the hub is still; the prompt stays until the player opens the
    /// market.
    Routine MarketplaceHighlight() {
        const auto layers = Layers({kMessageLayer, kHubLayer});
        co_await WaitUntil([] { return !FEScreenManager::Instance()->IsTransitioning(); });
        co_await Settled(layers);
        Manager().InitInteractive(kHubLayer, "gamehub_marketplace", "Quick_Trade_HighlightMarketplace", true);
        co_await NextFrame();
        co_await LayersSettle({layers.back()});
        Log(1, "QuickTradeMarketplaceHighlight");
        Manager().EndGuide(false);
    }

    /// One prompt on one control, which any tap closes.
    Routine Point(std::vector<std::string> layers, std::string target, std::string uiState, std::string step) {
        co_await Settled(Layers(layers));
        Manager().InitCloseOnAnyClick(layers.front(), target, uiState, false, true);
        co_await Overlay();
        Log(1, step);
        Manager().EndGuide(false);
    }

    Routine FirstSelection() {
        co_await Settled(Layers({kInventoryLayer}));
        Manager().InitCloseOnAnyClick(kInventoryLayer, "quick_trade_value_top", "Quick_Trade_Value_Breakdown_Top",
                                      false);
        co_await Overlay();
        Log(1, "QuickTradeInventoryFirstSelectionTop");
        Manager().InitCloseOnAnyClick(kInventoryLayer, "quick_trade_value_bottom", "Quick_Trade_Value_Breakdown_Bottom",
                                      true);
        co_await Gone("TutorialOverlay");
        Log(2, "QuickTradeInventoryFirstSelectionBottom");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(QuickTradeLessons);

}  // namespace
}  // namespace Brim
