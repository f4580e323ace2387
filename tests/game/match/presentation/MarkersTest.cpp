#include "engine/assets/LayerNames.h"
#include "engine/render/effects/LineRenderer.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/presentation/markers/GroundLine.h"
#include "game/match/strategy/PlayManager.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Engine::Vector3;

class Markers : public StagedMatchTest {
protected:
    Markers() { StartStagedMatch(); }

    static Engine::Handle<Engine::Transform> Marker(const char* name) {
        return GameUI::Instance()->GetTransform()->Find(name);
    }
    static bool IsShown(const char* name) { return Marker(name)->GetSceneObject()->ActiveInHierarchy(); }
    static size_t RouteLineCount() { return GameUI::Instance()->GetComponentsInChildren<GroundLine>().size(); }
    static Engine::Value MarkOf(const PlayerHandle& player) {
        return player->DataDictionary()->GetVariable("is_active");
    }

    void SetPassingDown() {
        PlayManager& plays = *PlayManager::Instance();
        do SetDown({.target = 10});
        while (plays.LastOffensive->IsRunningPlay);
    }
};

TEST_F(Markers, TheLinesFollowTheDownAndAGainIsMarked) {
    SetDown({.quarter = 1, .scrimmage = 10, .target = 20});
    EXPECT_NEAR(Marker("ScrimmageLine")->Position().z, -9.15f, 1e-3);
    EXPECT_NEAR(Marker("TargetLine")->Position().z, -18.3f, 1e-3);
    RunTo(10.5f);
    EXPECT_FALSE(IsShown("NewScrimmageLine"));

    SetDown({.scrimmage = 10, .target = 20});
    RunTo(14.5f);
    EXPECT_TRUE(IsShown("NewScrimmageLine"));
    EXPECT_NEAR(Marker("NewScrimmageLine")->Position().z, 14 * 0.915f, 1e-3);

    Match().HidePlayers();
    EXPECT_FALSE(IsShown("TargetLine"));
}

TEST_F(Markers, RoutesVanishOnTimeAndReturnWithTheNextDown) {
    using enum GameplayMods::eModType;
    MatchSetup().m_gameplayMods.m_mods = {{play_line_visible_time, "0.5"}, {play_line_visible_time, "soon"}};
    SetPassingDown();
    Match().StartSnap();
    EXPECT_FALSE(StepUntil([] { return RouteLineCount() == 0; }, 0.4));
    EXPECT_TRUE(StepUntil([] { return RouteLineCount() == 0; }, 0.2));
    SetPassingDown();
    EXPECT_GT(RouteLineCount(), 2u);
}

TEST_F(Markers, AnArcRisesAsABallWouldAndFades) {
    GameUI& ui = *GameUI::Instance();
    ui.ShowArc({0, 1, 0}, {8, 1, 16}, 9.8f, 2, ui.m_goalKickArc, 1);
    ASSERT_EQ(ui.m_goalKickArc->positions.size(), 9u);
    EXPECT_LT(Engine::Distance(ui.m_goalKickArc->positions[4], Vector3(4, 5.9f, 8)), 1e-4);
    EXPECT_EQ(ui.m_goalKickArc->positions.back(), Vector3(8, 1, 16));

    ui.FadeArc(0.3f);
    EXPECT_TRUE(StepUntil([&] { return ui.m_goalKickArc->color.a == 0; }, 0.4));
}

TEST_F(Markers, AnAimPicksOutWhoWouldReachTheBall) {
    SetPassingDown();
    const PlayerHandle receiver = Match().GetPlayer(eRole::wr), corner = Match().GetPlayer(eRole::cb);
    EXPECT_EQ(MarkOf(receiver), Engine::Value(true));
    Match().StartSnap();
    ASSERT_TRUE(StepUntil([&] { return receiver->IsLookingToCatch && Match().SnapReceiver()->HasBall; }, 3));

    const auto aimAt = [&](const PlayerHandle& player) {
        Match().SetAim(
            {.player = Match().SnapReceiver(), .targetPos = player->CurrentPos, .aimCentre = player->CurrentPos});
        (void)StepUntil([] { return false; }, 0.03);
    };
    aimAt(corner);
    EXPECT_EQ(MarkOf(corner), Engine::Value("Defender"));
    aimAt(receiver);
    EXPECT_EQ(MarkOf(receiver), Engine::Value("Catcher"));
    EXPECT_TRUE(IsShown("AimRing"));
    Match().GetComponent<ActivePlayerHighlighter>()->CanCatch = false;
    aimAt(receiver);
    EXPECT_EQ(MarkOf(receiver), Engine::Value(true));

    Match().CancelAim();
    EXPECT_TRUE(StepUntil([&] { return !IsShown("AimRing") && MarkOf(corner) == Engine::Value(false); }, 0.1));
}

TEST_F(Markers, TheCarriersRingAndARunnersPathShowThroughThePlayers) {
    const auto layerOf = [](const char* name) {
        return Engine::LayerNames::NameOf(Marker(name)->GetSceneObject()->Layer());
    };
    SetPassingDown();
    EXPECT_EQ(layerOf("ControllerRing/Ring"), "Default");
    Match().StartSnap();
    ASSERT_TRUE(StepUntil([] { return Match().SnapReceiver()->HasBall; }, 3));
    (void)StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(layerOf("ControllerRing/Ring"), "Outline");
    EXPECT_EQ(layerOf("Steering"), "Default");

    HandTo(Match().SnapReceiver(), ePlayState::Runner);
    EXPECT_EQ(layerOf("Steering"), "Outline");
    SetPassingDown();
    EXPECT_EQ(layerOf("Steering"), "Default");
}

}  // namespace
}  // namespace Tests
