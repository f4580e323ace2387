/*
 * Checks setting and reading a state machine's variables by name, with loose values converted to
 * the declared kind.
 */
#include "framework/core/utils/StateMachineVariableUtils.h"

#include "engine/graph/StateMachine.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace KW::StateMachineVariableUtils;

using StateMachineVariableUtilsTest = Tests::FrameworkTest;

TEST_F(StateMachineVariableUtilsTest, ConvertsLooseValuesButHoldsTypedCallsToTheirKind) {
    const auto fsm = Spawn<Engine::StateMachine>();
    fsm->Variables().Add({"score", Engine::eVariableKind::Int});
    fsm->Variables().Add({"team", Engine::eVariableKind::Text});

    // The unknown name is passed over, and the text 21 and the number 49 each change kind.
    SetVariablesFromCollection(fsm, {{"unknown", 1}, {"score", "21"}, {"team", 49}});
    EXPECT_EQ(GetIntVariable(fsm, "score"), 21);
    EXPECT_EQ(GetStringVariable(fsm, "team"), "49");
    EXPECT_THROW(SetVariableFromObject(fsm, "score", "many"), Engine::ConversionError);
    // A typed setter refuses another kind, even for a 1 that would fit.
    EXPECT_THROW(SetFloatVariable(fsm, "score", 1), Engine::ConversionError);

    EXPECT_TRUE(GetBoolVariable(fsm, "won", true));
    EXPECT_EQ(TakeAssertions("Couldn't find fsm variable won"), 1);
}
