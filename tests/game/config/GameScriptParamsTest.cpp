/*
 * Tests how game scripts are looked up, repaired, linked to their fallbacks and searched. Most
 * tests load a few tiny scripts with SetGameData, then examine the resulting tree of scripts,
 * sections, conditions and actions through Params(). Problems in the data are reported as errors
 * that name the script and the event, such as s/E, and the tests count them with TakeErrors.
 */
#include "game/config/match/script/GameScriptParams.h"

#include "game/config/match/GameplayConfiguration.h"
#include "game/config/match/GameplayParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

class ScriptData : public GameDataTest {
protected:
    // The instance is fetched on each call and not kept, so a test that sets the data twice asks
    // for the current one each time.
    static GameScriptParams& Params() { return *GameScriptParams::Instance(); }
};

TEST_F(ScriptData, TheBuiltInScriptsAreFitToRunAndAgreeWithTheTuning) {
    // If two scripts shared an id, the lookup could return only one of them and the comparison
    // would fail for the other.
    for (const auto& script : Params().m_scripts) EXPECT_EQ(Params().GetScript(script->m_id), script);

    const auto script = Params().GetScript("unknown");
    EXPECT_EQ(TakeErrors("Script not found: unknown"), 1);
    EXPECT_EQ(script->m_id, "default");
    const auto config = GameplayParams::Instance()->GetDefaultConfig();
    // These two variables repeat figures from the gameplay config, so changing one side alone
    // fails here.
    EXPECT_EQ(script->GetVariableDefaultValue("FIELD_GOAL_RANGE"), config->m_minScrimmageOfferFieldGoal);
    EXPECT_EQ(script->GetVariableDefaultValue("PUNT_RANGE"), config->m_maxScrimmageOfferPunt);
    EXPECT_FALSE(script->GetVariableDefaultValue("NOTHING"));
}

TEST_F(ScriptData, MistakesAreRepairedAndReportedOnlyForTheCurrentVersion) {
    // The same scripts are loaded twice, first without a version and then as version 2. Each
    // mistake sits in a different piece: an unknown custom variable X, a SampleCurve with too few
    // variables, and a Round given a String.
    const std::string scripts = R"("scripts": [
        {"id": "base", "variables": [{"id": "A"}, {"id": "B"}]},
        {"id": "s", "fallback_ids": ["base"], "variables": [{"id": "B", "type": "String"}], "sections": [
            {"event": "Custom", "custom_event": "E", "sections": [{"subsections": [{
                "conditions": [{"primary": {"variable": "Down"}, "secondary": {"variable": "Custom", "custom": "X"}}],
                "actions": [{"action": "SampleCurve", "variables": [{"variable": "Custom", "custom": "A"}]},
                            {"action": "Round", "variables": [{"variable": "Custom", "custom": "B"}]}]}]}]}]}])";
    SetGameData("gamescript", "{" + scripts + "}");
    EXPECT_EQ(TakeErrors(""), 0);
    const ScriptSection& section = Params().m_scripts.at(1)->m_sections.at(0).m_sections.at(0).m_subsections.at(0);
    // The unknown variable is the secondary one, yet the primary is cleared to None.
    EXPECT_EQ(section.m_conditions.at(0).m_primary.m_variable, eScriptVariable::None);
    // The one variable given is padded to two. A is declared only in "base" and is accepted
    // through the fallback. B is refused because the String declared in "s" takes precedence over
    // the one in "base".
    EXPECT_EQ(section.m_actions.at(0).m_variables.size(), 2u);
    EXPECT_EQ(section.m_actions.at(0).m_variables[0].m_variable, eScriptVariable::Custom);
    EXPECT_EQ(section.m_actions.at(1).m_variables[0].m_variable, eScriptVariable::None);

    // Writing stamps the current version and checks the scripts again. The padding covered index
    // 1, so the complaint is now about index 2.
    EXPECT_EQ(Params().WriteGameData().At("version"), 2);
    EXPECT_EQ(TakeErrors("Insufficient data at index 2 in s/E"), 1);
    EXPECT_EQ(TakeErrors("Invalid secondary variable X"), 1);

    SetGameData("gamescript", R"({"version": 2, )" + scripts + "}");
    EXPECT_EQ(TakeErrors("Invalid secondary variable X in s/E"), 1);
    EXPECT_EQ(TakeErrors("Insufficient data at index 1 in s/E for action SampleCurve"), 1);
    EXPECT_EQ(TakeErrors("Invalid action variable B in s/E for action Round"), 1);
}

TEST_F(ScriptData, ACircleOfFallbacksIsBrokenAndAnUnknownStateRefused) {
    SetGameData("gamescript", R"({"scripts": [
        {"id": "a", "fallback_ids": ["b", "gone"]},
        {"id": "b", "fallback_ids": ["a"], "variables": [{"id": "V", "value": 4}]},
        {"id": "c", "sections": [{"event": "Start", "sections": [
            {"actions": [{"action": "ChangeState", "variables": [{"string": "Lunch"}]}]}]}]}]})");
    // V is declared only in "b", so finding 4 shows that the fallbacks still work once the circle
    // is cut. The search for an Update handler, which neither script has, must also come to an
    // end.
    const auto script = Params().GetScript("a");
    EXPECT_EQ(script->GetVariableDefaultValue("V"), 4);
    EXPECT_FALSE(script->FindHandler(eScriptEvent::Update));
    // A refused script gives nothing at all, unlike an unknown id, which gives the default script.
    EXPECT_FALSE(Params().GetScript("c"));
    EXPECT_EQ(TakeErrors("Fallback script a leads back to b"), 2);
    EXPECT_EQ(TakeErrors("Fallback script not found: gone"), 2);
    EXPECT_EQ(TakeErrors("Unknown play state 'Lunch' in c/Start"), 1);
}

}  // namespace
TEST_F(ScriptData, ASearchMarksThePiecesThatHoldItsTextAndWhatHoldsThem) {
    SetGameData("gamescript", R"({"scripts": [
        {"id": "base", "variables": [{"id": "YARDS"}], "sections": [{"event": "Update", "sections": [{"actions": [
            {"action": "Set", "variables": [{"variable": "Custom", "custom": "YARDS"}, {"number": 3}]}]}]}]},
        {"id": "s", "fallback_ids": ["base"], "sections": [{"event": "Custom", "custom_event": "Gain", "sections": [{
            "conditions": [{"primary": {"variable": "Down"}, "secondary": {"number": 3}}],
            "subsections": [{"conditions": [{"primary": {"variable": "ScrimmageYards"}, "secondary": {"number": 0}}]}],
            "actions": [{"action": "Comment", "variables": [{"string": "fourth"}]}]}]}]}]})");
    // The references below point into the loaded scripts, so the data must not be set again while
    // they are in use.
    ScriptDefinition& script = *Params().GetScript("s");
    const ScriptDefinition& base = *script.FallbackScripts.at(0);
    const RootSection& root = script.m_sections.at(0);
    const ScriptSection& outer = root.m_sections.at(0);
    const ScriptSection& inner = outer.m_subsections.at(0);
    const ScriptAction& set = base.m_sections.at(0).m_sections.at(0).m_actions.at(0);

    using enum eScriptSearchState;
    struct Case {
        const char* text;
        int found;
        std::vector<eScriptSearchState> marks;  ///< s, its root, outer, its condition, inner, its condition, base, set
    };
    // Exact marks a piece that matches itself, Child one that only contains a match. Case is
    // ignored: "yards" finds ScrimmageYards in the inner condition and YARDS in the Set action of
    // the fallback, so the count is 2. "fourth" lies in an action outside the list, so only its
    // holders show. Each search replaces the marks of the last one.
    for (const Case& test : {Case{"yards", 2, {Child, Child, Child, None, Child, Exact, Child, Exact}},
                             Case{"GAIN", 1, {Child, Exact, None, None, None, None, None, None}},
                             Case{"fourth", 1, {Child, Child, Child, None, None, None, None, None}},
                             Case{"base", 1, {Child, None, None, None, None, None, Exact, None}},
                             Case{"", 0, {None, None, None, None, None, None, None, None}}}) {
        EXPECT_EQ(script.MarkSearch(test.text), test.found) << test.text;
        const std::vector<eScriptSearchState> marks{script.SearchState, root.SearchState,
                                                    outer.SearchState,  outer.m_conditions[0].SearchState,
                                                    inner.SearchState,  inner.m_conditions[0].SearchState,
                                                    base.SearchState,   set.SearchState};
        EXPECT_EQ(marks, test.marks) << test.text;
    }
    // A condition's debug labels show a variable by its name and a plain number as text.
    EXPECT_EQ(inner.m_conditions[0].DebugPrimaryVariable, "ScrimmageYards");
    EXPECT_EQ(inner.m_conditions[0].DebugSecondaryVariable, "0");
}

}  // namespace Tests
