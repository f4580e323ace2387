/*
 * Follows one card's synergy grid from the game data, through the counting of the roster cards
 * that feed it, to the power, server report and grid view that result. The shared fixture loads a
 * small grid and seven cards, places the hero in a lineup and lets one update settle, so its tests
 * start from finished counts. They then swap in other game data or balances and read the outcome
 * from the card, from SynergyParams or from a BrimPlayerSynergyHelper. The last test leaves that
 * fixture aside and walks the built-in grids.
 */
#include "game/cards/lineups/TeamLineup.h"
#include "game/cards/synergy/BrimPlayerSynergyHelper.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/SynergyParams.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/team/SynergyData.h"
#include "tests/support/model/RosterTest.h"

namespace Brim {
namespace {

// Both rows ask for cards of the grid owner's club: its team takes the place of {0} and $, which
// makes the id club_beacons for the hero. The second row costs 100 cash. The columns pay 3, 10 and
// 20 power, while coming_soon is a placeholder with neither count nor effect.
constexpr std::string_view kGrid = R"({
    "column_conditions": {"a": {"id": "any", "sql": "{\"AND\": []}"},
                          "b": {"id": "trained", "sql": "{\">=\": [\"level\", 4]}"}},
    "row_conditions": {"a": {"id": "club_{0}", "is_template": true, "sql": "{\"=\": [\"team\", \"$\"]}"}},
    "definitions": {"a": {"def_id": "grid", "unlock_levels": [0, 0, 9], "rows": [
        {"condition_id": "club_{0}", "columns": [
            {"condition": {"id": "any", "count": 2}, "effect": {"type": "power", "value": 3}},
            {"condition": {"id": "trained", "count": 2}, "effect": {"type": "power", "value": 10}}]},
        {"condition_id": "club_{0}", "cost": {"cash": 100}, "columns": [
            {"condition": {"id": "any", "count": 1}, "effect": {"type": "power", "value": 20}},
            {"condition": {"id": "coming_soon"}}]}]}}})";

class Synergy : public Tests::RosterTest {
protected:
    Synergy() {
        SetGameData("synergy", kGrid);
        m_card = AddLimited("hero", 70, {{"synergy_id", "grid"}, {"synergy_level", 1}});
        // Each further card tries one rule of counting: this one shares the hero's definition,
        // mate copy shares that of a stronger mate, rookie is below level 4, rival plays for
        // another club and base has no limited edition. That leaves mate and rookie to count.
        AddLimited("own copy", 70, {{"def_id", "hero"}});
        AddLimited("mate", 80, {{"level", 4}});
        m_weakerCopy = AddLimited("mate copy", 60, {{"def_id", "mate"}});
        AddLimited("rookie", 65, {});
        AddLimited("rival", 70, {{"team", "anvils"}});
        AddCard("base", "QB", 70);
        Command("setTeamLineup", R"({"team_id": "default", "qb_0": "hero"})");
        Command("updateSynergy", "{}");
        // Drops whatever has been logged so far, so that a test finds just what the following step
        // reports.
        TakeLogged("synergy_updated");
        Step();
        Settle();
    }

    // The dictionary is a handle: the edition, rarity and ratings set here overwrite any that the
    // caller passed under the same keys.
    static Engine::Ref<BrimPlayerItem> AddLimited(const std::string& id, int power, const Engine::Dictionary& fields) {
        fields.Set("player_edition", 2);
        fields.Set("rarity", "rare");
        for (int rating = 0; rating < BrimItem::kNumRatings; ++rating)
            fields.Set(Engine::EnumName(BrimItem::eRating{rating}), power);
        return AddCard(id, "QB", power, fields);
    }

    Engine::Ref<BrimPlayerItem> m_card;
    Engine::Ref<BrimPlayerItem> m_weakerCopy;
};

TEST_F(Synergy, OnlyOpenAndCompleteColumnsAddPower) {
    // Mate and rookie fill the first column, 2 of 2. Mate alone is trained, so the second stays at
    // 1 of 2 and pays nothing.
    EXPECT_THAT(m_card->GetSynergyRow(0), testing::ElementsAre(2, 1));
    EXPECT_THAT(m_card->GetSynergyRow(1), testing::ElementsAre(2, 0));
    // The second row's first column is complete too, but at synergy level 1 that row is still
    // locked, so its 20 is not added.
    EXPECT_EQ(m_card->TotalPower, m_card->m_upgradedPower + 3);
    // The maximum takes in locked and incomplete columns: 3 + 10 + 20.
    EXPECT_EQ(m_card->MaxSynergyPower(), 33);
    // The other 20 places of the lineup are empty and count 50 each.
    EXPECT_EQ(PlayerData::GetTeamData()->GetLineupPower("default"), m_card->TotalPower + 20 * 50);
    EXPECT_TRUE(PlayerData::GetSynergyData()->IsContributingSynergy(*m_card));
    EXPECT_FALSE(PlayerData::GetSynergyData()->IsContributingSynergy(*m_weakerCopy));

    SetGameData("tweaks", R"({"synergy_client_tweaks": {"synergy_enabled": false}})");
    PlayerData::GetSynergyData()->UpdateSynergy();
    EXPECT_EQ(m_card->MaxSynergyPower(), 0);
}

TEST_F(Synergy, AFramesChangesAreReportedOnce) {
    const auto logged = TakeLogged("synergy_updated");
    ASSERT_EQ(logged.size(), 1u);
    // Six limited cards are counted, copies and rival included; base is not.
    EXPECT_EQ(logged[0].At("apply_player_count"), 6);

    Command("updateSynergy", "{}");
    Step();
    Settle();
    const auto requests = RequestsTo("api/synergyUpdated");
    ASSERT_EQ(requests.size(), 1u);
    // The second update changed no power, so there is still one request, and it names the hero
    // alone because no other card gained anything.
    EXPECT_EQ(requests[0].fields.At("items"), Engine::Value(Engine::Dictionary{{"hero", m_card->TotalPower}}));
}

TEST_F(Synergy, MoreChangedCardsThanTheServerTakesLeaveOutTheCardsButNeverTheLineups) {
    // Synergy switched off, then on again: the hero's power changes each time.
    for (const int most : {1, 0}) {
        const std::string enabled = most == 1 ? "false" : "true";
        SetGameData("tweaks", R"({"synergy_client_tweaks": {"max_players_to_send": )" + std::to_string(most) +
                                  R"(, "synergy_enabled": )" + enabled + "}}");
        PlayerData::GetSynergyData()->UpdateSynergy();
        Step();
        Settle();
        const auto requests = RequestsTo("api/synergyUpdated");
        ASSERT_FALSE(requests.empty());
        const Engine::Dictionary& sent = requests.back().fields;
        // One changed card fits a limit of 1 and is sent; against a limit of 0 it is one too many,
        // and the items are left out entirely.
        EXPECT_EQ(sent.Get("items"),
                  most == 1 ? Engine::Value(Engine::Dictionary{{"hero", m_card->TotalPower}}) : Engine::Value())
            << most;
        EXPECT_EQ(sent.At("teams"),
                  Engine::Value(Engine::Dictionary{{"default", PlayerData::GetTeamData()->GetLineupPower("default")}}));
    }
}

TEST_F(Synergy, ALockedRowIsPricedUpToItsFirstCompleteColumn) {
    const auto grid = SynergyParams::Instance()->GetSynergyDefinition(*m_card);
    for (int cash : {99, 100}) {
        SetBalances({{"cash", cash}});
        int level = -1;
        bool affordable = false;
        // The second row is locked, yet its first column needs one card and has two. The call
        // therefore succeeds at either balance, and just the affordable flag turns on the 100
        // cash.
        EXPECT_TRUE(grid->HasCompletedColumnInRows(*m_card, SynergyDefinition::eRowLockCriteria::Locked,
                                                   SynergyDefinition::eColumnLockCriteria::Unlocked, level,
                                                   affordable));
        EXPECT_EQ(affordable, cash == 100);
    }
}

TEST_F(Synergy, BarredEditionsStayBarredUntilTheirListIsSentAgain) {
    const auto synergy = SynergyParams::Instance();
    SetGameData("synergy", R"({"cant_recieve_editions": [2], "cant_apply_editions": [2]})");
    EXPECT_FALSE(synergy->CanApplyOrReceiveSynergy(*m_card));

    // Data without the two lists leaves them as they were; it takes an empty list to lift a ban.
    SetGameData("synergy", R"({"column_conditions": {}})");
    EXPECT_FALSE(synergy->CanApplyOrReceiveSynergy(*m_card));

    SetGameData("synergy", R"({"cant_recieve_editions": [], "cant_apply_editions": [3]})");
    EXPECT_TRUE(synergy->CanRecieveSynergy(*m_card) && synergy->CanApplySynergy(*m_card));
}

TEST_F(Synergy, AColumnOfAnUnknownConditionIsReportedAndAPlaceholderIsNot) {
    SetGameData("synergy", R"({"definitions": {"a": {"def_id": "odd", "rows": [{"condition_id": "club_{0}", "columns": [
        {"condition": {"id": "ghost", "count": 1}, "effect": {"type": "luck", "value": 4}},
        {"condition": {"id": "empty"}}, {"condition": {"id": "coming_soon"}}]}]}}})");
    EXPECT_EQ(TakeAssertions("Failed to find condition with id ghost"), 1);
    // The ghost message was taken above. This shorter text would match a report about either
    // placeholder, so zero shows that neither made one.
    EXPECT_EQ(TakeAssertions("Failed to find condition with id"), 0);

    const auto card = Engine::Make<BrimPlayerItem>();
    card->m_synergyId = "odd";
    const auto grid = SynergyParams::Instance()->GetSynergyDefinition(*card);
    ASSERT_TRUE(grid);
    const auto& columns = grid->m_rows.at(0).m_columns;
    EXPECT_FALSE(columns[1].m_effect || columns[2].m_effect);
    const SynergyEffect& luck = *columns[0].m_effect;
    // An effect of a type other than power adds no power and describes itself by its type's name.
    EXPECT_EQ(luck.GetPower(), 0);
    EXPECT_EQ(luck.GetValueIncreased(*m_card), "luck");
}

TEST_F(Synergy, TheGridViewSaysWhoCountsAndWhoCould) {
    SetGameData("marketplace", R"({"use_level_greater_than_filter": true})");
    BrimPlayerSynergyHelper view(m_card);
    view.FlagFirstIncompleteIngredient();
    const auto& columns = view.Rows[0]->Columns;

    EXPECT_EQ(view.Rows[0]->ConditionId(), "club_beacons");
    EXPECT_EQ(Ids(columns[0]->GetContributingPlayers()), "mate rookie");
    EXPECT_EQ(Ids(columns[1]->GetPlayersRequiringUpgrades()), "rookie");
    // Mate counts already and rookie could after training, which makes the 2 that the column
    // needs.
    EXPECT_TRUE(columns[1]->CompleteWithUpgrades && columns[1]->IsFirstIncomplete);
    EXPECT_FALSE(columns.at(2));
    EXPECT_TRUE(view.Rows[1]->FirstLockedRowWithCompletedFirstColumn);

    MarketplaceConfig search = columns[1]->GetMarketplaceConfig();
    // Levels count from 0 in the data and from 1 in the search, so the condition's 4 becomes 5.
    EXPECT_THAT(search.FindOrCreateGroup(eFilterType::Level).DefaultSelections(), testing::ElementsAre("5-100"));
    EXPECT_THAT(search.FindOrCreateGroup(eFilterType::Team).Values(), testing::ElementsAre("beacons"));

    EXPECT_FALSE(view.IsUpdateRequired());
    PlayerData::GetSynergyData()->UpdateSynergy();
    // An update makes the view out of date even when no count has changed.
    EXPECT_TRUE(view.IsUpdateRequired());
}

TEST_F(Synergy, TheGridsColumnsBeginAtTheFirstOnlyWhileEveryRowHasOne) {
    BrimPlayerSynergyHelper whole(m_card);
    whole.StoreFirstActiveColumn();
    EXPECT_EQ(whole.FirstActiveColumn, 0);

    std::string grid(kGrid);
    const std::string lastRow = R"({"condition_id": "club_{0}", "cost": {"cash": 100}, "columns": [)";
    // Slips a row without columns in before the last one. The searched text must match the grid's
    // to the letter, or replace throws because nothing was found.
    grid.replace(grid.find(lastRow), lastRow.size(), R"({"condition_id": "club_{0}", "columns": []}, )" + lastRow);
    SetGameData("synergy", grid);
    BrimPlayerSynergyHelper gapped(m_card);
    gapped.StoreFirstActiveColumn();
    EXPECT_EQ(gapped.FirstActiveColumn, -1) << "a row without a column of its own";
}

using BuiltInSynergy = Tests::GameDataTest;

TEST_F(BuiltInSynergy, EveryCardsGridIsWhole) {
    const auto params = SynergyParams::Instance();
    const auto cards = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
        [&](const BrimItem& card) { return params->CanRecieveSynergy(card); });
    ASSERT_FALSE(cards.empty());

    for (const auto& card : cards) {
        for (const SynergyRowDefinition& row : params->GetSynergyDefinition(*card)->m_rows) {
            // The row's template is filled in from the card itself, so a card has to meet the
            // conditions of its own rows.
            EXPECT_TRUE(params->GetRowCondition(row.m_conditionId, *card)->Test(*card)) << card->m_defId;
            // A column without an effect counts as 0 and fails, so placeholders are not accepted
            // in built-in grids.
            for (const SynergyColumnDefinition& column : row.m_columns)
                EXPECT_GT(column.m_effect ? column.m_effect->GetDelta(*card) : 0, 0) << card->m_defId;
        }
    }
}

}  // namespace
}  // namespace Brim
