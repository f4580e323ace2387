#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/match/presentation/stadium/CrowdManager.h"
#include "game/match/presentation/stadium/EndzoneBannerController.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;

class Stadium : public StagedMatchTest {
protected:
    Stadium() { StartStagedMatch(); }
};

TEST_F(Stadium, EndZonesShowTheClubsUnlessTheirDressingIsAllThere) {
    using eTeam = BrimStructure::eTeam;
    EndzoneBannerController& banners = *EndzoneBannerController::Instance();
    const auto& painted = banners.GetComponent<Engine::Renderer>()->SharedMaterials();
    const auto bannerOf = [](eTeam club) {
        return Engine::Assets::Load<Engine::Material>("Materials/Endzones/M_Endzone_" + Engine::EnumName(club));
    };

    MatchSetup().HomeTeam = eTeam::regents;
    MatchSetup().AwayTeam = eTeam::free_agent;
    banners.Refresh();
    EXPECT_EQ(painted.at(1), bannerOf(eTeam::regents));
    EXPECT_EQ(painted.at(2), bannerOf(static_cast<eTeam>(17)));

    MatchSetup().m_stadiumSetup.m_customisation["end_zones"] = "Nowhere";
    banners.Refresh();
    EXPECT_EQ(TakeAssertions("Failed to find endzone material Nowhere"), 2);
    EXPECT_EQ(painted.at(1), bannerOf(eTeam::regents));
}

TEST_F(Stadium, TheCrowdWarmsToEachTenYardsOnceAndJumpsForATouchdown) {
    CrowdManager& crowd = *CrowdManager::Instance();
    const auto fans = crowd.GetComponentsInChildren<Engine::Animator>();
    const auto allFans = [&](std::string_view state) {
        return std::ranges::all_of(fans, [&](const auto& fan) { return fan->CurrentState().name == state; });
    };
    SetDown({.scrimmage = 30, .target = 40});
    ASSERT_TRUE(StepUntil([&] { return allFans("Sit") && crowd.Target().excitement == 0; }, 4));

    for (const int yards : {-10, 9, 10, 10, 20, 10, 25}) crowd.OnYardsGained(yards);
    EXPECT_NEAR(crowd.Target().excitement, 0.06f + 0.07f, 1e-3);

    RunTo(51);
    EXPECT_TRUE(StepUntil([&] { return allFans("Jump"); }, 1.5));
    EXPECT_EQ(crowd.Target().excitement, 1);
}

}  // namespace
}  // namespace Tests
