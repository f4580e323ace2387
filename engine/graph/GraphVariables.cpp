/*
 * Holds the named values of a graph and converts whatever is stored to the kind that the variable
 * was made with. Construction and Set share one conversion, so the kind holds from the start.
 */
#include "engine/graph/GraphVariables.h"

#include <algorithm>

namespace Engine {
namespace {

template <class T>
Value Converted(const Value& value) {
    // Null skips the conversion and becomes the type's default, such as 0 for int.
    return value.IsNull() ? T() : value.To<T>();
}

Value Converted(const Value& value, eVariableKind kind) {
    switch (kind) {
        case eVariableKind::Bool: return Converted<bool>(value);
        case eVariableKind::Int: return Converted<int>(value);
        case eVariableKind::Float: return Converted<float>(value);
        case eVariableKind::Text: return Converted<std::string>(value);
        case eVariableKind::Color: return Converted<Color>(value);
        case eVariableKind::Vector2: return Converted<Vector2>(value);
        case eVariableKind::Vector3: return Converted<Vector3>(value);
        case eVariableKind::Quaternion: return Converted<Quaternion>(value);
        case eVariableKind::Rect: return Converted<Rect>(value);
        case eVariableKind::Object: break;
    }
    // An object variable takes the value as it is, null included.
    return value;
}

}  // namespace

GraphVariable::GraphVariable(std::string name, eVariableKind kind)
    : m_name(std::move(name)), m_kind(kind), m_value(Converted({}, kind)) {}

// The conversion comes before the assignment, so a throw leaves the old value in place.
void GraphVariable::Set(const Value& value) { m_value = Converted(value, m_kind); }

GraphVariable* GraphVariables::Find(std::string_view name) {
    const auto variable = std::ranges::find(m_variables, name, &GraphVariable::Name);
    // The pointer leads into the vector, so a later Add may invalidate it.
    return variable != m_variables.end() ? &*variable : nullptr;
}

GraphVariable& GraphVariables::At(std::string_view name) {
    GraphVariable* variable = Find(name);
    if (!variable) throw std::out_of_range("The graph has no variable " + std::string(name));
    return *variable;
}

}  // namespace Engine
