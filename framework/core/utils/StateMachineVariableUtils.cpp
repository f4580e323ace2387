#include "framework/core/utils/StateMachineVariableUtils.h"

#include "engine/graph/StateMachine.h"
#include "framework/core/Assert.h"

namespace KW::StateMachineVariableUtils {
namespace {

using Engine::eVariableKind;
using Engine::Value;

GraphVariable* FindOfKind(const Machine& fsm, std::string_view name, eVariableKind kind) {
    GraphVariable* variable = fsm->Variables().Find(name);
    if (!variable) {
        Assert::LogError("Couldn't find fsm variable " + std::string(name), fsm->GetSceneObject().Get());
    } else if (variable->Kind() != kind) {
        throw Engine::ConversionError("The fsm variable " + variable->Name() + " is not " + Engine::EnumName(kind));
    }
    return variable;
}

void Set(const Machine& fsm, std::string_view name, eVariableKind kind, const Value& value) {
    if (GraphVariable* variable = FindOfKind(fsm, name, kind)) variable->Set(value);
}

template <class T>
T Get(const Machine& fsm, std::string_view name, eVariableKind kind, T fallback) {
    const GraphVariable* variable = FindOfKind(fsm, name, kind);
    return variable ? variable->Get().To<T>() : fallback;
}

}  // namespace

GraphVariable* FindVariable(GraphVariables& variables, std::string_view variableName) {
    return variables.Find(variableName);
}

Value GetVariableValue(const GraphVariable* variable) { return variable ? variable->Get() : Value(); }

void SetVariableFromObject(GraphVariables& variables, std::string_view variableName, const Value& obj) {
    if (GraphVariable* variable = variables.Find(variableName)) variable->Set(obj);
}

void SetVariableFromObject(const Machine& fsm, std::string_view variableName, const Value& obj) {
    SetVariableFromObject(fsm->Variables(), variableName, obj);
}

void SetVariablesFromCollection(GraphVariables& variables, const Engine::Dictionary& collection) {
    for (const auto& [name, value] : collection) SetVariableFromObject(variables, name, value);
}

void SetVariablesFromCollection(const Machine& fsm, const Engine::Dictionary& collection) {
    SetVariablesFromCollection(fsm->Variables(), collection);
}

void SetBoolVariable(const Machine& fsm, std::string_view variableName, bool value) {
    Set(fsm, variableName, eVariableKind::Bool, value);
}

void SetIntVariable(const Machine& fsm, std::string_view variableName, int value) {
    Set(fsm, variableName, eVariableKind::Int, value);
}

void SetFloatVariable(const Machine& fsm, std::string_view variableName, float value) {
    Set(fsm, variableName, eVariableKind::Float, value);
}

void SetStringVariable(const Machine& fsm, std::string_view variableName, std::string_view value) {
    Set(fsm, variableName, eVariableKind::Text, value);
}

bool GetBoolVariable(const Machine& fsm, std::string_view variableName, bool defaultValue) {
    return Get(fsm, variableName, eVariableKind::Bool, defaultValue);
}

int GetIntVariable(const Machine& fsm, std::string_view variableName, int defaultValue) {
    return Get(fsm, variableName, eVariableKind::Int, defaultValue);
}

float GetFloatVariable(const Machine& fsm, std::string_view variableName, float defaultValue) {
    return Get(fsm, variableName, eVariableKind::Float, defaultValue);
}

std::string GetStringVariable(const Machine& fsm, std::string_view variableName, std::string_view defaultValue) {
    return Get(fsm, variableName, eVariableKind::Text, std::string(defaultValue));
}

}  // namespace KW::StateMachineVariableUtils
