/*
 * Steps a simulated opponent through a match with no field drawn, and checks where the ball, the
 * clock and the commentary end up. Tests prepare the shared m_state (clock, score, quarter), run
 * one step with RunStep, and read the new line back from m_state. Settings and gameplay mods
 * belong to the match setup, so they have to be changed before the step that should obey them.
 * Yards run from -50 to 50: the opponent plays towards -50 and the player towards 50.
 */
#include "game/match/rules/GameSimulation.h"

#include "framework/presentation/localisation/Localization.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/rules/Commentator.h"
#include "game/match/rules/OpponentDrive.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;

/// A simulation of the match that has been set up, with no field under it.
class Simulation : public MatchTest {
protected:
    /// The drives are rolled down by down unless a test asks for the defence tests.
    Simulation() { Settings().m_useDefenceTest = false; }

    // A reference into the match's own configuration, so what a test writes here is what later
    // steps and drives work with.
    static SimulationSettings& Settings() { return MatchSetup().GameplayConfig->m_simulationSettings; }

    static void Read(auto& record, const char* json) {
        KW::DictReader reader(json);
        record.Serialise(reader);
    }

    /// Runs one step from that line, and returns the next.
    ePlayState RunStep(ePlayState state, int scrimmage) {
        // The line goes in through m_state before Init. GoToNextState then overwrites both of its
        // arguments: the local state, which is returned, and m_state.ScrimmageYards, which tests
        // read afterwards.
        m_state.ScrimmageYards = scrimmage;
        m_simulation->Init(m_state);
        m_simulation->StartSimulation(state, false);
        m_simulation->GoToNextState(state, m_state.ScrimmageYards);
        return state;
    }

    void UseDefenceTests() {
        // Emptied first, so that the three scenarios below are the only ones that can be drawn.
        Settings().m_defenceScenarios.clear();
        Settings().m_defenceCallouts.clear();
        // A progress chance of 1 makes a drive in "far" (0 to 50) always move on to "near" (-49 to
        // -1), which names "far" as the zone before it.
        Read(Settings(), R"({"use_defence_test": true, "show_defence_test_screen": false,
            "defence_zones": [{"id": "far", "min_distance": 0, "max_distance": 50, "next_zone": "near",
                               "min_chance_progress": 1, "max_chance_progress": 1},
                              {"id": "near", "min_distance": -49, "max_distance": -1, "prev_zone": "far"}],
            "defence_probabilities": [{"chances": [{"min": 10, "base": 30, "max": 60}, {}]}]})");
        // Alike except for their ids, so a repeated draw shows up as a repeated id.
        for (const char* id : {"a", "b", "c"}) {
            DefenceScenario& scenario = Settings().m_defenceScenarios.emplace_back();
            Read(scenario, R"({"max_card_delta": 200, "min_distance": -50,
                "intro": [{"commentary": "TEXT_Commentary_Simulation_BreakAway_Player", "player_callout": -1}],
                "results": [{"outcome": "Touchdown"}, {"outcome": "Intercept", "use_remaining_chance": true}]})");
            scenario.m_id = id;
            // Two equal roles on the defending side let a test see that two different players fill
            // them.
            scenario.m_playerRoles = {{{eRole::cb}}, {{eRole::cb}}};
            scenario.m_opponentRoles = {{{eRole::wr}}};
        }
        m_state.SetTimeRemaining(100);
    }

    InGameState m_state;
    Engine::Handle<GameSimulation> m_simulation = Spawn<GameSimulation>();
};

TEST_F(Simulation, ACalloutNamesOnlyARareCardThatIsNoStandInAndSaysItsRole) {
    std::vector<Engine::Ref<PlayerStats>> receivers;
    for (const auto& player : MatchSetup().OpponentTeam()->m_players) {
        if (player->m_role != eRole::wr) continue;
        player->m_rarity = BrimItem::eRarity::common;
        player->IsShadowPlayer = false;
        receivers.push_back(player);
    }
    ASSERT_GE(receivers.size(), 2u);
    const auto pick = [] { return Commentator::GetPlayer(false, eRole::wr); };
    for (int draw = 0; draw < 20; ++draw) EXPECT_FALSE(pick());

    const Engine::Ref<PlayerStats> star = receivers.front();
    star->m_rarity = BrimItem::eRarity::epic;
    // Cleared so that the role checked below must have been set by the pick itself.
    star->AssignedRole = eRole::None;
    int named = 0;
    // A pick may still come back empty with a star available, so the loop accepts nothing or the
    // star, and asks for at least one hit in 40 draws.
    for (int draw = 0; draw < 40; ++draw) {
        const Engine::Ref<PlayerStats> picked = pick();
        EXPECT_TRUE(!picked || picked == star);
        named += picked == star;
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(star->AssignedRole, eRole::wr);

    KW::Frontend::Localization::Set("en", Engine::Dictionary{{"T_callout", "{2} for {3}"}}, true);
    EXPECT_EQ(Commentator::GenerateCommentary("T_callout", star, 7), star->m_name + ", WR for 7");
    EXPECT_EQ(Commentator::GenerateDefenceCommentary("T_callout", star, 7), "<b>" + star->m_name + ", WR</b> for 7");
    star->IsShadowPlayer = true;
    for (int draw = 0; draw < 20; ++draw) EXPECT_FALSE(pick());
    const std::string club =
        KW::Frontend::Localization::Get("TEXT_Short_" + Engine::EnumName(MatchSetup().OpponentTeamId()));
    EXPECT_EQ(Commentator::GenerateDefenceCommentary("T_callout", star, 0), club + " WR for 0");
}

TEST_F(Simulation, AStrongerDefenceConcedesFewerTouchdowns) {
    const auto touchdowns = [](float defence) {
        int count = 0;
        for (int i = 0; i < 500; ++i) {
            const OpponentDrive drive = OpponentDrive::Roll(48, 1000, defence, Settings());
            EXPECT_LE(drive.scrimmage, 49);
            count += drive.ending == OpponentDrive::eEnding::Touchdown;
        }
        return count;
    };
    // Drives are random, so the counts must differ by more than 50 in 500, ten percentage points,
    // which chance alone will rarely produce or hide.
    const int level = touchdowns(0.5f);
    EXPECT_GT(touchdowns(0), level + 50);
    EXPECT_LT(touchdowns(1), level - 50);
    // Against the weakest defence a drive with 1 left on the clock still runs out of time.
    EXPECT_EQ(OpponentDrive::Roll(48, 1, 0, Settings()).ending, OpponentDrive::eEnding::OutOfTime);
}

TEST_F(Simulation, KicksStayOnTheFieldAndNoPossessionBeginsWithoutTime) {
    m_state.SetTimeRemaining(100);
    // The opponent's punt moves from -5 to -40, the 35 yards of the commentary; the player's goes
    // the other way, from 20 to 45.
    EXPECT_EQ(RunStep(SimulationPunt, -5), SimulationHandover);
    EXPECT_EQ(m_state.ScrimmageYards, -40);
    EXPECT_EQ(m_simulation->Commentary(), "The punt goes 35 yards.");
    EXPECT_EQ(RunStep(SimulationPlayerPunt, 20), SimulationOpponentPossession);
    EXPECT_EQ(m_state.ScrimmageYards, 45);
    EXPECT_EQ(RunStep(SimulationFieldGoalFail, -45), Prep);
    EXPECT_EQ(m_state.ScrimmageYards, -30);

    // A punt still leads to the hand-over at 0, and it is the hand-over that ends the quarter
    // instead of starting a possession.
    m_state.SetTimeRemaining(0);
    EXPECT_EQ(RunStep(SimulationPunt, 0), SimulationHandover);
    EXPECT_EQ(RunStep(SimulationHandover, 0), EndOfQuarter);
}

TEST_F(Simulation, TheEndOfAQuarterSaysWhichEndItIs) {
    m_state.SetTimeRemaining(0);
    // Quarters count from 0, so 1 ends the first half and 3 the match.
    for (const auto& [quarter, line] : {std::pair{0, "That's the end of the quarter."},
                                        {1, "That's half-time."},
                                        {2, "That's the end of the quarter."},
                                        {3, "That's full time."}}) {
        m_state.Quarter = quarter;
        EXPECT_EQ(RunStep(SimulationHandover, 0), EndOfQuarter);
        EXPECT_EQ(m_simulation->Commentary(), line) << "in quarter " << quarter;
    }
}

TEST_F(Simulation, AnOvertimeDriveScoresInASecondAndAStepTellsItsEndUntilAnotherBegins) {
    m_state.SetTimeRemaining(100);
    m_simulation->Init(m_state);
    m_simulation->StartSimulation(SimulationOpponentPossession, true);
    // The step stands for 30 of the 100 remaining, leaving 70, and a scale of 30 plays it in one
    // second.
    EXPECT_EQ(m_simulation->TimeScale(), 30);
    EXPECT_EQ(m_simulation->GetNextStateTime(), 70);
    ePlayState state = None;
    int scrimmage = 0;
    ASSERT_TRUE(StepUntil([&] { return m_simulation->UpdateSimulation(state, scrimmage); }, 2));
    // State is reset to None on each pass, so the finished step has to write its result again
    // every time it is asked.
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(state, SimulationTouchdown);
        state = None;
        EXPECT_TRUE(m_simulation->UpdateSimulation(state, scrimmage));
    }
    m_simulation->StartSimulation(SimulationTouchdown, true);
    m_simulation->GoToNextState(state, scrimmage);
    EXPECT_EQ(state, EndOfQuarter);

    // A step that stands for more time than is left takes the clock to 0, and no further.
    Settings().m_puntSecondsMin = 5;
    Settings().m_puntSecondsMax = 10;
    m_state.SetTimeRemaining(3);
    m_simulation->StartSimulation(SimulationPunt, false);
    EXPECT_EQ(m_simulation->GetNextStateTime(), 0);
    EXPECT_GE(m_simulation->TimeScale(), 5);
}

TEST_F(Simulation, TheOpponentKeepsWithinItsCaps) {
    m_state.SetTimeRemaining(100);
    m_state.SetPlayerScore(7);
    // This does not forbid all points: a touchdown stands against the player's 7, but at 6 the
    // extra point would draw level and so fails.
    m_simulation->CanOpponentScore = false;
    EXPECT_EQ(RunStep(SimulationOpponentPossession, -50), SimulationTouchdown);
    m_state.SetOpponentScore(6);
    EXPECT_EQ(RunStep(SimulationOnePointConversion, -50), SimulationOnePointConversionFail);

    m_simulation->CanOpponentScore = true;
    // The cap is now 7 + 1 = 8. From 6, a field goal would make 9 and a touchdown 12, so both are
    // turned down.
    Read(MatchSetup().m_gameplayMods, R"({"mods": [{"type": "max_opponent_score_delta", "value": 1}]})");
    EXPECT_EQ(RunStep(SimulationFieldGoal, -45), SimulationFieldGoalFail);
    EXPECT_EQ(RunStep(SimulationOpponentPossession, -50), SimulationHandover);
    // The ball is handed over somewhere from -40 to -31.
    EXPECT_NEAR(m_state.ScrimmageYards, -35.5, 4.5);
}

TEST_F(Simulation, ADefenceTestWeighsItsPlayersAndDoesNotRepeatItself) {
    UseDefenceTests();
    Brim::DefenceTest& test = m_simulation->DefenceTest();
    m_state.ScrimmageYards = 25;
    std::set<std::string> scenarios;
    for (int i = 0; i < 3; ++i) {
        const auto intro = test.InitScenario(m_state);
        EXPECT_LT(intro.scrimmage, 0);
        EXPECT_EQ(intro.commentary.focusPlayer, test.OpponentPlayers().at(0));
        EXPECT_NE(test.FriendlyPlayers().at(0), test.FriendlyPlayers().at(1));
        scenarios.insert(test.Scenario().m_id);
    }
    EXPECT_EQ(scenarios.size(), 3u);

    // From a base of 30, a delta of 100 is half of the 200 maximum and goes halfway to the
    // minimum: 30 - 20 / 2 = 20. Minus 100 goes halfway to the maximum: 30 + 30 / 2 = 45. 400
    // counts as 200 and gives 10. The second option takes the rest.
    for (const auto [powerDelta, chance] : {std::pair(100, 20), {-100, 45}, {400, 10}}) {
        test.CalculatePercentages(powerDelta);
        EXPECT_EQ(test.Options().at(0).m_chance, chance);
        EXPECT_EQ(test.Options().at(1).m_chance, 100 - chance);
    }

    // With 8 left an ordinary quarter has no room for a test; in quarter 1 just 3 is spent and 5
    // is kept.
    m_state.SetTimeRemaining(8);
    EXPECT_FALSE(test.InitScenario(m_state).hasTest);
    m_state.Quarter = 1;
    EXPECT_EQ(test.InitScenario(m_state).timeSpent, 3) << "Some time is kept at the end of a half";
}

TEST_F(Simulation, ADefenceTestNeverRollsAScoreThatIsCapped) {
    UseDefenceTests();
    // A cap of 5 is below the 6 of a touchdown, which leaves the interception as the one result to
    // roll. Repeating the chain 20 times makes a wrongly allowed touchdown likely to show.
    Read(MatchSetup().m_gameplayMods, R"({"mods": [{"type": "max_opponent_score", "value": 5}]})");
    KW::Frontend::Localization::Set("en", Engine::Dictionary{{"TEXT_Commentary_SimulationInterception", "Picked off"}},
                                    true);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(RunStep(SimulationOpponentPossession, 25), DefenceTestIntro);
        EXPECT_EQ(RunStep(DefenceTestIntro, m_state.ScrimmageYards), DefenceTestOutro);
        EXPECT_GE(m_state.ScrimmageYards, 0) << "Returned to the zone before";
        EXPECT_EQ(RunStep(DefenceTestOutro, m_state.ScrimmageYards), Prep);
        EXPECT_EQ(m_simulation->Commentary(), "Picked off") << "The hand-over tells how the defence won the ball";
    }
}

}  // namespace
}  // namespace Tests
