/*
 * Tests the seasonal programs with their reward roads and skins, together with the tutorial, clan,
 * achievement and partner tables. The first two tests walk the supplied data and check that points
 * rise and that the texts and pictures it refers to are known. The later ones swap in a small
 * table with SetGameData, fetch the program or partner again and check the rules on it. Skins and
 * promotions depend on the synced clock, so their test data is laid out around the current time
 * with margins that a test run does not use up.
 */
#include <fmt/format.h>
#include "framework/core/SyncedTime.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/config/programs/AchievementParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/config/rewards/PartnerParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using ProgramGameData = GameDataTest;

// Each tier must need more points than the one before, so two equal tiers fail as well. The count
// is checked first because the loop does nothing for a road of no tiers or one.
void ExpectRising(const RewardRoad& road) {
    EXPECT_GT(road.Count(), 0);
    for (int index = 1; index < road.Count(); ++index)
        EXPECT_GT(road.GetReward(index)->m_points, road.GetReward(index - 1)->m_points);
}

// Prints the key when its text is missing, so that a failure inside a loop can be traced to its
// entry.
void ExpectText(const std::string& key) { EXPECT_TRUE(KW::Frontend::Localization::Exists(key)) << key; }

TEST_F(ProgramGameData, RoadsRiseAndEveryTextExists) {
    Spawn<KW::Frontend::LocalizationInit>();
    for (const auto& program : SeasonalProgramsParams::Instance()->m_programs) {
        ExpectText("TEXT_ProgramName_" + program->m_id);
        ExpectRising(program->m_rewardRoad);
        ExpectRising(program->m_premiumRewardRoad);
    }
    ExpectRising(TutorialParams::Instance()->m_ftueRewardRoad);
    for (const auto& task : TutorialParams::Instance()->m_ftueTaskData)
        ExpectText("TEXT_TaskDescription_" + task.m_taskType);
    // A role's name is already a whole text key, whereas the other keys here are put together from
    // a prefix and an id.
    for (const auto& role : ClanParams::Instance()->m_clanRoles) ExpectText(role.m_roleName);
    for (const eAchievementType type : Engine::EnumValues<eAchievementType>()) {
        // NUM is a value of the enum but not an achievement, so it is passed over before its
        // definition is looked up.
        if (type == eAchievementType::NUM) continue;
        ExpectText("TEXT_" + AchievementParams::Instance()->GetAchievementDefinition(type).m_description);
    }
}

TEST_F(ProgramGameData, EveryTileOfTheShippedRoadsAndEveryProgramsScreensWearAPictureThatExists) {
    // A picture's full name is the program's id, a slash and the picture, so each program needs
    // its own set.
    const auto expectPictures = [](const std::string& id, std::initializer_list<const char*> pictures) {
        for (const char* picture : pictures)
            EXPECT_TRUE(KW::Frontend::TextureManager::IsKnownName(id + "/" + picture)) << id << "/" << picture;
    };
    for (const auto& program : SeasonalProgramsParams::Instance()->m_secondaryPrograms)
        expectPictures(program->m_id, {"activity_about_image", "activity_feature_image", "panel_secondary_background",
                                       "panel_secondary_icon"});
    for (const auto& program : SeasonalProgramsParams::Instance()->m_programs) {
        expectPictures(
            program->m_id,
            {"program_popup_background", "livehub_background_image", "program_popup_foreground", "livehub_about_image",
             "livehub_feature_image", "activity_about_image", "activity_feature_image",
             "panel_gamehub_program_background", "panel_gamehub_program_icon", "panel_gamehub_shop_background",
             "panel_primary_background", "panel_primary_icon", "program_popup_info_foreground",
             "program_popup_info_background_free", "program_popup_info_background_premium"});
        // The program's page has a backdrop only where its skin names one.
        const auto* backdrop = program->GetActiveSkin("activity_background_image", 0);
        // ASSERT and not EXPECT, because the next line reads through the pointer.
        ASSERT_TRUE(backdrop) << program->m_id;
        expectPictures(program->m_id, {backdrop->m_value.c_str()});
        for (const bool premium : {false, true}) {
            // The tier count is that of the longer road, so on the shorter one the loop also asks
            // for tiers past its end. Those must get a picture too, the road's default.
            for (int tier = 0; tier < program->GetTierCount(); ++tier) {
                const std::string image = program->GetBackgroundImage(tier, premium);
                EXPECT_TRUE(KW::Frontend::TextureManager::IsKnownName(image)) << image;
            }
        }
    }
}

TEST_F(ProgramGameData, AProgramWearsItsLatestSkinThatHasBegun) {
    SetGameData("seasonal_programs", R"({"programs": {"p": {"id": "p", "skinning": [
        {"id": "hub", "start_time_offset": 0, "value": "first"}, {"id": "hub", "start_time_offset": 3600, "value": "second"},
        {"id": "other", "start_time_offset": 0, "value": "other"}]}}})");
    const auto program = SeasonalProgramsParams::Instance()->GetProgram("p");
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // A skin's offset counts in seconds from the program's start. After 10 seconds only the offset
    // 0 has passed; after 4000 the offset 3600 has passed too, and the later skin wins. A program
    // that starts in 10 seconds wears none. The skin with the id "other" must not be picked in any
    // of these cases.
    for (const auto& [startedAgo, skin] : {std::pair{10.0, "first"}, {4000.0, "second"}, {-10.0, ""}}) {
        const auto* active = program->GetActiveSkin("hub", now - startedAgo);
        EXPECT_EQ(active ? active->m_value : "", skin) << startedAgo;
    }
}

TEST_F(ProgramGameData, TheLongerRoadLeadsAndATierWithoutALookOfItsOwnWearsItsRoadsDefault) {
    SetGameData("seasonal_programs", R"({"programs": {"p": {"id": "p",
        "default_premium_gradient_overlay_color": "#0000FF",
        "reward_road": [{"points": 0}, {"points": 100, "background": "gold", "gradient_overlay_color": "#FF0000"}],
        "premium_reward_road": [{"points": 0}, {"points": 50}, {"points": 150}]}}})");
    const auto program = SeasonalProgramsParams::Instance()->GetProgram("p");
    // Compares addresses, because the road itself has to be returned and not an equal copy. Here
    // the premium road leads with three tiers against two.
    EXPECT_EQ(&program->GetLongestRewardRoad(), &program->m_premiumRewardRoad);
    EXPECT_EQ(program->GetTierCount(), 3);
    EXPECT_EQ(program->GetMaxPoints(), 150);
    // Progress is measured on the longer road: 25 of the 50 points between its first two tiers is
    // 0.5. On the free road, where the step is 100, it would be 0.25.
    EXPECT_FLOAT_EQ(program->GetNextProgress(0, 25), 0.5f);
    EXPECT_EQ(program->GetNextProgress(2, 1000), 0) << "the last tier leads nowhere";
    // An index past the last tier asks for the points of the whole road.
    EXPECT_EQ(program->GetPointsToComplete(7), 150);

    EXPECT_EQ(program->GetBackgroundImage(0, false), "p/program_popup_rewardroad_background_free");
    // A tier's own background is given without the program's id, which is put in front here.
    EXPECT_EQ(program->GetBackgroundImage(1, false), "p/gold");
    // The premium road ends at tier 2, yet tier 5 is answered with that road's default and not
    // with an error.
    EXPECT_EQ(program->GetBackgroundImage(5, true), "p/program_popup_rewardroad_background_premium");
    EXPECT_EQ(program->GetGradientOverlayColor(1, false), (Engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(program->GetGradientOverlayColor(0, false)) << "the free road has no colour of its own";
    // Neither this tier nor its neighbours name a colour, so the premium default #0000FF applies,
    // fully opaque.
    EXPECT_EQ(program->GetGradientOverlayColor(2, true), (Engine::Color{0, 0, 1, 1}));

    // The same check the other way round, with three free tiers against one premium. The program
    // has to be fetched again, as the new table brings a new definition.
    SetGameData("seasonal_programs", R"({"programs": {"p": {"id": "p",
        "reward_road": [{"points": 0}, {"points": 10}, {"points": 20}], "premium_reward_road": [{"points": 0}]}}})");
    const auto longerFree = SeasonalProgramsParams::Instance()->GetProgram("p");
    EXPECT_EQ(&longerFree->GetLongestRewardRoad(), &longerFree->m_rewardRoad);
}

TEST_F(ProgramGameData, APartnersPromotionIsCurrentOnlyInsideItsWindowAndNextOnlyBeforeIt) {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // The doubled braces are literal braces to fmt, and the numbered fields let one time serve
    // several promotions. The times are written as whole seconds. "running" has 100 seconds on
    // either side of now, which leaves room for rounding and for the test's own duration.
    SetGameData("primegaming", fmt::format(R"({{"promos": [
        {{"promo_id": "later", "start_ts": {0:.0f}, "finish_ts": {1:.0f}, "deeplink": "brim://later"}},
        {{"promo_id": "running", "start_ts": {2:.0f}, "finish_ts": {3:.0f}}},
        {{"promo_id": "soon", "start_ts": {4:.0f}, "finish_ts": {1:.0f}}},
        {{"promo_id": "over", "start_ts": {5:.0f}, "finish_ts": {2:.0f}}}]}})",
                                           now + 9000, now + 99000, now - 100, now + 100, now + 5000, now - 900));
    const auto prime = PrimeGamingParams::Instance();
    EXPECT_EQ(prime->GetCurrentPromo()->m_promoId, "running");
    // Two promotions are still to come. The one that starts first is next, in 5000 seconds against
    // 9000, although the other is listed before it.
    EXPECT_EQ(prime->GetNextPromo()->m_promoId, "soon");
    // A link counts as valid before its promotion has begun.
    EXPECT_TRUE(prime->IsValidDeeplink("brim://later"));
    EXPECT_FALSE(prime->IsValidDeeplink(""));

    SetGameData("amazonmarketplace", R"({"promos": [{"promo_id": "old", "start_ts": 1, "finish_ts": 2}]})");
    const auto marketplace = AmazonMarketplaceParams::Instance();
    // A promotion that has finished is neither current nor next.
    EXPECT_FALSE(marketplace->GetCurrentClaimDefintion() || marketplace->GetNextClaim());
    // Each partner knows only the links of its own table, so the one accepted above is refused
    // here.
    EXPECT_FALSE(marketplace->IsValidDeeplink("brim://later"));
    EXPECT_FALSE(marketplace->IsValidDeeplink(""));
}

}  // namespace
}  // namespace Tests
