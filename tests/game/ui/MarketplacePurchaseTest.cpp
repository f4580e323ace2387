#include <gtest/gtest.h>

#include "game/ui/inventory/purchase/MarketplacePurchaseDialog.h"

namespace Brim {
namespace {

TEST(MarketplacePurchaseDialog, WarnsOfAPriceOnlyWhenItMovedBeyondTheTolerance) {
    const struct {
        int shown, fresh, tolerance;
        bool moved;
    } cases[] = {
        {1000, 1040, 5, false},  // 4 % is within 5 %
        {1000, 1060, 5, true},   //
        {1000, 940, 5, true},    // down as well as up
        {1000, 1050, 5, false},  // exactly at the tolerance
        {1000, 0, 5, false},     // no rates came, so nothing is known of the price
        {0, 140, 5, false},      // nothing shown to compare with
    };
    for (const auto& [shown, fresh, tolerance, moved] : cases)
        EXPECT_EQ(MarketplacePurchaseDialog::HasPriceMoved(shown, fresh, tolerance), moved) << shown << " " << fresh;
}

}  // namespace
}  // namespace Brim
