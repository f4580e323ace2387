/*
 * Stages a match, drives it through downs, snaps, runs and aims, and checks what is then shown on
 * the ground and over the players. The markers are read back from beneath the GameUI object, as
 * named children or as line components, while a player's highlight is read from his data
 * dictionary. Each test body starts with the match already running, so most of them first set a
 * down and then step time until the state they need is reached. Ring, badge and shortened routes
 * are checked after a step taken with drawing switched on. Tests that alter shared configuration
 * or a player's data put the old values back at their end.
 */
#include "engine/assets/LayerNames.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Frame.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/presentation/markers/GroundLine.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Engine::Vector3;

class Markers : public StagedMatchTest {
protected:
    Markers() { StartStagedMatch(); }

    // The name may be a path such as "ControllerRing/Ring". Callers use the result directly, so
    // the marker has to exist even while it is hidden.
    static Engine::Handle<Engine::Transform> Marker(const char* name) {
        return GameUI::Instance()->GetTransform()->Find(name);
    }
    // Reads the state in the hierarchy, so a marker that is itself on but sits under a
    // switched-off parent counts as hidden.
    static bool IsShown(const char* name) { return Marker(name)->GetSceneObject()->ActiveInHierarchy(); }
    static size_t RouteLineCount() { return GameUI::Instance()->GetComponentsInChildren<GroundLine>().size(); }
    // The variable changes type with the situation: a bool for the plain highlight, or the text
    // "Defender" or "Catcher" during an aim. Comparing whole values therefore checks type and
    // content together.
    static Engine::Value MarkOf(const PlayerHandle& player) {
        return player->DataDictionary()->GetVariable("is_active");
    }

    /// The ring and the badge follow their players in frames that are drawn.
    void StepDrawn() {
        // Drawing is on for this single step only; the other steps of a test run undrawn unless
        // they switch it on themselves.
        Engine::Frame::SetDrawing(true);
        Step();
        Engine::Frame::SetDrawing(false);
    }

    // Sets the down again until the offensive play chosen for it is not a run. SetDown is called
    // at least once, so tests also use this to leave a play in progress and begin a new down.
    void SetPassingDown() {
        PlayManager& plays = *PlayManager::Instance();
        do SetDown({.target = 10});
        while (plays.LastOffensive->IsRunningPlay);
    }
};

TEST_F(Markers, TheLinesFollowTheDownAndAGainIsMarked) {
    // In quarter 1 the lines lie on the negative side of z: 10 * 0.915 = 9.15 and 20 * 0.915 =
    // 18.3. The second down below leaves the quarter at its default and is marked on the positive
    // side.
    SetDown({.quarter = 1, .scrimmage = 10, .target = 20});
    EXPECT_NEAR(Marker("ScrimmageLine")->Position().z, -9.15f, 1e-3);
    EXPECT_NEAR(Marker("TargetLine")->Position().z, -18.3f, 1e-3);
    // A gain of half a yard is too little to be marked.
    RunTo(10.5f);
    EXPECT_FALSE(IsShown("NewScrimmageLine"));

    SetDown({.scrimmage = 10, .target = 20});
    RunTo(14.5f);
    EXPECT_TRUE(IsShown("NewScrimmageLine"));
    // The run ended at 14.5, but the line stands at the whole yard below it: 14 * 0.915 = 12.81.
    EXPECT_NEAR(Marker("NewScrimmageLine")->Position().z, 14 * 0.915f, 1e-3);

    Match().HidePlayers();
    EXPECT_FALSE(IsShown("TargetLine"));
}

TEST_F(Markers, RoutesVanishOnTimeAndReturnWithTheNextDown) {
    using enum GameplayMods::eModType;
    // The same modifier is given twice, the second time with a value that is no number. The time
    // of 0.5 has to hold all the same.
    MatchSetup().m_gameplayMods.m_mods = {{play_line_visible_time, "0.5"}, {play_line_visible_time, "soon"}};
    SetPassingDown();
    Match().StartSnap();
    // The two waits bracket the moment: lines must still be there 0.4 seconds after the snap and
    // be gone 0.2 later, a window from 0.4 to 0.6 around the expected 0.5.
    EXPECT_FALSE(StepUntil([] { return RouteLineCount() == 0; }, 0.4));
    EXPECT_TRUE(StepUntil([] { return RouteLineCount() == 0; }, 0.2));
    SetPassingDown();
    EXPECT_GT(RouteLineCount(), 2u);
}

TEST_F(Markers, AReceiversRouteIsPaleUntilHisFirstCatchAndBarredAcrossWhereHeStops) {
    SetPassingDown();
    GameplayConfiguration& config = *InGameModeSetup::Current().GameplayConfig;
    // Switches the split at the first catch on and remembers the former setting, since the
    // configuration outlives this test's down.
    const bool wasEnabled = std::exchange(config.m_enableMinRouteCatchIndex, true);
    PlayerHandle receiver;
    // The last match wins. Four points at least make the last index 3 or more, so that a first
    // catch at 2 falls before the end and leaves a second stretch to check.
    for (const PlayerHandle& player : Match().FriendlyPlayers())
        if (player->Role != eRole::qb && player->VisualRoute().size() >= 4) receiver = player;
    ASSERT_TRUE(receiver);
    // A reference to the play data the match itself uses: what is written here shows in the next
    // drawing of the routes, and has to be restored afterwards.
    OffensivePlayerPlay& part = *receiver->OffensivePlay;
    const auto saved = std::pair{part.m_minCatchIndex, part.m_routeEnd};
    const std::vector<Vector3> route = receiver->VisualRoute();
    const int last = static_cast<int>(route.size()) - 1;

    // Identifies a line by its first point, raised by the offset at which ground lines are drawn.
    // The points are copied out, so the result stays valid when the routes are redrawn.
    const auto linesFrom = [](Vector3 start) {
        std::vector<std::vector<Vector3>> lines;
        for (const auto& line : GameUI::Instance()->GetComponentsInChildren<Engine::LineRenderer>()) {
            if (!line->GetComponent<GroundLine>() || line->positions.empty()) continue;
            if (Engine::Distance(line->positions.front(), start + GroundLine::HEIGHT_OFFSET) < 1e-4f)
                lines.push_back(line->positions);
        }
        return lines;
    };
    // A first catch inside the route, exactly at its end and beyond it. For a route of four
    // points, last is 3 and the cases are 2, 3 and 6, which split at 2, 3 and 3.
    for (const int firstCatch : {2, last, last + 3}) {
        SCOPED_TRACE(testing::Message() << "first catch at " << firstCatch << " of " << last);
        part.m_minCatchIndex = firstCatch;
        part.m_routeEnd = eRouteEndBehaviour::Stop;
        // Raising the change into Prep by hand has the routes drawn again from the altered data,
        // without a new down that could choose another play.
        Match().m_onPlayStateChanged.Raise(ePlayState::Prep, ePlayState::Prep);

        // Up to his first catch, and on from it to the end.
        const int split = std::min(firstCatch, last);
        const auto before = linesFrom(route[0]);
        ASSERT_EQ(before.size(), 1u);
        // Both ends are included, so a split at 2 gives three points: 0, 1 and 2.
        EXPECT_EQ(static_cast<int>(before[0].size()), split + 1);
        const auto after = linesFrom(route[split]);
        EXPECT_EQ(after.size(), split < last ? 1u : 0u);
        // The point of the split belongs to both lines. With last at 3 and the split at 2, the
        // second line has 3 - 2 + 1 = 2 points.
        if (split < last) EXPECT_EQ(static_cast<int>(after[0].size()), last - split + 1);

        // The bar is centred on the end, across the last leg, and 0.4 times as long as that leg.
        const Vector3 leg = Flat(route[last] - route[last - 1]);
        // The cross product with the up axis is level, at right angles to the leg and as long as
        // the leg is on the ground. A fifth of it to each side gives the 0.4: a level leg of 5 has
        // a bar of 2, starting 1 away from the route's end.
        const auto bar = linesFrom(route[last] - glm::cross(route[last] - route[last - 1], Engine::Axis::Up) * 0.2f);
        ASSERT_EQ(bar.size(), 1u);
        ASSERT_EQ(bar[0].size(), 2u);
        EXPECT_NEAR(Engine::Distance(bar[0][0], bar[0][1]), 0.4f * Engine::Length(leg), 1e-3f);
        EXPECT_NEAR(glm::dot(bar[0][1] - bar[0][0], leg), 0, 1e-3f);
        EXPECT_LT(Engine::Distance((bar[0][0] + bar[0][1]) / 2.f, route[last] + GroundLine::HEIGHT_OFFSET), 1e-3f);
    }
    std::tie(part.m_minCatchIndex, part.m_routeEnd) = saved;
    config.m_enableMinRouteCatchIndex = wasEnabled;
}

TEST_F(Markers, ADrawnFrameShortensEachRouteToWhatIsLeftOfIt) {
    SetPassingDown();
    PlayerHandle receiver;
    // Takes the last player who fits. Looping routes are passed over, and so is the quarterback.
    for (const PlayerHandle& player : Match().FriendlyPlayers()) {
        if (player->Role != eRole::qb && player->VisualRoute().size() >= 3 &&
            player->OffensivePlay->m_routeEnd != eRouteEndBehaviour::Loop)
            receiver = player;
    }
    ASSERT_TRUE(receiver);
    // Copied before the snap, to be compared later with where the player has got to and where his
    // line then begins.
    const Vector3 start = receiver->VisualRoute().front();
    // Gives the points of the first ground line that begins at the given point, or an empty list
    // if there is none.
    const auto lineFrom = [](Vector3 point) -> std::vector<Vector3> {
        for (const auto& line : GameUI::Instance()->GetComponentsInChildren<Engine::LineRenderer>()) {
            if (line->GetComponent<GroundLine>() && !line->positions.empty() &&
                Engine::Distance(line->positions.front(), point + GroundLine::HEIGHT_OFFSET) < 1e-3f)
                return line->positions;
        }
        return {};
    };
    Match().StartSnap();
    // Two units of headway put the rest of the route well clear of its old start, far more than
    // the tolerance of 1e-3 by which lines are told apart.
    ASSERT_TRUE(StepUntil([&] { return Engine::Distance(receiver->CurrentPos, start) > 2; }, 3));
    Engine::Frame::SetDrawing(true);
    Step();
    Engine::Frame::SetDrawing(false);
    // Read straight after the drawn step, with no time passing between, so it describes the same
    // moment as the line on screen.
    const std::vector<Vector3> left = receiver->GetRemainingRoute();
    ASSERT_GE(left.size(), 2u);
    EXPECT_TRUE(lineFrom(start).empty());
    const std::vector<Vector3> drawn = lineFrom(left.front());
    ASSERT_EQ(drawn.size(), left.size());
    EXPECT_EQ(drawn.back(), left.back() + GroundLine::HEIGHT_OFFSET);
}

TEST_F(Markers, AFreeLineKeepsItsOwnColoursAfterATypedLineAndTakesAtMostItsPoints) {
    SetPassingDown();
    GameUI& ui = *GameUI::Instance();
    // Fetched anew at each call, because clearing and drawing lines changes which of them are in
    // use.
    const auto lines = [&] { return ui.GetComponentsInChildren<Engine::LineRenderer>(); };
    const auto fresh = [&](const std::vector<Vector3>& route) {
        for (const auto& line : lines())
            if (!line->positions.empty() && line->positions.front() == route[0] + GroundLine::HEIGHT_OFFSET)
                return line;
        return Engine::Handle<Engine::LineRenderer>{};
    };
    // The routes drawn for the down carry their types' colours; a free line taken after them has the renderer's
    // own, which for a route line is none.
    ASSERT_GT(RouteLineCount(), 2u);
    for (const auto& line : lines())
        if (line->GetComponent<GroundLine>()) ASSERT_FALSE(line->gradient.stops.empty());
    const std::vector<Vector3> route = {{40, 0, 1}, {40, 0, 2}, {40, 0, 3}, {40, 0, 4}};
    // Pairs of the limit asked for and the points expected from a route of four: 2 cuts it short,
    // 9 is more than it has and gives all four, and -1 draws no line.
    for (const auto& [maxNodes, expected] : {std::pair{2, 2}, {9, 4}, {-1, 0}}) {
        SCOPED_TRACE(testing::Message() << "at most " << maxNodes);
        // Gives back the lines in use, so that the next one drawn cannot be mistaken for that of
        // the previous round.
        ui.ClearRouteLines();
        ui.DrawLineTo(route, maxNodes, eRole::wr, true);
        if (expected == 0) {
            EXPECT_FALSE(fresh(route));
            continue;
        }
        const auto line = fresh(route);
        ASSERT_TRUE(line);
        EXPECT_EQ(static_cast<int>(line->positions.size()), expected);
        EXPECT_EQ(line->positions.back(), route[expected - 1] + GroundLine::HEIGHT_OFFSET);
        const auto dd = line->GetComponent<KW::Frontend::UIDataDictionary>();
        ASSERT_TRUE(dd);
        EXPECT_EQ(dd->GetVariable("role"), Engine::Value(eRole::wr));
        EXPECT_EQ(dd->GetVariable("is_running_play"), Engine::Value(true));
        EXPECT_EQ(dd->GetVariable("refresh"), Engine::Value(true));
        // The point of the test: no gradient is left over from the typed lines checked above.
        EXPECT_TRUE(line->gradient.stops.empty());
    }
}

TEST_F(Markers, AShadowPlayersBadgeBearsNoNameOrStars) {
    SetPassingDown();
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    // Looked up once and used in both rounds, since one badge serves whichever player it is
    // following.
    const auto badge = KW::SceneObjectUtils::FindChildTransform(GameUI::Instance()->GetTransform(), "Badge", true)
                           ->GetComponent<KW::Frontend::UIDataDictionary>();
    for (const bool isShadow : {false, true}) {
        // Set before the ball is handed over, as the badge is filled in for the new carrier.
        carrier->Stats->IsShadowPlayer = isShadow;
        HandTo(carrier, ePlayState::Runner);
        StepDrawn();
        // Comparing with isShadow checks both directions: a shadow player has an empty name and no
        // stars, and an ordinary one must have a name and at least some stars.
        EXPECT_EQ(badge->GetVariable("name") == Engine::Value(std::string()), isShadow) << isShadow;
        EXPECT_EQ(badge->GetVariable("stars") == Engine::Value(0), isShadow) << isShadow;
        EXPECT_LT(Engine::Distance(badge->GetTransform()->Position(), carrier->Position()), 1e-3f) << isShadow;
        // Passing the ball back makes the next round's hand-over a real change of carrier.
        HandTo(Match().GetPlayer(eRole::qb), ePlayState::Runner);
        StepDrawn();
    }
    carrier->Stats->IsShadowPlayer = false;
}

TEST_F(Markers, TheEndOfTheThirdQuarterKeepsTheLinesAndTheEndOfTheFourthTakesThemAway) {
    // Quarters count from zero here, so 2 is the third and 3 the fourth.
    for (const int quarter : {2, 3}) {
        SetDown({.quarter = quarter, .scrimmage = 10, .target = 20});
        ASSERT_TRUE(IsShown("ScrimmageLine"));
        // The end of the quarter is announced directly, so no play has to be run and no clock to
        // expire.
        Match().m_onPlayStateChanged.Raise(ePlayState::Tackled, ePlayState::EndOfQuarter);
        EXPECT_EQ(IsShown("ScrimmageLine"), quarter != Game::LAST_QUARTER) << quarter;
        EXPECT_EQ(IsShown("TargetLine"), quarter != Game::LAST_QUARTER) << quarter;
    }
}

TEST_F(Markers, AnArcRisesAsABallWouldAndFades) {
    GameUI& ui = *GameUI::Instance();
    ui.ShowArc({0, 1, 0}, {8, 1, 16}, 9.8f, 2, ui.m_goalKickArc, 1);
    ASSERT_EQ(ui.m_goalKickArc->positions.size(), 9u);
    // Nine points make eight equal steps, so index 4 is halfway, at x 4 and z 8. A flight of 2
    // seconds rises for 1, which under 9.8 lifts it by 9.8 * 1 * 1 / 2 = 4.9 above its starting
    // height of 1.
    EXPECT_LT(Engine::Distance(ui.m_goalKickArc->positions[4], Vector3(4, 5.9f, 8)), 1e-4);
    EXPECT_EQ(ui.m_goalKickArc->positions.back(), Vector3(8, 1, 16));

    ui.FadeArc(0.3f);
    // The wait is a little longer than the fade of 0.3, to leave room for whole steps.
    EXPECT_TRUE(StepUntil([&] { return ui.m_goalKickArc->color.a == 0; }, 0.4));
}

TEST_F(Markers, AnAimPicksOutWhoWouldReachTheBall) {
    SetPassingDown();
    const PlayerHandle receiver = Match().GetPlayer(eRole::wr), corner = Match().GetPlayer(eRole::cb);
    EXPECT_EQ(MarkOf(receiver), Engine::Value(true));
    Match().StartSnap();
    // The aim is taken only once the ball has reached the passer and the receiver is ready to
    // catch; earlier there would be nobody to pick out as catcher.
    ASSERT_TRUE(StepUntil([&] { return receiver->IsLookingToCatch && Match().SnapReceiver()->HasBall; }, 3));

    // Aims at the spot where the player is now, so it is called afresh for each check as the
    // players keep moving. The condition that is never met simply lets 0.03 seconds pass for the
    // marks to follow.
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
    // With catching ruled out, the same aim leaves the receiver with the plain highlight he had
    // before the snap.
    Match().GetComponent<ActivePlayerHighlighter>()->CanCatch = false;
    aimAt(receiver);
    EXPECT_EQ(MarkOf(receiver), Engine::Value(true));

    Match().CancelAim();
    // Cancelling must take back both effects: the ring on the ground and the mark on the defender.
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
    // A drawn step is needed here because the ring's position is compared with the carrier's just
    // below.
    StepDrawn();
    EXPECT_EQ(layerOf("ControllerRing/Ring"), "Outline");
    EXPECT_LT(Engine::Distance(Marker("ControllerRing")->Position(), Match().SnapReceiver()->Position()), 1e-3f);
    // Having the ball is not enough for the path: it changes layer only when the holder becomes a
    // runner, as the hand-over below shows.
    EXPECT_EQ(layerOf("Steering"), "Default");

    HandTo(Match().SnapReceiver(), ePlayState::Runner);
    EXPECT_EQ(layerOf("Steering"), "Outline");
    // A new down must undo the change, or the next passer would start with a runner's path.
    SetPassingDown();
    EXPECT_EQ(layerOf("Steering"), "Default");
}

}  // namespace
}  // namespace Tests
