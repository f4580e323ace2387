/*
 * Drives the season program's screens through the client and checks which tab opens, which
 * recipes, tiers and rewards are listed, and how points become progress. The screen tests share
 * one path: Push changes the player's data, Open or a QuickNav shortcut brings the screen up,
 * SettleScreens lets it finish, and the checks read variables from a UIDataDictionary. The tests
 * of task rows, progress, recipe order and league tiers open no screen and call the code directly.
 * Program definitions are reached through a shared Instance, so a test that alters one writes the
 * old value back.
 */
#include <map>

#include "engine/core/Json.h"
#include "engine/platform/Preferences.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/stats/PeriodicTasks.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shop/programs/BattlePassInfoScreen.h"
#include "game/ui/shop/programs/PassScreenRewards.h"
#include "game/ui/shop/programs/PassTasks.h"
#include "game/ui/shop/programs/ProgramLiveHubScreen.h"
#include "game/ui/shop/programs/ProgramProgress.h"
#include "game/ui/shop/programs/ProgramScreen.h"
#include "game/ui/shop/programs/ProgramScreenLeague.h"
#include "game/ui/training/crafting/CraftingPanel.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eTabs = ProgramScreen::eTabs;

/// A recipe open now, of these programs and this tab.
std::string Recipe(const std::string& id, const std::string& tab, const std::string& programs, int priority = 1) {
    // The id doubles as def_id, and programs goes in unquoted, so a caller passes JSON text such
    // as [] and not a bare name. Nothing is escaped: a quote inside an id or tab would break the
    // document.
    return R"({"id": ")" + id + R"(", "def_id": ")" + id + R"(", "tab": ")" + tab + R"(", "programs": )" + programs +
           R"(, "priority": )" + std::to_string(priority) +
           R"(, "start_ts": 0, "finish_ts": 4e9, "total_stock": -1,
              "ingredients": [{"id": "fee", "type": "resource", "resource_type": "cash", "num": 1}]})";
}

class ProgramScreenTest : public ClientTest {
protected:
    ProgramScreenTest() {
        // EXPECT and not ASSERT, because gtest's fatal assertions return from the function in a
        // way that a constructor does not allow.
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        // The level is sent only once the hub is up, and both settles follow, so each test starts
        // from a hub that has already taken in level 12.
        Push("setPlayerLevel", ServerDocument("level", {{"level", 12}}));
        Settle();
        SettleScreens();
    }
    // The override is static and outlives the fixture. Clearing it here keeps a test that stops
    // before the screen has used it from choosing the tab of the next test.
    ~ProgramScreenTest() override { ProgramScreen::g_overrideOpeningTab = eTabs::None; }

    // A failed ASSERT returns from this helper only, so the calling test still runs its next
    // lines.
    void Open() {
        Flow().PushFlowFsm("ProgramHub");
        SettleScreens();
        ASSERT_EQ(TopScreen(), "ProgramScreen");
    }
    // Expects the game hub directly beneath, so it suits only a screen that was opened straight
    // from there.
    void Close() {
        PressBack();
        Settle();
        ASSERT_EQ(TopScreen(), "GameHUBScreen");
    }

    // Finds the screen afresh on each call and dereferences the result, so it may be used only
    // while ProgramScreen is up. Fetching it anew is also what lets a test close the screen and
    // open it again.
    static ProgramScreen& Screen() { return *Screens().GetComponentOnScreen<ProgramScreen>("ProgramScreen"); }
    static Value Shown(std::string_view variable) {
        return Screen().GetComponent<UIDataDictionary>()->GetVariable(variable);
    }
};

TEST_F(ProgramScreenTest, TheFirstOpeningShowsTheNewsAndALaterOneWhatWaits) {
    // The mark of a first view is kept in the preferences under the program's id. Deleting it
    // makes this opening the first, whatever an earlier run has left there.
    Preferences::DeleteKey("is_first_view_program_" + PlayerData::GetSeasonalProgramData()->ProgramId());
    Open();
    EXPECT_EQ(Screen().TabCurrent, eTabs::ProgramDescription);
    EXPECT_GT(Shown("description_text_array").AsList().Count(), 0);
    Close();

    // Enough points for the first tier: its reward waits.
    Push("setSeasonalProgram", {{"points", 600}, {"collected_reward_tiers", List{0}}});
    // The test does not touch the preference again, so this opening counts as a later one and goes
    // to the waiting reward instead of the news.
    Open();
    EXPECT_EQ(Screen().TabCurrent, eTabs::SeasonRewards);
    EXPECT_TRUE(Shown("enable_program_reward_attention_icon").ToBool());
}

TEST_F(ProgramScreenTest, AnOpeningTabThatCannotBeShownGivesWayOnce) {
    // The precondition of the test: no recipe belongs to crafting_3, so the tab asked for has
    // nothing to show. If the data gains such a recipe, the test stops here and does not blame the
    // choice of tab.
    for (const auto& recipe : PlayerData::GetCraftingData()->Events()) ASSERT_NE(recipe->Tab, "crafting_3");
    ProgramScreen::g_overrideOpeningTab = eTabs::Crafting3;
    Open();
    EXPECT_FALSE(ProgramScreen::IsCraftingTab(Screen().TabCurrent)) << EnumName(Screen().TabCurrent);
    // One opening uses the override up even when its tab could not be shown; otherwise every later
    // opening would try the same tab again.
    EXPECT_EQ(ProgramScreen::g_overrideOpeningTab, eTabs::None);
    EXPECT_FALSE(Shown("enable_crafting_3_tab").ToBool());
}

TEST_F(ProgramScreenTest, TheMenusSeasonRecipesOpenTheCraftingTabWithItsOwnRecipesOnly) {
    // The two recipes differ only in id and tab. The empty tab belongs to the plain Crafting tab,
    // while team_captain has a tab of its own, so each list can be checked for recipes that
    // strayed in from the other.
    Push("setCraftingEvent", Json::Parse(Recipe("mine", "", "[]"))->AsDictionary());
    Push("setCraftingEvent", Json::Parse(Recipe("captain", "team_captain", "[]"))->AsDictionary());
    QuickNav::Instance()->OnSeasonProgramCraftingClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ProgramScreen");
    EXPECT_EQ(Screen().TabCurrent, eTabs::Crafting);
    // One panel serves both crafting tabs, so it is fetched once and its list is read again after
    // SetTab.
    const auto panel = Screen().GetComponentInChildren<CraftingPanel>(true);
    for (const auto& recipe : panel->AvailableEvents()) EXPECT_EQ(recipe->Tab, "") << recipe->Id;
    EXPECT_TRUE(Shown("enable_crafting_team_captain_tab").ToBool());

    Screen().SetTab("CraftingTeamCaptain");
    for (const auto& recipe : panel->AvailableEvents()) EXPECT_EQ(recipe->Tab, "team_captain") << recipe->Id;
    // The loop above also passes on an empty list, so this check is what shows that the tab holds
    // a recipe.
    EXPECT_FALSE(panel->AvailableEvents().empty());
}

TEST_F(ProgramScreenTest, TheLeagueTabNeverShowsAndAnUnknownTabChangesNothing) {
    Open();
    // LeagueRewards is a valid value of the enum, yet asking for it ends on ProgramDescription.
    Screen().SetTab(eTabs::LeagueRewards);
    EXPECT_EQ(Screen().TabCurrent, eTabs::ProgramDescription);
    EXPECT_FALSE(Shown("enable_league_reward_tab").ToBool());

    // Moving to Tasks first tells a name that changes nothing from one that falls back to
    // ProgramDescription, where the league request ended.
    Screen().SetTab(eTabs::Tasks);
    Screen().SetTab("Arcade");
    EXPECT_EQ(TakeErrors("Unknown tab Arcade"), 1);
    EXPECT_EQ(Screen().TabCurrent, eTabs::Tasks);
}

TEST_F(ProgramScreenTest, TheMenusSeasonShortcutsOpenTheLiveHubOnTheirTab) {
    const struct {
        // A pointer to a member function lets one loop press all four shortcuts, each paired with
        // the tab it must land on.
        void (QuickNav::*shortcut)();
        eLiveHubTab tab;
    } cases[] = {
        {&QuickNav::OnSeasonProgramTaskClicked, eLiveHubTab::Tasks},
        {&QuickNav::OnSeasonProgramRewardsClicked, eLiveHubTab::SeasonRewards},
        {&QuickNav::OnFtueTaskClicked, eLiveHubTab::FtueTasks},
        {&QuickNav::OnFtueRewardsClicked, eLiveHubTab::FtueRewards},
    };
    // Close returns to the game hub after each case, so every shortcut has to open the live hub
    // itself and not merely switch the tab of one that is already open.
    for (const auto& c : cases) {
        (*QuickNav::Instance().*c.shortcut)();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "ProgramLiveHubScreen") << EnumName(c.tab);
        EXPECT_EQ(Screens().GetComponentOnScreen<ProgramLiveHubScreen>("ProgramLiveHubScreen")->TabCurrent, c.tab);
        Close();
    }
}

TEST_F(ProgramScreenTest, ThePassInfoSellsOnlyWhatCanBeBoughtAndLeavesWithTheSeason) {
    QuickNav::Instance()->OnSeasonProgramRewardsClicked();
    SettleScreens();
    const auto hub = Screens().GetComponentOnScreen<ProgramLiveHubScreen>("ProgramLiveHubScreen");
    hub->GetComponentInChildren<ProgramScreenRewards>(true)->OnBattlePassInfoButton();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "BattlePassInfoScreen");
    const auto info = Screens().GetComponentOnScreen<BattlePassInfoScreen>("BattlePassInfoScreen");
    const auto shown = info->GetComponent<UIDataDictionary>();
    EXPECT_EQ(shown->GetString("button_state"), "Buy");
    EXPECT_FALSE(shown->GetString("price").empty());
    // Only the end of the path is compared, so the folder of the image may change without breaking
    // the test.
    EXPECT_TRUE(shown->GetString("image").ends_with("premium_info_popup_background"));

    const auto program =
        SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
    // The definition is shared, so premium is off for a single Refresh and on again before the
    // first check. A failing check therefore cannot leave it off for other tests.
    program->m_isPremiumEnabled = false;
    // The Buy state has already filled in a price. Blanking it by hand means that an empty price
    // after Refresh shows that the Unavailable state wrote none.
    shown->SetVariable("price", "");
    info->Refresh();
    program->m_isPremiumEnabled = true;
    EXPECT_FALSE(shown->GetBool("enable_button"));
    EXPECT_EQ(shown->GetString("button_state"), "Unavailable");
    EXPECT_EQ(shown->GetString("price"), "") << "no price is offered";

    // The pass goes with its season, and its information with it.
    Push("setSeasonalProgram", {{"program_id", "a_season_long_gone"}});
    // The push may already have taken the screen down, and then the handle tests false. If the
    // screen still stands, Refresh makes it face the changed season at once.
    if (info) info->Refresh();
    SettleScreens();
    // The information was opened from the live hub, which itself was opened from the game hub.
    // Ending here means that both season screens have gone, not just the top one.
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_FALSE(Screens().IsScreenOnStack("BattlePassInfoScreen", true));
}

TEST_F(ProgramScreenTest, ASeasonWithoutTiersShowsAnEmptyRoadOnBothHubs) {
    /// The season's roads, emptied for the test and given back after it.
    struct EmptyRoads {
        // The parameter hides the member of the same name and has been moved from by the time the
        // roads are copied, so they are read through this->. That works because program is
        // declared before free and premium, and members are initialised in the order of
        // declaration.
        explicit EmptyRoads(Ref<SeasonalProgramsParams::ProgramDefinition> program)
            : program(std::move(program)),
              free(this->program->m_rewardRoad),
              premium(this->program->m_premiumRewardRoad) {
            this->program->m_rewardRoad = {};
            this->program->m_premiumRewardRoad = {};
        }
        // Being a destructor, it also runs when a failed ASSERT leaves the test early, so the
        // shared definition gets its roads back on that path too.
        ~EmptyRoads() {
            program->m_rewardRoad = free;
            program->m_premiumRewardRoad = premium;
        }
        Ref<SeasonalProgramsParams::ProgramDefinition> program;
        RewardRoad free, premium;
    };
    const auto program =
        SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
    ASSERT_TRUE(program);
    const EmptyRoads empty(program);
    // The player is given points so that the 0/0 below has to come from clamping 600 to a road of
    // length 0, and not from a player who has none.
    Push("setSeasonalProgram", {{"points", 600}});

    QuickNav::Instance()->OnSeasonProgramRewardsClicked();
    SettleScreens();
    StepSeconds(1);
    ASSERT_EQ(TopScreen(), "ProgramLiveHubScreen");
    const auto hub = Screens().GetComponentOnScreen<ProgramLiveHubScreen>("ProgramLiveHubScreen");
    const auto shown = hub->GetComponent<UIDataDictionary>();
    EXPECT_EQ(shown->GetString("program_progress_string"), "0/0");
    // A road without length cannot be divided by, so its share is fixed at 1: the bar is full, not
    // empty.
    EXPECT_FLOAT_EQ(shown->GetFloat("program_progress_float"), 1.0f);
    const auto road = hub->GetComponentInChildren<ProgramScreenRewards>(true)->GetComponent<UIDataDictionary>();
    EXPECT_EQ(road->GetVariable("tiers").AsList().Count(), 0);
    // With no tier to scroll to, the index still has to be a plain 0.
    EXPECT_EQ(road->GetInt("scroll_index"), 0);
    EXPECT_FALSE(road->GetBool("show_offscreen_reward"));
    Close();

    Open();
    Screen().SetTab(eTabs::SeasonRewards);
    StepSeconds(1);
    EXPECT_EQ(Shown("program_progress_string"), Value("0/0"));
    Close();
}

TEST_F(ProgramScreenTest, ATierPastTheEndOfThePremiumRoadShowsNoPremiumRewardLeftByAnotherTier) {
    Push("setSeasonalProgram", {{"points", 600}});
    QuickNav::Instance()->OnSeasonProgramRewardsClicked();
    SettleScreens();
    StepSeconds(1);
    ASSERT_EQ(TopScreen(), "ProgramLiveHubScreen");
    const auto hub = Screens().GetComponentOnScreen<ProgramLiveHubScreen>("ProgramLiveHubScreen");
    const auto road = hub->GetComponentInChildren<ProgramScreenRewards>(true);
    // Each tier's row, by its number, as the road shows it now.
    const auto rows = [&] {
        std::map<int, Handle<UIDataDictionary>> shown;
        for (const auto& dd : road->GetComponentsInChildren<UIDataDictionary>()) {
            // Declares picks the tier rows out from other dictionaries under the road. Inactive
            // rows are skipped because they are not on show and could still carry the number of a
            // tier they showed earlier.
            if (dd->Declares("is_show_premium_reward") && dd->GetSceneObject()->ActiveInHierarchy())
                shown[dd->GetInt("tier_number")] = dd;
        }
        return shown;
    };
    const auto before = rows();
    // The road is cut to three tiers below, so six rows make sure that some of them lie past its
    // end.
    ASSERT_GE(before.size(), 6u);
    // Every row must start with a premium reward, or the rows past the new end would have nothing
    // left over to clear.
    for (const auto& [tier, dd] : before) ASSERT_TRUE(dd->GetBool("is_show_premium_reward")) << tier;

    // The program's premium road now ends after three tiers, while the free one goes on; the same rows are used again.
    const auto program =
        SeasonalProgramsParams::Instance()->GetProgram(PlayerData::GetSeasonalProgramData()->ProgramId());
    ASSERT_TRUE(program);
    // A copy, not a reference, because Serialise overwrites the road in place.
    const RewardRoad premium = program->m_premiumRewardRoad;
    KW::DictReader shorter(R"({"road": [
        {"points": 100, "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 5}]}},
        {"points": 200, "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 6}]}},
        {"points": 300, "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 7}]}}]})");
    program->m_premiumRewardRoad.Serialise(shorter, "road");
    hub->Refresh();
    StepSeconds(1);

    // The map holds handles to the live rows, not copies of their values. Nothing may refresh or
    // step the road between here and the end of the loop, or the rows would show the restored
    // road.
    const auto after = rows();
    // Restored before the next ASSERT, which could leave the test early.
    program->m_premiumRewardRoad = premium;
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [tier, dd] : after) {
        // Tier 3, at 300 points, is the last on the shortened road. From tier 4 on, the flag must
        // be false, the reward null and the state Inactive, all on rows that showed a reward a
        // moment ago.
        const bool onPremiumRoad = tier <= 3;
        EXPECT_EQ(dd->GetBool("is_show_premium_reward"), onPremiumRoad) << tier;
        EXPECT_EQ(dd->GetVariable("premium_reward").IsNull(), !onPremiumRoad) << tier;
        if (!onPremiumRoad) EXPECT_EQ(dd->GetString("premium_state"), "Inactive") << tier;
    }
}

TEST_F(ProgramScreenTest, ATaskThatPaysNothingShowsNoRewardLeftOnItsRowByAnother) {
    const auto row = InstantiateXml("<TaskRow><ProgramTaskItem/></TaskRow>");
    const auto list = Make<PeriodicTasks::TaskList>("program");
    // Every call fills the same row, so paid and unpaid are one dictionary. The checks on paid
    // have to come before the second call, which overwrites it.
    const auto show = [&](std::string_view json) {
        const auto task = Make<PeriodicTasks::Task>(list);
        KW::DictReader reader(json);
        task->Serialise(reader);
        row->GetComponent<ProgramTaskItem>()->OnInitItem(0, Value(task));
        return row->GetComponent<UIDataDictionary>();
    };
    const auto paid = show(R"({"id": "paid", "type": "score_touchdowns", "target": 3,
        "reward": {"items": [{"type": "resource", "resource_type": "gems", "num": 40}]}})");
    EXPECT_EQ(paid->GetInt("player_reward_count"), 40);
    EXPECT_FALSE(paid->GetVariable("player_reward").IsNull());

    const auto unpaid = show(R"({"id": "unpaid", "type": "score_touchdowns", "target": 3})");
    // The count has to go from 40 back to 0 and the reward to null. A row that wrote them only for
    // tasks with a reward would still offer the 40 gems.
    EXPECT_EQ(unpaid->GetInt("player_reward_count"), 0);
    EXPECT_TRUE(unpaid->GetVariable("player_reward").IsNull());
}

TEST(ProgramProgress, PointsAreClampedToTheRoadAndAnEmptyRoadCountsAsDone) {
    const struct {
        int points, max;
        std::string text;
        float share;
    } cases[] = {
        {3000, 2400, "2,400/2,400", 1.0f},
        {-40, 2400, "0/2,400", 0.0f},
        {600, 2400, "600/2,400", 0.25f},
        {50, 0, "0/0", 1.0f},
    };
    for (const auto& c : cases) {
        // Text and Share get points that are already clamped. 3000 of 2400 becomes 2400, so the
        // share is 1; -40 becomes 0; 600 of 2400 stays and gives 0.25. With a maximum of 0, 50
        // becomes 0 and the share is 1, not 0 divided by 0.
        const int points = ProgramProgress::ClampedPoints(c.points, c.max);
        EXPECT_EQ(ProgramProgress::Text(points, c.max), c.text) << c.points;
        EXPECT_FLOAT_EQ(ProgramProgress::Share(points, c.max), c.share) << c.points;
    }
}

using CraftingPanelOrder = ModelTest;

TEST_F(CraftingPanelOrder, EqualRecipesListTheLowerPriorityFirstUnlikeTheOverview) {
    Command("setCraftingEvent", Recipe("high", "", "[]", 5));
    Command("setCraftingEvent", Recipe("low", "", "[]", 1));
    Command("setCraftingProgress", R"({"craft_id": "high", "state": "RewardsReady"})");
    const auto crafting = PlayerData::GetCraftingData();
    // The recipe with priority 5 stands first to begin with, so the second sort has to move it to
    // pass.
    CraftingPanel::Events events{crafting->GetEventData("high"), crafting->GetEventData("low")};
    CraftingPanel::SortCraftingEvents(*crafting, events, 1000);
    EXPECT_EQ(events.front()->Id, "high") << "rewards that wait come before the priority";

    // Without the waiting reward only the priorities 5 and 1 tell the recipes apart, and the
    // smaller number goes first.
    Command("setCraftingProgress", R"({"craft_id": "high", "state": "None"})");
    CraftingPanel::SortCraftingEvents(*crafting, events, 1000);
    EXPECT_EQ(events.front()->Id, "low");
}

using ProgramLeagueTiers = GameDataTest;

TEST_F(ProgramLeagueTiers, EachTierListsItsScoreRewardThenItsRanksBestFirst) {
    SetGameData("tieredleague", R"({"season_rewards": {"tiers": [
        {"program_rewards": {"tiers": [
            {"type": "RANK_THRESHOLD", "rank": 9, "items": [{"type": "resource", "resource_type": "gems", "num": 1}]},
            {"type": "SCORE_THRESHOLD", "score": 10, "items": []},
            {"type": "SCORE_THRESHOLD", "score": 50, "items": [{"type": "resource", "resource_type": "cash", "num": 5}]},
            {"type": "RANK_THRESHOLD", "rank": 0, "items": [{"type": "resource", "resource_type": "gems", "num": 9}]},
            {"type": "RANK_THRESHOLD", "rank": 3, "items": []}]}},
        {"program_rewards": {"tiers": []}}]}})");
    // Five rewards go in and three come out: score 10 and rank 3 have no items and are dropped.
    // Score 50 then leads, followed by rank 0 and rank 9, although the data lists rank 9 first.
    const List entries = ProgramScreenLeague::BuildTiers(*TieredLeagueParams::Instance(), 0);
    ASSERT_EQ(entries.Count(), 3);
    const auto at = [&](int i) { return entries.At(i).AsDictionary(); };
    EXPECT_EQ(at(0).Get("score").ToInt(), 50);
    EXPECT_FALSE(at(0).Get("is_ranked").ToBool());
    EXPECT_EQ(at(1).Get("rank").ToInt(), 0);
    EXPECT_EQ(at(2).Get("rank").ToInt(), 9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(at(i).Get("is_current").ToBool());
        // The total counts the season's tiers, including the second one that has no rewards, and
        // not the entries of the list.
        EXPECT_EQ(at(i).Get("tier_total").ToInt(), 2);
    }

    SetGameData("tieredleague", R"({"season_rewards": {"tiers": []}})");
    // Tier 4 does not exist in an empty season; the answer is an empty list, not a failed lookup.
    EXPECT_EQ(ProgramScreenLeague::BuildTiers(*TieredLeagueParams::Instance(), 4).Count(), 0);
}

}  // namespace
}  // namespace Tests
