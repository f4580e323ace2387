// The element <Variables>, and the check of every binder's names against it.

#include <fmt/format.h>

#include "engine/assets/FieldReader.h"
#include "engine/core/Text.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/shorthands/Binding.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

constexpr std::string_view kNames = "m_variableNames";
constexpr std::string_view kInitialValues = "m_initialValues";

// A template so that it serves const and mutable drafts alike. It matches subclasses of
// UIDataDictionary too, and returns null when there is none.
template <class Draft>
auto* DictionaryOf(Draft& object) {
    const auto found = std::ranges::find_if(object.components, [](const ComponentDraft& component) {
        return component.type->IsA(TypeOf<UIDataDictionary>());
    });
    return found == object.components.end() ? nullptr : &*found;
}

/// The list that the object's <Variables> have written so far, or an empty one.
XmlNode ListSoFar(const ObjectDraft& object, std::string_view field) {
    if (const ComponentDraft* dictionary = DictionaryOf(object)) {
        // Goes from the newest settings to the oldest, because Declare writes the complete list
        // each time and the latest one therefore holds everything. The result is a copy, which the
        // caller can extend without touching the draft.
        for (auto settings = dictionary->settings.rbegin(); settings != dictionary->settings.rend(); ++settings) {
            if (const XmlNode* list = settings->Child(field)) return *list;
        }
    }
    return {std::string(field), object.element.location};
}

/// Adds to the variables of the object's template, if that has any.
void Declare(const XmlNode& variables, ObjectDraft& object) {
    if (!variables.children.empty()) variables.Fail("<Variables> holds no elements");
    XmlNode names = ListSoFar(object, kNames);
    XmlNode values = ListSoFar(object, kInitialValues);
    for (const XmlAttribute& variable : variables.attributes) {
        names.children.push_back({.name = "Name", .location = variable.location, .text = variable.name});
        // A variable without a value is declared by name only. The values can thus be fewer than
        // the names, which is why each carries its variable's name.
        if (variable.value.empty()) continue;
        values.children.push_back(
            XmlNode{"Value", variable.location}.Set("name", variable.name).Set("value", variable.value));
    }
    object.Merge({.name = "UIDataDictionary", .location = variables.location, .children = {names, values}});
}

/// The last attribute that sets the field; null when there is none.
XmlAttribute* FindSetting(ComponentDraft& component, std::string_view field) {
    XmlAttribute* found = nullptr;
    for (XmlNode& settings : component.settings) {
        for (XmlAttribute& attribute : settings.attributes) {
            // Attributes are resolved to their field before comparing, since the name as written
            // may differ from the field's. Those that match no field are passed over.
            const FieldInfo* described = FieldReader::FindField(*component.type, attribute.name);
            // No early exit here, as a later setting takes precedence over an earlier one.
            if (described && described->name == field) found = &attribute;
        }
    }
    return found;
}

/// Walks an asset, knowing the dictionaries above each object.
class BindingLinker {
public:
    void Visit(ObjectDraft& object, int depth = 0) {
        const bool hasDictionary = DictionaryOf(object);
        // Pushed before the components are linked, so a binder on the dictionary's own object
        // finds it as the nearest, and popped after the children, so siblings do not see it.
        if (hasDictionary) m_scopes.push_back({&object, depth});
        for (ComponentDraft& component : object.components) {
            if (component.type->IsA(TypeOf<UIDataDictionaryListener>())) Link(component, depth);
        }
        for (ObjectDraft& child : object.children) Visit(child, depth + 1);
        if (hasDictionary) m_scopes.pop_back();
    }

private:
    struct Scope {
        const ObjectDraft* object;
        int depth;
    };

    // Without a dictionary setting, the names are checked against the nearest scope, if there is
    // one. The outer marker is replaced by a path and checked against the next scope out. Any
    // other value is left as written and its names go unchecked.
    void Link(ComponentDraft& binder, int depth) const {
        XmlAttribute* dictionary = FindSetting(binder, "m_dataDictionary");
        if (!dictionary) {
            if (!m_scopes.empty()) CheckNames(binder, *m_scopes.back().object);
        } else if (dictionary->value == Binding::OuterDictionary) {
            if (m_scopes.size() < 2) dictionary->Fail("this asset has no <Variables> outside the nearest");
            const Scope& outer = m_scopes[m_scopes.size() - 2];
            // One step up for each level between the binder and the outer dictionary: from depth 5
            // to depth 2 the path is "../../..".
            dictionary->value = Join(std::vector<std::string>(depth - outer.depth, ".."), "/");
            CheckNames(binder, *outer.object);
        }
    }

    static void CheckNames(ComponentDraft& binder, const ObjectDraft& scope) {
        const std::vector<XmlNode> declared = ListSoFar(scope, kNames).children;
        // A dictionary that declares no names gives nothing to check against, so its binders pass.
        if (declared.empty()) return;
        for (const char* field : {"m_variableName", "m_additionalVariableNames", "m_secondVariableName"}) {
            const XmlAttribute* names = FindSetting(binder, field);
            if (!names) continue;
            for (const std::string& name : SplitNonEmpty(names->value, ", ")) {
                if (std::ranges::find(declared, name, &XmlNode::text) == declared.end())
                    names->Fail(fmt::format("'{}' is not among the <Variables> of '{}'", name, scope.name));
            }
        }
    }

    // Innermost last. The entries point into the draft, so its objects must stay in place during
    // the walk.
    std::vector<Scope> m_scopes;
};

const ElementShorthand g_variables("Variables", &Declare);
// Each root gets a fresh linker, so scopes do not carry over from one asset to the next.
const DraftPass g_linker([](ObjectDraft& root) { BindingLinker().Visit(root); });

}  // namespace
}  // namespace KW::Frontend
