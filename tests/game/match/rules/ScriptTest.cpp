/*
 * Builds small scripts in code, runs them, and reads the outcome from a trace of text, from script
 * variables and from the match state. Run appends its sections as a new Start event, calls Init
 * and runs it; the delegate adds the first operand's text of each action that reaches the host to
 * the string returned. The last Start event overrides those before it, so a test can call Run
 * again and again on one definition. Sections added with Define take effect at the next Init, so
 * they go before the Run that needs them.
 */
#include "game/match/rules/Script.h"

#include "game/matchsetup/InGameState.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using enum eScriptAction;
using V = eScriptVariable;

// The four fields are the variable, its name, its number and its text. None makes a constant and
// Custom a script variable found by name; the other values used here read the state of the game.
ScriptVariable Number(float number) { return {V::None, "", number, ""}; }
ScriptVariable Text(std::string text) { return {V::None, "", 0, std::move(text)}; }
ScriptVariable Var(std::string name) { return {V::Custom, std::move(name), 0, ""}; }
ScriptVariable Var(V variable) { return {variable, "", 0, ""}; }
/// Leaves a trace of having run.
ScriptAction Say(std::string text) { return {StartSimulation, {Text(std::move(text))}}; }
// The fields are the else flag, the flag that lets one passing condition suffice, the conditions,
// the subsections and the actions.
ScriptSection Do(std::vector<ScriptAction> actions) { return {false, false, {}, {}, std::move(actions)}; }
ScriptSection If(ScriptCondition condition, std::vector<ScriptAction> actions) {
    return {false, false, {std::move(condition)}, {}, std::move(actions)};
}
ScriptSection Else(ScriptSection section) {
    section.m_else = true;
    return section;
}

// Both lean on Down being 0 in a fresh m_state; a test that sets Down turns their results round.
const ScriptCondition kTrue{Var(V::Down), eScriptComparison::Equal, Number(0)};
const ScriptCondition kFalse{Var(V::Down), eScriptComparison::GreaterThan, Number(0)};

class Interpreter : public EngineTest {
protected:
    Interpreter() {
        using enum eScriptVariableType;
        m_definition->m_id = "test";
        // Each Run starts from these values again, so one case's writes to X don't reach the next.
        // A list is written as text with commas.
        m_definition->m_variables = {{"X", Float, 2.5f, ""},
                                     {"PEER", Float, 0, ""},
                                     {"NAME", String, 0, "qb"},
                                     {"LIST", FloatList, 0, "4,5.5,6"}};
        m_definition->m_curves = {{"double", Engine::Curve::Linear(0, 0, 10, 20)}};
    }

    // Adds the event without calling Init.
    static void Define(ScriptDefinition& script, std::string name, std::vector<ScriptSection> sections) {
        script.m_sections.push_back({eScriptEvent::Custom, std::move(name), std::move(sections)});
    }

    /// Runs these as the Start event, and returns what they said.
    std::string Run(std::vector<ScriptSection> sections) {
        // Sections are kept from one Run to the next, which is why the newest must win.
        m_definition->m_sections.push_back({eScriptEvent::Start, "", std::move(sections)});
        EXPECT_TRUE(m_definition->Init());
        return RunAgain();
    }
    /// Runs the last Start event again, or another event.
    std::string RunAgain(eScriptEvent event = eScriptEvent::Start) {
        // Goes without Init, so debug marks and run counts carry on from the run before.
        std::string said;
        m_script->Run(event, m_state,
                      RunActionDelegate::Unowned([&](Script&, const ScriptAction&, ScriptOperands operands) {
                          // An action that reaches the host through here needs at least one
                          // operand, as the first is read each time.
                          said += operands[0].m_string;
                      }));
        return said;
    }

    Engine::Ref<ScriptDefinition> m_definition = Engine::Make<ScriptDefinition>();
    Engine::Ref<Script> m_script = Engine::Make<Script>(m_definition);
    InGameState m_state;
};

TEST_F(Interpreter, RunsTheFirstPassingSectionOfEachChain) {
    // The first condition fails, so "b" runs and closes the chain to "c". A section without else,
    // like "d", starts a new chain.
    EXPECT_EQ(Run({If(kFalse, {Say("a")}), Else(If(kTrue, {Say("b")})), Else(Do({Say("c")})), Do({Say("d")})}), "bd");
    // Break leaves its section, yet the section still counts as passed, so the else after it is
    // skipped.
    EXPECT_EQ(Run({Do({Say("a"), {Break, {}}, Say("b")}), Else(Do({Say("c")})), Do({Say("d")})}), "ad");
    // With the second flag set, one passing condition is enough, but an empty list has none and
    // fails. Without the flag all must pass, so "c" fails on kFalse.
    EXPECT_EQ(Run({{false, true, {}, {}, {Say("a")}},
                   {false, true, {kFalse, kTrue}, {}, {Say("b")}},
                   {false, false, {kTrue, kFalse}, {}, {Say("c")}}}),
              "b");
    // Subsections run before the section's own actions, and a Stop inside one ends the whole
    // event, "b" and "c" included.
    EXPECT_EQ(Run({{false, false, {}, {Do({Say("a")})}, {Say("b")}}}), "ab");
    EXPECT_EQ(Run({{false, false, {}, {Do({Say("a"), {Stop, {}}})}, {Say("b")}}, Do({Say("c")})}), "a");
}

TEST_F(Interpreter, ComparesNumbersTextsAndPlayStates) {
    using enum eScriptComparison;
    m_state.PlayState = ePlayState::Runner;
    m_script->AdditionalGameState.BallHolderRole = eRole::qb;
    // Play states and roles compare by their names as text. NAME is less than 1 because its number
    // is 0, X (2.5) falls short of the 3 timeouts, and a comparison with a constant on its left
    // never passes, even 0 with 0.
    const std::pair<ScriptCondition, bool> cases[] = {
        {{Var(V::PlayState), Equal, Text("Runner")}, true},
        {{Var(V::PlayState), Equal, Text("Snap")}, false},
        {{Var(V::BallHolderRole), Equal, Var("NAME")}, true},
        {{Var("NAME"), NotEqual, Text("rb")}, true},
        {{Var("NAME"), LessThan, Number(1)}, true},
        {{Var("X"), LessThanOrEqual, Number(2.5f)}, true},
        {{Var("X"), GreaterThanOrEqual, Var(V::TimeoutsRemaining)}, false},
        {{Number(0), Equal, Number(0)}, false}};
    for (int i = 0; const auto& [condition, passes] : cases)
        EXPECT_EQ(Run({If(condition, {Say("y")})}) == "y", passes) << i++;
}

TEST_F(Interpreter, Calculates) {
    // X is 2.5 at the start of each case. Round gives 2, not 3; as an index it means 2, so the 8
    // lands in the last place of LIST. Wrapping -4 around a size of 3 leaves -1, as the remainder
    // keeps its sign, and a list that doesn't exist leaves X untouched.
    const std::pair<std::vector<ScriptAction>, float> cases[] = {
        {{{Decrement, {Var("X"), Var(V::TimeoutsRemaining)}}}, -0.5f},
        {{{Multiply, {Var("X"), Number(4)}}, {Divide, {Var("X"), Number(5)}}}, 2},
        {{{Max, {Var("X"), Number(7)}}, {Min, {Var("X"), Number(9)}}}, 7},
        {{{Round, {Var("X")}}}, 2},
        {{{Ceil, {Var("X")}}}, 3},
        {{{SampleCurve, {Var("X"), Number(3), Text("double")}}}, 6},
        {{{SetListAtIndex, {Var("LIST"), Var("X"), Number(8)}}, {GetListAtIndex, {Var("X"), Var("LIST"), Number(2)}}},
         8},
        {{{GetListSize, {Var("X"), Var("LIST")}}}, 3},
        {{{ClampToValidIndex, {Var("X"), Var("LIST")}}}, 2},
        {{{Set, {Var("X"), Number(-4)}}, {WrapAroundListSize, {Var("X"), Var("LIST")}}}, -1},
        {{{GetListSize, {Var("X"), Var("NO_LIST")}}}, 2.5f}};
    for (const auto& [actions, expected] : cases) {
        Run({Do(actions)});
        EXPECT_FLOAT_EQ(*m_script->FindFloat("X"), expected) << Engine::EnumName(actions.back().m_action);
    }
}

TEST_F(Interpreter, HandsTheHostEachOperandAsItsActionExpectsIt) {
    // Carries both a number and a text, to show which of them an action passes on: SetHudFloat
    // drops the text of its second operand, while SetHudString and FocusFriendlyRole keep both.
    const ScriptVariable labelled{V::None, "", 3, "three"};
    // (action, its operands, what the host is given: number and text of each)
    const std::tuple<ScriptAction, std::vector<ScriptVariableData>> cases[] = {
        {{SetHudFloat, {Var("NAME"), labelled}}, {{0, "qb"}, {3, ""}}},
        {{SetHudString, {labelled, Var("X")}}, {{3, "three"}, {2.5f, ""}}},
        {{UpdateScrimmageToBall, {Var("X")}}, {{2.5f, ""}}},
        {{FocusFriendlyRole, {Text("qb,rb"), labelled}}, {{0, "qb,rb"}, {3, "three"}}}};
    for (const auto& [action, expected] : cases) {
        m_definition->m_sections.push_back({eScriptEvent::Start, "", {Do({action})}});
        ASSERT_TRUE(m_definition->Init());
        std::vector<ScriptVariableData> given;
        m_script->Run(eScriptEvent::Start, m_state,
                      RunActionDelegate::Unowned([&](Script&, const ScriptAction&, ScriptOperands operands) {
                          given.assign(operands.begin(), operands.end());
                      }));
        m_definition->m_sections.clear();
        // Ends the test on a difference in size, since the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(given.size(), expected.size()) << Engine::EnumName(action.m_action);
        for (size_t i = 0; i < given.size(); ++i) {
            EXPECT_EQ(given[i].m_number, expected[i].m_number) << Engine::EnumName(action.m_action) << " " << i;
            EXPECT_EQ(given[i].m_string, expected[i].m_string) << Engine::EnumName(action.m_action) << " " << i;
        }
    }
}

TEST_F(Interpreter, WritesToTheMatchState) {
    m_state.SetPlayerScore(10);
    // 10 - 0.5 is stored as 9, without the fraction. Yards to the end zone put the line at 50 - 10
    // = 40, and the yards remaining are counted from there, 40 + 4 = 44, so the order of these two
    // matters. A clock flag of 2 does not stop the clock.
    Run({Do({{Increment, {Var(V::PlayerScore), Number(-0.5f)}},
             {Set, {Var(V::YardsToEndzone), Number(10)}},
             {Set, {Var(V::YardsRemaining), Number(4)}},
             {Set, {Var(V::IsClockStopped), Number(2)}},
             {Set, {Var(V::PlayState), Text("Safety")}},
             {Set, {Var(V::BallYards), Number(1)}},
             {Set, {Number(1), Number(1)}},
             {LogError, {Var("X")}}})});
    EXPECT_EQ(m_state.PlayerScore(), 9);
    EXPECT_EQ(m_state.ScrimmageYards, 40);
    EXPECT_EQ(m_state.TargetYards, 44);
    EXPECT_FALSE(m_state.IsClockStopped);
    EXPECT_EQ(m_state.PlayState, ePlayState::Safety);
    // The two refused writes are logged without ending the section, or the LogError after them
    // would not have reported X.
    for (const char* error : {"Variable BallYards can't be used in action Set", "No variable supplied for Set", "2.5"})
        EXPECT_EQ(TakeErrors(error), 1) << error;
}

TEST_F(Interpreter, TakesEventsFromTheLastFallbackAndCanRunTheOneItOverrides) {
    const auto first = Engine::Make<ScriptDefinition>(), last = Engine::Make<ScriptDefinition>(),
               deep = Engine::Make<ScriptDefinition>();
    // A later fallback goes before an earlier one, and that includes its own fallbacks: E comes
    // from deep, through last, although first has one too.
    m_definition->FallbackScripts = {first, last};
    last->FallbackScripts = {deep};
    Define(*first, "E", {Do({Say("first")})});
    // An event is looked up as its last section; the one that a section overrides is the first.
    Define(*deep, "E", {Do({Say("deep"), {Stop, {}}})});
    Define(*deep, "E", {Do({Say("later deep"), {Stop, {}}})});
    const ScriptSection trigger = Do({{TriggerCustomEvent, {Text("E")}}, Say("after")});
    // Stop ends the event that triggered E as well, so "after" is not heard.
    EXPECT_EQ(Run({trigger}), "later deep");
    Define(*m_definition, "E", {Do({Say("own "), {TriggerFallbackFlow, {}}})});
    EXPECT_EQ(Run({trigger}), "own deep");
}

TEST_F(Interpreter, RunsTheSectionThatOverridesTheOthersAsTheSectionsStoodAtInit) {
    using enum eScriptEvent;
    const auto first = Engine::Make<ScriptDefinition>(), last = Engine::Make<ScriptDefinition>();
    m_definition->FallbackScripts = {first, last};
    const auto handle = [](ScriptDefinition& script, eScriptEvent event, std::string name, std::string text) {
        script.m_sections.push_back({event, std::move(name), {Do({Say(std::move(text))})}});
    };
    std::string said;
    const auto say = RunActionDelegate::Unowned(
        [&](Script&, const ScriptAction&, ScriptOperands operands) { said += operands[0].m_string; });
    // The Update, the custom event E and the developer's command E.
    const auto runAll = [&] {
        said.clear();
        m_script->Run(Update, m_state, say);
        said += "|";
        m_script->Run(std::string("E"), m_state, say);
        said += "|";
        m_script->RunDebug("E", m_state, say);
        return said;
    };

    // With no sections and no Init yet, all three calls run nothing and do no harm.
    EXPECT_EQ(runAll(), "||");
    handle(*first, Update, "", "first");
    handle(*last, Update, "", "last");
    handle(*first, Update, "", "first again");
    handle(*first, Custom, "E", "custom");
    handle(*last, Debug, "E", "command");
    ASSERT_TRUE(m_definition->Init());
    // "first again" was added later than "last" but sits in the earlier fallback, so it loses. The
    // custom event and the developer's command share the name E and are still looked up apart.
    EXPECT_EQ(runAll(), "last|custom|command");
    EXPECT_EQ(RunAgain(BallInAir), "");

    handle(*m_definition, Update, "", "own");
    handle(*m_definition, Update, "", "own again");
    handle(*m_definition, Custom, "E", "own custom");
    ASSERT_TRUE(m_definition->Init());
    // The script's own sections override the fallbacks', the later of two wins, and the command is
    // still found in last.
    EXPECT_EQ(runAll(), "own again|own custom|command");
}

TEST_F(Interpreter, AnErrorEndsOnlyItsOwnEventAndRecursionIsCutOff) {
    // LIST has indices 0 to 2, so index 3 raises an error before "b". The log names it as action
    // 2, counted from 1.
    Define(*m_definition, "Bad", {Do({Say("a"), {GetListAtIndex, {Var("X"), Var("LIST"), Number(3)}}, Say("b")})});
    // The failed event and the unknown one both return to the section that triggered them, which
    // goes on to "c".
    EXPECT_EQ(Run({Do({{TriggerCustomEvent, {Text("Bad")}}, {TriggerCustomEvent, {Text("Gone")}}, Say("c")})}), "ac");
    EXPECT_EQ(TakeErrors("ScriptException in test/Bad/2 (GetListAtIndex)"), 1);
    EXPECT_EQ(TakeErrors("Custom event Gone not found in script test"), 1);

    const ScriptAction again{TriggerCustomEvent, {Text("Loop")}};
    // Loop triggers itself twice, so its calls would double at each level if the cut-off ended
    // just the deepest one. A single error shows that the whole run is given up.
    Define(*m_definition, "Loop", {Do({again, again})});
    Run({Do({again})});
    EXPECT_EQ(TakeErrors("nested too deeply"), 1);
    // The nesting count does not carry over into the next run.
    EXPECT_EQ(Run({Do({Say("well")})}), "well");
}

TEST_F(Interpreter, MarksWhatTheLastRunReachedAndNothingOfTheRunBefore) {
    ScriptSection outer = If(kTrue, {Say("outer")});
    outer.m_subsections = {If(kTrue, {Say("inner ")})};
    EXPECT_EQ(Run({outer}), "inner outer");
    // Taken after Run, whose push_back can move the sections; RunAgain adds none, so the
    // references stay good.
    const RootSection& root = m_definition->m_sections.back();
    const ScriptSection& inner = root.m_sections[0].m_subsections[0];
    EXPECT_EQ(inner.m_conditions[0].DebugState, eScriptDebugState::Pass);
    EXPECT_EQ(inner.m_actions[0].DebugState, eScriptDebugState::Pass);

    // Down 1 makes the outer condition fail. All below it must go back to None, or a Pass from the
    // earlier run would look like part of this one.
    m_state.Down = 1;
    EXPECT_EQ(RunAgain(), "");
    EXPECT_EQ(root.m_sections[0].m_conditions[0].DebugState, eScriptDebugState::Fail);
    EXPECT_EQ(root.m_sections[0].m_actions[0].DebugState, eScriptDebugState::None);
    EXPECT_EQ(inner.m_conditions[0].DebugState, eScriptDebugState::None);
    EXPECT_EQ(inner.m_actions[0].DebugState, eScriptDebugState::None);
}

TEST_F(Interpreter, KeepsWhatEachSectionWasGivenAtItsLastRunForDevelopers) {
    const auto fallback = Engine::Make<ScriptDefinition>();
    fallback->m_id = "base";
    m_definition->FallbackScripts = {fallback};
    Define(*fallback, "E", {Do({Say("e")})});
    m_state.Down = 2;
    Run({Do({{TriggerCustomEvent, {Text("E")}}})});
    m_state.Down = 3;
    RunAgain(eScriptEvent::Update);  // Handled nowhere, and still counted.

    // Start and Update count as two runs; the custom event triggered inside Start is not a third.
    EXPECT_EQ(m_script->DebugRunCount, 2);
    EXPECT_EQ(m_script->DebugGameState.Down, 3);
    const ScriptRootInspection* start = m_script->LastRunOf(*m_definition, m_definition->m_sections.back());
    const ScriptRootInspection* custom = m_script->LastRunOf(*fallback, fallback->m_sections.back());
    ASSERT_TRUE(start && custom);
    // Each record holds the state as it was when its section ran, so Down stays 2 here while
    // DebugGameState has moved on to 3.
    EXPECT_EQ(start->gameState.Down, 2);
    EXPECT_EQ(custom->eventName, "E");
    EXPECT_EQ(custom->gameState.Down, 2);
    // A section is found only together with the definition that holds it.
    EXPECT_EQ(m_script->LastRunOf(*m_definition, fallback->m_sections.back()), nullptr);
}

TEST_F(Interpreter, SendsAChangedVariableOnceAndTakesThePeers) {
    const ScriptAction add{Increment, {Var("X"), Number(1)}};
    // Registers X to be sent, "Changed" as the event for news from the peer, and PEER as the place
    // for the peer's value. The two additions make one message with the final value, 2.5 + 1 + 1 =
    // 4.5.
    Run({Do({{NetSyncVariable, {Var("X"), Text("Changed"), Var("PEER")}}, add, add})});
    EXPECT_EQ(Tests::Required(m_script->CheckForNetSync(), "a change to send").m_number, 4.5f);
    EXPECT_FALSE(m_script->CheckForNetSync());
    // The peer's 9 goes into PEER and the event's name comes back; NAME was never registered, so
    // it yields an empty name.
    EXPECT_EQ(m_script->NetSyncVariable("X", "", 9), "Changed");
    EXPECT_EQ(*m_script->FindFloat("PEER"), 9);
    EXPECT_EQ(m_script->NetSyncVariable("NAME", "", 1), "");
}

}  // namespace
}  // namespace Tests
