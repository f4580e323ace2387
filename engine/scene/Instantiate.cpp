/*
 * Copies an object with its descendants in two passes, then places and wakes the copy. The first
 * pass builds every object and component among the templates and records which copy stands for
 * which original. The second copies the described fields and uses that record to turn inner
 * references into references within the copy. Only after that does Instantiate move the copy to
 * its parent or the active scene, switched off until it is in place.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/scene/OwnedPart.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

/// Copies a hierarchy among the templates, where nothing wakes before its fields are set.
class Cloner {
public:
    // Fields wait until the whole structure exists, because a reference may point forward: a field
    // on the first child that names the second child can be translated only once both copies are
    // recorded.
    Handle<SceneObject> Clone(const SceneObject& original) {
        const Handle<SceneObject> copy = CopyStructure(original, nullptr);
        // If copying a field throws, the half-filled copy is destroyed instead of staying among
        // the templates.
        ScopeGuard discard([&] { copy->DestroyImmediate(); });
        for (const Copied& copied : m_components) {
            CopyFields(*copied.source, *copied.target, *copied.type);
            // Euler angles, as which a rotation is described, do not give it back exactly.
            if (copied.isTransform) {
                static_cast<Transform&>(*copied.target)
                    .SetLocalRotation(static_cast<Transform&>(*copied.source).LocalRotation());
            }
        }
        discard.Dismiss();
        return copy;
    }

private:
    // One original component with its copy, noted in the first pass for the second. Keeping the
    // type saves looking it up again.
    struct Copied {
        Handle<Component> source;
        Handle<Component> target;
        const TypeInfo* type;
        bool isTransform;
    };

    static const TypeInfo& RegisteredType(const Object& object) {
        const TypeInfo* type = TypeInfo::Of(object);
        if (!type || !type->create) throw std::logic_error("Cannot copy the unregistered " + object.DebugName());
        return *type;
    }

    Handle<SceneObject> CopyStructure(const SceneObject& original, const Handle<Transform>& parent) {
        const Transform& transform = *original.GetTransform();
        // An object is created around its transform, so this copy is made ahead of the others. The
        // loop below meets the original transform again and pairs it with this one instead of
        // adding another.
        const Ref<Transform> transformCopy = RegisteredType(transform).create().As<Transform>();
        const Handle<SceneObject> copy =
            SceneObject::Create(original.Name(), transformCopy, parent, Scenes::Templates());
        copy->tag = original.tag;
        copy->SetLayer(original.Layer());
        copy->SetActive(original.ActiveSelf());
        // Objects and components share this map, so a reference to either finds its counterpart.
        m_copies.emplace(original.InstanceId(), copy);

        for (const Ref<Component>& component : original.Components()) {
            const bool isTransform = component == &transform;
            const TypeInfo& type = RegisteredType(*component);
            const Handle<Component> componentCopy =
                isTransform ? Handle<Component>(transformCopy) : copy->AddComponent(type);
            componentCopy->SetEnabled(component->IsEnabled());
            m_copies.emplace(component->InstanceId(), componentCopy);
            m_components.push_back({component, componentCopy, &type, isTransform});
        }
        for (const Handle<Transform>& child : transform.Children()) {
            CopyStructure(*child->GetSceneObject(), transformCopy);
        }
        return copy;
    }

    void CopyFields(Object& source, Object& target, const TypeInfo& type) const {
        for (const FieldInfo& field : type.fields) field.set(&target, Remapped(field.get(&source)));
    }

    // Translates one field's value. A handle into the copied hierarchy becomes its counterpart,
    // while one that points outside falls through unchanged. Lists and dictionaries are rebuilt
    // item by item, so handles nested in them are translated too; dictionary keys stay as they
    // are.
    Value Remapped(Value value) const {
        if (value.Kind() == Value::eKind::Handle && !value.IsNull()) {
            const auto copy = m_copies.find(value.AsHandle<Object>()->InstanceId());
            if (copy != m_copies.end()) return copy->second;
        }
        // An owned part is copied with its own fields, which may hold handles and further parts.
        // Any other Ref falls through and is shared with the original.
        if (const Ref<OwnedPart> part = value.Kind() == Value::eKind::Ref ? value.AsRef<OwnedPart>() : nullptr) {
            const TypeInfo& type = RegisteredType(*part);
            const Ref<Object> copy = type.create();
            CopyFields(*part, *copy, type);
            return copy;
        }
        if (value.IsList()) {
            List items;
            items.Items().reserve(value.AsList().Count());
            for (const Value& item : value.AsList()) items.Add(Remapped(item));
            return items;
        }
        if (value.IsDictionary()) {
            Dictionary entries;
            entries.Reserve(value.AsDictionary().Count());
            for (const auto& [key, entry] : value.AsDictionary()) entries.Set(key, Remapped(entry));
            return entries;
        }
        return value;
    }

    std::unordered_map<std::uint64_t, Handle<Object>> m_copies;  ///< By the original's id.
    std::vector<Copied> m_components;
};

}  // namespace

Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent,
                                const std::optional<Placement>& placement) {
    const Handle<SceneObject> copy = Cloner().Clone(*original);
    copy->SetName(original->Name() + "(Clone)");

    const bool active = copy->ActiveSelf();
    // Switched off before it leaves the templates, since entering an open scene would wake it at
    // once. Awake then runs at the last SetActive, with parent and placement already set. If the
    // original was off, that last call changes nothing and the copy stays asleep.
    copy->SetActive(false);
    if (parent) {
        copy->GetTransform()->SetParent(parent, false);
    } else {
        Scenes::Active()->Adopt(copy);
    }
    if (placement) {
        // World values, so they are set after the parent, on which the matching local ones depend.
        copy->GetTransform()->SetPosition(placement->position);
        copy->GetTransform()->SetRotation(placement->rotation);
    }
    copy->SetActive(active);
    return copy;
}

}  // namespace Engine
