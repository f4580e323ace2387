/*
 * Tests the shop, the packs and the chained offers. Part of it walks the supplied tables and
 * checks that products, cards and chain nodes refer to things that exist. The rest swaps in small
 * tables with SetGameData, or puts a fake store into ClientLink, to check node states, the moments
 * at which the store is configured and the order of recommended packs.
 */
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/TrainingParams.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/config/shop/PackParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using testing::Contains;
using testing::ElementsAre;

using ShopGameData = GameDataTest;

// Stands in for the platform's store. It counts how often it is configured and knows a single
// product, so every other id is answered as unknown.
struct FakeStore : Object, IProductStore {
    void ConfigureIaps() override { ++timesConfigured; }
    std::optional<ProductDefinition> GetProductDefinition(const std::string& id) const override {
        if (id != "gems_small") return std::nullopt;
        return ProductDefinition{.LocalisedPrice = "$0.99", .IsAvailable = true};
    }

    int timesConfigured = 0;
};

TEST_F(ShopGameData, NamesOnlyCardsAndProductsThatExist) {
    const auto shop = ShopParams::Instance();
    for (const auto& item : shop->m_items) {
        // An item sold for real money must name a product the store is asked for. Any other item
        // needs a price in resources, or it would cost nothing.
        if (item->m_purchaseType == ShopParams::ItemDefinition::ePurchaseType::iap) {
            EXPECT_THAT(shop->m_productIds, Contains(item->m_productId));
        } else {
            EXPECT_TRUE(item->m_cost.HasAnyAmount()) << item->m_productId;
        }
    }
    EXPECT_THAT(shop->m_productIds, Contains(shop->m_battlePassProductId));

    const auto packs = PackParams::Instance();
    for (const auto& pack : {packs->m_tutorialPack, packs->m_quarterbackPack, packs->m_trainingLevelRankPack}) {
        EXPECT_TRUE(PackParams::IsTutorialPack(pack->m_id));
        for (const std::string& defId : pack->m_defIds)
            EXPECT_TRUE(BrimPlayerDefinitionLibrary::Instance()->HasDefinition(defId)) << defId;
    }
    EXPECT_FALSE(PackParams::IsTutorialPack("pro_pack"));
}

/// The level-up lesson feeds its quarterback on the training pack's cards alone: they must carry the dearest one that
/// it may pick, a rare at his first level, up to the level of his rank-up, where the next lesson takes him on.
TEST_F(ShopGameData, TheTrainingPacksCardsCarryTheLessonsCardToItsRankUp) {
    const TrainingParams& training = *TrainingParams::Instance();
    int fed = 0;
    for (const std::string& defId : PackParams::Instance()->m_trainingLevelRankPack->m_defIds)
        fed += training.ConvertToCXP(*BrimPlayerDefinitionLibrary::Instance()->GetDefinition(defId));
    int needed = 0;
    // Adds up the cost of each level step from the first level on, stopping two short of the
    // rank's level count. With ten levels per rank, that would be the steps from levels 0 to 7.
    for (int level = 0; level < BrimItem::kLevelsPerRank - 2; ++level)
        needed += training.GetRequiredCXPForLevel(BrimItem::eRarity::rare, level);
    // Were the needed sum 0, the comparison below would hold for any pack.
    EXPECT_GT(needed, 0);
    EXPECT_GE(fed, needed);
}

TEST_F(ShopGameData, ChainNodesKnowTheirPlaceAndProduct) {
    ASSERT_FALSE(ChainedOffersParams::Instance()->Offers().empty());
    for (const auto& [id, chain] : ChainedOffersParams::Instance()->Offers()) {
        for (const auto& node : chain->Chain()) {
            Ref<ShopParams::ItemDefinition> item;
            // A node's stored index has to agree with its position in the chain, because lookups
            // go by that index.
            EXPECT_EQ(chain->GetNodeAtIndex(node->m_index), node);
            EXPECT_EQ(node->IsLast(), node == chain->Chain().back());
            // Only nodes bought with real money have a shop item behind them; for the others the
            // call must report false.
            EXPECT_EQ(node->TryGetItemDefinition(item), node->PurchaseType() == PackData::ePurchaseType::iap);
        }
        EXPECT_FALSE(chain->GetNodeAtIndex(-1));
    }
    // Chains are only ever read, and an attempt to export them throws.
    EXPECT_ANY_THROW(ChainedOffersParams::Instance()->WriteGameData());
}

TEST_F(ShopGameData, AChainsNodesAreBehindAtOrAheadOfItsPlaceAndANewReadReplacesEveryChain) {
    using Node = ChainedOffersParams::ChainedOfferNodeDefinition;
    // The last node claims to belong to "lost", a chain that is not in the table. The first names
    // no purchase type and so falls back to iap.
    SetGameData("chained_offers", R"({"offers": {"trio": {"id": "trio", "offers": [
        {"index": 0, "chain_id": "trio"}, {"index": 1, "chain_id": "trio", "purchase_type": "free"},
        {"index": 2, "chain_id": "lost"}]}}})");
    const auto params = ChainedOffersParams::Instance();
    ASSERT_EQ(params->Offers().size(), 1u);
    const auto& nodes = params->GetOfferDefinition("trio")->Chain();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->PurchaseType(), PackData::ePurchaseType::iap);
    Ref<PackData> pack;
    EXPECT_FALSE(nodes[0]->TryGetPackData(pack));

    // Each row gives the player's place in the chain and the state expected of every node. At
    // place 1 the node before it is collected and the one after it lies ahead. Place 3 is past the
    // last node, so the whole chain is collected.
    const std::pair<int, std::vector<Node::eState>> places[] = {
        {1, {Node::eState::COLLECTED, Node::eState::CURRENT, Node::eState::FUTURE}},
        {3, {Node::eState::COLLECTED, Node::eState::COLLECTED, Node::eState::COLLECTED}}};
    for (const auto& [current, states] : places)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(nodes[i]->GetState(current), states[i]) << current << " " << i;

    EXPECT_FALSE(nodes[1]->IsLast());
    // By position this node is the last of its list, but it looks up its chain by name. When that
    // fails the answer is false, with one error logged.
    EXPECT_FALSE(nodes[2]->IsLast()) << "its chain is unknown";
    EXPECT_EQ(TakeErrors("This should not fail"), 1);

    SetGameData("chained_offers",
                R"({"offers": {"solo": {"id": "solo", "offers": [{"index": 0, "chain_id": "solo"}]}}})");
    // The params object was fetched before the new table was read and is still the one asked here,
    // so the read has to replace its contents: the old chain is gone and the new one is found.
    EXPECT_FALSE(params->GetOfferDefinition("trio"));
    EXPECT_TRUE(params->GetNodeAtIndex(0, "solo")->IsLast());
    EXPECT_FALSE(params->GetNodeAtIndex(1, "solo"));
}

TEST_F(ShopGameData, ConfiguresTheStoreOnceItExistsAndAfterEveryUpdate) {
    const auto gems = ShopParams::Instance()->FindItem("gems_small");
    gems->Init();
    // Without a store there is no product to ask about, so a real-money item is unavailable, while
    // one paid in resources does not depend on the store.
    EXPECT_FALSE(gems->IsAvailable());
    EXPECT_TRUE(ShopParams::Instance()->FindItem("cash_small")->IsAvailable());

    FakeStore store;
    ClientLink::Get().store = &store;
    // The store is noticed while the game steps. Three steps with one configuration show that it
    // is not repeated on each step.
    Step(3);
    EXPECT_EQ(store.timesConfigured, 1);
    // New shop data may bring other products, so the store is configured a second time.
    SetGameData("shop", "{}");
    EXPECT_EQ(store.timesConfigured, 2);

    // The item is initialised again now that a store exists, after which it is available and shows
    // the store's price.
    gems->Init();
    EXPECT_TRUE(gems->IsAvailable());
    EXPECT_EQ(gems->LocalisedPrice(), "$0.99");
}

TEST_F(ShopGameData, RecommendsThePacksThatHoldMoreThanIsMissingSmallestFirst) {
    SetGameData("shop", R"({"recommended_resource_packs": [{"key": "cash", "packs": [
        {"min_resource_count": 900, "id": "big"}, {"min_resource_count": 100, "id": "exact"},
        {"min_resource_count": 500, "id": "first"}, {"min_resource_count": 500, "id": "second"}]}]})");
    // A pack must hold more than is missing, so the one with exactly 100 is left out. The two with
    // 500 keep the order in which they are listed, and the one with 900 comes last.
    EXPECT_THAT(ShopParams::Instance()->GetResourcePackIds(eResourceType::cash, 100),
                ElementsAre("first", "second", "big"));
    // A resource without a list of packs gives an empty result.
    EXPECT_THAT(ShopParams::Instance()->GetResourcePackIds(eResourceType::gems, 0), ElementsAre());
}

}  // namespace
}  // namespace Tests
