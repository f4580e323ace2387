/*
 * Rewrites object drafts before anything is built from them. Constructing a shorthand or a pass
 * only stores its function in one of three shared registries, so registration has to precede the
 * call that needs it. Element shorthands run one at a time on request, while FinishDraft walks the
 * tree for attribute shorthands and then hands the root to the passes.
 */
#include "engine/assets/Shorthands.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>

#include "engine/assets/FieldReader.h"

namespace Engine {
namespace {

// A function-local static exists from its first use, so objects at file scope can register here
// whichever source file is initialised first. The multimap keeps entries of one name in the order
// they were added.
auto& AttributeShorthands() {
    static std::multimap<std::string, std::function<bool(const XmlAttribute&, ObjectDraft&)>> shorthands;
    return shorthands;
}

auto& ElementShorthands() {
    static std::map<std::string, std::function<void(const XmlNode&, ObjectDraft&)>> shorthands;
    return shorthands;
}

auto& DraftPasses() {
    static std::vector<std::function<void(ObjectDraft&)>> passes;
    return passes;
}

auto IsA(const TypeInfo& type) {
    return [&type](const ComponentDraft& component) { return component.type->IsA(type); };
}

// The names are copied first because the loop changes the list it would otherwise walk. With a, b,
// c, where b expands to x, the list goes b c a, then c a x, then a x c.
void ExpandAttributeShorthands(ObjectDraft& object) {
    std::vector<std::string> written;
    written.reserve(object.element.attributes.size());
    for (const XmlAttribute& attribute : object.element.attributes) written.push_back(attribute.name);
    for (const std::string& name : written) {
        // Each attribute moves to the end in turn, so that what a shorthand sets keeps the shorthand's place.
        std::optional<XmlAttribute> attribute = object.element.Take(name);
        // An earlier shorthand may have taken this attribute off the object.
        if (!attribute) continue;
        const auto [first, last] = AttributeShorthands().equal_range(name);
        // Shorthands are tried until one returns true; later ones do not run.
        const bool expanded =
            std::any_of(first, last, [&](const auto& entry) { return entry.second(*attribute, object); });
        if (!expanded) object.element.attributes.push_back(std::move(*attribute));
    }
    for (ObjectDraft& child : object.children) ExpandAttributeShorthands(child);
}

}  // namespace

void ObjectDraft::Add(XmlNode component) {
    const TypeInfo& type = FieldReader::RequireType(component.name, component.location);
    components.push_back({&type, {std::move(component)}});
}

void ObjectDraft::Merge(XmlNode component) {
    const auto found =
        std::ranges::find_if(components, IsA(FieldReader::RequireType(component.name, component.location)));
    // The first matching component takes the element, after its earlier settings.
    if (found == components.end())
        Add(std::move(component));
    else
        found->settings.push_back(std::move(component));
}

bool ObjectDraft::Has(const TypeInfo& type) const { return std::ranges::any_of(components, IsA(type)); }

AttributeShorthand::AttributeShorthand(std::string attribute,
                                       std::function<bool(const XmlAttribute&, ObjectDraft&)> expand) {
    AttributeShorthands().emplace(std::move(attribute), std::move(expand));
}

ElementShorthand::ElementShorthand(std::string element, std::function<void(const XmlNode&, ObjectDraft&)> expand) {
    // The name is copied, not moved, because the message still needs it.
    if (!ElementShorthands().emplace(element, std::move(expand)).second)
        throw std::logic_error(fmt::format("<{}> is registered twice", element));
}

bool ExpandElementShorthand(const XmlNode& element, ObjectDraft& object) {
    const auto found = ElementShorthands().find(element.name);
    if (found == ElementShorthands().end()) return false;
    found->second(element, object);
    return true;
}

DraftPass::DraftPass(std::function<void(ObjectDraft&)> run) { DraftPasses().push_back(std::move(run)); }

void FinishDraft(ObjectDraft& root) {
    ExpandAttributeShorthands(root);
    for (const auto& pass : DraftPasses()) pass(root);
}

}  // namespace Engine
