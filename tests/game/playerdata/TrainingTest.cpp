/*
 * Exercises the training and crafting model of the player data against a test server. The Training
 * fixture loads a small price table and fixed balances, so the points each test expects can be
 * worked out by hand. State reaches the model either through Command, which delivers a server
 * message directly, or through requests whose replies are set on m_server. A request changes the
 * model as soon as it is submitted, and Settle then lets the answer arrive, so checks before and
 * after Settle look at two different moments. The Crafting fixture builds on Training and relies
 * on its 100 cash.
 */
#include "engine/core/Json.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/crafting/CraftingRequests.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"
#include "game/playerdata/training/TrainingRequests.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using Engine::Dictionary;
using Engine::Ref;
using Builder = TrainPlayerInventoryBuilder;

struct Training : Tests::RosterTest {
    // Runs before each test, and the Crafting tests depend on it too. A test that needs other
    // prices or balances sets them again in its own body.
    Training() {
        // The index in a cost list is the level reached, so 999 at index 0 must never show up in a
        // sum: level 1 costs 10, level 2 costs 20. The wild resource is worth half a point, which
        // makes rounding visible.
        SetGameData("training", R"({
            "resource_to_cxp": [{"type": "training_wild", "xp": 0.5}, {"type": "training_qb", "xp": 1},
                                {"type": "training_wr", "xp": 1}],
            "resource_to_rxp": [{"type": "rank_up_token", "xp": 2}],
            "levelup_cost_cxp": [{"rarity": "common", "costs": [999, 10, 20, 30, 40, 50]}],
            "base_cxp_values": [{"rarity": "common", "nat_xp": 7, "le_xp": 100}],
            "bonus_cxp_per_rank": [{"rarity": "common", "costs": [1000]}],
            "rankup_cost_rxp": [{"rarity": "common", "costs": [60]}],
            "dupe_rxp_values": [{"rarity": "common", "same_rarity": 25}]})");
        SetBalances({{"training_wild", 0}, {"training_qb", 0}, {"rank_up_token", 0}, {"cash", 100}});
    }

    // Identity, level and the NAT flag are written straight onto the card after it joins the
    // roster. The default person differs from the "star" used below, so a card counts as a
    // duplicate of another only where a test asks for it.
    static Ref<BrimPlayerItem> AddNat(const std::string& id, int power, const std::string& person = "other",
                                      int level = 0) {
        const Ref<BrimPlayerItem> card = AddCard(id, "QB", power);
        card->m_isNAT = true;
        card->m_personId = person;
        card->m_level = level;
        return card;
    }
    // Leaves a space after every key, the last one included, which is why the expected strings end
    // in a space.
    static std::string Keys(const Builder::Entries& entries) {
        std::string keys;
        for (const auto& entry : entries) keys += entry->Key() + " ";
        return keys;
    }
};

TEST_F(Training, PointsRoundAsAskedAndAFedCardGivesBackWhatWentIntoIt) {
    const TrainingParams& params = *TrainingParams::Instance();
    // Three wild resources give 3 * 0.5 = 1.5 points, rounded down to 1.
    EXPECT_EQ(params.ConvertToCXP(eResourceType::training_wild, 3), 1);
    // Seven points at 2 per token need 3.5 tokens. The last argument picks the direction: true
    // rounds down to 3, false rounds up to 4.
    EXPECT_EQ(params.ConvertXPToResourceCount(eResourceType::rank_up_token, 7, eTrainingType::RankUp, true), 3);
    EXPECT_EQ(params.ConvertXPToResourceCount(eResourceType::rank_up_token, 7, eTrainingType::RankUp, false), 4);
    // Cash has no rate in the rank-up table, so the answer is 0 and not a division by a missing
    // rate.
    EXPECT_EQ(params.ConvertXPToResourceCount(eResourceType::cash, 7, eTrainingType::RankUp, false), 0);
    // A fed card returns its base 7 plus the cost of the levels it has gained. Level 3 gives 7 +
    // 10 + 20 + 30 = 67. Level 4 adds 40 and the first rank bonus of 1000, which makes 1107. Level
    // 20 adds only the 50 of the table's last entry, so levels past the end of the table count for
    // nothing.
    for (const auto& [level, cxp] : {std::pair{0, 7}, {3, 67}, {4, 1107}, {20, 1157}}) {
        EXPECT_EQ(params.ConvertToCXP(*AddNat("fed", 70, "other", level)), cxp) << level;
    }
}

TEST_F(Training, IngredientsComeWeakestFirstWithLineupCardsLast) {
    SetBalances({{"training_qb", 5}, {"rank_up_token", 5}});
    const auto trained = AddNat("trained", 80, "star");
    // "starter" is the weakest card and will be in the lineup, so ordering by power and ordering
    // by lineup give different results. "weak" is another person's card, which matters for ranking
    // up.
    const Builder::Pool pool{{AddNat("starter", 60, "star"), AddNat("strong", 75, "star"), AddNat("weak", 70)}};
    Command("setTeamLineup", R"({"team_id": "default", "qb_0": "starter"})");
    // Sets the power the lists sort by to exactly 60, 70 and 75, so the expected order does not
    // hang on computed stats.
    for (const auto& card : pool.cards)
        card->TotalPower = card->m_id == "starter" ? 60 : card->m_id == "weak" ? 70 : 75;
    TrainPlayerSettingsFilter filter;

    // The light list stops at three entries, the resource included, and goes by power alone: the
    // lineup card comes first among the cards and "strong" falls off the end. Resources with a
    // zero balance, such as training_wild, are not listed.
    EXPECT_EQ(Keys(Builder().BuildLightCXPInventoryCapped(trained, pool, filter, 3)), "training_qb starter weak ");
    EXPECT_EQ(Keys(Builder().BuildCXPInventory(trained, pool, filter)), "training_qb weak strong starter ");
    // Ranking up takes cards of the same person, so "weak" is absent from both lists. The streamed
    // order puts tokens between the spare duplicate and the lineup card, while the built list
    // below moves them to the front.
    EXPECT_EQ(Keys(Builder::StreamRXPInventory(trained, pool, filter)), "strong rank_up_token starter ");
    EXPECT_EQ(Keys(Builder().BuildRXPInventory(trained, pool, filter)), "rank_up_token strong starter ");
}

TEST_F(Training, ARebuiltListKeepsThePickedAmountsOfResources) {
    SetBalances({{"training_wild", 8}, {"training_qb", 6}, {"rank_up_token", 5}});
    const auto trained = AddNat("trained", 80, "star");
    const Builder::Pool pool{{AddNat("fed", 60)}};
    TrainPlayerSettingsFilter filter;
    // The selection is shared between the test and the builder. That link lets a later build find
    // out what was picked in an earlier one.
    const auto picks = Engine::Make<Builder::Selection>();
    const Builder builder(picks);
    int heard = 0;
    picks->m_onSelectionUpdated.Add(Player(), [&] { ++heard; });

    // The entries come out as training_wild, training_qb and fed, and the indexes below rely on
    // that order.
    Builder::Entries shown = builder.BuildLightCXPInventoryCapped(trained, pool, filter, 120);
    shown.at(1)->SetResourceCount(5);
    // The card is picked before the resource, so the resource is the last pick when the selection
    // is read back.
    picks->MassSelect({{shown.at(2)}, {shown.at(1)}}, true, false);
    // Five were picked from a balance of six. Dropping the balance to four forces the rebuilt
    // entry to cut the picked amount, and its points follow at 4 * 1 = 4.
    SetBalances({{"training_qb", 4}});
    const Builder::Entries rebuilt = builder.BuildCXPInventory(trained, pool, filter);

    ASSERT_EQ(Keys(rebuilt), "training_wild training_qb fed ");
    EXPECT_EQ(rebuilt.at(1)->ResourceCount(), 4) << "no more than the balance that is left";
    EXPECT_EQ(rebuilt.at(1)->XpContribution, 4);
    EXPECT_EQ(rebuilt.at(0)->ResourceCount(), 0) << "an unpicked resource stays unpicked";
    ASSERT_EQ(picks->CurrentlySelected().size(), 2U);
    EXPECT_EQ(picks->CurrentlySelected().back().entry, rebuilt.at(1)) << "the picks hold the entry now shown";
    // Neither the mass selection, made with false as its last argument, nor the rebuild that swaps
    // entries inside the selection may notify listeners.
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Builder().GetPlayerLevelUpResources(*trained).at(1)->ResourceCount(), 0) << "without picks, nothing";
}

TEST_F(Training, AffordabilityFollowsBalancesAndSparesLineupCards) {
    TrainPlayerUpgradeCache& cache = *PlayerData::GetUpgradeCache();
    // The rookie's person has no other card here, while "veteran" and "twin" share one. Level-up
    // points can come from both of those, but only "twin" can help rank up "veteran".
    const auto rookie = AddNat("rookie", 70);
    const auto veteran = AddNat("veteran", 70, "star", 3);
    AddNat("twin", 70, "star");
    std::array<int, 2> details{};
    int missing = 0;

    EXPECT_TRUE(cache.CanAffordCXPUpgrade(rookie, details));
    // The details hold the cost and then the points at hand. Level 1 costs 10; the veteran at
    // level 3 is worth 67 and the twin at level 0 is worth 7. The rookie does not count itself.
    EXPECT_EQ(details, (std::array{10, 67 + 7}));
    SetBalances({{"training_wr", 500}, {"training_qb", 3}});
    EXPECT_TRUE(cache.CanAffordCXPUpgrade(rookie, details));
    EXPECT_EQ(details, (std::array{10, 67 + 7 + 3})) << "a quarterback trains on no receiver's points";
    SetBalances({{"training_wr", 0}, {"training_qb", 0}});
    EXPECT_TRUE(cache.CanAffordUpgradeToLevel(rookie, 1));
    // The cards are worth 74 together and the two steps cost 10 + 20, yet level 2 is out of reach.
    // A card is spent whole on one step, and the points left over do not carry into the next.
    EXPECT_FALSE(cache.CanAffordUpgradeToLevel(rookie, 2)) << "the first step used both cards up";
    EXPECT_FALSE(cache.CanAffordRXPUpgrade(veteran, missing));
    // A rank costs 60 and one duplicate of the same rarity gives 25. With no tokens left, 35
    // points are missing.
    EXPECT_EQ(missing, 35);

    // The 35 missing points at 2 per token need 18 tokens, since 17 would give only 34.
    SetBalances({{"rank_up_token", 18}});
    EXPECT_TRUE(cache.CanAfford(veteran, eTrainingType::RankUp));
    // Once the twin is in the lineup its 25 points no longer count, and the 36 points from tokens
    // fall short of 60.
    Command("setTeamLineup", R"({"team_id": "default", "qb_0": "twin"})");
    EXPECT_FALSE(cache.CanAfford(veteran, eTrainingType::RankUp));
}

TEST_F(Training, ARefusedTrainingIsUndoneAndSaysWhy) {
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    // The later checks assume a single free slot, so the test stops here if that does not hold.
    ASSERT_EQ(training.GetFreeSlotCount(), 1);
    m_server.Control("handler", {{"id", "startTraining"}, {"reply", Dictionary{{"status", "Busy"}}}});
    std::string shown;
    ClientLink::Get().messageRequested.Add(Player(),
                                           [&](const std::string& text, const std::string&) { shown = text; });
    ResourceCollection cost;
    cost.SetResource(eResourceType::cash, 30);

    std::vector<bool> started;
    // Records every notification and not just the last, so a "true" sent early and then followed
    // by "false" would be caught.
    training.m_onTrainingStarted.Add(Player(), [&](bool took) { started.push_back(took); });

    training.TrainPlayer(0, AddNat("rookie", 70), 1, {{"fed"}}, cost, 10, eTrainingType::LevelUp);
    // These three checks run before the answer arrives: the price of 30 is already taken from 100,
    // and the card already holds the slot.
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::cash), 70);
    EXPECT_EQ(training.PlayersInTraining(), std::vector<std::string>{"rookie"});
    EXPECT_EQ(training.GetFreeSlotCount(), 0);
    Settle();
    // The reply has a status but no message, so the text shown is a key made from the status.
    EXPECT_EQ(shown, "TEXT_TrainingError_Busy");
    EXPECT_EQ(started, std::vector<bool>{false}) << "the screen must not move on to a training that never began";
    EXPECT_TRUE(training.PlayersInTraining().empty()) << "the slot is as it was";
    EXPECT_EQ(training.GetFreeSlotCount(), 1);
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::cash), 100) << "and the price is given back";
}

TEST_F(Training, ATrainingNamesItsCardAsItsKindAsksAndSpendsAtOnceOnlyARealPrice) {
    m_server.Control("handler", {{"id", "startTraining"}, {"reply", Dictionary{{"status", "Busy"}}}});
    const Ref<BrimPlayerItem> card = AddNat("rookie", 70);
    // The definition id differs from the card id, so the cases can tell which of the two a request
    // sends.
    card->m_defId = "rookie_def";
    ResourceCollection nothing;
    // Cash is present in the cost with an amount of zero, which is not the same as an empty cost.
    // It must leave the balance alone.
    nothing.SetResource(eResourceType::cash, 0);

    // Minting names the card's definition, levelling up names the card itself, and a null target
    // must send an empty id without failing.
    const struct {
        Ref<BrimPlayerItem> target;
        eTrainingType type;
        Engine::Value targetId;
    } cases[] = {{card, eTrainingType::Mint, "rookie_def"},
                 {card, eTrainingType::LevelUp, "rookie"},
                 {nullptr, eTrainingType::LevelUp, {}}};
    for (const auto& [target, type, targetId] : cases) {
        const auto request = Engine::Make<StartTrainingLogic>(0, target, 2, TrainingIngredients{}, type, nothing);
        request->Submit({});
        EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::cash), 100) << "a price of nothing";
        Settle();
        // Every pass submits one more request, so the last one recorded belongs to the current
        // case.
        const Dictionary sent = RequestsTo("api/startTraining").back().fields;
        EXPECT_EQ(sent.Get("upgrade_type"), Engine::Value(Engine::EnumName(type)));
        EXPECT_EQ(sent.Get("target_id"), targetId) << Engine::EnumName(type);
        // The number of levels is sent only along with a target; without one the field reads as an
        // empty value.
        EXPECT_EQ(sent.Get("levels_to_train"), target ? Engine::Value(2) : Engine::Value()) << Engine::EnumName(type);
        EXPECT_EQ(request->GetErrorMessage(), "TEXT_TrainingError_Busy");
    }

    // When the reply brings its own message, that wording wins over the key made from the status.
    m_server.Control("handler", {{"id", "startTraining"},
                                 {"reply", Dictionary{{"status", "Busy"}, {"error_message", "The slot is taken"}}}});
    const auto request =
        Engine::Make<StartTrainingLogic>(0, card, 1, TrainingIngredients{}, eTrainingType::LevelUp, nothing);
    request->Submit({});
    Settle();
    EXPECT_EQ(request->GetErrorMessage(), "The slot is taken");
}

TEST_F(Training, TheSlotForSaleIsTheOneAfterTheHighestUnlocked) {
    SetGameData("training", R"({"training_slots": [{"cost": {}}, {"cost": {"cash": 40}}, {"cost": {"cash": 80}}]})");
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    // Slots 0 and 1 stay unlocked, one idle and one busy, and only the state of the third varies.
    const auto slots = [&](const char* third) {
        Command("setAllTrainingSlotProgress",
                std::string(R"({"all_slots": [{"slot_id": 0, "state": "None"}, {"slot_id": 1, "state": "InProgress"},
                                             {"slot_id": 2, "state": ")") +
                    third + R"("}]})");
    };
    slots("Locked");
    // A busy slot counts as unlocked, so the highest unlocked index is 1 and the slot for sale is
    // index 2 at 80 cash. With 79 the price of index 1 could be paid, but not this one.
    EXPECT_EQ(training.TrainingSlotIndex(), 1);
    SetBalances({{"cash", 79}});
    EXPECT_FALSE(training.CanAffordNextUnlockableSlot()) << "the second slot's price is not the one asked";
    SetBalances({{"cash", 80}});
    EXPECT_TRUE(training.CanAffordNextUnlockableSlot());
    slots("None");
    EXPECT_TRUE(training.AllSlotsUnlocked());
    // The balance is still 80, so the refusal comes from there being no slot left to sell and not
    // from the money.
    EXPECT_FALSE(training.CanAffordNextUnlockableSlot());
}

TEST_F(Training, SlotsFollowTheServersRecordsAndOnlyUnlockedOnesTakeATraining) {
    SetGameData("training", R"({"training_slots": [{"cost": {}}, {"cost": {"cash": 40}}, {"cost": {"cash": 80}}]})");
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    Command("setAllTrainingSlotProgress",
            R"({"all_slots": [{"slot_id": 0, "state": "Locked"}, {"slot_id": 1, "state": "Locked"}]})");
    // With every slot locked there is no highest unlocked index, hence -1. The slots still count
    // as available because none holds a training, but none of them is free to use.
    EXPECT_EQ(training.TrainingSlotIndex(), -1);
    EXPECT_TRUE(training.AllSlotsAvailable());
    EXPECT_EQ(training.GetFreeSlotCount(), 0) << "no slot is unlocked";

    const Ref<BrimPlayerItem> edition = AddCard("edition", "QB", 80);
    // Anything above the default edition is a limited one. That must override the can_quick_train
    // flag the server sends for slot 1 below.
    edition->m_playerEdition = CardEditionParams::DefaultEdition + 1;
    edition->m_level = 1;
    Command("setAllTrainingSlotProgress", R"({"all_slots": [{"slot_id": 0, "state": "None"},
        {"slot_id": 1, "state": "InProgress", "target_id": "edition", "target_level": 4, "can_quick_train": true},
        {"slot_id": 2, "state": "Locked"}]})");
    EXPECT_EQ(training.TrainingSlotIndex(), 1);
    EXPECT_EQ(training.GetFreeSlotCount(), 1);
    EXPECT_FALSE(training.GetTrainingSlotData(1)->m_canQuickTrain) << "a limited edition is never hurried";
    // The increase is derived and not sent: target level 4 minus the card's level 1.
    EXPECT_EQ(training.GetTrainingSlotData(1)->m_levelIncrease, 3);

    // This message updates one slot and leaves the others. The finished slot is free for a new
    // training, yet its card is still listed until the slot is cleared.
    Command("setTrainingProgress", R"({"slot_id": 1, "state": "Succeeded", "target_id": "edition"})");
    EXPECT_EQ(training.GetFreeSlotCount(), 2) << "a slot whose training is over takes the next";
    EXPECT_EQ(training.PlayersInTraining(), std::vector<std::string>{"edition"});
    Command("setAllTrainingSlotProgress", R"({"all_slots": [{"slot_id": 0, "state": "None"}]})");
    EXPECT_EQ(training.TrainingSlotIndex(), 0);
    EXPECT_TRUE(training.PlayersInTraining().empty()) << "a slot that the whole list leaves out is dropped";
}

TEST_F(Training, TheSynergySettingIsRemembered) {
    TrainPlayerSettingsFilter filter;
    filter.Init();
    filter.m_allFilterGroups.back()->m_filterOptions.at(0)->Select(true);
    filter.SavePlayerPrefs();
    // Init runs again on the same filter, and the choice must still be there after it, now coming
    // from the saved preferences.
    filter.Init();
    filter.ShouldIncludeCollectionFilter(true);
    EXPECT_EQ(filter.m_allFilterGroups.back()->GetSelected().at(0)->Value, "Hide");
    // The collection group goes in third from the end, so the synergy group stays last and back()
    // still finds it.
    EXPECT_EQ(filter.m_allFilterGroups.end()[-3]->m_filterType, eFilterType::Collection);
}

struct Crafting : Training {
    // The time window runs from 0 to 4e9 seconds, so the recipe is active at any date the test is
    // likely to run. An empty AND sets no condition, so both card ingredients accept any card, and
    // the fee equals the fixture's 100 cash.
    static constexpr const char* kRecipe = R"({"id": "forge", "start_ts": 0, "finish_ts": 4e9, "ingredients": [
        {"id": "x", "type": "player_sql", "sql": "{\"AND\": []}"},
        {"id": "y", "type": "player_sql", "sql": "{\"AND\": []}"},
        {"id": "fee", "type": "resource", "resource_type": "cash", "num": 100}]})";

    PlayerCraftingData& crafting = *PlayerData::GetCraftingData();
};

TEST_F(Crafting, NoCardServesTwoIngredients) {
    // A new player's blueprint would serve an ingredient too.
    Command("clearAllBlueprintItems", "{}");
    Command("setCraftingEvent", kRecipe);
    const Ref<CraftingEvent> recipe = crafting.GetEventData("forge");
    AddCard("a", "QB", 70);
    // The fee counts as one and the single card serves one of the two card ingredients, which
    // makes 2. The second card brings it to 3.
    EXPECT_EQ(recipe->GetAvailableIngredientCount(), 2);
    AddCard("b", "QB", 70);
    EXPECT_EQ(recipe->GetAvailableIngredientCount(), 3);

    EXPECT_TRUE(crafting.HasUnseenActiveEvents("", true));
    recipe->SetSeen();
    Command("setAllCraftingEvents", std::string(R"({"events": [)") + kRecipe + "]}");
    // The full list must update the recipe object in place. A new object would leave holders with
    // a stale one and lose the seen mark.
    EXPECT_TRUE(crafting.GetEventData("forge") == recipe);
    EXPECT_FALSE(recipe->IsNew);
}

TEST_F(Crafting, TheIngredientWithFewestCardsChoosesFirstAndEachFeeIsMetAlone) {
    Command("clearAllBlueprintItems", "{}");
    // 150 covers either fee of 100 but not the two together, and both still count because each is
    // compared with the whole balance.
    Command("setPlayerResources", R"({"cash": 150})");
    // "x" takes a quarterback or a runner, "y" only a quarterback, so the order of choosing
    // decides whether both can be served.
    Command("setCraftingEvent", R"({"id": "pair", "start_ts": 0, "finish_ts": 4e9, "ingredients": [
        {"id": "x", "type": "player_sql", "sql": "{\"AND\": []}",
         "mp_config": {"active_groups": [{"type": "Position", "values": ["qb", "rb"]}]}},
        {"id": "y", "type": "player_sql", "sql": "{\"AND\": []}",
         "mp_config": {"active_groups": [{"type": "Position", "values": ["qb"]}]}},
        {"id": "fee", "type": "resource", "resource_type": "cash", "num": 100},
        {"id": "tip", "type": "resource", "resource_type": "cash", "num": 100}]})");
    const Ref<CraftingEvent> recipe = crafting.GetEventData("pair");
    AddCard("quarterback", "QB", 70);
    EXPECT_EQ(recipe->GetAvailableIngredientCount(), 3) << "one card for two ingredients";
    // Taken in order, the first ingredient would claim the quarterback that the second needs.
    AddCard("runner", "RB", 70);
    // "y" has one candidate and "x" has two, so "y" takes the quarterback and "x" the runner: two
    // cards and two fees make 4.
    EXPECT_EQ(recipe->GetAvailableIngredientCount(), 4);
}

TEST_F(Crafting, ChosenCardsAreTidiedAndSentByIngredient) {
    Command("setCraftingEvent", kRecipe);
    AddCard("owned", "QB", 70);
    // Holds one of each case: "sold" is neither owned nor spent, "owned" is in the roster, "spent"
    // has left the roster but is on record, and the ingredient "old" is not in the recipe.
    Command("setCraftingProgress", R"({"craft_id": "forge", "spent_items": {"spent": {"id": "spent"}}, "ingredients": {
        "x": {"id": "x", "item_ids": ["sold", "owned", "spent"]}, "old": {"id": "old", "item_ids": ["owned"]}}})");
    const Ref<CraftingProgress> progress = crafting.GetProgressData("forge");
    progress->SanitiseIngredients(*crafting.GetEventData("forge"));

    m_server.Control("handler", {{"id", "startCrafting"}, {"reply", Dictionary{{"status", "Success"}}}});
    ASSERT_TRUE(Complete(Engine::Make<StartCraftingLogic>("forge", progress->Ingredients)));
    EXPECT_EQ(progress->State, CraftingProgress::eState::InProgress);
    // The closing braces belong to the match, so it also proves that "old" was not sent.
    EXPECT_THAT(RequestsTo("api/startCrafting").at(0).body,
                testing::HasSubstr(R"("ingredients":{"x":{"id":"x","item_ids":["owned","spent"]}})"));
}

TEST_F(Crafting, ASpentCardShowsAtTheLevelItWasFirstSpentAtAndLeavesTheLibraryAlone) {
    const auto library = BrimPlayerDefinitionLibrary::Instance();
    // Takes any definition with a role from the library, so the test does not depend on a
    // particular card.
    const std::string defId =
        library->GetDefinitions([](const BrimItem& card) { return card.Role != eRole::None; }).at(0)->m_defId;
    const auto spent = [&](const char* id, int level) {
        return Engine::Dictionary{{"id", id}, {"def_id", defId}, {"level", level}, {"player_ingredient_id", "x"}};
    };
    // Both spent cards share one definition and one ingredient but differ in level, so a level
    // leaking from one to the other or into the library would show.
    const Engine::Dictionary progress{
        {"craft_id", "forge"},
        {"spent_items", Engine::Dictionary{{"low", spent("low", 4)}, {"high", spent("high", 9)}}}};
    Command("setCraftingProgress", Engine::Json::Write(progress));
    const Ref<CraftingProgress> record = crafting.GetProgressData("forge");

    const Ref<BrimItem> shown = record->GetFirstSpentPlayers("x");
    ASSERT_TRUE(shown);
    const Ref<BrimItem> definition = library->GetDefinition(defId);
    EXPECT_EQ(shown->m_level, 4);
    EXPECT_GT(shown->TotalPower, definition->TotalPower) << "the copy has the stats of its level";
    // The library's definition is shared, so raising the level on it instead of on a copy would
    // change that card everywhere.
    EXPECT_EQ(definition->m_level, 0);
    EXPECT_EQ(record->GetSpentPlayers("x").size(), 2u);
    EXPECT_FALSE(record->GetFirstSpentPlayers("y"));
}

TEST_F(Crafting, ARefusedStartLeavesTheRecipeAsItWas) {
    using eState = CraftingProgress::eState;
    Command("setCraftingEvent", kRecipe);
    Command("setCraftingProgress", R"({"craft_id": "forge"})");
    const Ref<CraftingProgress> progress = crafting.GetProgressData("forge");
    int told = 0;
    // Subscribed after the progress was set up, so only the changes made by the request are
    // counted. The submit and its undoing together notify once.
    crafting.m_onCraftingProgressSet.Add(Player(), [&] { ++told; });
    m_server.Control("handler", {{"id", "startCrafting"}, {"reply", Dictionary{{"status", "OutOfStock"}}}});

    const auto start = Engine::Make<StartCraftingLogic>("forge", progress->Ingredients);
    start->Submit();
    EXPECT_EQ(progress->State, eState::InProgress) << "ahead of the answer";
    Settle();
    EXPECT_EQ(start->GetResult(), "OutOfStock");
    EXPECT_EQ(progress->State, eState::None) << "the recipe must not stay crafting when nothing was crafted";
    EXPECT_EQ(told, 1);
}

TEST_F(Crafting, AsksForTheEventsOnlyOnceTheyAreOld) {
    crafting.CheckForUpdate();
    // 0.01 minutes is 0.6 seconds, so one second is enough to make the events old. The single
    // request at the end belongs to the second check, as the first found them fresh.
    SetGameData("tweaks", R"({"crafting_update_minutes": 0.01})");
    StepSeconds(1);
    crafting.CheckForUpdate();
    Settle();
    EXPECT_EQ(RequestsTo("api/getCraftingData").size(), 1u);
}

}  // namespace
}  // namespace Brim
