/*
 * Checks match rules on small, separate objects: gameplay mods, random draws, the clock,
 * difficulty values and offensive plays. Many tests build their object with Read, which passes
 * JSON through the type's own Serialise, and then compare the results of one or two methods.
 * Several of those methods advance a position or a clock, so the order of calls within a test is
 * part of what is checked.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/core/DictSerialiser.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/GameplayMods.h"
#include "game/matchsetup/difficulty/MatchDifficulty.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "tests/support/framework/FrameworkTest.h"

namespace {

using namespace Brim;
using Engine::Vector3;
using MatchRulesTest = Tests::FrameworkTest;

// T needs a default constructor and a Serialise that accepts a DictReader. The reader lives only
// for this call, while the record is returned by value.
template <class T>
T Read(std::string_view json) {
    T record;
    KW::DictReader reader(json);
    record.Serialise(reader);
    return record;
}

// The argument is the inside of the JSON list: empty for no mods, comma-separated for several. The
// fixed id and string value are what the text test below falls back on and prints.
GameplayMods Mods(const std::string& mods) {
    return Read<GameplayMods>(R"({"id": "storm", "string_values": ["Q2"], "mods": [)" + mods + "]}");
}

TEST_F(MatchRulesTest, ModsDecideHowTheMatchOpens) {
    using enum ePlayState;
    // A down that is not a number counts as no down, so "soon" still opens with the kick-off
    // preparation. A numeric down skips the kick-off, and an explicit start_state decides the
    // opening state in the last case.
    for (const auto& [mods, state] :
         {std::pair{"", KickOffPrep},
          {R"({"type": "possession", "value": "opponent"})", SimulationKickoff},
          {R"({"type": "down", "value": "soon"})", KickOffPrep},
          {R"({"type": "down", "value": 1}, {"type": "possession", "value": "x"})", SimulationOpponentPossession},
          {R"({"type": "down", "value": 4}, {"type": "start_state", "value": "PROMPT_PUNT"})", Punt4thDownChoice}})
        EXPECT_EQ(Mods(mods).StartGameState.PlayState, state) << mods;

    const InGameState third = Mods(R"({"type": "down", "value": 3}, {"type": "scrimmage_yards", "value": "20"},
                                      {"type": "yards_to_down", "value": 7})")
                                  .StartGameState;
    // Downs are stored from zero, so 3 becomes 2 and 0 becomes -1. The target is the scrimmage
    // line plus the yards to go, 20 + 7 = 27, and the "20" given as text counts as a number.
    EXPECT_EQ(std::tie(third.Down, third.TargetYards, third.PlayState), std::tuple(2, 27, Prep));
    EXPECT_EQ(Mods(R"({"type": "down", "value": 0})").StartGameState.Down, -1);

    InGameState live;
    live.PlayState = Snap;
    // Applied to a state already in play, the mods set the quarter, stored from zero, but must
    // leave the play state at Snap. The unknown type is reported and does not stop the quarter
    // from being applied.
    Mods(R"({"type": "quarter", "value": 2}, {"type": "fog", "value": 4})").Apply(live, false);
    EXPECT_EQ(TakeErrors("fog"), 1);
    EXPECT_EQ(std::tie(live.Quarter, live.PlayState), std::tuple(1, Snap));
}

TEST_F(MatchRulesTest, TheMatchsOwnDrawsLeaveTheSharedStreamWhereItWas) {
    // This is a copy, so drawing from it predicts the shared generator's next value without moving
    // it. Had GameRandom drawn from the shared one, the two would no longer agree.
    Engine::Random expected = Engine::Random::Shared();
    const float first = GameRandom::Value();
    for (int draw = 0; draw < 10; ++draw) EXPECT_LT(GameRandom::Range(0, 4), 4);
    EXPECT_EQ(Engine::Random::Shared().NextFloat(), expected.NextFloat());
    EXPECT_NE(GameRandom::Value(), first);
}

TEST_F(MatchRulesTest, WindCycles) {
    GameplayMods mods = Mods(R"({"type": "wind_speed", "value": "5,x,10"}, {"type": "wind_direction", "value": 90})");
    // The "x" entry is dropped, leaving 5 and 10, and the third call wraps round to 5. GetWind
    // moves on with every call, so it cannot be used just to peek.
    for (const int expected : {5, 10, 5}) {
        int speed = 0, direction = 0;
        mods.GetWind(speed, direction);
        EXPECT_EQ(std::tie(speed, direction), std::tuple(expected, 90));
    }
}

TEST_F(MatchRulesTest, TheMostSpecificModTextWins) {
    KW::Frontend::Localization::Set("en", Engine::Dictionary{{"T_cup_2", "{quarter} {0}"}, {"T_storm", "Rain"}}, true);
    const GameplayMods mods = Mods(R"({"type": "quarter", "value": 2})");
    // Level 2 has its own text, T_cup_2. Level 3 has none and falls back to T_storm, named after
    // the mods' id.
    EXPECT_EQ(mods.BuildGameplayModString("T", "cup", 2), "Q2 Q2");
    EXPECT_EQ(mods.BuildGameplayModString("T", "cup", 3), "Rain");
    EXPECT_FALSE(mods.BuildGameplayModString("T", "cup", "", 3));
}

TEST_F(MatchRulesTest, ACopiedRealTimeClockRunsDownToZero) {
    InGameState start, live;
    start.SetTimeRemaining(10);
    start.SetIsRealtime(true);
    // The 100 seconds before the copy must not count: the copied clock starts at the moment of
    // copying. After 12 further seconds the remaining time stops at 0, while the elapsed time runs
    // on to 12.
    Engine::Time::Skip(100);
    live.CopyFrom(start);
    for (const auto& [remaining, elapsed] : {std::pair{4, 6}, {0, 12}}) {
        Engine::Time::Skip(6);
        live.SyncRealTime();
        EXPECT_FLOAT_EQ(live.TimeRemaining(), remaining);
        EXPECT_FLOAT_EQ(live.TimeElapsed(), elapsed);
    }
}

TEST_F(MatchRulesTest, DrawsAreSkewedByTheBias) {
    DifficultyBiasedValue value(-1, 1);
    // With no iterations the draw maps straight onto the range: -1 + 0.25 * 2 = -0.5. Positive
    // iterations push it up, 0.5 becoming 0.875 of the range and so 0.75; negative ones pull it
    // down, 0.5 becoming 0.25 and so -0.5.
    for (const auto& [iterations, draw, bias] : {std::tuple{0, 0.25f, -0.5f}, {2, 0.5f, 0.75f}, {-1, 0.5f, -0.5f}}) {
        value.m_biasIterations = iterations;
        EXPECT_FLOAT_EQ(value.BiasOf(draw), bias);
    }
}

TEST_F(MatchRulesTest, AForcedFakeOutIsNeverLongOverdue) {
    auto fakeOut = Read<ForcedFakeOut>(R"({"odds": 50, "max": 51})");
    for (int roll = 0, failures = 0; roll < 2000; ++roll) {
        // Counts the misses since the last success. A streak may reach the maximum of 51 but not
        // pass it.
        failures = fakeOut.Roll() > 0 ? 0 : failures + 1;
        ASSERT_LE(failures, 51);
    }
}

TEST_F(MatchRulesTest, TheNextMatchGoesOnFromTheSameDefenceRoll) {
    MatchDifficulty difficulty = Read<MatchDifficulty>(R"({"defence_rolls": [0.1, 0.2, 0.3]})");
    EXPECT_FLOAT_EQ(difficulty.GetDefenceRoll(), 0.1f);
    // The defaults replace the three rolls with twenty but keep the position, so the next roll
    // comes from index 1 and not from the start.
    difficulty.SetDefaults();
    ASSERT_EQ(difficulty.m_defenceRolls.size(), 20);
    EXPECT_EQ(difficulty.GetDefenceRoll(), difficulty.m_defenceRolls[1]);
}

TEST_F(MatchRulesTest, TheOpponentsBiasFollowsTheScore) {
    auto bias = Read<AdjustedBias>(R"({"difficulty_bias": 0.5, "use_rubberbanding": true, "absolute_target_score": -1,
        "relative_target_score": 8, "relative_target_progress": [0, 1, 1], "catchup_score_bias_range": 10})");
    // A quarter of the way through, the curve gives 0.5, so the target is 7 + 8 * 0.5 = 11. The
    // second score is 10 short of it, a full catch-up range, which adds 1 to the base of 0.5.
    EXPECT_FLOAT_EQ(bias.GetAdjustedBias(7, 1, 0.25f), 1.5f);
    EXPECT_FLOAT_EQ(bias.GetAdjustedBias(0, 30, 1), 0.5f) << "a range of 0 adjusts nothing";
    bias.BotTargetAbsoluteScore = 20;
    // The absolute target now replaces the relative one: 20 short over a range of 10 adds 2, so
    // the adjustment is not capped at 1.
    EXPECT_FLOAT_EQ(bias.GetAdjustedBias(0, 0, 1), 2.5f);
}

TEST_F(MatchRulesTest, PreparingAPlayNamesItsPartsAndTypesTheirRoutes) {
    const auto play = Engine::Make<OffensivePlay>();
    // Returns a copy of the handle, which stays usable when later additions make the container
    // grow, and through which the checks see what Init changed.
    const auto add = [&](eRole role, const std::vector<Vector3>& route) {
        const auto part = play->m_players.emplace_back(Engine::Make<OffensivePlayerPlay>());
        part->m_formation.m_role = role;
        part->m_route = route;
        return part;
    };
    const auto go = add(eRole::wr, {{0, 0, 20}});
    const auto blocker = add(eRole::te, {});
    const auto out = add(eRole::wr, {{0, 0, 5}, {10, 0, 5}});
    play->Init();
    // The second call must change nothing: no further point in the route and no new number in the
    // name.
    play->Init();

    EXPECT_THAT(go->m_route, testing::ElementsAre(Vector3(0, 0, 4), Vector3(0, 0, 20)));
    EXPECT_FALSE(go->ShouldSprintForNode(0));
    EXPECT_TRUE(go->ShouldSprintForNode(1));
    EXPECT_EQ(blocker->ReceiverRouteType, eReceiverRoute::Stop);
    EXPECT_EQ(out->ReceiverRouteType, eReceiverRoute::Angle);
    // Numbering runs per role, so the tight end in between does not count and the second wr is
    // wr_1.
    EXPECT_EQ(out->PositionName, "wr_1");
}

}  // namespace
