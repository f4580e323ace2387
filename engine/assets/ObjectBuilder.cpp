/*
 * Turns expanded drafts into scene objects in two passes. The first creates the whole tree with
 * its components, and the second fills in fields, so references between drafts can be resolved
 * whatever their order. Within an object, component settings come first, then the layer inherited
 * from the parent, then the object's own attributes, which therefore have the last word. What is
 * learned while reading an attribute is stored in the draft itself, so a later build from the same
 * draft can skip the lookup.
 */
#include "engine/assets/ObjectBuilder.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/assets/LayerNames.h"
#include "engine/assets/ReferenceReader.h"
#include "engine/core/ScopeGuard.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

bool IsTransform(const TypeInfo& type) { return type.IsA(TypeOf<Transform>()); }

/// The transform that the object lists, or else one that a component requires, or else the plain one.
const TypeInfo& TransformTypeOf(const ObjectDraft& draft) {
    // The choice only ever moves to a type that is the current one or derives from it, so the
    // result does not depend on order unless two unrelated subtypes compete, when the first met
    // stays. Ordinary components never pass the test, because the search starts at Transform.
    const TypeInfo* chosen = &TypeOf<Transform>();
    for (const ComponentDraft& component : draft.components) {
        if (component.type->IsA(*chosen)) chosen = component.type;
        for (const auto& required : component.type->requirements) {
            if (required().IsA(*chosen)) chosen = &required();
        }
    }
    return *chosen;
}

void SetField(const ReferenceReader& reader, Component& component, const XmlAttribute& attribute) {
    if (attribute.name == "enabled") return component.SetEnabled(reader.As<bool>(attribute));
    reader.Read(attribute, component);
}

/// Where an attribute of the object goes: to the component of type `named`, or else to the first component that has
/// the field.
KeptAttribute FindTarget(const SceneObject& object, const XmlAttribute& attribute, const TypeInfo* named) {
    const std::vector<Ref<Component>>& components = object.Components();
    if (named) {
        const auto target = std::ranges::find_if(components, [&](const Ref<Component>& component) {
            // The test is by instance, so naming a base type finds the first component derived
            // from it.
            return named->isInstance && named->isInstance(*component);
        });
        if (target == components.end())
            attribute.Fail(fmt::format("'{}' has no {}", object.Name(), named->ShortName()));
        KeptAttribute found{.found = true, .component = static_cast<size_t>(target - components.begin())};
        // "enabled" is not looked up as a field, so `field` stays unset here. SetFieldOfComponent
        // must therefore handle that name before it uses the field.
        if (attribute.name == "enabled") return found;
        const TypeInfo* registered = TypeInfo::Of(**target);
        const TypeInfo& type = registered ? *registered : TypeOf<Component>();
        found.field = FieldReader::FindField(type, attribute.name);
        if (!found.field) attribute.Fail(fmt::format("{} has no field '{}'", type.ShortName(), attribute.name));
        return found;
    }
    // Components are tried in the order the object holds them, and those of unregistered types are
    // passed over. If two have the field, the second can be reached only by writing its type in
    // front.
    for (size_t i = 0; i < components.size(); ++i) {
        const TypeInfo* type = TypeInfo::Of(*components[i]);
        if (const FieldInfo* field = type ? FieldReader::FindField(*type, attribute.name) : nullptr)
            return {.found = true, .component = i, .field = field};
    }
    attribute.Fail(fmt::format("'{}' has no parameter or field '{}'", object.Name(), attribute.name));
}

/// Sets the field that FindTarget finds, which `kept` keeps for the next object built from the same draft, as it
/// does the field's value.
void SetFieldOfComponent(const ReferenceReader& reader, const SceneObject& object, const XmlAttribute& attribute,
                         const TypeInfo* named, KeptAttribute& kept) {
    // The component is kept by index and not by pointer, because the next object built from this
    // draft has components of its own in the same positions.
    if (!kept.found) kept = FindTarget(object, attribute, named);
    Component& component = *object.Components()[kept.component];
    if (attribute.name == "enabled") return component.SetEnabled(reader.As<bool>(attribute));
    reader.Set(attribute, *kept.field, static_cast<Object*>(&component), kept.value);
}

/// `field` goes to the first component that has it, `Type.field` to the component of that type.
void SetFieldOfObject(const ReferenceReader& reader, const SceneObject& object, const XmlAttribute& attribute,
                      KeptAttribute& kept) {
    // The last dot divides type from field, so "A.B.speed" means field "speed" of type "A.B".
    const size_t dot = attribute.name.rfind('.');
    if (dot == std::string::npos) return SetFieldOfComponent(reader, object, attribute, nullptr, kept);
    // Once the component is found, its type need not be looked up again.
    const TypeInfo* named =
        kept.found ? nullptr : &FieldReader::RequireType(attribute.name.substr(0, dot), attribute.location);
    // The name is shortened on a copy, since the draft's attribute must keep its full name for the
    // next build.
    XmlAttribute field = attribute;
    field.name.erase(0, dot + 1);
    SetFieldOfComponent(reader, object, field, named, kept);
}

/// Makes every object and component first, so that a field can refer to one further down the file.
class Builder {
public:
    explicit Builder(Scene& scene) : m_scene(&scene) {}

    std::vector<Handle<SceneObject>> Build(std::span<const ObjectDraft> drafts) {
        // If anything below throws, the roots made so far are destroyed, along with what hangs
        // under them. The guard is dismissed only once the last field is set.
        ScopeGuard discard([this] {
            for (const Handle<SceneObject>& root : m_roots) root->DestroyImmediate();
        });
        for (const ObjectDraft& draft : drafts) Create(draft, nullptr);
        for (const Built& built : m_built) SetFields(built);
        discard.Dismiss();
        return m_roots;
    }

private:
    // Points into the caller's drafts, which must stay in place until Build returns.
    struct Built {
        const ObjectDraft* draft;
        Handle<SceneObject> object;
        std::vector<Handle<Component>> components;  ///< One for each of the draft's.
    };

    void Create(const ObjectDraft& draft, const Handle<Transform>& parent) {
        const Ref<Transform> transform = TransformTypeOf(draft).create().As<Transform>();
        Built built{&draft, SceneObject::Create(draft.name, transform, parent, m_scene)};
        if (!parent) m_roots.push_back(built.object);

        // An empty handle marks a component that has not been made yet, which CreateComponent
        // relies on.
        built.components.resize(draft.components.size());
        for (size_t i = 0; i < draft.components.size(); ++i) CreateComponent(built, i);
        // Stored before the children are created, because SetFields reads the parent's layer and
        // needs it to be final by then.
        m_built.push_back(std::move(built));
        for (const ObjectDraft& child : draft.children) Create(child, transform);
    }

    static void CreateComponent(Built& built, size_t index) {
        // It may already have been made as a requirement of a component listed earlier.
        if (built.components[index]) return;
        const std::vector<ComponentDraft>& drafts = built.draft->components;
        const TypeInfo& type = *drafts[index].type;
        // The object was created with its transform, so a listed one stands for that same
        // transform and none is created for it.
        if (IsTransform(type)) {
            built.components[index] = built.object->GetTransform();
            return;
        }

        const Ref<Component> component = type.create ? type.create().As<Component>() : nullptr;
        if (!component) drafts[index].settings.back().Fail(fmt::format("{} cannot be put on an object", type.name));
        // Recorded before the requirements are followed, so that two components requiring each
        // other end at the check above instead of recursing forever.
        built.components[index] = component;
        // A required component that is listed further down goes first, or attaching would add a second one.
        for (const auto& required : type.requirements) {
            const auto listed =
                std::ranges::find_if(drafts, [&](const auto& other) { return other.type->IsA(required()); });
            if (listed != drafts.end()) CreateComponent(built, listed - drafts.begin());
        }
        // Attached after its listed requirements. If A is listed first and requires B, then B is
        // attached before A, and the loop in Create later finds B already made.
        built.object->Attach(component);
    }

    void SetFields(const Built& built) const {
        SceneObject& object = *built.object;
        const ReferenceReader reader(built.object, m_roots);
        for (size_t i = 0; i < built.components.size(); ++i) {
            Component& component = *built.components[i];
            const TypeInfo* registered = TypeInfo::Of(component);
            const TypeInfo& type = registered ? *registered : TypeOf<Component>();
            const ComponentDraft& draft = built.draft->components[i];
            // Gives each settings element a slot for what reading it yields. On a later build the
            // size is unchanged, so the kept entries survive.
            draft.read.resize(draft.settings.size());
            // Settings were appended from the innermost source outwards, for instance a template's
            // before those of the element using it, so a later one overrides an earlier one.
            for (size_t j = 0; j < draft.settings.size(); ++j) {
                const XmlNode& settings = draft.settings[j];
                reader.Read(settings, type, static_cast<Object*>(&component), {"enabled"}, draft.read[j]);
                if (const XmlAttribute* enabled = settings.Find("enabled")) SetField(reader, component, *enabled);
            }
        }

        // The layer passes down the tree: under a parent on layer 5, a child without a "layer"
        // attribute gets 5, and so do its own children. This has to precede the attributes, or it
        // would overwrite the child's own choice.
        if (const Handle<Transform>& parent = object.GetTransform()->Parent())
            object.SetLayer(parent->GetSceneObject()->Layer());
        const std::vector<XmlAttribute>& attributes = built.draft->element.attributes;
        built.draft->read.resize(attributes.size());
        for (size_t i = 0; i < attributes.size(); ++i)
            SetAttribute(reader, object, attributes[i], built.draft->read[i]);
    }

    static void SetAttribute(const ReferenceReader& reader, SceneObject& object, const XmlAttribute& attribute,
                             KeptAttribute& kept) {
        // These three names belong to the object itself and are matched first, so a component
        // field called "tag" can be reached from here only as "Type.tag".
        if (attribute.name == "active") {
            object.SetActive(reader.As<bool>(attribute));
        } else if (attribute.name == "tag") {
            object.tag = attribute.value;
        } else if (attribute.name == "layer") {
            const std::optional<int> layer = LayerNames::Find(attribute.value);
            if (!layer) attribute.Fail(fmt::format("there is no layer {}", attribute.value));
            object.SetLayer(*layer);
        } else {
            SetFieldOfObject(reader, object, attribute, kept);
        }
    }

    Handle<Scene> m_scene;
    std::vector<Handle<SceneObject>> m_roots;
    std::vector<Built> m_built;  ///< Parents before their children.
};

}  // namespace

std::vector<Handle<SceneObject>> BuildObjects(std::span<const ObjectDraft> drafts, Scene& scene) {
    // A Builder gathers the roots and objects of a single build, so each call starts with a fresh
    // one.
    return Builder(scene).Build(drafts);
}

}  // namespace Engine
