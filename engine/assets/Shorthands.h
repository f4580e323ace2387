#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Xml.h"

namespace Engine {

class TypeInfo;

struct ComponentDraft {
    const TypeInfo* type = nullptr;
    std::vector<XmlNode> settings;  ///< Elements that set its fields, in order.
    /// What building the component read from each of its settings, for the next object built from the same draft.
    /// The builder fills it; a draft does not change once it has been built.
    mutable std::vector<KeptFields> read;
};

/// Which field of an object's components one of its attributes set, for the next object built from the same draft.
struct KeptAttribute {
    bool found = false;
    std::size_t component = 0;  ///< Its place among the object's components.
    const FieldInfo* field = nullptr;
    std::optional<Value> value;  ///< As FieldReader::Set keeps it.
};

/// An object of an asset, with its templates and styles expanded, before it is built.
struct ObjectDraft {
    /// Adds the component that the element names, with the element's fields.
    void Add(XmlNode component);
    /// Sets the fields on the component of that type, or of a subclass, and adds one only when there is none.
    void Merge(XmlNode component);
    /// Whether it has a component of this type or of a subclass.
    bool Has(const TypeInfo& type) const;

    std::string name;
    XmlNode element;  ///< Its attributes and its location.
    /// One for each of `element`'s attributes, which the builder fills; a draft does not change once it has been built.
    mutable std::vector<KeptAttribute> read;
    std::vector<ComponentDraft> components;
    std::vector<ObjectDraft> children;
};

/// An attribute of objects that stands for components or for other attributes. Define one at file scope:
///
///     const AttributeShorthand g_boundText("text", [](const XmlAttribute& text, ObjectDraft& object) {
///         if (!text.value.starts_with('{')) return false;
///         object.Add(XmlNode{"DD_SetLabel", text.location}.Set("m_variableName", Trim(text.value, "{}")));
///         return true;
///     });
///
/// It runs once the object has all its components and attributes. When it returns false, the attribute goes to any
/// other shorthand of that name, and then to a field. Attributes that it sets on `object.element` take its place among
/// the others, and are not expanded again; nor are those that it takes off it.
struct AttributeShorthand {
    AttributeShorthand(std::string attribute, std::function<bool(const XmlAttribute&, ObjectDraft&)> expand);
};

/// An element, such as <Variables>, that is neither object nor component but changes the object around it.
struct ElementShorthand {
    ElementShorthand(std::string element, std::function<void(const XmlNode&, ObjectDraft&)> expand);
};

/// Looks over, or changes, each top object of an asset once all its shorthands are expanded.
struct DraftPass {
    explicit DraftPass(std::function<void(ObjectDraft& root)> run);
};

/// Returns false when the element is not a shorthand.
bool ExpandElementShorthand(const XmlNode& element, ObjectDraft& object);
/// Expands the attribute shorthands of the object and its descendants, and then runs the passes.
void FinishDraft(ObjectDraft& root);

}  // namespace Engine
