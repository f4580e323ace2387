#include "game/cards/inventory/InventoryFilter.h"

#include "engine/scene/Transform.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using enum InventorySorter::eSortFunction;

class Inventory : public Tests::RosterTest {
protected:
    Inventory() {
        SetGameData("marketplace", R"({"use_level_greater_than_filter": true})");
        Engine::SceneObject::Create("Texts")->AddComponent<KW::Frontend::LocalizationInit>();
        AddCard("Abe", "QB", 59, {{"rarity", "epic"}, {"speed_rating", 90}});
        AddCard("Cy", "WR", 70, {{"rarity", "rare"}, {"player_edition", 2}, {"level", 4}, {"speed_rating", 30}});
        AddCard("Bo", "CB", 70, {{"rarity", "epic"}, {"player_edition", 2}, {"is_nat", true}, {"speed_rating", 60}});
        AddCard("Al", "WR", 70, {{"rarity", "rare"}, {"player_edition", 2}, {"def_id", "Cy"}, {"speed_rating", 10}});
        m_filter.Init();
    }

    std::string Shown() const { return Ids(m_filter.ApplyFilters(PlayerData::GetRoster()->Items())); }

    void Select(eFilterType type, const std::string& value) {
        FilterOption option(type, value, nullptr, false);
        m_filter.SelectFilterOption(option, true);
    }

    InventoryFilter m_filter;
};

TEST_F(Inventory, EachOptionPassesItsCards) {
    const std::tuple<eFilterType, std::string, std::string> cases[] = {
        {eFilterType::Rarity, "common", "Abe"},
        {eFilterType::Category, "NFT", "Cy Al"},
        {eFilterType::Edition, "2", "Cy Bo Al"},
        {eFilterType::Position, "cb", "Bo"},
        {eFilterType::Team, "bastions", ""},
        {eFilterType::Power, "-59", "Abe"},
        {eFilterType::Level, "5-100", "Cy"},
        {eFilterType::Collection, "Duplicate", "Al"},
        {eFilterType::Collection, "Unique", "Abe Cy Bo"}};
    for (const auto& [type, value, expected] : cases) {
        m_filter.ClearSelectedFilters();
        Select(type, value);
        m_filter.SavePendingFilters();
        EXPECT_EQ(Shown(), expected) << value;
    }
}

TEST_F(Inventory, OnlyAConfirmedSelectionFilters) {
    Select(eFilterType::Position, "qb");
    EXPECT_EQ(Shown(), "Abe Cy Bo Al");
    m_filter.ClearPendingChanges();

    Select(eFilterType::Position, "wr");
    Select(eFilterType::Position, "cb");
    Select(eFilterType::Category, "NFT");
    m_filter.SavePendingFilters();
    EXPECT_EQ(Shown(), "Cy Al");
    EXPECT_EQ(m_filter.GetActiveFiltersStringShort(24), "Limited Edition, WR, CB");
    EXPECT_EQ(m_filter.GetActiveFiltersStringShort(10), "Limited...");

    m_filter.m_currentSearchedName = "aL";
    EXPECT_EQ(Shown(), "Al");
    EXPECT_TRUE(m_filter.ClearSelectedFilters());
    EXPECT_FALSE(m_filter.IsOptionSelected());
}

TEST_F(Inventory, APresetLimitsTheCards) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"active_groups": [{"type": "Category", "values": ["Base"]}]})", "Abe"},
        {R"({"active_groups": [{"type": "Position", "values": ["qb", "cb"]}]})", "Abe Bo"},
        {R"({"active_groups": [{"type": "Position", "values": ["qb", "cb"], "default_selections": ["cb"]}]})", "Bo"},
        {R"({"active_groups": [{"type": "LevelRange", "values": [">=4", "~1", "<"]}]})", "Cy"},
        {R"({"active_groups": [{"type": "EventTag", "values": ["player_Bo"]}]})", "Bo"},
        {R"({"active_groups": [{"type": "Rarity", "values": ["rare"]}], "hide_groups": ["Rarity"]})", "Abe Cy Bo Al"},
        {R"({"active_groups": [{"type": "Rarity", "values": ["rare", "epic"]}], "hide_options": ["Rarity:rare"]})",
         "Bo"},
    };
    for (const auto& [json, expected] : cases) {
        MarketplaceConfig preset;
        KW::DictReader reader(json);
        preset.Serialise(reader);
        m_filter.Init(preset);
        EXPECT_EQ(Shown(), expected) << json;
    }
}

TEST_F(Inventory, TiesSortTheSameWayInBothDirections) {
    for (const auto& [function, expected] : {std::pair{PowerDescending, "Bo Al Cy Abe"},
                                             {PowerAscending, "Abe Bo Al Cy"},
                                             {RarityAscending, "Abe Al Cy Bo"},
                                             {LevelDescending, "Cy Bo Al Abe"},
                                             {SpeedDescending, "Abe Bo Cy Al"},
                                             {LastNameDescending, "Abe Al Bo Cy"},
                                             {LastNameAscending, "Cy Bo Al Abe"}}) {
        auto cards = PlayerData::GetRoster()->Items();
        InventorySorter::SortPlayersBy(function, cards);
        EXPECT_EQ(Ids(cards), expected) << Engine::EnumName(function);
    }
}

TEST_F(Inventory, KeysFarApartAndBelowZeroSortInOrder) {
    // Spreads wider than one pass of the sort takes, and a negative key as a card that cannot be priced has.
    AddCard("Dee", "QB", 5000);
    AddCard("Eve", "QB", 70, {{"rarity", "legendary"}, {"player_edition", 2}});
    const auto definition = Engine::Make<BrimPlayerItem>();
    definition->TotalPower = -3000;
    auto cards = PlayerData::GetRoster()->Items();
    cards.push_back(definition);
    for (const auto& [function, expected, definitionFirst] :
         {std::tuple{PowerDescending, "Dee Eve Bo Al Cy Abe ", false},
          {PowerAscending, "Abe Eve Bo Al Cy Dee", true},
          {PriceDescending, "Dee Eve Bo Al Cy Abe ", false},
          {PriceAscending, "Dee Eve Bo Al Cy Abe", true}}) {
        InventorySorter::SortPlayersBy(function, cards);
        EXPECT_EQ(Ids(cards), expected) << Engine::EnumName(function);
        EXPECT_EQ((definitionFirst ? cards.front() : cards.back()), definition) << Engine::EnumName(function);
    }
}

TEST_F(Inventory, APriceSortAsksForEachOfferOnceAndOrdersByTheQuotes) {
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "1", "player_item_id": "Abe", "price_zelk": 4.1, "state": "NONE"},
        {"offer_id": "2", "player_item_id": "Bo", "price_zelk": 2.1, "state": "NONE"}]})")}});
    auto cards = PlayerData::GetRoster()->Items();
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    const auto quoted = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Bo");
    ASSERT_TRUE(StepUntil([&] { return quoted->State == MarketplaceOffer::eState::HasOffer; }, 5));
    const auto requests = RequestsTo("api/getInstantSellOffers");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields.At("item_ids").AsList().Count(), 4);

    InventorySorter::SortPlayersBy(PriceDescending, cards);
    EXPECT_EQ(Ids(cards), "Abe Bo Cy Al");
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    EXPECT_EQ(Ids(cards), "Cy Al Bo Abe");
}

TEST_F(Inventory, GameDataPutsSomeSortsFirst) {
    SetGameData("marketplace", R"({"sorting_order": ["LevelDescending", "Nonsense", "PowerDescending"]})");
    InventorySorter sorter;
    sorter.CreateOptionsList(true);
    ASSERT_EQ(sorter.CurrentSortOptions().size(), 36u);
    EXPECT_THAT(std::span(sorter.CurrentSortOptions()).first(3),
                testing::ElementsAre("LevelDescending", "PowerDescending", "PowerAscending"));
}

}  // namespace
}  // namespace Brim
