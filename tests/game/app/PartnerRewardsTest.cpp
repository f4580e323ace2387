/*
 * Checks the static helpers of AmazonMarketplacePromoItem that turn a claim into what is
 * displayed: its date text, its rewards and its state. Each works from plain values or a Claim, so
 * no item is built; only the choice of rewards also needs game data, which its test sets first.
 */
#include "engine/core/Json.h"
#include "game/app/promotions/AmazonMarketplaceRewards.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using Claim = AmazonMarketplaceManager::Claim;
using eState = AmazonMarketplacePromoItem::eState;

using PartnerRewards = GameDataTest;

TEST_F(PartnerRewards, AClaimsDateIsItsDayWithAnEnglishOrdinalAndItsMonth) {
    // The last digit alone does not decide the ending: 11, 12 and 13 take "th", while 21, 22, 23
    // and 31 follow 1, 2 and 3 again.
    for (auto [day, expected] : {std::pair{1, "1st"},
                                 {2, "2nd"},
                                 {3, "3rd"},
                                 {4, "4th"},
                                 {11, "11th"},
                                 {12, "12th"},
                                 {13, "13th"},
                                 {21, "21st"},
                                 {22, "22nd"},
                                 {23, "23rd"},
                                 {30, "30th"},
                                 {31, "31st"}})
        EXPECT_EQ(AmazonMarketplacePromoItem::DayOfMonth(day), expected) << day;

    // Zero is formatted like any other time, as the first day of the Unix epoch, and not treated
    // as a missing date.
    EXPECT_EQ(AmazonMarketplacePromoItem::ClaimDate(0), "1st January");
    // 2026-12-22 23:30 in universal time: the claim's day does not move with the device's zone.
    EXPECT_EQ(AmazonMarketplacePromoItem::ClaimDate(1'797'982'200), "22nd December");
}

TEST_F(PartnerRewards, AClaimShowsItsOwnRewardsOrElseItsPromotions) {
    SetGameData("amazonmarketplace", R"({"promos": [{"promo_id": "march", "rewards": {"items": [
        {"type": "resource", "resource_type": "cash", "num": 100}]}}]})");
    // With no rewards of its own, the claim falls back to the promotion whose promo_id matches,
    // here 100 cash.
    Claim claim{.m_promoId = "march", .m_claimed = true};
    const RewardsDefinition promotions = AmazonMarketplacePromoItem::ChosenRewards(claim);
    ASSERT_EQ(promotions.m_items.size(), 1u);
    EXPECT_EQ(promotions.m_items.at(0).m_num, 100);

    // Own rewards replace the promotion's and are not added to them: the promo id is still
    // "march", yet there are two items and the first is 5, not 100.
    claim.m_rewards = Json::Parse(R"({"items": [{"type": "resource", "resource_type": "gems", "num": 5},
        {"type": "pack", "id": "pro_pack", "num": 1}]})")
                          ->AsDictionary();
    const RewardsDefinition own = AmazonMarketplacePromoItem::ChosenRewards(claim);
    ASSERT_EQ(own.m_items.size(), 2u);
    EXPECT_EQ(own.m_items.at(0).m_num, 5);

    // With neither source to draw on, the result is an empty list and not a failure.
    claim.m_promoId = "unknown";
    claim.m_rewards = {};
    EXPECT_TRUE(AmazonMarketplacePromoItem::ChosenRewards(claim).m_items.empty());
}

TEST_F(PartnerRewards, AClaimIsReadyUntilCollectedAndToComeWhenCollectedUnclaimed) {
    // An uncollected claim is ready whatever `claimed` says; only once it is collected does
    // `claimed` choose between COLLECTED and UPCOMING.
    for (auto [claimed, collected, expected] : {std::tuple{true, false, eState::REWARDS_READY},
                                                {true, true, eState::COLLECTED},
                                                {false, false, eState::REWARDS_READY},
                                                {false, true, eState::UPCOMING}})
        EXPECT_EQ(AmazonMarketplacePromoItem::DetermineState({.m_claimed = claimed, .m_collected = collected}),
                  expected)
            << claimed << collected;
}

}  // namespace
}  // namespace Tests
