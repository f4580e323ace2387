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

/// The field goes to the component of type `named`, or else to the first component that has it.
void SetFieldOfComponent(const ReferenceReader& reader, const SceneObject& object, const XmlAttribute& attribute,
                         const TypeInfo* named) {
    if (named) {
        const auto target = std::ranges::find_if(object.Components(), [&](const Ref<Component>& component) {
            return named->isInstance && named->isInstance(*component);
        });
        if (target != object.Components().end()) return SetField(reader, **target, attribute);
        attribute.Fail(fmt::format("'{}' has no {}", object.Name(), named->ShortName()));
    }
    for (const Ref<Component>& component : object.Components()) {
        const TypeInfo* type = TypeInfo::Of(*component);
        const FieldInfo* field = type ? FieldReader::FindField(*type, attribute.name) : nullptr;
        if (!field) continue;
        // The field found is the one that reading the attribute into the component would look for again.
        if (attribute.name == "enabled") return component->SetEnabled(reader.As<bool>(attribute));
        return reader.Set(attribute, *field, static_cast<Object*>(component.Get()));
    }
    attribute.Fail(fmt::format("'{}' has no parameter or field '{}'", object.Name(), attribute.name));
}

/// `field` goes to the first component that has it, `Type.field` to the component of that type.
void SetFieldOfObject(const ReferenceReader& reader, const SceneObject& object, const XmlAttribute& attribute) {
    const size_t dot = attribute.name.rfind('.');
    if (dot == std::string::npos) return SetFieldOfComponent(reader, object, attribute, nullptr);
    const TypeInfo& named = FieldReader::RequireType(attribute.name.substr(0, dot), attribute.location);
    XmlAttribute field = attribute;
    field.name.erase(0, dot + 1);
    SetFieldOfComponent(reader, object, field, &named);
}

/// Makes every object and component first, so that a field can refer to one further down the file.
class Builder {
public:
    explicit Builder(Scene& scene) : m_scene(&scene) {}

    std::vector<Handle<SceneObject>> Build(std::span<const ObjectDraft> drafts) {
        ScopeGuard discard([this] {
            for (const Handle<SceneObject>& root : m_roots) root->DestroyImmediate();
        });
        for (const ObjectDraft& draft : drafts) Create(draft, nullptr);
        for (const Built& built : m_built) SetFields(built);
        discard.Dismiss();
        return m_roots;
    }

private:
    struct Built {
        const ObjectDraft* draft;
        Handle<SceneObject> object;
        std::vector<Handle<Component>> components;  ///< One for each of the draft's.
    };

    void Create(const ObjectDraft& draft, const Handle<Transform>& parent) {
        const Ref<Transform> transform = TransformTypeOf(draft).create().As<Transform>();
        Built built{&draft, SceneObject::Create(draft.name, transform, parent, m_scene)};
        if (!parent) m_roots.push_back(built.object);

        built.components.resize(draft.components.size());
        for (size_t i = 0; i < draft.components.size(); ++i) CreateComponent(built, i);
        m_built.push_back(std::move(built));
        for (const ObjectDraft& child : draft.children) Create(child, transform);
    }

    static void CreateComponent(Built& built, size_t index) {
        if (built.components[index]) return;
        const std::vector<ComponentDraft>& drafts = built.draft->components;
        const TypeInfo& type = *drafts[index].type;
        if (IsTransform(type)) {
            built.components[index] = built.object->GetTransform();
            return;
        }

        const Ref<Component> component = type.create ? type.create().As<Component>() : nullptr;
        if (!component) drafts[index].settings.back().Fail(fmt::format("{} cannot be put on an object", type.name));
        built.components[index] = component;
        // A required component that is listed further down goes first, or attaching would add a second one.
        for (const auto& required : type.requirements) {
            const auto listed =
                std::ranges::find_if(drafts, [&](const auto& other) { return other.type->IsA(required()); });
            if (listed != drafts.end()) CreateComponent(built, listed - drafts.begin());
        }
        built.object->Attach(component);
    }

    void SetFields(const Built& built) const {
        SceneObject& object = *built.object;
        const ReferenceReader reader(built.object, m_roots);
        for (size_t i = 0; i < built.components.size(); ++i) {
            for (const XmlNode& settings : built.draft->components[i].settings) {
                reader.Read(settings, *built.components[i], {"enabled"});
                if (const XmlAttribute* enabled = settings.Find("enabled"))
                    SetField(reader, *built.components[i], *enabled);
            }
        }

        if (const Handle<Transform>& parent = object.GetTransform()->Parent())
            object.SetLayer(parent->GetSceneObject()->Layer());
        for (const XmlAttribute& attribute : built.draft->element.attributes) SetAttribute(reader, object, attribute);
    }

    static void SetAttribute(const ReferenceReader& reader, SceneObject& object, const XmlAttribute& attribute) {
        if (attribute.name == "active") {
            object.SetActive(reader.As<bool>(attribute));
        } else if (attribute.name == "tag") {
            object.tag = attribute.value;
        } else if (attribute.name == "layer") {
            const std::optional<int> layer = LayerNames::Find(attribute.value);
            if (!layer) attribute.Fail(fmt::format("there is no layer {}", attribute.value));
            object.SetLayer(*layer);
        } else {
            SetFieldOfObject(reader, object, attribute);
        }
    }

    Handle<Scene> m_scene;
    std::vector<Handle<SceneObject>> m_roots;
    std::vector<Built> m_built;  ///< Parents before their children.
};

}  // namespace

std::vector<Handle<SceneObject>> BuildObjects(std::span<const ObjectDraft> drafts, Scene& scene) {
    return Builder(scene).Build(drafts);
}

}  // namespace Engine
