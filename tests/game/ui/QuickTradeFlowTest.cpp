#include <gtest/gtest.h>

#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

/// The real flows of a purchase and its quick trade, over screens that hold nothing, so that only the flows move.
class QuickTradeFlows : public FrontendTest {
protected:
    QuickTradeFlows() {
        for (const char* screen : {"MarketplacePurchaseDialog", "InventoryMarketplaceScreen", "QuickTradeScreen"})
            WriteAsset(std::string("Frontend/Screens/Inventory/") + screen + ".xml", "<Screen/>");
        StartFrontend();
    }

    /// The purchase is a child of the primary flow; the quick trade, a silo, is found by its name.
    static std::string PurchaseState() { return Flow().GetFlowFsm("Main")->GetActiveFsm()->GetCurrentStateName(); }
};

TEST_F(QuickTradeFlows, TheDialogAndTheWayBackFromTheReviewPassTheirMarksWithoutStopping) {
    Flow().PushFlowFsm("MarketplacePurchase", "ON_MARKETPLACE_DIALOG");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "MarketplacePurchaseDialog");
    EXPECT_EQ(PurchaseState(), "Dialog") << "the dialog's mark sent the state on";

    Flow().SendFlowEvent("ON_QUICK_TRADE");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "InventoryMarketplaceScreen");
    for (const char* back : {"ON_BACK", "ON_DONE"}) {
        Flow().SendFlowEvent("ON_QUICK_TRADE");
        SettleScreens();
        ASSERT_EQ(TopScreen(), "QuickTradeScreen");
        Flow().SendFlowEvent(back);
        EXPECT_EQ(Flow().GetCurrentStateName("QuickTrade"), "Choose")
            << back << " left the flow waiting on its way back";
        SettleScreens();
        EXPECT_EQ(TopScreen(), "InventoryMarketplaceScreen") << back;
    }

    Flow().SendFlowEvent("ON_BACK");
    SettleScreens();
    EXPECT_FALSE(Flow().IsFlowFsmActive("QuickTrade"));
    EXPECT_FALSE(Flow().GetFlowFsm("Main")->HasChildFSM()) << "the purchase was left open";
}

}  // namespace
}  // namespace Tests
