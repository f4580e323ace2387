#pragma once

namespace Engine {
class GraphVariables;
class StateMachine;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace KW::Frontend::FsmActions::FsmDictionaryUtils {

/// Copies each declared variable that has a value into the graph's variable of that name, if there is one.
void SetVariablesFromDataDictionary(Engine::GraphVariables& graphVariables, const UIDataDictionary& dictionary);
void SetVariablesFromDataDictionary(Engine::StateMachine& stateMachine, const UIDataDictionary& dictionary);

}  // namespace KW::Frontend::FsmActions::FsmDictionaryUtils
