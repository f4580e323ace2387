#include <fmt/format.h>

#include "tests/apps/AcrossKillsTest.h"

namespace {

/// The rare cards for sale, the first of which costs 140 credits; the player has 500. It is Garbourne, whose standard
/// card the player's squad already holds, so that a bought one makes two of that name.
constexpr const char* kRareListings = R"(tap Market
wait-screen InventoryMarketplaceScreen
tap Filter
wait-screen InventoryFilterModal
tap "Rarity"
tap "Rare"
tap ApplyFilters
wait-screen InventoryMarketplaceScreen
wait 1
)";

constexpr const char* kFirstListing = R"(tap 142 320
wait-screen MarketplacePurchaseDialog
wait 1
)";

/// From the first listing to the review of a trade of the player's blueprint, Oakstead, worth 94 credits, and 46
/// credits.
constexpr const char* kQuickTradeReview = R"(tap QuickTrade
wait-screen InventoryMarketplaceScreen
wait 3
tap 640 320
expect-text 1 selected
tap ConfirmChoice
wait-screen QuickTradeScreen
)";

/// To the first recipe, filled with two cards, and its confirmation. It costs 500 of the player's 5,500 cash, and pays
/// 1,500.
constexpr const char* kFilledRecipe = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 4}}
restart
wait-screen GameHUBScreen
tap Crafting
wait-screen CraftingOverviewScreen
wait 1
tap OpenRecipe
wait-screen CraftingRecipeScreen
tap ChooseCards
wait-screen InventoryMarketplaceScreen
wait 1
tap 640 400
wait-screen ConfirmationDialog
tap "OK"
wait-screen InventoryMarketplaceScreen
tap 806 400
wait-screen ConfirmationDialog
tap "OK"
wait-screen InventoryMarketplaceScreen
wait 1
tap ConfirmChoice
wait-screen CraftingRecipeScreen
wait 1
tap StartCrafting
wait-screen ConfirmationDialog
)";

constexpr const char* kRecipe = R"(tap Crafting
wait-screen CraftingOverviewScreen
wait 1
tap OpenRecipe
wait-screen CraftingRecipeScreen
wait 1
)";

/// Back from a listing to the player's own cards, every one of them.
std::string Collection(int count) {
    return fmt::format(R"(key Escape
wait-screen InventoryMarketplaceScreen
tap Tabs/Inventory
tap Filter
wait-screen InventoryFilterModal
tap ClearFilters
tap CancelFilters
wait-screen InventoryMarketplaceScreen
expect-text {0} of {0} cards
)",
                       count);
}

/// How many of the player's cards have that name, of how many in all.
std::string Found(const std::string& name, int count, int outOf) {
    return fmt::format("tap Search\ntype {}\nkey Return\nexpect-text {} of {} cards\ntap ClearSearch\n", name, count,
                       outOf);
}

using TradesAcrossKillsTest = AcrossKillsTest;

TEST_F(TradesAcrossKillsTest, AListingIsBoughtOnceWhereverThePurchaseIsCutShort) {
    const std::string bought =
        std::string(kRareListings) + kFirstListing + "expect-text 360\n" + Collection(32) + Found("Garbourne", 2, 32);
    const std::string unbought = std::string(kRareListings) + "expect-text 8 of 8 cards\n" + kFirstListing +
                                 "expect-text 500\ntap BuyListing\ntap ConfirmBuy\nexpect-text The card is yours\n"
                                 "expect-text 360\n";
    const std::string toConfirm = std::string(kRareListings) + kFirstListing + "tap BuyListing\n";
    KillThenCheck("asked", toConfirm, unbought);
    KillThenCheck("sent", toConfirm + Held("purchaseListing") + "tap ConfirmBuy\nwait 1\n", bought);
    KillThenCheck("answered", toConfirm + "tap ConfirmBuy\nexpect-text The card is yours\n", bought);
}

TEST_F(TradesAcrossKillsTest, AQuickTradeIsSettledOnceWhereverItIsCutShort) {
    const std::string traded = std::string(kRareListings) + kFirstListing + "expect-text 454\n" + Collection(31) +
                               Found("Garbourne", 2, 31) + Found("Oakstead", 0, 31);
    const std::string untraded =
        std::string(kRareListings) + "expect-text 8 of 8 cards\n" + kFirstListing + "expect-text 500\n";
    const std::string toReview = std::string(kRareListings) + kFirstListing + kQuickTradeReview;
    KillThenCheck("quoting",
                  std::string(kRareListings) + kFirstListing + Held("startQuickTrade") + kQuickTradeReview + "wait 1\n",
                  untraded);
    KillThenCheck("trading",
                  toReview + "wait 6\ntap ConfirmTrade\nwait-screen ConfirmationDialog\n" + Held("finishQuickTrade") +
                      "tap \"OK\"\nwait 1\n",
                  traded);
}

TEST_F(TradesAcrossKillsTest, ACraftIsPaidForAndCollectedOnceWhereverItIsCutShort) {
    KillThenCheck("crafting", std::string(kFilledRecipe) + Held("startCrafting") + "tap \"Go ahead\"\nwait 1\n",
                  std::string(kRecipe) +
                      "expect-text Your craft worked\nexpect-text 5,000\ntap CollectCrafting\nwait 3\n"
                      "expect-text Crafted\nexpect-text 6,500\n");
    KillThenCheck("collecting",
                  std::string(kFilledRecipe) + "tap \"Go ahead\"\nwait-screen CraftingRecipeScreen\nwait 3\n" +
                      "expect-text Your craft worked\n" + Held("collectCraftingRewards") +
                      "tap CollectCrafting\nwait 1\n",
                  std::string(kRecipe) + "expect-text Crafted\nexpect-text 6,500\nexpect-no-text 8,000\n");
}

}  // namespace
