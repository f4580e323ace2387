#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace Engine {
class GraphVariable;
class GraphVariables;
class StateMachine;
}  // namespace Engine

/// Reads and writes the variables of a running graph by name.
namespace KW::StateMachineVariableUtils {

using Engine::GraphVariable;
using Engine::GraphVariables;
using Machine = Engine::Handle<Engine::StateMachine>;

/// Null when there is none.
GraphVariable* FindVariable(GraphVariables& variables, std::string_view variableName);
/// A null value for a null variable.
Engine::Value GetVariableValue(const GraphVariable* variable);

// These pass over names that the graph lacks, and throw ConversionError for a value that does not fit its variable.
void SetVariableFromObject(GraphVariables& variables, std::string_view variableName, const Engine::Value& obj);
void SetVariableFromObject(const Machine& fsm, std::string_view variableName, const Engine::Value& obj);
void SetVariablesFromCollection(GraphVariables& variables, const Engine::Dictionary& collection);
void SetVariablesFromCollection(const Machine& fsm, const Engine::Dictionary& collection);

// For these, a missing variable is a failed assertion, and one of another kind throws ConversionError.
void SetBoolVariable(const Machine& fsm, std::string_view variableName, bool value);
void SetIntVariable(const Machine& fsm, std::string_view variableName, int value);
void SetFloatVariable(const Machine& fsm, std::string_view variableName, float value);
void SetStringVariable(const Machine& fsm, std::string_view variableName, std::string_view value);
bool GetBoolVariable(const Machine& fsm, std::string_view variableName, bool defaultValue = false);
int GetIntVariable(const Machine& fsm, std::string_view variableName, int defaultValue = 0);
float GetFloatVariable(const Machine& fsm, std::string_view variableName, float defaultValue = 0.0f);
std::string GetStringVariable(const Machine& fsm, std::string_view variableName, std::string_view defaultValue = {});

}  // namespace KW::StateMachineVariableUtils
