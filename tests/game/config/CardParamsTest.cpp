/*
 * Tests the game data behind cards: definitions, layouts and morphs, upgrade and training tables,
 * club kits and gameplay stats. Some tests sweep the built-in data for consistency; others feed
 * small JSON tables to the params entries and work the results out by hand. A large group restarts
 * the engine or creates a second entry, then reads equal or slightly different data. These tests
 * change what an entry holds on purpose, to show that nothing leaks into the next reader, so the
 * order of reading, changing and restarting matters in them.
 */
#include "game/config/cards/CardParams.h"

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/server/ServerGameParams.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/BrimPlayerDatabaseParams.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/config/cards/TeamParams.h"
#include "game/config/cards/TrainingParams.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/events/EventParams.h"
#include "game/config/match/GameplayParams.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/config/rewards/RewardParams.h"
#include "tests/support/model/ModelTest.h"

namespace Brim {
namespace {

using namespace Engine;
using enum BrimItem::eRarity;
using enum eResourceType;
using CardData = Tests::GameDataTest;

// Builds one object straight from JSON. Keys left out keep the type's defaults, such as the common
// rarity that several tests rely on.
template <class T>
Ref<T> Read(std::string_view json) {
    return KW::DictSerialiser::GenericRead<Ref<T>>(KW::DictReader(json).GetHashtable());
}

TEST_F(CardData, EveryBuiltInCardIsCoherent) {
    const auto library = BrimPlayerDefinitionLibrary::Instance();
    const auto upgrades = UpgradePlayerParams::Instance();
    const auto cards = library->GetDefinitions([](const BrimItem& card) { return BrimStructure::IsClub(card.m_team); });
    // Keeps the loop below from passing on a library that is empty or nearly so.
    EXPECT_GT(cards.size(), 1500u);

    for (const Ref<BrimItem>& card : cards) {
        SCOPED_TRACE(card->m_defId);
        const auto table = upgrades->GetUpgradeParams(*card);
        ASSERT_TRUE(table);
        EXPECT_TRUE(CardParams::Instance()->GetCardDefinition(card->m_card, table->m_numStars));
        EXPECT_EQ(CardEditionParams::Instance()->GetDefinition(card->m_playerEdition)->m_season, card->m_season);
        // The stored minimum may differ by one from the power worked out from the base ratings,
        // whereas the maximum has to match exactly.
        EXPECT_NEAR(upgrades->CalculatePower(card->Role, card->m_baseRatings), card->m_minPower, 1);
        EXPECT_EQ(upgrades->CalculatePower(*card, card->MaxLevel()).Total(), card->MaxPower());
        // Comparing two booleans checks both directions: a season 3 NAT card must have its limited
        // edition defined, and a card of another kind must not point to one.
        EXPECT_EQ(library->HasDefinition(card->m_defIdForMintableLE), card->m_isNAT && card->m_season == 3);
        if (const auto blueprint = card.As<BrimBlueprintItem>()) {
            EXPECT_TRUE(library->HasDefinition(blueprint->m_targetId));
            // The first base card stands for the rest: its last level must be the level at which a
            // blueprint fuses.
            EXPECT_EQ(library->GetDefinitions(blueprint->m_baseIds).at(0)->MaxLevel(),
                      upgrades->GetBlueprintFuseLevel());
        }
    }
}

TEST_F(CardData, EveryClubHasItsKitsAndCrest) {
    // The loop indexes the list by team id, so a wrong size has to stop the test here.
    ASSERT_EQ(std::ssize(TeamParams::Instance()->m_teams), BrimStructure::kNumClubs);
    for (const BrimStructure::Team& club : BrimStructure::Teams()) {
        const auto team = static_cast<BrimStructure::eTeam>(club.TeamId);
        // The list must be in the order of the team ids, since a club's entry is found by
        // position.
        EXPECT_EQ(TeamParams::Instance()->m_teams[club.TeamId].m_team, team);
        for (const char* path : {"Textures/TeamLogos_Sm/{0}", "Materials/Kits/{0}_home", "Materials/Kits/{0}_away"})
            EXPECT_TRUE(Assets::FindFile(Format(path, team), {".svg", ".xml"})) << Format(path, team);
    }
}

TEST_F(CardData, VisitorsChangeKitWhenColoursClash) {
    using enum BrimStructure::eTeam;
    // Against the red of 1, an away red of 0.8 clashes and one of 0.5 does not. The hive's alpha
    // of 0 makes no difference to that.
    SetGameData("teams", R"({"teams": [{"team": "anvils", "home_col": [1, 0, 0, 1]},
        {"team": "hive", "away_col": [0.8, 0, 0, 0]}, {"team": "harts", "away_col": [0.5, 0, 0, 1]}]})");
    EXPECT_EQ(TeamParams::Instance()->GetKitType(anvils, hive, true), TeamParams::eKitType::home);
    // The third argument picks the side: true asks for the home team's kit, which stays as it is,
    // and false for the visitors', who change.
    EXPECT_EQ(TeamParams::Instance()->GetKitType(anvils, hive, false), TeamParams::eKitType::alt);
    EXPECT_EQ(TeamParams::Instance()->GetKitType(anvils, harts, false), TeamParams::eKitType::away);
}

TEST_F(CardData, LaterRowsUpdateADefinitionInPlace) {
    const auto library = BrimPlayerDefinitionLibrary::Instance();
    const auto card = library->GetDefinition("anvils_qb_0");
    // The row has one cell more than there are variables; the extra one has no name and is
    // ignored.
    SetGameData("playerdb_", R"({"variables": ["def_id", "number"], "definitions": [["anvils_qb_0", 99, "extra"]]})");
    EXPECT_EQ(card->m_number, 99);
    // Columns that the new table does not mention keep their values.
    EXPECT_TRUE(card->Data.Has("rarity"));

    library->AddBrimPlayerDefinitions(
        R"({"items": [{"def_id": "anvils_qb_0", "is_blueprint": true}, {"def_id": "new", "position": "k"}]})");
    // The card is still the same object, although its new row calls it a blueprint. An unknown id
    // yields null in its own place, so results line up with the ids asked for.
    EXPECT_THAT(library->GetDefinitions({"anvils_qb_0", "none"}), testing::ElementsAre(card, nullptr));
    EXPECT_TRUE(library->HasDefinition("new"));
}

TEST_F(CardData, EachNewEntryMakesRowsOfItsOwnFromTheTableAsItStands) {
    // This reference stays valid throughout, because new entries update the existing card and do
    // not replace it.
    const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
    const auto read = [](const Handle<BrimPlayerDatabaseParams>& entry, const std::string& json) {
        entry->ReadGameData(KW::DictReader(json).GetHashtable());
    };
    const auto readAnew = [&read](const std::string& json) {
        const auto entry = SceneObject::Create("Cards")->AddComponent<BrimPlayerDatabaseParams>();
        read(entry, json);
        return entry;
    };
    // Each entry then gives the card's row a column more, which must reach no other entry's rows.
    const std::string mark = R"({"variables": ["def_id", "mark"], "definitions": [["anvils_qb_0", 1]]})";
    const std::string table = R"({"variables": ["def_id", "number"], "definitions": [["anvils_qb_0", 99]]})";
    const auto first = readAnew(table);
    // A second read into the same entry merges: the row keeps its number and gains the mark.
    read(first, mark);
    ASSERT_TRUE(card->Data.Has("mark"));

    using enum Value::eKind;
    // The first two repeat the table already read, the third differs just in writing 99 as 99.0,
    // the fourth in the value and the fifth in having one more column.
    const struct {
        std::string json;
        int number;
        Value::eKind kind;
        bool hasAge;
    } kTables[] = {
        {table, 99, Long, false},
        {table, 99, Long, false},
        {R"({"variables": ["def_id", "number"], "definitions": [["anvils_qb_0", 99.0]]})", 99, Double, false},
        {R"({"variables": ["def_id", "number"], "definitions": [["anvils_qb_0", 98]]})", 98, Long, false},
        {R"({"variables": ["def_id", "number", "age"], "definitions": [["anvils_qb_0", 98, 30]]})", 98, Long, true},
    };
    for (const auto& [json, number, kind, hasAge] : kTables) {
        SCOPED_TRACE(json);
        const auto entry = readAnew(json);
        EXPECT_EQ(card->m_number, number);
        // 99 and 99.0 give the same m_number, so the kind is what tells a table read anew from one
        // wrongly taken for the earlier one.
        EXPECT_EQ(card->Data.At("number").Kind(), kind);
        EXPECT_EQ(card->Data.Has("age"), hasAge);
        // The entry before this one was marked after its read. A mark here would mean that the two
        // share a row.
        EXPECT_FALSE(card->Data.Has("mark"));
        // The card and its newest entry hold the very same dictionary, not two equal ones.
        EXPECT_TRUE(card->Data.IsSameAs(entry->Definitions().at("anvils_qb_0")));
        read(entry, mark);
    }
    // The first entry's row still has its own number and mark after the five later reads.
    EXPECT_EQ(Json::Write(Value(first->Definitions().at("anvils_qb_0"))),
              R"({"def_id":"anvils_qb_0","number":99,"mark":1})");
}

TEST_F(CardData, TheBuiltInCardsReadTheSameAfterARestart) {
    const auto before = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
    // The row is kept as text, since the dictionary itself could be changed by what follows.
    const std::string row = Json::Write(Value(before->Data));
    const int power = before->m_minPower;
    RestartEngine();
    KW::ServerGameParams::LoadBuiltIn();
    const auto after = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
    ASSERT_TRUE(after);
    // The old card is still held here, so its address cannot be reused and the comparison really
    // shows a new object.
    EXPECT_NE(after, before);
    EXPECT_EQ(Json::Write(Value(after->Data)), row);
    EXPECT_EQ(after->m_minPower, power);
}

TEST_F(CardData, ATableReadAfterARestartThatDiffersInOneCellIsReadAnew) {
    // Each table is read after a restart, when nothing holds the rows kept from the one before; each but the repeats
    // differs from the one before it in a cell of the same column.
    const std::string kAges[] = {"30",    "30",         "31",         "\"thirty\"", "\"forty\"",  "\"forty\"", "true",
                                 "false", "[1, \"a\"]", "[1, \"b\"]", "{\"n\": 1}", "{\"n\": 2}", "1.5",       "1.25"};
    // The changes cover numbers, strings, booleans, lists, dictionaries and fractions, and also
    // steps from one type to another, such as 31 to a string.
    for (const std::string& age : kAges) {
        SCOPED_TRACE(age);
        RestartEngine();
        // The built-in data is not loaded after this restart, so the entries that a card's reading
        // draws on are created by hand.
        SceneObject::Create("Upgrades")->AddComponent<UpgradePlayerParams>();
        SceneObject::Create("CardParams")->AddComponent<CardParams>();
        SceneObject::Create("Tweaks")->AddComponent<ClientTweakParams>();
        const std::string json =
            R"({"variables": ["def_id", "position", "number", "age"], "definitions": [["anvils_qb_0", "QB", 7, )" +
            age + "]]}";
        SceneObject::Create("Cards")->AddComponent<BrimPlayerDatabaseParams>()->ReadGameData(
            KW::DictReader(json).GetHashtable());
        const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->m_number, 7);
        // Both sides are written out as JSON, which compares nested lists and dictionaries by
        // content.
        EXPECT_EQ(Json::Write(card->Data.At("age")), Json::Write(*Json::Parse(age)));
    }
}

/// After a restart: the entries that reading a card takes from, and a table read into a new entry.
Handle<BrimPlayerDatabaseParams> ReadTableAfterARestart(const std::string& table, const std::string& cards = "{}") {
    SceneObject::Create("Upgrades")->AddComponent<UpgradePlayerParams>();
    // The card data goes in ahead of the table, so that draft picks and morphs are in place when
    // the cards are read.
    SceneObject::Create("CardParams")->AddComponent<CardParams>()->ReadGameData(KW::DictReader(cards).GetHashtable());
    SceneObject::Create("Tweaks")->AddComponent<ClientTweakParams>();
    const auto entry = SceneObject::Create("Cards")->AddComponent<BrimPlayerDatabaseParams>();
    entry->ReadGameData(KW::DictReader(table).GetHashtable());
    return entry;
}

TEST_F(CardData, ACardOfATableReadAgainTakesTheOtherGameDataOfItsOwnStart) {
    // The same table at each start, against draft picks and morphs that change from one start to the next; and what
    // each start changes in its card reaches no later one. Nothing holds a card across the restart, which would keep
    // its row, so that the next start read the table anew.
    const std::string table = R"({"variables": ["def_id", "position", "card", "player_edition", "has_boost",
        "is_boost_active", "speed_rating", "event_tags"],
        "definitions": [["anvils_qb_0", "QB", "gold", 2, true, true, 50, ["rookie"]]]})";
    const std::string boost = R"({"morphs": [{"enabled": true, "edition": 2,
        "stat_changes": [{"stat": "speed_rating", "delta": 5}]}]})";
    // Each start expects just its own card data to show. The second makes gold a draft pick, the
    // third drops that and adds 5 to a speed of 50, and the last names silver, which a gold card
    // does not match.
    const struct {
        std::string cards;
        bool isDraftPick;
        int speed;
    } kStarts[] = {
        {"{}", false, 50},
        {R"({"draft_pick_types": ["gold"]})", true, 50},
        {boost, false, 55},
        {R"({"draft_pick_types": ["silver"]})", false, 50},
    };
    for (const auto& [cards, isDraftPick, speed] : kStarts) {
        SCOPED_TRACE(cards);
        RestartEngine();
        const auto entry = ReadTableAfterARestart(table, cards);
        const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0").As<BrimPlayerItem>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->IsDraftPick, isDraftPick);
        EXPECT_EQ(card->m_ratings[0], speed);
        EXPECT_EQ(card->m_boostBonus[0], speed - 50);
        // The player tag is added to the row's own tags while reading. A list shared with an
        // earlier start would also hold its "changed".
        EXPECT_THAT(card->m_eventTags, testing::ElementsAre("rookie", "player_anvils_qb_0"));
        EXPECT_EQ(card->m_name, "");
        EXPECT_TRUE(card->Data.IsSameAs(entry->Definitions().at("anvils_qb_0")));
        // These changes are bait: if the next start reused this card's tags, name or ratings, the
        // checks above would fail there.
        card->m_eventTags.push_back("changed");
        card->m_name = "changed";
        card->m_baseRatings[0] = 99;
    }
}

TEST_F(CardData, ATableWhoseReadingFailedACheckFailsItAgainAfterARestart) {
    const std::string table = R"({"variables": ["def_id", "position", "first_name"],
        "definitions": [["anvils_qb_0", "QB", 7]]})";
    // The first pass reads the table for the first time; the two after it read a table already
    // seen, which must not silence the report.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        RestartEngine();
        ReadTableAfterARestart(table);
        EXPECT_EQ(TakeAssertions("first_name is not a string"), 1);
        // The failed check concerns one cell, and the card is defined all the same.
        ASSERT_TRUE(BrimPlayerDefinitionLibrary::Instance()->HasDefinition("anvils_qb_0"));
    }
}

TEST_F(CardData, ARowChangedBeforeARestartReadsAsTheTableHasItAfterIt) {
    // In turn: a changed value, an addition inside a nested list, a new key, and the same content
    // in another order.
    const std::function<void(const Dictionary&)> kChanges[] = {
        [](const Dictionary& row) { row.Set("number", 5); },
        [](const Dictionary& row) { row.At("blueprint_base_ids").AsList().Add("anvils_qb_1"); },
        [](const Dictionary& row) { row.Set("mark", 1); },
        [](const Dictionary& row) {
            // The value is copied before its key is removed. Setting it again puts the key at the
            // end, so that only the order differs.
            const Value number = row.At("number");
            row.Remove("number");
            row.Set("number", number);
        },
    };
    for (const auto& change : kChanges) {
        std::string row;
        {
            // The inner block lets go of the card before the restart, so that nothing here keeps
            // its changed row alive.
            const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
            row = Json::Write(Value(card->Data));
            change(card->Data);
            // Makes sure that the change shows in the written text, the order of keys included;
            // otherwise the final comparison would prove nothing.
            ASSERT_NE(Json::Write(Value(card->Data)), row);
        }
        RestartEngine();
        KW::ServerGameParams::LoadBuiltIn();
        EXPECT_EQ(Json::Write(Value(BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0")->Data)), row);
    }
}

TEST_F(CardData, ACardsRowSharesNoCellWithTheEnvelopeThatOtherEntriesRead) {
    const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition("anvils_qb_0");
    // One envelope serves both reads. Its row holds a dictionary inside a list, so a copy of the
    // outer level alone would still share the inner one.
    const Dictionary envelope{{"version", 1}, {"data", KW::Encryption::Compress(R"({"segment": 0, "cohort": "",
        "variables": ["def_id", "tags"], "definitions": [["anvils_qb_0", [1, {"n": 1}]]]})")}};
    for (int read = 0; read < 2; ++read) {
        SCOPED_TRACE(read);
        SceneObject::Create("Cards")->AddComponent<BrimPlayerDatabaseParams>()->ReadEncryptedGameData(envelope, false);
        const List& tags = card->Data.At("tags").AsList();
        // Had the first pass changed something shared, the second would find [1,{"n":2},2] here.
        EXPECT_EQ(Json::Write(tags), R"([1,{"n":1}])");
        tags.Add(2);
        tags.At(1).AsDictionary().Set("n", 2);
    }
}

/// Adds an item to every list and a key to every dictionary of the tree.
void Touch(const Value& tree) {
    if (tree.IsList()) {
        // Children are visited before the tree's own list grows, so the loop does not run over a
        // container that is being changed.
        for (const Value& item : tree.AsList()) Touch(item);
        tree.AsList().Add(0);
    } else if (tree.IsDictionary()) {
        for (const auto& [key, value] : tree.AsDictionary()) Touch(value);
        tree.AsDictionary().Set("touched", 0);
    }
}

/// What an entry that reads the data that every reader shares reads back as it was, and what it keeps shares nothing.
template <class T>
void ExpectToLeaveWhatItReads() {
    SCOPED_TRACE(TypeName(typeid(T)));
    const std::string json = Json::Write(Value(T::Instance()->WriteGameData()));
    const Dictionary data = KW::DictReader(json).GetHashtable();
    const auto entry = SceneObject::Create("Entry")->AddComponent<T>();
    // A type that does not read shared data has no place in this check. The assertion leaves just
    // this helper, so the remaining types are still tested.
    ASSERT_TRUE(entry->ReadsSharedData());
    entry->ReadGameData(data);
    const Dictionary kept = entry->WriteGameData();
    // The data must survive a read and a write unchanged, or the comparison after the touching
    // would have no firm base.
    EXPECT_EQ(Json::Write(Value(kept)), json);
    Touch(kept);
    // Equal text shows two things at once: the reading changed nothing in the data, and no list or
    // dictionary of it is part of what the entry wrote out.
    EXPECT_EQ(Json::Write(Value(data)), json);
}

TEST_F(CardData, EntriesThatShareTheirDataChangeNoneOfItAndKeepNoneOfIt) {
    ExpectToLeaveWhatItReads<UpgradePlayerParams>();
    ExpectToLeaveWhatItReads<TeamParams>();
    ExpectToLeaveWhatItReads<GameplayParams>();
    ExpectToLeaveWhatItReads<GameScriptParams>();
    ExpectToLeaveWhatItReads<TrainingParams>();
    ExpectToLeaveWhatItReads<EventParams>();
    ExpectToLeaveWhatItReads<SeasonalProgramsParams>();
    ExpectToLeaveWhatItReads<RewardParams>();
}

TEST_F(CardData, ANewEntryTakesTheUpgradeTablesOfTheLastOneOnlyFromTheSameDataAndAsTheyWereRead) {
    // A new entry at each start, which then changes its tables. Data that reports a fault reports it at every start.
    const auto data = [](int power, std::string_view rarity) {
        // Doubled braces are literal ones for fmt; the two single pairs take the power and the
        // rarity.
        return fmt::format(R"({{"segment": 0, "cohort": "", "shadow_player_power": {},
            "upgrade_params": [{{"rarity": "{}", "num_levels": 40}}]}})",
                           power, rarity);
    };
    // Repeats follow one another to invite reuse, and each change alters one value: the power to
    // 20, or the rarity to one that does not exist. The last start returns to the first data after
    // others came between.
    const struct {
        std::string data;
        int power;
        BrimItem::eRarity rarity;
        int errors;
    } kStarts[] = {
        {data(10, "epic"), 10, epic, 0}, {data(10, "epic"), 10, epic, 0},    {data(10, "epic"), 10, epic, 0},
        {data(20, "epic"), 20, epic, 0}, {data(10, "shiny"), 10, common, 1}, {data(10, "shiny"), 10, common, 1},
        {data(10, "epic"), 10, epic, 0},
    };
    for (const auto& start : kStarts) {
        SCOPED_TRACE(start.data);
        RestartEngine();
        const auto entry = SceneObject::Create("Upgrades")->AddComponent<UpgradePlayerParams>();
        entry->ReadEncryptedGameData(Dictionary{{"version", 1}, {"data", KW::Encryption::Compress(start.data)}}, false);
        // An unknown rarity is reported and falls back to common. The repeated start must report
        // it again, although its data has been seen before.
        EXPECT_EQ(TakeErrors("\"shiny\" is not a name of"), start.errors);
        EXPECT_EQ(entry->GetGameDataVersion(), 1);
        EXPECT_EQ(entry->ShadowPlayerPower(), start.power);
        // The start before this one added a second table to its own list, so a size of 2 would
        // mean that the list is shared.
        ASSERT_EQ(entry->m_upgradeParams.size(), 1u);
        EXPECT_EQ(entry->m_upgradeParams[0]->m_rarity, start.rarity);
        EXPECT_EQ(entry->m_upgradeParams[0]->m_numLevels, 40);
        // From here on the entry is spoiled in three ways: a field inside a table, the list itself
        // and a plain number. The next start must see none of them.
        entry->m_upgradeParams[0]->m_numLevels = 1;
        entry->m_upgradeParams.push_back(Make<UpgradePlayerParams::UpgradeParams>());
        entry->m_shadowPlayerPower = 1;
    }
}

TEST_F(CardData, LayoutsInheritInOrderAndSurviveACycle) {
    // Here p overrides b from g, and c_1 inherits both in turn. An id is made of a name and a
    // number of stars, so c_1 is found as c with 1 star.
    SetGameData("cards", R"({"definitions": [{"id": "g", "values": {"a": "1", "b": "2"}},
        {"id": "p", "inherits": ["g"], "values": {"b": "3"}}, {"id": "c_1", "inherits": ["g", "p"]},
        {"id": "loop_1", "inherits": ["loop_1", "missing", "g"]}]})");
    EXPECT_EQ(TakeErrors("inherits from itself"), 1);
    EXPECT_EQ(TakeAssertions("Failed to find inherited card=missing"), 1);
    // Later parents win: b is 2 after g and 3 after p, while a comes through from g.
    EXPECT_EQ(Value(CardParams::Instance()->GetCardDefinition("c", 1)->Values),
              Value(Dictionary{{"a", "1"}, {"b", "3"}}));
    // The loop and the missing parent are reported and passed over, and g after them still
    // supplies its two values.
    EXPECT_EQ(CardParams::Instance()->GetCardDefinition("loop", 1)->Values.Count(), 2);
}

TEST_F(CardData, ACardTakesTheFirstMorphThatFits) {
    // The first morph is not enabled and the second is bound to a time filter that does not fit,
    // so the third is taken.
    SetGameData("cards", R"({"morphs": [{"edition": 2},
        {"enabled": true, "edition": 2, "use_time_filter": true, "time_filter": "other"},
        {"enabled": true, "edition": 2, "stat_changes": [{"stat": "all", "delta": 2},
            {"stat": "speed_rating", "delta": 5}, {"stat": "NUM", "delta": 9}]}]})");
    const auto card = Read<BrimPlayerItem>(R"({"position": "qb", "player_edition": 2, "has_boost": true})");
    // The named change replaces the 2 that "all" gave this rating; adding them would make 7.
    EXPECT_EQ(card->m_boostBonus[0], 5);
    EXPECT_EQ(card->m_boostBonus[25], 2);
    EXPECT_EQ(TakeErrors("Failed to parse stat NUM"), 1);
}

TEST_F(CardData, UpgradesCostMoreWithEachLevelAndTier) {
    const auto table = Read<UpgradePlayerParams::UpgradeParams>(R"({"num_levels": 40, "base_cost": {"cash": 100},
        "increment_cost": {"cash": 10}, "tier_costs": [{"gems": 1}, {"gems": 2}]})");
    // An ordinary level costs 100 + 10 per level in cash, so 140 at level 4. Levels 8, 18 and 28
    // lead into a new tier and cost gems; the third of them repeats the last tier cost, as the
    // list has two. Level 39 is the last of 40 and has nothing left to buy.
    const std::pair<int, std::vector<ResourceCollection::Item>> cases[] = {
        {4, {{cash, 140}, {training_qb, 17}}}, {8, {{gems, 1}}}, {18, {{gems, 2}}}, {28, {{gems, 2}}}, {39, {}}};
    ResourceCollection cost;
    bool isTier = false;
    for (const auto& [level, items] : cases) {
        // The same collection is passed each time, and the call replaces its contents. Otherwise
        // the gems of level 28 would still be there at level 39.
        table->GetUpgradeCost(eRole::qb, level, cost, isTier);
        EXPECT_EQ(cost.m_items, items) << level;
        EXPECT_EQ(isTier, cost.HasResource(gems)) << level;
    }
    table->m_tierCosts.clear();
    table->GetUpgradeCostToLevel(eRole::qb, 7, 10, cost);
    // From 7 to 10 the levels paid are 7, 8 and 9. Level 8 is a tier upgrade, which is free now
    // that the tier costs are cleared, so 170 and 190 remain.
    EXPECT_EQ(cost.GetResourceAmount(cash), 170 + 190);
}

TEST_F(CardData, LevelsRaiseRatingsPowerAndResaleValue) {
    SetGameData("upgradeplayer", R"({"upgrade_params": [{"upgrade_percent": 0.5, "num_levels_per_tier": 5,
        "stats": {"qb": {"position": "qb", "weights": [{}, {"stats": [0.5], "power": 1}]}, "k": {"position": "k"}}}]})");
    const auto params = UpgradePlayerParams::Instance();
    const auto card = Read<BrimPlayerItem>(R"({"position": "qb", "speed_rating": 80, "min_power": 60, "level": 3})");
    BrimItem::Ratings stats;
    // Level 7 lies beyond the two weights given, so the last one applies. Power is 60 + 60 * 0.5 *
    // 1 = 90, and speed is 80 + 80 * 0.5 * 0.5 = 100.
    EXPECT_EQ(params->CalculateLevelStats(*card, 7, stats, true).Total(), 90);
    EXPECT_EQ(stats[0], 100);

    ResourceCollection value;
    params->GetQuickSellValue(*card, value);
    EXPECT_EQ(value.GetResourceAmount(training_qb), 14);

    card->Role = eRole::k;
    // The kicker's entry has no weights, so the level adds nothing to the minimum power.
    EXPECT_EQ(params->CalculatePower(*card, 1).Total(), 60);
    card->Role = eRole::wr;
    // With no entry for the role, the fault is reported and the card still gets the full upgrade
    // of one half.
    EXPECT_EQ(params->CalculatePower(*card, 1).Total(), 90);
    EXPECT_EQ(TakeErrors("Failed to find stat params for common wr"), 1);
}

TEST_F(CardData, TablesAreChosenByEditionOrSeason) {
    SetGameData("upgradeplayer", R"({"upgrade_params": [{"num_levels": 1}, {"player_edition": 2, "num_levels": 2}],
        "upgrade_params_s3": [{"num_levels": 3}]})");
    const auto params = UpgradePlayerParams::Instance();
    // An edition without a table of its own falls back to the table that names none.
    EXPECT_EQ(params->GetUpgradeParams(common, 7, 1, true)->m_numLevels, 1);
    EXPECT_EQ(params->GetUpgradeParams(common, 2, 1, true)->m_numLevels, 2);
    // Season 3 has its own list, so the edition 2 table is not used even though the edition
    // matches.
    EXPECT_EQ(params->GetUpgradeParams(common, 2, 3, false)->m_numLevels, 3);
    // There is no fallback to the other list either: the result is null, which callers have to
    // expect.
    EXPECT_FALSE(params->GetUpgradeParams(common, 2, 3, true));
}

TEST_F(CardData, TrainingPointsConvertBothWaysAndAFeederReturnsWhatWasSpentOnIt) {
    SetGameData("training", R"({"resource_to_cxp": [{"type": "training_qb", "xp": 0.5}, {"type": "cash", "xp": 2}],
        "levelup_cost_cxp": [{"rarity": "common", "costs": [100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}],
        "bonus_cxp_per_rank": [{"rarity": "common", "costs": [20, 40, 80]}],
        "wait_times_nat": [{"rarity": "rare", "secs": 60}], "wait_times_le": [{"rarity": "rare", "secs": 600}],
        "training_costs": [{"rarity": "rare", "level_costs": [{"level": 2, "cost": {"cash": 5}},
            {"level": 3, "cost": {"cash": 7}}, {"level": 3, "cost": {"gems": 1}}]}]})");
    const auto training = TrainingParams::Instance();
    using enum eTrainingType;
    // 3 * 0.5 is 1.5, and the fraction is dropped.
    EXPECT_EQ(training->ConvertToCXP(training_qb, 3), 1);
    for (const bool floor : {true, false}) {
        // Points are divided by the rate: 7 / 0.5 gives 14 exactly, so the flag does not matter.
        // For cash, 7 / 2 is 3.5 and the flag decides between 3 and 4.
        EXPECT_EQ(training->ConvertXPToResourceCount(training_qb, 7, LevelUp, floor), 14);
        EXPECT_EQ(training->ConvertXPToResourceCount(cash, 7, LevelUp, floor), floor ? 3 : 4);
        // Cash does not convert for a rank-up, whatever its rate.
        EXPECT_EQ(training->ConvertXPToResourceCount(cash, 7, RankUp, floor), 0);
    }

    const auto feeder = Read<BrimPlayerItem>(R"({"position": "qb", "xp": 3})");
    feeder->m_level = 9;
    // The feeder returns the costs of levels 1 to 9, two rank bonuses and its unused xp, 45 + 60 +
    // 3 = 108. The 100 listed for level 0 was never spent.
    EXPECT_EQ(training->ConvertToCXP(*feeder), (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9) + (20 + 40) + 3);
    feeder->m_level = 3;
    // At level 3 no rank bonus has been earned yet.
    EXPECT_EQ(training->ConvertToCXP(*feeder), 1 + 2 + 3 + 3);
    // The cost of leaving a level is listed under the next one, so level 9 reads item 10. Level 10
    // would need an item past the end and gets 0.
    EXPECT_EQ(training->GetRequiredCXPForLevel(common, 9), 10);
    EXPECT_EQ(training->GetRequiredCXPForLevel(common, 10), 0);

    const auto trained = Read<BrimPlayerItem>(R"({"position": "qb", "rarity": "rare"})");
    const auto limited = Read<BrimPlayerItem>(R"({"position": "qb", "player_edition": 2})");
    EXPECT_EQ(training->GetWaitTimeForTraining(*trained, {}), 60);
    // One limited feeder among the others is enough for the longer wait, and the rarity looked up
    // is that of the trained card.
    EXPECT_EQ(training->GetWaitTimeForTraining(*trained, {feeder, limited}), 600);
    // The starting level is not charged again: levels 2 and 3 cost 5 + 7. Of the two entries for
    // level 3 the first counts, so no gems appear.
    EXPECT_EQ(training->GetTraininingCost(1, 3, rare).m_items, (std::vector<ResourceCollection::Item>{{cash, 12}}));
    EXPECT_TRUE(training->GetTraininingCost(3, 3, rare).m_items.empty());
}

TEST_F(CardData, StatsAreNamedInSnakeCaseAndUnknownNamesFallToRunSpeed) {
    SetGameData("gameplay", R"({"configurations": [{"id": "a", "stat_ranges": [
        {"stat": "LONG_PASS_ACCURACY", "min": 5, "max": 9}, {"stat": "longpassaccuracy", "min": 1, "max": 2},
        {"stat": "bc_power_move_att", "min": 0, "max": 10}], "stat_offsets": [{"offset": 3}]}, {"id": "a"}]})");
    // Two configurations have the id a; the first is returned, as the second has no ranges to give
    // the values below.
    const auto config = GameplayParams::Instance()->GetConfig("a");
    // The capitalised name is not recognised, so its range of 5 to 9 lands on RunSpeed. Positions
    // outside 0 to 1 are clamped to the ends.
    EXPECT_EQ(config->GetValueLerp(eStat::RunSpeed, 1.5f), 9);
    EXPECT_EQ(config->GetValueLerp(eStat::RunSpeed, -0.2f), 5);
    EXPECT_EQ(config->GetValueLerp(eStat::LongPassAccuracy, 1), 2);
    EXPECT_EQ(config->GetValueLerp(eStat::BcPowerMoveAtt, 0.5f), 5);
    // An offset that names no stat falls to RunSpeed as well.
    EXPECT_EQ(config->m_statOffsets.at(0).m_stat, eStat::RunSpeed);
    EXPECT_EQ(config->GetValueLerp(eStat::JogSpeed, 0.5f), 0);
    EXPECT_EQ(TakeErrors("Failed to find stat range for JogSpeed"), 1);

    const float threeStars = config->CalculateRandomisedStatForStars(eStat::BcPowerMoveAtt, 3);
    // The result is random, so it is held to a band: three stars lie between 6 and 8 on a range of
    // 0 to 10.
    EXPECT_TRUE(threeStars >= 6 && threeStars <= 8) << threeStars;
    EXPECT_EQ(GameplayParams::Instance()->GetConfig("missing"), GameplayParams::Instance()->GetDefaultConfig());
    EXPECT_EQ(TakeErrors("Failed to find gameplay config missing"), 1);
    // The duplicate id is looked for once the data has been written.
    GameplayParams::Instance()->WriteGameData();
    EXPECT_EQ(TakeErrors("Duplicate gameplay configs with id a"), 1);
}

TEST_F(CardData, TiersEndEveryTenLevelsAndTheLastLevelIsATierOfItsOwn) {
    const auto table = Read<UpgradePlayerParams::UpgradeParams>(R"({"rarity": "epic", "num_levels": 30})");
    // Levels count from 0, so the first tier has nine levels, 0 to 8, and the next two have ten
    // each. Level 29, the last of 30, is tier 3 by itself.
    for (const auto& [level, tier] : {std::pair{0, 0}, {8, 0}, {9, 1}, {18, 1}, {19, 2}, {28, 2}, {29, 3}})
        EXPECT_EQ(table->GetTier(level), tier) << level;
    // The upgrade that starts at such a level ends in the next tier, so these are the last levels
    // of their tiers and not the first of new ones.
    for (const int level : {8, 18, 28}) EXPECT_TRUE(table->IsTierUpgrade(level)) << level;
    EXPECT_FALSE(table->IsTierUpgrade(9));
}

TEST_F(CardData, PowerBuysRatingPointsRoundedHalfToEven) {
    // Speed weighs 2 and the other ratings 1, so a point of speed costs two of power.
    std::string weights = "2";
    for (int rating = 1; rating < BrimItem::kNumRatings; ++rating) weights += ", 1";
    SetGameData("upgradeplayer",
                R"({"power_calculations": [{"position": "qb", "stat_weighting": [)" + weights + "]}]}");
    const auto params = UpgradePlayerParams::Instance();
    const auto speed = BrimItem::eRating{0};
    // 5 / 2 = 2.5 goes down to 2 and 7 / 2 = 3.5 goes up to 4, both to the even neighbour; 6.4 / 2
    // = 3.2 is simply rounded to 3.
    for (const auto& [power, points] : {std::pair{5.0f, 2.0f}, {7.0f, 4.0f}, {6.4f, 3.0f}})
        EXPECT_EQ(params->GetStatDeltaForPower(eRole::qb, speed, power), points) << power;
    EXPECT_EQ(params->GetStatDeltaForPower(eRole::wr, speed, 5), 0);
    EXPECT_EQ(TakeErrors("Failed to find power calculation for role wr"), 1);
}

TEST_F(CardData, AMorphsLaterStatChangesOverwriteEarlierOnes) {
    // The order is the reverse of the earlier morph test: "all" comes last here and wipes out the
    // 5 given to speed.
    SetGameData("cards", R"({"morphs": [{"enabled": true, "edition": 2, "stat_changes": [
        {"stat": "speed_rating", "delta": 5}, {"stat": "all", "delta": 2}]}]})");
    const auto card = Read<BrimPlayerItem>(R"({"position": "qb", "player_edition": 2, "has_boost": true})");
    EXPECT_EQ(card->m_boostBonus[0], 2);
    EXPECT_EQ(card->m_boostBonus[25], 2);
}

TEST(UpgradeWeights, ReachOneAtTheLastLevel) {
    UpgradePlayerParams::UpgradeParams table;
    table.m_numLevelsPerTier = 5;
    // The two lists hold rating numbers: 0 and 1 in the first, 2 in the second.
    UpgradePlayerParams::StatParams stats{eRole::qb, {0, 1}, {2}};
    stats.GenerateWeightData(5, table);
    // The rating grows evenly over the four steps from level 0 to level 4, so level 1 has a
    // quarter.
    EXPECT_FLOAT_EQ(stats.m_weights[1].m_stats[0], 0.25f);
    // Power earns shares of 1, 1, 2 and 1 over the same steps, as the step into level 3 counts
    // double. That makes 4 of 5 by then.
    EXPECT_FLOAT_EQ(stats.m_weights[3].m_power, 0.8f);
    // Ratings of either list reach 1 at the last level, and rating 3, which is in neither, stays
    // at 0.
    EXPECT_THAT(std::span(stats.m_weights[4].m_stats).first(4), testing::ElementsAre(1, 1, 1, 0));
}

// A limited edition grows at its NAT card's pace up to the NAT card's last level, where it has earned the NAT table's
// share of its own upgrade; its further levels earn the rest.
TEST_F(CardData, LimitedEditionWeightsCarryOnFromTheNatTable) {
    UpgradePlayerParams::UpgradeParams nat;
    nat.m_numLevelsPerTier = 5;
    nat.m_numLevels = 5;
    nat.m_numTiers = 1;
    nat.m_upgradePercentage = 0.1f;
    // A copy of the NAT table with twice the levels and twice the upgrade, so the NAT part is
    // worth 0.1 / 0.2, one half.
    UpgradePlayerParams::UpgradeParams le = nat;
    le.m_numLevels = 10;
    le.m_upgradePercentage = 0.2f;

    UpgradePlayerParams::StatParams stats{eRole::qb, {0}, {1}};
    stats.GenerateWeightData_S3LE(10, le, nat);
    ASSERT_EQ(stats.m_weights.size(), 10u);
    // Within the NAT levels a weight is half of what the NAT card has: a first step of 1 / 5
    // becomes 0.1.
    EXPECT_FLOAT_EQ(stats.m_weights[1].m_power, 0.1f);
    EXPECT_FLOAT_EQ(stats.m_weights[3].m_power, 0.4f);  // A tier level earns twice an ordinary one.
    // The NAT card's last level is reached with half the upgrade earned; levels 5 to 9 bring the
    // other half.
    EXPECT_FLOAT_EQ(stats.m_weights[4].m_power, 0.5f);
    EXPECT_FLOAT_EQ(stats.m_weights[9].m_power, 1);

    // An edition that would upgrade no further than its NAT card keeps the weights it had.
    le.m_upgradePercentage = 0.1f;
    // One empty weight is put in beforehand, so that a refused call can be told from one that
    // cleared or rebuilt the list. Equal percentages are already refused.
    UpgradePlayerParams::StatParams kept{eRole::qb, {0}, {1}, {{}}};
    kept.GenerateWeightData_S3LE(10, le, nat);
    EXPECT_EQ(kept.m_weights.size(), 1u);
    EXPECT_EQ(TakeErrors("Upgrade percentage for LE must be greater than NAT upgrade percentage"), 1);
}

}  // namespace
}  // namespace Brim
