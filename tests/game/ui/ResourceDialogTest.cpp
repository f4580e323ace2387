/*
 * Opens the resource dialog over the game hub for many kinds of resource and checks the variables
 * it fills in. All tests but the one for the shop go through Opened, which shows the dialog,
 * copies its variables and closes it, so one test can open it many times and compare plain values.
 * Expected counts come from the player's data or from values sent in through ProcessClientCommand.
 * As the dialog is opened again and again, some tests also check that nothing is carried over from
 * the view before.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/dialogs/ResourceDialog.h"
#include "game/ui/shop/ShopScreen.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eType = ResourceDialog::eType;

class ResourceDialogTest : public ClientTest {
protected:
    ResourceDialogTest() {
        // Opened expects the hub on top again after closing the dialog, so no test may begin
        // before the hub is there.
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    /// Opens the dialog as `open` asks, and closes it again once its variables are read.
    Dictionary Opened(const std::function<void()>& open) {
        open();
        SettleScreens();
        EXPECT_EQ(TopScreen(), "ResourceDialog");
        const auto dialog = Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("ResourceDialog");
        // The values are copied out because the dialog is closed before the caller reads them.
        // Just the names listed here are copied, so a check on another variable needs its name
        // added first.
        Dictionary shown;
        for (const char* name : {"state", "type", "description", "num_owned", "fuel_type", "event_fuel_type",
                                 "fuel_amount", "program_points_key", "show_full_program_info"})
            shown.Set(name, dialog->GetVariable(name));
        TapObject("CloseResource");
        EXPECT_EQ(TopScreen(), "GameHUBScreen");
        return shown;
    }
};

TEST_F(ResourceDialogTest, GettingMoreOfACurrencyOpensTheShopAtItsTab) {
    for (const auto [resource, tab] :
         {std::pair{eResourceType::cash, "cash"}, {eResourceType::gems, "gems"}, {eResourceType::credits, "credits"}}) {
        ResourceDialog::Show(RewardsDefinition::Item::eType::resource, resource);
        SettleScreens();
        TapObject("GetMore");
        ASSERT_EQ(TopScreen(), "ShopScreen") << tab;
        EXPECT_EQ(Screens().GetComponentOnScreen<ShopScreen>("ShopScreen")->CurrentTab(), tab);
        // One step back from the shop reaches the hub, which shows that the dialog did not stay
        // open underneath. It also puts the next currency on the same starting point.
        PressBack();
        EXPECT_EQ(TopScreen(), "GameHUBScreen") << tab;
    }
}

TEST_F(ResourceDialogTest, EachFuelShowsItsModesCountAndAnUnknownOneNone) {
    // GetFuel asks for this argument; the test uses only the count that it returns.
    float wait = 0;
    const struct {
        std::string context;
        // The expected fuel_amount. For quick_match it is -1, which marks a context without a
        // count, while fuel_type is still put together from the name as quick_match_fuel.
        int fuel;
    } cases[] = {
        {"campaign", PlayerData::GetCampaignData()->Fuel.GetFuel(wait)},
        {"league", PlayerData::GetTieredLeagueData()->Fuel.GetFuel(wait)},
        {"stadiums", PlayerData::GetStadiumsModeData()->GetFuel(wait)},
        {"quick_match", -1},
    };
    for (const auto& c : cases) {
        const Dictionary shown = Opened([&] { ResourceDialog::ShowFuel(c.context); });
        EXPECT_EQ(shown.Get("state"), "fuel") << c.context;
        EXPECT_EQ(shown.Get("fuel_type"), c.context + "_fuel");
        EXPECT_EQ(shown.Get("event_fuel_type"), "standard") << c.context;
        EXPECT_EQ(shown.Get("fuel_amount"), c.fuel) << c.context;
    }
    // The fuel was forgotten on closing: a kind opens its own view.
    EXPECT_EQ(Opened([] { ResourceDialog::Show(eType::xp, eResourceType::NUM); }).Get("state"), "xp");
}

TEST_F(ResourceDialogTest, AnEventWithoutItsLeagueSaysSoAndShowsNoFuel) {
    const Dictionary shown = Opened([] { ResourceDialog::ShowFuel("event"); });
    // The missing league is logged once and the dialog opens all the same, in its fuel state but
    // without the event's fuel type.
    EXPECT_EQ(TakeErrors("ResourceDialog initialised with no LeagueData available"), 1);
    EXPECT_EQ(shown.Get("state"), "fuel");
    EXPECT_NE(shown.Get("fuel_type"), "event_fuel");
}

TEST_F(ResourceDialogTest, PointsShowThePlayersOwnScore) {
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "setPlayerStadiumsModeData", Json::Write(Dictionary{{"total_trophies", 37}}), nullptr);
    EXPECT_EQ(Opened([] { ResourceDialog::Show(eType::trophies, eResourceType::NUM); }).Get("num_owned"), 37);

    // The player may have no score in the league yet; the dialog then has to show 0.
    const auto league = PlayerData::GetTieredLeagueData()->PlayerScore();
    EXPECT_EQ(Opened([] { ResourceDialog::Show(eType::league_points, eResourceType::NUM); }).Get("num_owned"),
              league ? league->m_score : 0);

    const Dictionary squad = Opened([] { ResourceDialog::Show(eType::squad_points, eResourceType::NUM); });
    EXPECT_EQ(squad.Get("description"), "TEXT_ResourceDescription_squad_points") << "outside a clan, it scores";
    EXPECT_EQ(squad.Get("num_owned"), 0);
}

TEST_F(ResourceDialogTest, PassPointsAreThoseOfTheFirstPassWhileItShows) {
    const Dictionary shown = Opened([] { ResourceDialog::Show(eType::program_points, eResourceType::NUM); });
    // Which branch runs depends on the player's data. While the first pass shows, it takes the
    // place of the seasonal one: key, count and the full information switch together, so each
    // branch checks all three.
    if (PlayerData::GetFtueTaskData()->ShowFtuePass()) {
        EXPECT_EQ(shown.Get("program_points_key"), "FtueProgramPoints");
        EXPECT_EQ(shown.Get("show_full_program_info"), false);
        EXPECT_EQ(shown.Get("num_owned"), PlayerData::GetFtueTaskData()->Points());
    } else {
        EXPECT_EQ(shown.Get("program_points_key"), "ProgramPoints");
        EXPECT_EQ(shown.Get("show_full_program_info"), true);
        EXPECT_EQ(shown.Get("num_owned"), PlayerData::GetSeasonalProgramData()->Points());
    }
}

TEST_F(ResourceDialogTest, ACrateCountsTheCratesInTheSlotsThatItNames) {
    // Four crates carry only a kind and a tier, and three also name stadium_1. The two families
    // must be counted apart, though both contain the words silver and gold.
    const List crates{Dictionary{{"id", "crate_silver_tier_1"}},     Dictionary{{"id", "crate_silver_tier_1"}},
                      Dictionary{{"id", "crate_silver_tier_10"}},    Dictionary{{"id", "crate_gold_tier_2"}},
                      Dictionary{{"id", "stadium_1_silver_tier_2"}}, Dictionary{{"id", "stadium_1_silver_tier_3"}},
                      Dictionary{{"id", "stadium_1_gold_tier_2"}}};
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "setPlayerStadiumsModeData", Json::Write(Dictionary{{"crates", crates}}), nullptr);
    // A stadium names its crates after itself, at the tier of its place on the ladder.
    const auto& stadiums = StadiumsModeParams::Instance()->m_stadiums;
    // The place on the ladder counts from 1, so the first stadium's silver means
    // crate_silver_tier_1, owned twice, and the second's gold means crate_gold_tier_2, owned once.
    // The second's silver finds 0, because the only silver crate of tier 2 belongs to stadium_1.
    const struct {
        std::string id;
        int owned;
    } cases[] = {
        {"crate_silver_tier_1", 2},  // not the tier-10 crate, whose id begins with this one
        {"crate_silver", 3},         // a kind alone, of any tier
        {"crate_gold_tier_2", 1},
        {"crate_platinum_tier_1", 0},
        {stadiums.at(0).m_id + "_silver", 2},
        {stadiums.at(1).m_id + "_gold", 1},
        {stadiums.at(1).m_id + "_silver", 0},
        {"stadium_1_silver", 2},
        {"stadium_1_gold_tier_2", 1},
    };
    // An id without a tier adds up all tiers of its own family. crate_silver gives 2 of tier 1
    // plus 1 of tier 10, so 3, and leaves out the two silver crates of stadium_1, which
    // stadium_1_silver counts.
    for (const auto& [id, owned] : cases) {
        const Dictionary shown = Opened([id] { ResourceDialog::ShowByDefId(eType::pack, id); });
        EXPECT_EQ(shown.Get("num_owned"), owned) << id;
        EXPECT_EQ(shown.Get("description").ToString(), "TEXT_ResourceDescription_crate") << id;
    }
    // A pack whose id only has a crate inside it is a pack of the player's rewarded packs.
    for (const char* id : {"silver_pack", "league_crate_gold"}) {
        const Dictionary shown = Opened([id] { ResourceDialog::ShowByDefId(eType::pack, id); });
        // The number of rewarded packs is cast to int to be compared with the dialog's value. The
        // empty description on the next line shows that the id was not taken for a crate.
        EXPECT_EQ(shown.Get("num_owned"), static_cast<int>(PlayerData::GetPacksData()->GetNumRewardedPacks(id))) << id;
        EXPECT_EQ(shown.Get("description").ToString(), "") << id;
    }
}

TEST_F(ResourceDialogTest, AViewWithoutADescriptionShowsNoneOfTheViewBefore) {
    // Opened only for what it might leave behind, so its result is not used. The avatar and pack
    // views that follow have no description of their own and must clear the old text.
    Opened([] { ResourceDialog::Show(eType::resource, eResourceType::gems); });
    for (const auto& open :
         std::vector<std::function<void()>>{[] { ResourceDialog::ShowByDefId(eType::avatar, "avatar_1"); },
                                            [] { ResourceDialog::ShowByDefId(eType::pack, "silver_pack"); }})
        EXPECT_EQ(Opened(open).Get("description").ToString(), "");
}

}  // namespace
}  // namespace Tests
