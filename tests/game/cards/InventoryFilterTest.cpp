/*
 * Checks which cards each filter option lets through and in what order each sort puts them, on
 * four known cards and on larger pseudo-random rosters. A filter selection waits as pending until
 * SavePendingFilters and only then changes what ApplyFilters returns. Sorts take a list in place
 * and break ties by the same chain whatever their direction. Sorting by price also asks the offer
 * cache for quotes, so those tests sort once, step until the quotes arrive and sort again. The
 * larger tests compare the results with a plain card-by-card calculation, repeated after cards are
 * changed or removed, because filters and sorts work from data kept between calls.
 */
#include "game/cards/inventory/InventoryFilter.h"

#include <map>

#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using enum InventorySorter::eSortFunction;

class Inventory : public Tests::RosterTest {
protected:
    // The four cards are chosen to tie: three share power 70, Cy and Al share a rarity, and Al has
    // the "def_id" of Cy, which makes the two copies of one card. Abe has no edition and so counts
    // as a base card. The game data and the texts are in place before Init builds the options.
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

    // Marks the option as pending. The option is a local made from type and value, so the filter
    // has to match it by those and not by its address.
    void Select(eFilterType type, const std::string& value) {
        FilterOption option(type, value, nullptr, false);
        m_filter.SelectFilterOption(option, true);
    }

    InventoryFilter m_filter;
};

TEST_F(Inventory, EachOptionPassesItsCards) {
    // Abe is stored as "epic" but passes as "common", since a base card's own rarity does not
    // count. Bo has "is_nat", which keeps it out of "NFT". "-59" has no lower bound and includes
    // 59. Levels are shown from 1, so Cy at level 4 falls within "5-100". Of the two copies Cy is
    // the one kept and Al the duplicate.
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
        // Selections add up, so without this each row would be narrowed by the rows before it.
        m_filter.ClearSelectedFilters();
        Select(type, value);
        m_filter.SavePendingFilters();
        EXPECT_EQ(Shown(), expected) << value;
    }
}

TEST_F(Inventory, OnlyAConfirmedSelectionFilters) {
    Select(eFilterType::Position, "qb");
    // The selection is still pending, so all four cards show; ClearPendingChanges then drops it
    // and the saved result below has no trace of "qb".
    EXPECT_EQ(Shown(), "Abe Cy Bo Al");
    m_filter.ClearPendingChanges();

    Select(eFilterType::Position, "wr");
    Select(eFilterType::Position, "cb");
    // Options of one type widen the choice and different types narrow it: WR or CB gives Cy, Bo
    // and Al, and "NFT" then takes Bo out.
    Select(eFilterType::Category, "NFT");
    m_filter.SavePendingFilters();
    EXPECT_EQ(Shown(), "Cy Al");
    // The full text is 23 characters long and fits into 24. Cut to 10 it keeps 7 characters and
    // the three dots. The category comes first although it was selected last.
    EXPECT_EQ(m_filter.GetActiveFiltersStringShort(24), "Limited Edition, WR, CB");
    EXPECT_EQ(m_filter.GetActiveFiltersStringShort(10), "Limited...");

    // The search ignores case, works on top of the saved filters and needs no saving of its own:
    // of Cy and Al only Al is left.
    m_filter.m_currentSearchedName = "aL";
    EXPECT_EQ(Shown(), "Al");
    EXPECT_TRUE(m_filter.ClearSelectedFilters());
    EXPECT_FALSE(m_filter.IsOptionSelected());
}

TEST_F(Inventory, APresetLimitsTheCards) {
    // A preset's values limit the cards before anything is selected, and "default_selections"
    // narrows them further, from Abe and Bo to Bo. The unreadable ranges "~1" and "<" let no
    // further cards in. Hiding a whole group lifts its limit, whereas hiding one option takes its
    // cards away: without "rare" only Bo, the one card that counts as epic, remains.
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

TEST_F(Inventory, AHiddenEditionTakesItsSeasonOnlyWhenNoOtherEditionHasIt) {
    // Editions 1 and those without roster filtering are never offered; the rest are offered newest first.
    SetGameData("card_editions", R"({"editions": [
        {"edition_num": 1, "edition_name": "Base", "roster_filtering_enabled": true, "season": 1},
        {"edition_num": 2, "edition_name": "Two", "roster_filtering_enabled": true, "season": 2},
        {"edition_num": 3, "edition_name": "Three", "roster_filtering_enabled": true, "season": 2},
        {"edition_num": 4, "edition_name": "Four", "roster_filtering_enabled": false, "season": 3}]})");
    // Joins the values of one type's options in the order in which they are offered, so that a row
    // checks content, order and repeats at once.
    const auto values = [this](eFilterType type) {
        std::string shown;
        for (const auto& group : m_filter.m_allFilterGroups)
            if (group->m_filterType == type)
                for (const auto& option : group->AllOptions()) shown += (shown.empty() ? "" : " ") + option->Value;
        return shown;
    };
    // Editions 2 and 3 share season 2, which is listed once and stays while either of them is
    // offered. Seasons 1 and 3 belong only to editions that are not offered, so they never appear.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {R"({})", "3 2", "2"},
        {R"({"hide_options": ["Edition:3"]})", "2", "2"},
        {R"({"hide_options": ["Edition:2", "Edition:3"]})", "", ""},
    };
    for (const auto& [json, editions, seasons] : cases) {
        MarketplaceConfig preset;
        KW::DictReader reader(json);
        preset.Serialise(reader);
        m_filter.Init(preset);
        EXPECT_EQ(values(eFilterType::Edition), editions) << json;
        EXPECT_EQ(values(eFilterType::Season), seasons) << json;
    }
}

TEST_F(Inventory, TiesSortTheSameWayInBothDirections) {
    // Ties go by higher power, then higher rarity, then name, in both directions. Bo, Al and Cy
    // have power 70: Bo leads by rarity, and Al comes before Cy by name, whether Abe with 59
    // stands last or first. For names the descending sort runs from A to Z and the ascending one
    // from Z to A.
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

TEST_F(Inventory, TiesGoByTheNamesInTheCultureInUse) {
    // Swedish puts Ö after Z, where English puts it with O.
    AddCard("Ost", "QB", 80, {{"last_name", "Öst"}});
    AddCard("Pat", "QB", 80);
    // The names are reached only when power is equal, so the test would show nothing if these two
    // differed.
    ASSERT_EQ(PlayerData::GetRoster()->FindItem("Ost")->TotalPower,
              PlayerData::GetRoster()->FindItem("Pat")->TotalPower);
    // English comes round again after Swedish, so an order kept from the earlier culture would be
    // caught in either direction.
    for (const auto& [culture, expected] :
         {std::pair{"en-US", "Ost Pat"}, {"sv-SE", "Pat Ost"}, {"en-US", "Ost Pat"}}) {
        Engine::Culture::SetCurrent(Tests::Required(Engine::Culture::Find(culture), culture));
        for (const auto function : {PowerDescending, SpeedAscending, PriceAscending}) {
            auto cards = PlayerData::GetRoster()->Items();
            InventorySorter::SortPlayersBy(function, cards);
            // The two new cards lead each of these sorts: they have the highest power, no speed
            // rating, and prices that tie with the rest and so fall back on power.
            cards.resize(2);
            EXPECT_EQ(Ids(cards), expected) << culture << ", " << Engine::EnumName(function);
        }
    }
}

TEST_F(Inventory, ListingsSortByTheirCardsAsTheCardsDo) {
    for (const auto function : {PowerDescending, RarityAscending, LevelDescending, SpeedDescending}) {
        auto cards = PlayerData::GetRoster()->Items();
        std::vector<Engine::Ref<MarketplaceItemData>> listings;
        // The listings start in the same order as the cards, so any difference after sorting comes
        // from the sort and not from the input.
        for (const auto& card : cards) {
            listings.push_back(Engine::Make<MarketplaceItemData>());
            listings.back()->m_item = card;
        }
        InventorySorter::SortPlayersBy(function, cards);
        InventorySorter::SortListingsBy(function, listings);
        std::vector<Engine::Ref<BrimItem>> listed;
        for (const auto& listing : listings) listed.push_back(listing->m_item);
        EXPECT_EQ(Ids(listed), Ids(cards)) << Engine::EnumName(function);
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
    // The definition has an empty id. At the end it leaves a trailing space in the joined ids, but
    // at the front it leaves nothing to see, which is why its place is checked separately. Without
    // quotes the owned cards all tie on price and go by power, both ways, while the definition's
    // price lies below theirs.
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

/// Cards with few values each, so that every tie-break is reached.
class ManyCards : public Inventory {
protected:
    // Cards are named by prefix and index, so a second call with the same prefix reads the first
    // ones again with new values. The powers are 60, 960, 1860 or 2760. Next is called in separate
    // declarations and within a braced list, which is evaluated from left to right, so a given
    // seed yields the same cards on every run.
    void AddCards(int count, const std::string& prefix) {
        constexpr const char* kRarities[] = {"common", "rare", "epic", "legendary", "orvane"};
        for (int i = 0; i < count; ++i) {
            const std::string name(1, static_cast<char>('a' + Next(6)));
            const int number = Next(4), edition = Next(2);
            const int level = Next(3), speed = Next(3), grip = Next(60);
            AddCard(prefix + std::to_string(i), "WR", 60 + number * 900,
                    {{"rarity", kRarities[Next(5)]},
                     {"player_edition", 1 + edition},
                     {"level", level},
                     {"def_id", "d" + std::to_string(Next(20))},
                     {"last_name", name},
                     {"first_name", Next(2) ? "x" : "y"},
                     {"speed_rating", 50 + speed},
                     {"catch_rating", 40 + grip}});
        }
    }

    // Gives a repeatable number from 0 to count - 1; count must not be 0. The seed wraps at 32
    // bits, and the division keeps the upper 16, since the lower bits of such a generator repeat
    // quickly. From seed 7 the new seed is 3429651764, the upper part is 52332, and 52332 % 6 is
    // 0, so the first card made by AddCards is called "a".
    int Next(std::size_t count) { return static_cast<int>((m_seed = m_seed * 1103515245 + 12345) / 65536 % count); }

    std::uint32_t m_seed = 7;
};

TEST_F(ManyCards, EveryOptionPassesTheCardsThatItsOwnTestPassesAsTheCardsChange) {
    // Cards of every kind that an option tells apart. A list is filtered by what the card table keeps of its cards,
    // which must pass the cards that each asked alone passes, whatever has changed since they were first read.
    constexpr const char* kRarities[] = {"common", "rare", "epic", "legendary", "orvane"};
    constexpr const char* kVariants[] = {"", "All-Star", "Prime Time"};
    constexpr const char* kPeriods[] = {"", "Preseason", "Midseason", "Playoffs"};
    constexpr const char* kPositions[] = {"QB", "WR", "CB", "LB", "K"};
    // Every tenth card is also sent as a blueprint with the same fields, so 120 cards give the 12
    // blueprints that are asserted below. The position is added to the fields only for the
    // blueprint, because AddCard takes it as an argument.
    const auto addCards = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const Engine::Dictionary fields{{"rarity", kRarities[Next(5)]},
                                            {"player_edition", 1 + Next(2)},
                                            {"season", 1 + Next(2)},
                                            {"level", Next(25)},
                                            {"card_variant", kVariants[Next(3)]},
                                            {"time_filter", kPeriods[Next(4)]},
                                            {"is_program_hero", Next(2) == 1},
                                            {"is_nat", Next(5) == 0},
                                            {"team", Next(2) ? "beacons" : "bastions"},
                                            {"def_id", "d" + std::to_string(Next(30))}};
            const char* position = kPositions[Next(5)];
            AddCard("k" + std::to_string(i), position, 40 + Next(160), fields);
            if (i % 10 == 0) {
                fields.Set("id", "b" + std::to_string(i));
                fields.Set("position", position);
                Command("setBlueprintItem", Engine::Json::Write(fields));
            }
        }
    };
    InventoryFilter filter;
    // Selects one option at a time and compares the filtered list with the cards that pass
    // TestFilters one by one. It takes any list of cards, so the roster and the blueprints go
    // through the same check. Init runs on each call, so that the options are built from the data
    // as it now is.
    const auto expectEveryOption = [&](const auto& cards, const std::string& when) {
        filter.Init();
        for (const auto& group : filter.m_allFilterGroups) {
            for (const auto& option : group->AllOptions()) {
                filter.ClearSelectedFilters();
                filter.SelectFilterOption(*option, true);
                filter.SavePendingFilters();
                // The parameter is a const reference, so its type is stripped back to a plain list
                // that can be filled.
                std::decay_t<decltype(cards)> expected;
                for (const auto& card : cards)
                    if (filter.TestFilters(*card)) expected.push_back(card);
                EXPECT_EQ(Ids(filter.ApplyFilters(cards)), Ids(expected)) << option->Value << ", " << when;
            }
        }
    };
    addCards(120);
    ASSERT_GE(PlayerData::GetBlueprints()->Items().size(), 12u);
    expectEveryOption(PlayerData::GetRoster()->Items(), "at first");
    expectEveryOption(PlayerData::GetBlueprints()->Items(), "blueprints");

    // Another seed gives k0 to k59 new values on the second reading, while k60 to k119 stay as
    // they were.
    m_seed = 5;
    addCards(60);
    // One card that was just read again, one that was not, and the last one added.
    Command("deleteBrimPlayerItems", R"({"ids": ["k1", "k70", "k119"]})");
    const auto changed = PlayerData::GetRoster()->FindItem("k100");
    // Changes the power on the card object itself, with no command to announce it. The other "k"
    // cards stay below 200, so 4000 moves this card into a quite different power range.
    changed->CalculatedUpgradedPower = 4000;
    changed->ApplyCalculatedPower();
    expectEveryOption(PlayerData::GetRoster()->Items(), "after changes");
    expectEveryOption(PlayerData::GetBlueprints()->Items(), "blueprints after changes");
}

TEST_F(ManyCards, EverySortKeepsItsOrder) {
    AddCards(150, "n");
    const Engine::Culture culture = Engine::Culture::Current();
    // Compares by m_secondName, then m_firstName, then m_defId, and returns the first difference
    // found, or 0 when all three agree. The culture is the one in use when the test starts.
    const auto nameOrder = [&](const BrimItem& a, const BrimItem& b) {
        for (const auto text : {&BrimItem::m_secondName, &BrimItem::m_firstName, &BrimItem::m_defId})
            if (const int order = culture.Compare(a.*text, b.*text)) return order;
        return 0;
    };
    auto shown = PlayerData::GetRoster()->Items();
    const auto expectSorted = [&](const std::string& when) {
        for (const auto function : {PowerDescending, PowerAscending, RarityDescending, LevelAscending, SpeedDescending,
                                    CatchAscending, LastNameDescending, LastNameAscending, PriceDescending}) {
            // Relies on the enumerators coming in pairs, with the descending one even and the
            // ascending one odd. A sort function added out of step would turn its expected order
            // round.
            const bool ascending = static_cast<int>(function) % 2 == 1;
            const auto key = [&](const BrimItem& card) {
                switch (function) {
                    case PowerDescending:
                    // The key is what the sort is named for. Name sorts give 0 for every card, so
                    // that the comparison goes on to the names, and the rating sorts fall to the
                    // default case.
                    case PowerAscending: return card.TotalPower;
                    case RarityDescending: return InventorySorter::EffectiveRarity(card);
                    case LevelAscending: return card.m_level;
                    case PriceDescending: return InventorySorter::GetPlayerPrice(card);
                    case LastNameDescending:
                    case LastNameAscending: return 0;
                    default: return InventorySorter::GetSortRating(function, card);
                }
            };
            const bool byName = function == LastNameDescending || function == LastNameAscending;
            // The order the sorts must keep, written as a plain comparison. The list is taken by
            // value, so the caller's stays as it was. Being stable, the sort leaves cards that
            // agree in everything as they stood, and so the comparison also demands that of the
            // real sort.
            const auto sortedAsPromised = [&](auto cards) {
                std::ranges::stable_sort(cards, [&](const auto& x, const auto& y) {
                    // Only the key and, in name sorts, the name follow the direction. The ties
                    // after them run from high to low power and rarity and then from A to Z,
                    // whichever way the list goes.
                    if (key(*x) != key(*y)) return (key(*x) < key(*y)) == ascending;
                    if (const int order = nameOrder(*x, *y); byName && order != 0) return (order > 0) == ascending;
                    if (x->TotalPower != y->TotalPower) return x->TotalPower > y->TotalPower;
                    const int rarityX = InventorySorter::EffectiveRarity(*x),
                              rarityY = InventorySorter::EffectiveRarity(*y);
                    if (rarityX != rarityY) return rarityX > rarityY;
                    return nameOrder(*x, *y) < 0;
                });
                return Ids(cards);
            };
            const auto expected = sortedAsPromised(PlayerData::GetRoster()->Items());
            auto cards = PlayerData::GetRoster()->Items();
            InventorySorter::SortPlayersBy(function, cards);
            EXPECT_EQ(Ids(cards), expected) << Engine::EnumName(function) << " " << when;
            // A screen sorts its own list again in place, in an order that the cards' table does not share.
            const auto expectedShown = sortedAsPromised(shown);
            // The expected order has to be worked out before this call, because the list is sorted
            // in place and its present order settles the full ties. It is carried from one
            // function to the next, so each sort starts from the result of the last.
            InventorySorter::SortPlayersBy(function, shown);
            EXPECT_EQ(Ids(shown), expectedShown) << Engine::EnumName(function) << " " << when << ", in place";
        }
    };
    // Reversed so that the list starts in an order different from the roster's own.
    std::ranges::reverse(shown);
    expectSorted("at first");

    // Cards read again, cards removed, and a power worked out again, each after the cards have been sorted; the new
    // power lies far past those that the cards had, beyond the bits that their spread took.
    m_seed = 11;
    // Reads n0 to n39 again with values from the new seed; the cards from n40 on keep theirs.
    AddCards(40, "n");
    Command("deleteBrimPlayerItems", R"({"ids": ["n3", "n60", "Bo"]})");
    const auto changed = PlayerData::GetRoster()->FindItem("n90");
    // The other cards reach 2760 at most, so 40000 needs more bits than any power sorted so far.
    changed->CalculatedUpgradedPower = 40000;
    changed->ApplyCalculatedPower();
    // Taken afresh, because the old list still holds the cards that were just deleted.
    shown = PlayerData::GetRoster()->Items();
    std::ranges::reverse(shown);
    expectSorted("after changes");

    // Cards read again with their power as it was and another name or rarity, which only the ties tell.
    for (const auto& [id, field, value] : {std::tuple{"n20", "last_name", "zz"},
                                           {"n21", "last_name", "a"},
                                           {"n22", "rarity", "orvane"},
                                           {"n23", "rarity", "common"}}) {
        const int power = PlayerData::GetRoster()->FindItem(id)->TotalPower;
        // The whole card is written out and sent back with one field changed, so that nothing else
        // about it can differ. The ASSERT below confirms that its power is the same and only a
        // tie-break can move it.
        Engine::Dictionary card =
            KW::DictSerialiser::GenericWrite(*PlayerData::GetRoster()->FindItem(id)).AsDictionary();
        card.Set(field, value);
        Command("setBrimPlayerItem", Engine::Json::Write(card));
        ASSERT_EQ(PlayerData::GetRoster()->FindItem(id)->TotalPower, power) << id;
    }
    expectSorted("after names and rarities changed");
}

TEST_F(ManyCards, EachFilterPassesTheCardsThatItFindsWhateverPassedBefore) {
    AddCards(150, "n");
    // Works out the passing cards without the filter. Cards with the same "def_id" are gathered,
    // CopyToKeep names the one that counts as unique, and the others are duplicates. Rarity is
    // compared by the effective value, as a base card's stored rarity does not count.
    const auto expected = [&](eFilterType type, const std::string& value) {
        std::map<std::string, BaseFilter::Cards<BrimItem>> copies;
        for (const auto& card : PlayerData::GetRoster()->Items()) copies[card->m_defId].push_back(card);
        BaseFilter::Cards<BrimItem> cards;
        for (const auto& card : PlayerData::GetRoster()->Items()) {
            const bool unique = BaseFilter::CopyToKeep(copies[card->m_defId]) == card;
            if (type == eFilterType::Collection
                    ? unique == (value == "Unique")
                    : InventorySorter::EffectiveRarity(*card) == static_cast<int>(BrimItem::eRarity::epic))
                cards.push_back(card);
        }
        return Ids(cards);
    };
    // Many pass, then few, then many of fewer cards: none of an earlier pass may stay, nor a card that has gone.
    const std::pair<eFilterType, std::string> cases[] = {
        {eFilterType::Collection, "Duplicate"}, {eFilterType::Collection, "Unique"}, {eFilterType::Rarity, "epic"}};
    for (const std::string when : {"at first", "after some have gone"}) {
        m_filter.Init();
        for (const auto& [type, value] : cases) {
            m_filter.ClearSelectedFilters();
            Select(type, value);
            m_filter.SavePendingFilters();
            EXPECT_EQ(Shown(), expected(type, value)) << value << " " << when;
        }
        // The list includes a run at the start, cards in the middle and the last one made, as well
        // as Al from the fixture. After the second round the ids are already gone, and unknown ids
        // are ignored.
        Command("deleteBrimPlayerItems", R"({"ids": ["n0", "n1", "n2", "n40", "n41", "n77", "n149", "Al"]})");
    }
}

// A quote is turned into a price by both rates, 0.25 * 10 = 2.5 for each unit, so 4.1 becomes
// about 10 and 2.1 about 5. The first two sorts run before any quote is there and serve to ask for
// them.
TEST_F(Inventory, APriceSortAsksForEachOfferOnceAndOrdersByTheQuotes) {
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "1", "player_item_id": "Abe", "price_zelk": 4.1, "state": "NONE"},
        {"offer_id": "2", "player_item_id": "Bo", "price_zelk": 2.1, "state": "NONE"}]})")}});
    auto cards = PlayerData::GetRoster()->Items();
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    // The offer is already in the cache through the sorts, so this returns it to be watched and
    // causes no second request, as the count below shows.
    const auto quoted = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Bo");
    ASSERT_TRUE(StepUntil([&] { return quoted->State() == MarketplaceOffer::eState::HasOffer; }, 5));
    const auto requests = RequestsTo("api/getInstantSellOffers");
    ASSERT_EQ(requests.size(), 1u);
    // One request names all four cards, including the two for which the reply has no offer.
    EXPECT_EQ(requests[0].fields.At("item_ids").AsList().Count(), 4);

    InventorySorter::SortPlayersBy(PriceDescending, cards);
    EXPECT_EQ(Ids(cards), "Abe Bo Cy Al");
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    EXPECT_EQ(Ids(cards), "Cy Al Bo Abe");

    // Emptied, the cache's offers are made again, and a sort reads the new ones, not those kept before.
    PlayerData::GetMarketplaceData()->OfferCache()->Clear();
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "3", "player_item_id": "Abe", "price_zelk": 2.1, "state": "NONE"},
        {"offer_id": "4", "player_item_id": "Bo", "price_zelk": 4.1, "state": "NONE"}]})")}});
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    const auto requoted = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Abe");
    ASSERT_TRUE(StepUntil([&] { return requoted->State() == MarketplaceOffer::eState::HasOffer; }, 5));
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    EXPECT_EQ(Ids(cards), "Bo Abe Cy Al");
}

TEST_F(Inventory, APriceSortFollowsAQuotePushedLaterAndAsksAgainForTheQuotesGoneStale) {
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "1", "player_item_id": "Abe", "price_zelk": 4.1, "state": "NONE"},
        {"offer_id": "2", "player_item_id": "Bo", "price_zelk": 2.1, "state": "NONE"}]})")}});
    auto cards = PlayerData::GetRoster()->Items();
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    const auto bo = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Bo");
    ASSERT_TRUE(StepUntil([&] { return bo->State() == MarketplaceOffer::eState::HasOffer; }, 5));

    // A quote pushed by the server, with no request from the client: 8.1 * 2.5 is about 20, which
    // takes Bo past Abe at about 10.
    Command("setOfferData", R"({"player_item_id": "Bo", "offer_id": "2", "price_zelk": 8.1, "state": "NONE"})");
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    EXPECT_EQ(Ids(cards), "Bo Abe Cy Al");
    EXPECT_EQ(bo->State(), MarketplaceOffer::eState::HasOffer) << "a fresh quote is not asked for again";

    // One second past the time for which a quote is valid, so that the next sort finds it stale.
    Engine::Time::Skip(MarketplaceParams::Instance()->m_quickSellOfferExpireSeconds + 1);
    Step(1);
    // This sort is what asks again and sets the offer to Updating. Meanwhile the price of about 20
    // still counts and Bo stays last in ascending order, instead of dropping to 0 and jumping to
    // the front.
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    EXPECT_EQ(bo->State(), MarketplaceOffer::eState::Updating);
    EXPECT_EQ(Ids(cards), "Cy Al Abe Bo") << "a quote asked for again keeps its price until the answer";
}

TEST_F(Inventory, EqualPricesAndCardsWithoutOneTieLikeAnyOtherKey) {
    // Bo and Al are quoted alike, Cy has no quote yet (0) and a definition cannot be sold (-1).
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "1", "player_item_id": "Abe", "price_zelk": 4.1, "state": "NONE"},
        {"offer_id": "2", "player_item_id": "Bo", "price_zelk": 2.1, "state": "NONE"},
        {"offer_id": "3", "player_item_id": "Al", "price_zelk": 2.1, "state": "NONE"}]})")}});
    // The definition is left out of this first sort, which only asks for the quotes of the four
    // owned cards.
    auto cards = PlayerData::GetRoster()->Items();
    InventorySorter::SortPlayersBy(PriceAscending, cards);
    const auto quoted = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Al");
    ASSERT_TRUE(StepUntil([&] { return quoted->State() == MarketplaceOffer::eState::HasOffer; }, 5));

    const auto definition = Engine::Make<BrimPlayerItem>();
    // Put in the middle, so that it has to move whether it belongs first or last.
    cards.insert(cards.begin() + 2, definition);
    // Bo and Al both come to about 5, and Bo goes first by its higher rarity in either direction.
    // The descending sort is run again at the end, from the ascending order, to show that the
    // result does not depend on where the cards started.
    for (const auto& [function, expected, definitionFirst] : {std::tuple{PriceDescending, "Abe Bo Al Cy ", false},
                                                              {PriceAscending, "Cy Bo Al Abe", true},
                                                              {PriceDescending, "Abe Bo Al Cy ", false}}) {
        InventorySorter::SortPlayersBy(function, cards);
        EXPECT_EQ(Ids(cards), expected) << Engine::EnumName(function);
        EXPECT_EQ((definitionFirst ? cards.front() : cards.back()), definition) << Engine::EnumName(function);
    }
}

TEST_F(Inventory, KeysTooWideTogetherForOneWordSortInOrder) {
    // A price and a power that each spread over nearly all of an int take more bits between them than one word holds.
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    m_server.Control("handler", {{"id", "getInstantSellOffers"}, {"reply", Tests::ParsedJson(R"({"offers": [
        {"offer_id": "1", "player_item_id": "Abe", "price_zelk": 800000000, "state": "NONE"},
        {"offer_id": "2", "player_item_id": "Bo", "price_zelk": 2.1, "state": "NONE"}]})")}});
    auto cards = PlayerData::GetRoster()->Items();
    InventorySorter::SortPlayersBy(PriceDescending, cards);
    const auto quoted = PlayerData::GetMarketplaceData()->OfferCache()->QueueItemOffer("Bo");
    ASSERT_TRUE(StepUntil([&] { return quoted->State() == MarketplaceOffer::eState::HasOffer; }, 5));
    // 800000000 * 2.5 is 2,000,000,000, just below the largest int of 2,147,483,647. The check
    // makes sure that the price arrived whole before the sorts rely on it.
    ASSERT_EQ(InventorySorter::GetPlayerPrice(*PlayerData::GetRoster()->FindItem("Abe")), 2'000'000'000);

    const auto strongest = PlayerData::GetRoster()->FindItem("Cy");
    strongest->CalculatedUpgradedPower = 2'000'000'000;
    strongest->ApplyCalculatedPower();
    const auto definition = Engine::Make<BrimPlayerItem>();
    // Together with Cy at 2,000,000,000 this makes a spread of 4,000,000,000, which does not fit
    // into an int, so a difference of two powers worked out in int would overflow.
    definition->TotalPower = -2'000'000'000;
    cards.push_back(definition);
    // Cy and Al have no quote and tie on price, so the huge power of Cy decides between them and
    // must survive next to the wide price key.
    for (const auto& [function, expected, definitionFirst] : {std::tuple{PriceDescending, "Abe Bo Cy Al ", false},
                                                              {PriceAscending, "Cy Al Bo Abe", true},
                                                              {PriceDescending, "Abe Bo Cy Al ", false}}) {
        InventorySorter::SortPlayersBy(function, cards);
        EXPECT_EQ(Ids(cards), expected) << Engine::EnumName(function);
        EXPECT_EQ((definitionFirst ? cards.front() : cards.back()), definition) << Engine::EnumName(function);
    }
}

TEST_F(Inventory, GameDataPutsSomeSortsFirst) {
    // Replaces the fixture's marketplace data. The names listed come first in their given order,
    // an unknown one is passed over, and the remaining sorts follow, which puts "PowerAscending"
    // third.
    SetGameData("marketplace", R"({"sorting_order": ["LevelDescending", "Nonsense", "PowerDescending"]})");
    InventorySorter sorter;
    sorter.CreateOptionsList(true);
    // Must stop the test on failure, since first(3) on a list of fewer than three options would be
    // undefined.
    ASSERT_EQ(sorter.CurrentSortOptions().size(), 36u);
    EXPECT_THAT(std::span(sorter.CurrentSortOptions()).first(3),
                testing::ElementsAre("LevelDescending", "PowerDescending", "PowerAscending"));
}

}  // namespace
}  // namespace Brim
