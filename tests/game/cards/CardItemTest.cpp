/*
 * Checks how cards, clubs and inventories read their data and what they work out from it, from
 * roles, levels and ratings to upgrade and fuse states. Single cards are read straight from JSON,
 * while inventories are filled by commands such as "setSpareItem", whose middle part is the name
 * the inventory was made with. The player's own roster and blueprints are shared through
 * PlayerData, and a failed request empties them together with the inventories a test makes.
 * Several tests read one record more than once, since a later read changes just the keys it is
 * given.
 */
#include "engine/core/Json.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/TestTransaction.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "tests/support/model/ModelTest.h"

namespace Brim {
namespace {

using namespace Engine;
using testing::ElementsAre;
using CardItem = Tests::GameDataTest;
using OwnedCards = Tests::ModelTest;

// Takes any record that has Serialise. Reading over a record that already holds data keeps the
// values whose keys are absent, on which Card below depends.
void ReadInto(auto& record, std::string_view json) {
    KW::DictReader reader(json);
    record.Serialise(reader);
}

/// A common quarterback, but for these keys.
Ref<BrimPlayerItem> Card(std::string_view json) {
    const auto card = Make<BrimPlayerItem>();
    // The defaults go in first so that the caller's keys win: {"position": "olb"} changes the
    // position and leaves "def_id" as "d".
    ReadInto(*card, R"({"position": "qb", "def_id": "d"})");
    ReadInto(*card, json);
    return card;
}

// An id becomes part of a path, so one with a slash, a colon or only dots gives no texture at all,
// and neither does an empty one.
TEST(Headshot, ComesOnlyFromItsOwnFolder) {
    for (auto [id, texture] : {std::pair{"qb_emb_1", "PlayerCards/Headshots/qb_emb_1"},
                               {"../../Textures/Logo", ""},
                               {"..", ""},
                               {"sub/face", ""},
                               {"C:face", ""},
                               {"", ""}})
        EXPECT_EQ(HeadshotTexture(id), texture) << id;
}

TEST_F(CardItem, ReadingDerivesRoleNameAndDefaults) {
    // Level 40 is cut to 4, the last level for this card. "olb" is folded into the wider position
    // "LB", and the event tag is "player_" followed by the default "def_id", "d".
    const auto card = Card(R"({"position": "olb", "last_name": "Solo", "player_edition": 1, "level": 40})");
    EXPECT_EQ(card->m_position, "LB");
    EXPECT_EQ(card->Role, eRole::lb);
    EXPECT_EQ(card->m_name, "Solo");
    EXPECT_EQ(card->m_cardReleaseYear, 2023);
    EXPECT_EQ(card->m_cardDescription, "TEXT_DefaultLoreForBaseCards");
    EXPECT_EQ(card->m_level, 4);
    EXPECT_THAT(card->m_eventTags, ElementsAre("player_d"));
    EXPECT_THROW(Card(R"({"position": "goalie"})"), ConversionError);
}

TEST_F(CardItem, KnowsItsKind) {
    using enum BrimItem::eItemType;
    // "is_nat" outweighs the edition that would make the card le, and "is_blueprint" needs no
    // edition. A clone must keep the class as well as the values, or a blueprint would come back
    // as a plain card.
    for (auto [keys, type] : {std::pair{R"("player_edition": 1)", base_card},
                              {R"("player_edition": 2)", le},
                              {R"("player_edition": 2, "is_nat": true)", nat},
                              {R"("is_blueprint": true)", blueprint}}) {
        KW::DictReader reader(std::string(R"({"position": "qb", )") + keys + "}");
        const Ref<BrimItem> card = BrimItemFactory::SerialiseItem(reader);
        EXPECT_EQ(card->ItemType(), type) << keys;
        EXPECT_EQ(card->Clone().Is<BrimBlueprintItem>(), type == blueprint) << keys;
    }
}

TEST_F(CardItem, WritingLeavesItAsItIs) {
    const auto card = Card(R"({"synergy_id": "s", "min_power": 60, "upgraded_power": 66, "extra": 1})");
    const Dictionary written = KW::DictSerialiser::GenericWrite(card).AsDictionary();
    EXPECT_EQ(written.At("synergy_id"), Value("s"));
    EXPECT_EQ(written.At("upgraded_power"), Value(66));
    EXPECT_EQ(card->m_synergyId, "s");
    // "upgraded_power" is the power that counts, not "min_power", which is 60 here. Writing must
    // neither alter the card nor lose the key "extra", which it keeps in Data.
    EXPECT_EQ(card->TotalPower, 66);
    EXPECT_TRUE(card->Data.Has("extra"));
}

// Rank is (level + 1) / 5 + 1 in whole numbers: level 3 gives 1, level 4 gives 2 and level 9 gives
// 3. A rank-up level is the one just before a change of rank, so 3 and 8. At level 9, the last for
// a rare card, the next rank-up level stays 9.
TEST_F(CardItem, RanksUpEveryFifthLevel) {
    for (auto [level, isRankUp, rankUpLevel, rank] :
         {std::tuple{0, false, 4, 1}, {3, true, 4, 1}, {4, false, 9, 2}, {8, true, 9, 2}, {9, false, 9, 3}}) {
        // Doubled braces are how fmt writes a single one, so level 3 gives {"rarity": "rare",
        // "level": 3}.
        const auto card = Card(fmt::format(R"({{"rarity": "rare", "level": {}}})", level));
        EXPECT_EQ(card->IsRankUpLevel(), isRankUp) << level;
        EXPECT_EQ(card->GetNextRankUpLevel(), rankUpLevel) << level;
        EXPECT_EQ(card->GetNextRank(), rank) << level;
    }
}

TEST_F(CardItem, RatingsFollowSynergyAndBoost) {
    const auto card = Card(R"({"player_edition": 2, "speed_rating": 70, "has_boost": true, "is_boost_active": true})");
    card->AddSynergyRatingBonus(0, 2.5f, true);
    // The bonus of 10 passed with false adds nothing: the 5 points above 70 come from the bonus of
    // 2.5 and the active boost together.
    card->AddSynergyRatingBonus(0, 10, false);
    EXPECT_EQ(card->m_ratings[0], 70 + 2 + 3);
    // An index past the last rating is reported once as an error instead of being written.
    card->AddSynergyRatingBonus(26, 1, true);
    EXPECT_EQ(TakeErrors("invalid rating index 26"), 1);

    // With the synergy cleared and the boost read as off, the rating is back at what the data
    // gave, so neither may change the stored base.
    card->ClearSynergy(2);
    ReadInto(*card, R"({"has_boost": false, "is_boost_active": false})");
    EXPECT_EQ(card->m_ratings[0], 70);
}

// Siblings share a "person_id" but not an "id", so a card is not its own sibling, and a different
// "def_id" does not matter. An exact dupe goes by "def_id", where "d" and "d_nat" count as the
// same.
TEST_F(CardItem, RecognisesItsRelatives) {
    const auto card = Card(R"({"id": "1", "person_id": "p"})");
    EXPECT_FALSE(card->IsSibling(*card));
    EXPECT_TRUE(card->IsSibling(*Card(R"({"id": "2", "person_id": "p", "def_id": "other"})")));
    EXPECT_FALSE(card->IsSibling(*Card(R"({"id": "2", "person_id": "q"})")));
    EXPECT_TRUE(card->IsExactDupe(*Card(R"({"def_id": "d_nat"})")));
}

TEST_F(CardItem, AClubGainsPowerAsItsPlayersJoin) {
    BrimTeamDefinition club;
    ReadInto(club, R"({"players": {"a": {"position": "qb", "min_power": 70}, "b": {"position": "k", "min_power": 80}},
                       "progression": [{"id": "a", "position": "qb_0"}, {"id": "b", "position": "k_0"}]})");
    // Each player who joins adds his "min_power" less 50: 1050 + 20 = 1070, then 1070 + 30 = 1100.
    // Steps below 0 or past the last player give the power at the nearer end.
    for (auto [step, power] : {std::pair{-1, 1050}, {0, 1050}, {1, 1070}, {2, 1100}, {5, 1100}})
        EXPECT_EQ(club.GetPowerAtProgression(step), power) << step;
    EXPECT_EQ(club.Lineup().at("k_0")->m_minPower, 80);
    EXPECT_THROW(ReadInto(club, R"({"progression": [{"id": "nobody", "position": "qb_0"}]})"), ConversionError);
    EXPECT_THAT(BrimTeamDefinition::GetListOfPositionsByRole("OL"), ElementsAre("ol_0", "ol_1", "ol_2"));
}

TEST_F(OwnedCards, AnInventoryFollowsItsCommands) {
    const auto inventory = Make<ItemInventory<BrimPlayerItem>>("Spare");
    std::string heard;
    // The two listeners write one string, an id for each card named and a dot for each finished
    // command, so that order and number are checked together at the end.
    inventory->ItemUpdatedEvents.Add(inventory, [&](const Ref<BrimPlayerItem>& item) { heard += item->ID(); });
    inventory->UpdatedEvents.Add(inventory, [&] { heard += "."; });

    Command("setSpareItem", R"({"id": "a", "position": "qb"})");
    const auto first = inventory->FindItem("a");
    // "a" is known already, so the same object is updated in place and keeps its position, its
    // place in the list and any references held to it. This adds "ba." to what is heard.
    Command("setSpareItems", R"({"items": [{"id": "b", "position": "k"}, {"id": "a", "number": 7}]})");
    EXPECT_EQ(inventory->Items().front(), first);
    EXPECT_EQ(first->m_number, 7);

    // An unknown id is passed over in silence, so this adds "a." only.
    Command("deleteSpareItems", R"({"ids": ["a", "unknown"]})");
    Command("setSpareItem", R"({"id": "a", "position": "qb"})");
    Command("deleteSpareItems", "{}");
    // A card that cannot be read is left out, and the rest stand.
    Command("setSpareItems", R"({"items": [{"id": "c", "position": "goalie"}]})");
    EXPECT_EQ(TakeErrors("has no such position: GOALIE"), 1);
    EXPECT_FALSE(inventory->FindItem("c"));
    EXPECT_EQ(inventory->Items().size(), 2u);

    Command("clearAllSpareItems", "{}");
    EXPECT_FALSE(inventory->FindItem("b"));
    // By command: "a.", "ba.", "a.", "a." and then three single dots, from the empty delete, the
    // unreadable card and the clear. A command that changes nothing still ends with its dot.
    EXPECT_EQ(heard, "a.ba.a.a....");
}

TEST_F(OwnedCards, AFailedRequestEmptiesEveryInventoryStillThereUntilTheServerFillsThemAgain) {
    const auto spare = Make<ItemInventory<BrimPlayerItem>>("Spare");
    Command("setSpareItem", R"({"id": "a", "position": "qb"})");
    std::string heard;
    spare->ItemUpdatedEvents.Add(spare, [&](const Ref<BrimPlayerItem>& item) { heard += item->ID(); });
    spare->UpdatedEvents.Add(spare, [&] { heard += "."; });
    // One that is gone answers nothing, and a failure does not reach it.
    Make<ItemInventory<BrimPlayerItem>>("Gone");
    EXPECT_FALSE(KW::Server::ServerTransactionController::Instance()->HasHandler("setGoneItem"));
    // Remembered so that the refill after the new login can be compared with it; the ASSERT makes
    // sure that there was something to lose.
    const size_t cards = PlayerData::GetRoster()->Items().size();
    ASSERT_GT(cards, 0u);
    ASSERT_FALSE(PlayerData::GetBlueprints()->Items().empty());

    m_server.Control("fail", {{"match", "test"}, {"status", 400}});
    EXPECT_FALSE(Complete(Make<KW::Server::TestTransaction>()));
    EXPECT_EQ(TakeFailedTransactions().size(), 1u);
    EXPECT_TRUE(spare->Items().empty() && spare->ItemsDictionary().empty());
    EXPECT_FALSE(spare->FindItem("a"));
    EXPECT_TRUE(PlayerData::GetRoster()->Items().empty());
    EXPECT_TRUE(PlayerData::GetBlueprints()->Items().empty());
    EXPECT_EQ(heard, ".") << "a clear names no item";

    LogInAgain();
    EXPECT_EQ(PlayerData::GetRoster()->Items().size(), cards);
    EXPECT_FALSE(PlayerData::GetBlueprints()->Items().empty());
}

TEST_F(OwnedCards, WildcardsMakeUpForMissingTrainingPoints) {
    using enum BrimPlayerItem::eUpgradeState;
    ResourceCollection cost, wildcardCost;
    bool isTierUp = false;
    // An upgrade takes 5 points. With 2 points, 3 wildcards are needed: 2 leave it out of reach
    // and 3 just do. The row with wildcards must come last, because wildcardCost is checked after
    // the loop.
    for (auto [points, wildcards, state] :
         {std::tuple{5, 0, Available}, {2, 2, CantAfford}, {2, 3, AvailableWithWildCard}}) {
        SetBalances({{"cash", 50}, {"training_qb", points}, {"training_wild", wildcards}});
        EXPECT_EQ(Card("{}")->GetUpgradeState(cost, wildcardCost, isTierUp), state);
    }
    EXPECT_EQ(Json::Write(KW::DictSerialiser::GenericWrite(wildcardCost)),
              R"({"cash":50,"training_qb":2,"training_wild":3})");

    for (const char* json : {R"({"level": 4})", R"({"card": "draft_pick"})"})
        EXPECT_EQ(Card(json)->GetUpgradeState(cost, wildcardCost, isTierUp), Maxed) << json;
    // Both costs still held amounts from the loop above, so a maxed card has to empty them and not
    // merely leave them alone.
    EXPECT_FALSE(cost.HasAnyAmount() || wildcardCost.HasAnyAmount());
}

TEST_F(OwnedCards, LockingAsksTheServerOnlyForAChange) {
    m_server.Control("handler", {{"id", "lockItem"}});
    const auto card = Card(R"({"id": "7"})");
    int answers = 0;
    card->UnlockItem({card, [&] { ++answers; }});
    card->LockItem({card, [&] { ++answers; }});
    // The card starts unlocked, so unlocking it answers at once and sends nothing. The lock is
    // answered only when the server has replied, after Settle().
    EXPECT_EQ(answers, 1);
    Settle();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(RequestsTo("api/lockItem").at(0).fields.At("item_id"), Value("7"));
}

TEST_F(OwnedCards, ABlueprintNeedsItsBaseCardFullyTrained) {
    using enum BrimBlueprintItem::eFuseState;
    Command("setBlueprintItem", R"({"id": "bp", "position": "qb", "blueprint_base_ids": ["d"]})");
    Ref<BrimPlayerItem> match;
    // The cards pile up in the roster from row to row. "x" is at the right level but does not
    // count because of "is_nat", "y" is one level short, and "z" must then be chosen although "y"
    // is still there.
    for (auto [keys, state] : {std::pair{R"("id": "x", "level": 4, "is_nat": true)", MissingCard},
                               {R"("id": "y", "level": 3)", Underleveled},
                               {R"("id": "z", "level": 4)", Ready}}) {
        Command("setBrimPlayerItem", std::string(R"({"def_id": "d", "position": "qb", )") + keys + "}");
        EXPECT_EQ(PlayerData::GetBlueprints()->FindItem("bp")->GetFuseState(match), state) << keys;
    }
    EXPECT_EQ(match->ID(), "z");
}

}  // namespace
}  // namespace Brim
