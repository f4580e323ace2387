/*
 * Checks the rules for spending cards and points on a level-up or a mint, using small cost tables
 * whose sums can be done by hand. A fixture loads the tables, sets balances, and gives a mode the
 * shared TrainPlayerStateData; the mode's steps up and down then change the picks, from which
 * levels, cost and readiness follow. Balances and feeder cards are set before Init, so that the
 * inventory it offers includes them. Other tests call the helper functions directly, with running
 * totals passed in and changed by the call.
 */
#include "engine/scene/SceneObject.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/config/cards/TrainingParams.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/ui/training/TrainPlayerLevelUpMode.h"
#include "game/ui/training/TrainPlayerMintMode.h"
#include "game/ui/training/TrainPlayerModeHelper.h"
#include "game/ui/training/TrainPlayerStateData.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

using Engine::Make;
using Engine::Ref;
using KW::Frontend::UIDataDictionary;
namespace Helper = TrainPlayerModeHelper;

/// A common at level 0 (shown 1) climbs for 100, 150, 200 and 250 points. Its next rank-up is at level 4, so a
/// level-up takes it at most to level 3: 100, 250 and 450 points for one, two and three levels. A wildcard point is
/// worth one, a quarterback point ten, and a fed card 300.
struct TrainingModes : Tests::RosterTest {
    // Starts with no training points, so each test grants just what it needs, and with 100 cash.
    // The cash costs are per level, 5 for the first and 7 for the second. The card is selected
    // before the tab is set, and both before a mode is made.
    TrainingModes() {
        SetGameData("training", R"({
            "resource_to_cxp": [{"type": "training_wild", "xp": 1}, {"type": "training_qb", "xp": 10}],
            "levelup_cost_cxp": [{"rarity": "common", "costs": [0, 100, 150, 200, 250]}],
            "base_cxp_values": [{"rarity": "common", "nat_xp": 300}],
            "training_costs": [{"rarity": "common", "level_costs": [{"level": 1, "cost": {"cash": 5}},
                                                                    {"level": 2, "cost": {"cash": 7}}]}]})");
        SetBalances({{"training_wild", 0}, {"training_qb", 0}, {"cash", 100}});
        m_trained = AddCard("trained", "QB", 70);
        m_state->SelectPlayer(m_trained);
        m_state->SetTab(eTrainingType::LevelUp);
        m_dd = Engine::SceneObject::Create("Training")->AddComponent<UIDataDictionary>();
    }

    // The NAT flag is what gives the card its worth of 300 from the "nat_xp" entry of the table.
    static Ref<BrimPlayerItem> AddFeeder(const std::string& id) {
        const Ref<BrimPlayerItem> card = AddCard(id, "QB", 60);
        card->m_isNAT = true;
        return card;
    }
    // Makes a new mode over the same m_state, so the picks and results that a mode writes can be
    // read there after the call.
    Ref<TrainPlayerLevelUpMode> InitMode() {
        const auto mode = Make<TrainPlayerLevelUpMode>();
        mode->Init(m_state->TrainPlayerFilter, {}, m_dd, m_state);
        return mode;
    }
    /// Picks wildcard points worth that much.
    void PickPoints(const TrainPlayerLevelUpMode& mode, int points) {
        for (const auto& entry : mode.Inventory())
            if (entry->Resource() == eResourceType::training_wild) {
                // The count is set before selecting, so the entry is picked with that amount.
                // Other resources in the inventory are left as they are.
                entry->SetResourceCount(points);
                m_state->InventorySelecter->MassSelect({{entry}}, true, true);
            }
    }

    Ref<BrimPlayerItem> m_trained;
    // Initialised here because the constructor body already selects the card on it.
    Ref<TrainPlayerStateData> m_state = Make<TrainPlayerStateData>();
    Engine::Handle<UIDataDictionary> m_dd;
};

// A partly paid level counts for nothing: 99 points buy none, and 260 buy two, as 250 are needed
// for two and 450 for three. At 900 the result is still three, since level 4 is the rank-up.
TEST_F(TrainingModes, PointsBuyWholeLevelsUpToTheOneBelowTheRankUp) {
    ASSERT_EQ(m_trained->GetNextRankUpLevel(), 4);
    SetBalances({{"training_wild", 1000}});
    const struct {
        int points, increase;
        bool canStart, atCapacity;
    } cases[] = {{99, 0, false, false}, {260, 2, true, false}, {450, 3, true, true}, {900, 3, true, true}};
    for (const auto& c : cases) {
        // The state is shared by the cases while the mode is new for each, so Init and PickPoints
        // together have to leave only this case's points in force.
        const auto mode = InitMode();
        EXPECT_EQ(mode->GetMaxLevelIncrease(), 3);
        EXPECT_EQ(mode->GetRequiredXPForLevelIncreases(3), 450);
        PickPoints(*mode, c.points);
        // Refresh comes before the checks because the last two read results kept in the state and
        // not computed by the mode on request.
        mode->Refresh();
        EXPECT_EQ(mode->GetLevelIncreaseByCurrentXP(), c.increase) << c.points;
        EXPECT_EQ(mode->CanStartTraining(), c.canStart) << c.points;
        EXPECT_EQ(m_state->AtMaxXPCapacity, c.atCapacity) << c.points;
        EXPECT_EQ(m_state->CurrentIncrease, c.increase) << c.points;
    }
}

TEST_F(TrainingModes, TheCostIsOfTheLevelsBoughtAndOfOneLevelWhenNoneIs) {
    SetBalances({{"training_wild", 1000}});
    const auto mode = InitMode();
    // With nothing picked, the price shown is that of the first level, 5 and not 0.
    EXPECT_EQ(mode->GetCost().GetResourceAmount(eResourceType::cash), 5);
    PickPoints(*mode, 260);
    // 260 points buy two levels, so the costs add up: 5 + 7 = 12.
    EXPECT_EQ(mode->GetCost().GetResourceAmount(eResourceType::cash), 12);
}

TEST_F(TrainingModes, AutomaticPickingTakesJustEnoughOfAResource) {
    SetBalances({{"training_qb", 50}});
    const auto mode = InitMode();
    // The next level needs 100 points and a quarterback point is worth ten, so 10 of the 50 held
    // are picked.
    mode->OnIncreaseLevel();
    const auto& picks = m_state->InventorySelecter->CurrentlySelected();
    ASSERT_EQ(picks.size(), 1U);
    EXPECT_EQ(picks.front().entry->ResourceCount(), 10);
    EXPECT_EQ(mode->GetLevelIncreaseByCurrentXP(), 1);
}

/// A 300-point card overshoots one level, so it is taken only on the second pass, and buys two.
TEST_F(TrainingModes, ALargeCardIsTakenOnlyWhenNothingSmallerWillDoAndGoingDownDropsIt) {
    AddFeeder("big");
    const auto mode = InitMode();
    // Asks whether a level could be paid for by trying the picking without keeping it; the
    // selection must be unchanged afterwards.
    EXPECT_TRUE(mode->CanAfford());
    EXPECT_TRUE(m_state->InventorySelecter->CurrentlySelected().empty()) << "a dry run picks nothing";
    mode->OnIncreaseLevel();
    EXPECT_EQ(Tests::RosterTest::Ids(Helper::SelectedCards(*m_state)), "big");
    // The 300 points cover the 250 of two levels but not the 450 of three.
    EXPECT_EQ(mode->GetLevelIncreaseByCurrentXP(), 2);
    // A card cannot be given in part. One level would need 100 points, and dropping the only card
    // leaves none, so the level falls from two to zero.
    mode->OnDecreaseLevel();
    EXPECT_TRUE(m_state->InventorySelecter->CurrentlySelected().empty());
    EXPECT_EQ(mode->GetLevelIncreaseByCurrentXP(), 0);
}

TEST_F(TrainingModes, PickingSkipsLockedCardsAndWhatWouldPassTheLimitAndTrimsFromTheEnd) {
    const auto locked = AddFeeder("locked");
    locked->m_lockedByPlayer = true;
    SetBalances({{"training_qb", 3}});
    // The entries are made by hand, without a mode or its inventory, so the helpers are tested on
    // exactly these two.
    const auto resource = Make<TrainPlayerWidgetData>(eResourceType::training_qb, eTrainingType::LevelUp);
    const Helper::Entries cards{Make<TrainPlayerWidgetData>(m_trained, locked, eTrainingType::LevelUp)};

    Helper::Picks picks;
    int xp = 0;
    // The lock alone keeps the card out: no limit is given and its 300 points would cover the 100
    // asked for. xp stays 0 for the next call, which adds to the same picks and total.
    Helper::AddWidgets(cards, picks, xp, 100, std::nullopt, true, eTrainingType::LevelUp);
    EXPECT_TRUE(picks.empty());
    Helper::AddWidgets({resource}, picks, xp, 25, std::nullopt, true, eTrainingType::LevelUp);
    EXPECT_EQ(resource->ResourceCount(), 3) << "all that the player holds, and still short";
    // Three points at ten each. The total is passed by reference, so the caller reads the new sum
    // from it.
    EXPECT_EQ(xp, 30);

    Helper::Picks limited;
    int total = 60;
    // Unlocked first, so that the lock cannot be the reason for the refusal. The sum of 360 is
    // below the 400 wanted, which leaves the limit of 100 as the cause.
    locked->m_lockedByPlayer = false;
    Helper::AddWidgets(cards, limited, total, 400, 100, true, eTrainingType::LevelUp);
    EXPECT_TRUE(limited.empty()) << "60 + 300 is past the limit";

    // Here the total is 55 and 30 must remain. Taking points off one at a time gives 45 and then
    // 35; a third would leave 25, so one point stays picked.
    int surplus = 55;
    resource->SetResourceCount(3);
    Helper::RemoveWidgets(picks, surplus, 30, true, eTrainingType::LevelUp);
    EXPECT_EQ(resource->ResourceCount(), 1);
    EXPECT_EQ(surplus, 35);
}

/// The first paint's entries, sorted by worth alone, move to their places in the full order once it has streamed in;
/// the entries themselves stay, since the picks hold them.
TEST_F(TrainingModes, TheFirstPaintTakesTheFullOrderOnceTheRestHasStreamedIn) {
    const auto entry = [&](const std::string& id) {
        // Each call adds a new card to the roster, so an entry is made once per id and then reused
        // in both lists.
        return Make<TrainPlayerWidgetData>(m_trained, AddFeeder(id), eTrainingType::LevelUp);
    };
    // Gives a separate object at each call. The wildcard entry in the full list is therefore not
    // the one shown, and the two must be matched by what they stand for.
    const auto wild = [] { return Make<TrainPlayerWidgetData>(eResourceType::training_wild, eTrainingType::LevelUp); };
    const auto starter = entry("starter");
    const auto bench = entry("bench");
    const auto streamed = entry("streamed");
    const auto gone = entry("gone");
    const auto points = wild();
    Helper::Entries shown{points, starter, gone, bench, streamed};
    const Helper::Entries full{wild(), bench, streamed, starter};

    // The result tells whether anything moved. The shown list is rearranged in place, keeping its
    // own wildcard entry and not taking over the one from the full list.
    EXPECT_TRUE(Helper::PutInOrder(shown, full));
    EXPECT_EQ(shown, (Helper::Entries{points, bench, streamed, starter, gone}))
        << "a starter goes last among the cards, and an entry that the full list lacks after them";
    EXPECT_FALSE(Helper::PutInOrder(shown, full)) << "nothing to move the second time";
}

TEST_F(TrainingModes, ALevelUpPreviewLeadsWithLevelAndPowerAndThenTheRatingsThatChange) {
    const Engine::List stats = Helper::GetLevelUpUpgradeStats(*m_trained, 2);
    ASSERT_GE(stats.Count(), 2);
    const auto line = [&](int i) { return stats.At(i).AsDictionary(); };
    EXPECT_EQ(line(0).At("name"), "TEXT_Level");
    // Levels are displayed one higher than they are stored: the card at level 0 reads 1, and two
    // levels more read 3.
    EXPECT_EQ(line(0).At("current").ToInt(), 1);
    EXPECT_EQ(line(0).At("target").ToInt(), 3);
    EXPECT_EQ(line(1).At("name"), "TEXT_Power");
    // Remembers that an unchanged rating has passed. From then on a changed one breaks the order,
    // so the check fails for any changed line below an unchanged one.
    bool unchangedSeen = false;
    for (int i = 2; i < stats.Count(); ++i) {
        const bool changed = line(i).At("increase").ToInt() != 0;
        EXPECT_FALSE(changed && unchangedSeen) << line(i).At("name").ToString();
        unchangedSeen = unchangedSeen || !changed;
    }
}

/// What the player is asked or told on the way to a training reads as words, not as a key.
TEST_F(TrainingModes, TheQuestionsAndRefusalsOfTrainingHaveTheirTexts) {
    // Sets up the localisation before the lookups below, which ask only whether a key exists and
    // not what its text says.
    Spawn<KW::Frontend::LocalizationInit>();
    for (const char* key : {"TEXT_UnlockCardForTraining", "TEXT_UnlockPlayer", "TEXT_TrainingError_NOT_MINTABLE",
                            "TEXT_TrainingError_NOT_ENOUGH_XP", "TEXT_TrainingAtMaxCapacity",
                            "TEXT_MoreResourcesRequiredToTrain", "TEXT_UsingHigherToken"})
        EXPECT_TRUE(KW::Frontend::Localization::Exists(key)) << key;
}

/// An epic card, whose mint costs 100 points: an epic token is worth 30 of them, a rare one 10 and an orvane one 100.
struct MintMode : Tests::RosterTest {
    // The card is epic because both the cost of 100 and the choice of tokens depend on its rarity.
    // Balances are not set here but by each call of Offered.
    MintMode() {
        SetGameData("training", R"({
            "resource_to_mxp": [{"type": "mint_token_rare", "xp": 10}, {"type": "mint_token_epic", "xp": 30},
                                {"type": "mint_token_orvane", "xp": 100}],
            "minting_mxp_cost": [{"rarity": "epic", "xp_cost": 100}]})");
        m_card = AddCard("trained", "QB", 70, {{"rarity", "epic"}, {"item_type", "nat"}});
        m_dd = Engine::SceneObject::Create("Training")->AddComponent<UIDataDictionary>();
    }

    /// The tokens offered, and how many of each are picked.
    std::vector<std::pair<eResourceType, int>> Offered(int epicTokens) {
        // Rare and orvane balances are the same at each call, so only the number of epic tokens
        // decides how the result differs. They are set before Init, which prepares the inventory.
        SetBalances({{"mint_token_rare", 5}, {"mint_token_epic", epicTokens}, {"mint_token_orvane", 3}});
        // A visit of its own, as each opening of the training screen has.
        m_state = Make<TrainPlayerStateData>();
        m_state->SelectPlayer(m_card);
        m_state->SetTab(eTrainingType::Mint);
        m_mode = Make<TrainPlayerMintMode>();
        m_mode->Init(m_state->TrainPlayerFilter, {}, m_dd, m_state);
        // One step up does the automatic picking; the counts read below are its result, and a
        // token that is offered but not picked appears with 0.
        m_mode->OnIncreaseLevel();
        std::vector<std::pair<eResourceType, int>> offered;
        for (const auto& entry : m_mode->Inventory()) offered.emplace_back(entry->Resource(), entry->ResourceCount());
        return offered;
    }

    Ref<BrimPlayerItem> m_card;
    // The mode and the state are kept as fields so that a test can go on with the visit that
    // Offered has opened.
    Ref<TrainPlayerMintMode> m_mode;
    Ref<TrainPlayerStateData> m_state;
    Engine::Handle<UIDataDictionary> m_dd;
};

// Each call of Offered replaces m_mode, so the checks that follow a call are about that call's
// picks. In the first, a single orvane token covers the missing 40 though it is worth 100. In the
// second, three epic tokens would give 90, so a fourth is needed.
TEST_F(MintMode, TheCardsOwnTokensGoFirstAndAHigherOnePaysOnlyWhatIsStillMissing) {
    using enum eResourceType;
    // Two epic tokens give 60; one orvane token the 40 still missing. A lower rarity's token is never offered.
    EXPECT_EQ(Offered(2), (std::vector<std::pair<eResourceType, int>>{{mint_token_epic, 2}, {mint_token_orvane, 1}}));
    EXPECT_TRUE(m_mode->CanStartTraining());
    // Five epic tokens are enough by four, rounded up; the orvane ones are left alone.
    EXPECT_EQ(Offered(5), (std::vector<std::pair<eResourceType, int>>{{mint_token_epic, 4}, {mint_token_orvane, 0}}));
    // One step down clears the whole pick, not just a single token, and without it the mint cannot
    // start.
    m_mode->OnDecreaseLevel();
    for (const auto& entry : m_mode->Inventory()) EXPECT_EQ(entry->ResourceCount(), 0);
    EXPECT_FALSE(m_mode->CanStartTraining());
}

}  // namespace
}  // namespace Brim
