/*
 * Runs the defence test, in which the opponent's drive is settled by a roll between weighted
 * outcomes, and checks the screen against the simulation behind it. The settings are read from
 * JSON before the match starts, and one match then plays the test three times, once for each way
 * of stopping the roll. Each pass follows the roll to its outro, compares the data and the list's
 * rows with the simulation's result, and waits for the simulation to end so that the next pass can
 * begin.
 */
#include "engine/ui/RectTransform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/rules/GameSimulation.h"
#include "tests/game/match/hud/HudTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace KW::Frontend;

using DefenceScreen = HudTest;

TEST_F(DefenceScreen, StopsOnTheRolledOutcomeByEachRuleAndTheMatchGoesOn) {
    SimulationSettings& settings = MatchSetup().GameplayConfig->m_simulationSettings;
    KW::DictReader reader(R"({"use_defence_test": true, "show_defence_test_screen": true,
        "defence_probabilities": [{"chances": [{"min": 10, "base": 30, "max": 60}, {}]}],
        "defence_scenarios": [{"title_string": "TEXT_Defending", "max_card_delta": 200, "min_distance": -50,
            "results": [{"outcome": "Touchdown", "alignment": "Negative"},
                        {"outcome": "Intercept", "use_remaining_chance": true}]}]})");
    settings.Serialise(reader);
    // Set after the JSON is read, because the scenario these lines index exists only from then on.
    settings.m_defenceScenarios.at(0).m_playerRoles = {{{eRole::cb}}, {{eRole::cb}}};
    settings.m_defenceScenarios.at(0).m_opponentRoles = {{{eRole::wr}}};
    StartMatch();
    const DefenceTest& test = Match().Simulation().DefenceTest();

    using enum eDefenceStopType;
    for (const eDefenceStopType stop : {Timed, TapDelay, TapInstant}) {
        SCOPED_TRACE(Engine::EnumName(stop));
        settings.m_defenceTestStopType = stop;
        SetDown({.target = 10});
        Match().DebugStartSimulation();
        ASSERT_TRUE(StepUntilState(ePlayState::DefenceTest));
        StepSeconds(0.5);
        ASSERT_TRUE(Shows("Interception"));
        const auto dd = FEScreenManager::Instance()->GetComponentOnScreen<UIDataDictionary>("DefenceTestScreen", false);
        // While the roll is still running, no result is given away.
        EXPECT_EQ(dd->GetInt("result_index"), -1);
        const auto list =
            FEScreenManager::Instance()->GetComponentInChildrenOfScreen<UIBasePopulator>("DefenceTestScreen");

        if (stop != Timed) {
            TapField();  // Skips the introduction, and must not stop the roll.
            StepSeconds(6);
            ASSERT_TRUE(dd->GetBool("show_tap_prompt"));
            TapField();
            StepSeconds(2);
            // Two seconds after the tap the delayed stop is still rolling and the instant one has
            // left the state. The timed roll gets no tap at all and must end by itself within the
            // wait below.
            EXPECT_EQ(State() == ePlayState::DefenceTest, stop == TapDelay);
        }
        ASSERT_TRUE(StepUntil([] { return State() != ePlayState::DefenceTest; }, 10));
        EXPECT_EQ(State(), ePlayState::DefenceTestOutro);
        EXPECT_EQ(dd->GetInt("result_index"), test.RollIndex());
        const Engine::List outcomes = dd->GetVariable("outcomes").AsList();
        ASSERT_EQ(outcomes.Count(), std::ssize(test.Options()));
        for (int i = 0; i < outcomes.Count(); ++i) {
            // Comparing each flag with the index proves that the rolled outcome is selected and
            // that no other one is.
            EXPECT_EQ(outcomes.At(i).AsDictionary().At("is_selected").ToBool(), i == test.RollIndex()) << i;
            EXPECT_EQ(outcomes.At(i).AsDictionary().At("chance").ToFloat(), test.Options()[i].m_percent) << i;
        }
        // The rows, made once for the test and then only given what moves, show the list as it now stands.
        int rows = 0;
        list->IterateActiveItems([&](int index, const Engine::Handle<Engine::RectTransform>& row) {
            const auto shown = row->GetComponent<UIDataDictionary>();
            for (const char* key : {"type", "alignment", "chance", "is_selected"})
                EXPECT_EQ(shown->GetVariable(key), outcomes.At(index).AsDictionary().At(key)) << index << key;
            ++rows;
        });
        EXPECT_EQ(rows, outcomes.Count());
        EXPECT_EQ(dd->GetInt("friendly_power"), test.FriendlyPower());
        // Positive when the player's side is the stronger.
        EXPECT_EQ(dd->GetInt("power_delta"), test.FriendlyPower() - test.OpponentPower());
        ASSERT_TRUE(StepUntil([] { return !Match().IsSimulation(); }, 30));
        EXPECT_FALSE(Shows("Your defense"));
    }
}

}  // namespace
}  // namespace Tests
