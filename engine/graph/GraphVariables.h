#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace Engine {

ENGINE_ENUM(eVariableKind, Bool, Int, Float, Text, Color, Vector2, Vector3, Quaternion, Rect, Object);

/// A named value of a graph, which keeps its kind.
class GraphVariable {
public:
    GraphVariable(std::string name, eVariableKind kind);

    const std::string& Name() const { return m_name; }
    eVariableKind Kind() const { return m_kind; }
    const Value& Get() const { return m_value; }
    /// Converts the value to the variable's kind, or throws ConversionError.
    void Set(const Value& value);

private:
    std::string m_name;
    eVariableKind m_kind;
    Value m_value;
};

class GraphVariables {
public:
    void Add(GraphVariable variable) { m_variables.push_back(std::move(variable)); }

    /// Null when there is none.
    GraphVariable* Find(std::string_view name);
    /// These two throw for an unknown name.
    const Value& Get(std::string_view name) { return At(name).Get(); }
    void Set(std::string_view name, const Value& value) { At(name).Set(value); }

    const std::vector<GraphVariable>& All() const { return m_variables; }

private:
    GraphVariable& At(std::string_view name);

    std::vector<GraphVariable> m_variables;
};

}  // namespace Engine
