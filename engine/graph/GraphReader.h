#pragma once

#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/graph/GraphAction.h"

namespace Engine {

/// Makes the actions of a graph from their elements.
class GraphReader {
public:
    /// References are looked for outwards from `owner`. Without one they stay empty, and only the rest is checked.
    GraphReader(GraphVariables& variables, Handle<SceneObject> owner);

    Ref<GraphAction> ReadAction(const XmlNode& element) const;

private:
    void Bind(GraphAction& action, const XmlAttribute& attribute) const;
    void RequireVariable(const std::string& name, const AssetLocation& location) const;
    void CheckVariableNames(GraphAction& action, const AssetLocation& location) const;

    GraphVariables& m_variables;
    Handle<SceneObject> m_owner;
    std::vector<Handle<SceneObject>> m_roots;
};

}  // namespace Engine
