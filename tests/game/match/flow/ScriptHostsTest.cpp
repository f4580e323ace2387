/*
 * Checks the two scripts that run beside a match: the rules script of the match itself and the
 * script of the simulated opponent. Mods are added before StartMatch so that they are there when
 * the match starts. The opponent's tests start a named script, move the match clock by hand and
 * read the score events that it posts to the shared PointHistory. Tests of debug commands add a
 * section to a loaded definition, call Init on it and then run the command by name.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Frame.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/rules/PointHistory.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using eModType = GameplayMods::eModType;

class ScriptHosts : public MatchTest {
protected:
    static AsyncOpponent& Opponent() { return *Match().m_asyncOpponent; }
    static void AddMod(eModType type, std::string value) {
        MatchSetup().m_gameplayMods.m_mods.push_back({type, std::move(value)});
    }
};

TEST_F(ScriptHosts, ModsSetScriptVariablesAndBadOnesAreSkipped) {
    // Only the first two are valid. "many" is no number, UNKNOWN is no variable of the script, and
    // "NEXT" and "NEXT:a:b" do not split into exactly one name and one value, which makes two
    // format errors.
    for (const char* mod : {"TOUCHDOWN_POINTS:9", "NEXT:text", "SAFETY_POINTS:many", "UNKNOWN:1", "NEXT", "NEXT:a:b"})
        AddMod(eModType::script_variable, mod);
    AddMod(eModType::ai_script_variable, "FIELD_GOAL_POINTS:5");
    StartMatch();

    const Script& script = *Match().Rules().GetScript();
    EXPECT_EQ(*script.FindFloat("TOUCHDOWN_POINTS"), 9);
    EXPECT_EQ(*script.FindString("NEXT"), "text");
    EXPECT_EQ(*script.FindFloat("SAFETY_POINTS"), 2);
    // The value 5 was given as an ai_script_variable, so the match's own script keeps its 3.
    EXPECT_EQ(*script.FindFloat("FIELD_GOAL_POINTS"), 3);
    EXPECT_EQ(TakeErrors("Invalid float value for script variable SAFETY_POINTS: many"), 1);
    EXPECT_EQ(TakeErrors("Script variable UNKNOWN not found"), 1);
    EXPECT_EQ(TakeErrors("Invalid script variable format: NEXT"), 2);
}

TEST_F(ScriptHosts, AnOpponentWhoSpendsNoTimeDoesNotHangTheGame) {
    StartMatch();
    // It has no Update, so it never spends time and never finishes.
    Opponent().StartGame("pvp_points");
    Step(3);
    EXPECT_TRUE(Match().IsAsyncOpponentPlaying);
    // Forfeiting has to stop the opponent as well, since one that never finishes would otherwise
    // hold the result back.
    Match().ForfeitGame(Game::eForfeitType::Manual);
    EXPECT_FALSE(Match().IsAsyncOpponentPlaying);
    EXPECT_TRUE(Match().HasSubmittedResults);
}

TEST_F(ScriptHosts, TheOpponentKeepsPaceWithTheMatchClock) {
    StartMatch();
    // With the timer paused, the match clock moves only where the test sets it, so each event can
    // be tied to one of those changes.
    Match().TimerPaused = true;
    Match().State().SetTimeRemaining(600);
    Opponent().StartGame("pvp_opponent");
    // A reference, so the checks below see events that are added later.
    const std::vector<PointHistory::Event>& events = Match().PointHistory().OpponentEvents();
    StepSeconds(1);
    EXPECT_TRUE(events.empty());

    // The clock drops by 300 seconds while the opponent is paused, which must produce nothing.
    // Once released, it catches up within two steps.
    Opponent().IsPaused = true;
    Match().State().SetTimeRemaining(300);
    StepSeconds(1);
    EXPECT_TRUE(events.empty());
    Opponent().IsPaused = false;
    Step(2);
    ASSERT_FALSE(events.empty());
    // m_gameTime is compared with the time remaining, so a value of at least 300 means the
    // opponent has not played ahead of the clock.
    EXPECT_GE(events.back().m_gameTime, 300);
    EXPECT_TRUE(Match().IsAsyncOpponentPlaying);

    Engine::Frame::NotifyPause(true);
    // The two seconds skipped while the application is paused must be counted in full as pause
    // time.
    Engine::Time::Skip(2);
    Engine::Frame::NotifyPause(false);
    EXPECT_FLOAT_EQ(Opponent().TotalPauseTime(), 2);

    Match().State().SetTimeRemaining(0);
    Step(3);
    EXPECT_FALSE(Match().IsAsyncOpponentPlaying);
    int points = 0;
    for (const PointHistory::Event& event : events) points += event.m_points;
    EXPECT_GT(points, 0);
    // The score must equal the sum of the events, so no points are added without an event or
    // counted twice.
    EXPECT_EQ(Match().OpponentScore(), points);
}

TEST_F(ScriptHosts, AnOpponentsDebugCommandPlaysOnTheMatchAndPostsItsPoints) {
    StartMatch();
    Match().TimerPaused = true;
    Match().State().SetTimeRemaining(600);
    Opponent().StartGame("pvp_opponent");
    ScriptDefinition& script = Opponent().GetScript()->Definition();
    // A variable of type None carries its own value, here the number 7 or a text, while Quarter
    // and Custom refer to something to be read or written.
    const ScriptVariable points{eScriptVariable::None, "", 7, ""};
    const ScriptVariable text{eScriptVariable::None, "", 0, "Points_Debug"};
    const ScriptVariable quarter{eScriptVariable::Quarter, "", 0, ""};
    const ScriptVariable seen{eScriptVariable::Custom, "DOWN", 0, ""};
    // The actions run in order: Set copies the quarter into DOWN, then BankPoints posts 7 points
    // with the text.
    ScriptSection section{
        .m_actions = {{eScriptAction::Set, {seen, quarter}}, {eScriptAction::BankPoints, {points, text, {}}}}};
    script.m_sections.push_back({eScriptEvent::Debug, "Bank", {section}});
    ASSERT_TRUE(script.Init());

    // Changed after the script was started, so DOWN can only be 2 if the command takes in the
    // current match state before it runs.
    Match().State().Quarter = 2;
    const int before = Match().OpponentScore();
    Opponent().RunDebugScriptCommand("Bank");
    EXPECT_EQ(*Opponent().GetScript()->FindFloat("DOWN"), 2);  // it saw the match as it is now
    EXPECT_EQ(Match().OpponentScore(), before + 7);
    const PointHistory::Event& banked = Match().PointHistory().OpponentEvents().back();
    EXPECT_EQ(banked.m_type, PointHistory::eType::Bank);
    EXPECT_EQ(banked.m_text, "Points_Debug");
}

TEST_F(ScriptHosts, TheMatchsOwnScriptRunsNoDebugCommandAndSaysSo) {
    StartMatch();
    ScriptDefinition& script = Match().Rules().GetScript()->Definition();
    const ScriptVariable points{eScriptVariable::None, "", 7, ""};
    const ScriptVariable text{eScriptVariable::None, "", 0, "Points_Debug"};
    script.m_sections.push_back(
        {eScriptEvent::Debug, "Bank", {{.m_actions = {{eScriptAction::BankPoints, {points, text, {}}}}}}});
    ASSERT_TRUE(script.Init());

    std::vector<std::string> warnings;
    const Engine::Object listener;
    // The handler writes to warnings by reference, so that vector is declared before the listener
    // and outlives it.
    Engine::Log::OnMessage().Add(&listener, [&](const Engine::LogMessage& message) {
        if (message.level == Engine::eLogLevel::Warning) warnings.push_back(message.text);
    });
    const int before = Match().PlayerScore();
    // Both the score and the number of events are compared, so points posted without a change of
    // score would show as well.
    const size_t events = Match().PointHistory().PlayerEvents().size();
    Match().Rules().RunDebugCommand("Bank");
    EXPECT_EQ(Match().PlayerScore(), before);
    EXPECT_EQ(Match().PointHistory().PlayerEvents().size(), events);
    // Contains is used because other warnings may be logged during the same test.
    EXPECT_THAT(warnings, testing::Contains("The match's own script runs no developer's command: Bank"));
}

TEST_F(ScriptHosts, EachTenOfAnOpponentsBiasedDrawsFallOnceInEveryTenth) {
    StartMatch();
    Opponent().StartGame("pvp_points");
    ScriptDefinition& script = Opponent().GetScript()->Definition();
    const ScriptVariable roll{eScriptVariable::Custom, "GAIN_POINTS", 0, ""};
    script.m_sections.push_back(
        {eScriptEvent::Debug, "Roll", {{.m_actions = {{eScriptAction::GenerateBiasedRandom, {roll}}}}}});
    ASSERT_TRUE(script.Init());

    // The bias bends each draw r into (b + 1)r - br², which is undone here to find the tenth that r fell in.
    const float bias = Opponent().GetDifficultyBias(*Opponent().GetScript());
    const auto drawnTenth = [&] {
        Opponent().RunDebugScriptCommand("Roll");
        const float bent = *Opponent().GetScript()->FindFloat("GAIN_POINTS");
        // Solves br² - (b + 1)r + bent = 0 for r, taking the root that gives 0 when bent is 0.
        // With b = 0.5 and r = 0.5, bent is 0.625, the square root is 1 and (1.5 - 1) / 1 gives
        // back 0.5, the tenth numbered 5. Near b = 0 the formula would divide by zero, but there
        // bent is already r.
        const float draw = std::abs(bias) < 1e-6f
                               ? bent
                               : ((bias + 1) - std::sqrt((bias + 1) * (bias + 1) - 4 * bias * bent)) / (2 * bias);
        return static_cast<int>(std::floor(draw * 10));
    };
    // Sorting drops the order, which is free to vary. The second round shows that the ten tenths
    // are dealt afresh once they are used up.
    for (int round = 0; round < 2; ++round) {
        std::vector<int> tenths;
        for (int i = 0; i < 10; ++i) tenths.push_back(drawnTenth());
        std::ranges::sort(tenths);
        EXPECT_EQ(tenths, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << round;
    }
}

}  // namespace
}  // namespace Tests
