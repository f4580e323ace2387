/*
 * Hands a dictionary's values to a graph in one pass; the overload for a state machine passes its
 * variables on to the one with the loop.
 */
#include "framework/frontend/binding/FsmDictionaryUtils.h"

#include "engine/graph/StateMachine.h"
#include "framework/core/utils/StateMachineVariableUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"

using namespace Engine;

namespace KW::Frontend::FsmActions::FsmDictionaryUtils {

void SetVariablesFromDataDictionary(GraphVariables& graphVariables, const UIDataDictionary& dictionary) {
    for (const std::string& name : dictionary.m_variableNames) {
        const Value value = dictionary.GetVariable(name);
        // Skipping nulls lets the graph's variable keep its own value.
        if (!value.IsNull()) StateMachineVariableUtils::SetVariableFromObject(graphVariables, name, value);
    }
}

void SetVariablesFromDataDictionary(StateMachine& stateMachine, const UIDataDictionary& dictionary) {
    SetVariablesFromDataDictionary(stateMachine.Variables(), dictionary);
}

}  // namespace KW::Frontend::FsmActions::FsmDictionaryUtils
