/*
 * Makes an action from an XML element in two parts: attributes written as `{name}` become bindings
 * to graph variables, and the rest are read as constants. With an owner, references are looked for
 * in its scene; without one, the same path serves as a check of the element. Either way the
 * variables that it names are looked up, so an unknown one fails here and not while the graph
 * runs.
 */
#include "engine/graph/GraphReader.h"

#include <algorithm>

#include "engine/assets/ReferenceReader.h"
#include "engine/core/Text.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

class UnplacedReader final : public FieldReader {
    Value ParseReference(const XmlAttribute& text, const FieldType& type) const override {
        // Only Ref fields are still read. Other references need a scene, and stay empty.
        return type.kind == FieldType::eKind::Ref ? FieldReader::ParseReference(text, type) : Value();
    }
    Value ParseCalls(const XmlAttribute&) const override { return List(); }
};

bool IsBinding(const XmlAttribute& attribute) {
    return attribute.value.starts_with('{') && attribute.value.ends_with('}');
}

}  // namespace

GraphReader::GraphReader(GraphVariables& variables, Handle<SceneObject> owner)
    : m_variables(variables), m_owner(std::move(owner)) {
    if (!m_owner) return;
    for (const Handle<Transform>& root : m_owner->GetScene()->Roots()) m_roots.push_back(root->GetSceneObject());
}

Ref<GraphAction> GraphReader::ReadAction(const XmlNode& element) const {
    XmlNode constants = element;
    // Taken out first, since text such as `{speed}` would not parse for a number field.
    std::erase_if(constants.attributes, IsBinding);
    const Ref<GraphAction> action = m_owner ? ReferenceReader(m_owner, m_roots).Create<GraphAction>(constants)
                                            : UnplacedReader().Create<GraphAction>(constants);
    for (const XmlAttribute& attribute : element.attributes) {
        if (IsBinding(attribute)) Bind(*action, attribute);
    }
    CheckVariableNames(*action, element.location);
    if (m_owner) {
        // Bound fields still hold their initial values here, since a binding is written only when
        // Perform runs.
        if (const std::string error = action->ErrorCheck(*m_owner); !error.empty()) element.location.Fail(error);
    }
    return action;
}

void GraphReader::Bind(GraphAction& action, const XmlAttribute& attribute) const {
    const TypeInfo& type = *TypeInfo::Of(action);
    const FieldInfo* field = FieldReader::FindField(type, attribute.name);
    if (!field) attribute.Fail(std::string(type.ShortName()) + " has no field '" + attribute.name + "'");
    const std::string variable = Trim(attribute.value, "{}");
    RequireVariable(variable, attribute.location);
    action.m_bindings.push_back({field, variable});
}

void GraphReader::RequireVariable(const std::string& name, const AssetLocation& location) const {
    if (!m_variables.Find(name)) location.Fail("unknown graph variable '" + name + "'");
}

void GraphReader::CheckVariableNames(GraphAction& action, const AssetLocation& location) const {
    for (const FieldInfo& field : TypeInfo::Of(action)->fields) {
        if (field.names != "variable") continue;
        const Value names = field.get(static_cast<Object*>(&action));
        for (const Value& name : names.IsList() ? names.AsList() : List{names}) {
            // An empty name is let through, so a field that names a variable may be left unset.
            if (!name.ToString().empty()) RequireVariable(name.AsText(), location);
        }
    }
}

}  // namespace Engine
