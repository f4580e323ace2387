// The quick-trade lessons: the market's button at the hub, a listing, the purchase dialog's way into a trade, and the
// choice of cards that pays for it.

#include "engine/core/Type.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kInventoryLayer = "InventoryMarketplaceScreenLayer";
constexpr const char* kPurchaseLayer = "MarketplacePurchaseDialogLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

class QuickTradeLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::QuickTradeMarketplaceHighlight, [this] { return MarketplaceHighlight(); });
        manager.RegisterLesson(eLesson::QuickTradeListingsPlayerHighlight, [this] {
            return Point(kInventoryLayer, "quick_trade_tutorial_target", "Quick_Trade_Listing_Highlight",
                         "QuickTradeListingsPlayerHighlight");
        });
        manager.RegisterLesson(eLesson::QuickTradePurchaseDialogHightlight, [this] {
            return Point(kPurchaseLayer, "quick_trade_marketplace_purchase_button",
                         "Quick_Trade_Marketplace_Dialog_Highlight", "QuickTradePurchaseDialogHightlight");
        });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstEntry, [this] {
            return Point(kInventoryLayer, "quick_trade_tutorial_target_0", "Quick_Trade_First_Entry_Highlight",
                         "QuickTradeInventoryFirstEntry");
        });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstSelection, [this] { return FirstSelection(); });
        manager.RegisterLesson(eLesson::QuickTradeInventoryFirstCompletion, [this] {
            return Point(kInventoryLayer, "quick_trade_confirm", "Quick_Trade_Confirmation",
                         "QuickTradeInventoryFirstCompletion");
        });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// A frame, then until the screens have come to rest and no other prompt is up.
    static Routine Settled() {
        co_await NextFrame();
        co_await Overlay();
    }

    /// The lesson is done once its prompt stands; the prompt stays until the player opens the market.
    Routine MarketplaceHighlight() {
        co_await Settled();
        Manager().InitInteractive(kHubLayer, "gamehub_marketplace", "Quick_Trade_HighlightMarketplace", true);
        co_await NextFrame();
        Log(1, "QuickTradeMarketplaceHighlight");
        Manager().EndGuide(false);
    }

    /// One prompt on one control, which any tap closes.
    Routine Point(std::string layer, std::string target, std::string uiState, std::string step) {
        co_await Settled();
        Manager().InitCloseOnAnyClick(layer, target, uiState, false, true);
        co_await Overlay();
        Log(1, step);
        Manager().EndGuide(false);
    }

    Routine FirstSelection() {
        co_await Settled();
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
