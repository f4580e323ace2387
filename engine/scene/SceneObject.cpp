/*
 * Keeps objects, their components and their activity in step. A change of activity first updates
 * the flags down the hierarchy while gathering the affected components, and then tells those
 * components, so that callbacks see flags that are already settled. Destruction uses the same path
 * to disable a subtree before it ends it. Callbacks may change the hierarchy at nearly any point,
 * so lists are copied, references held and states asked again around them. Searches share one
 * visitor walk that stops at the first visitor to return true.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/World.h"

namespace Engine {

ENGINE_REGISTER(SceneObject);

void SceneObject::Describe(Type<SceneObject>& type) { type.Handler("SetActive", &SceneObject::SetActive); }

SceneObject::SceneObject() = default;

SceneObject::~SceneObject() = default;

// The World takes ownership, since the Ref here ends with the call. Activity is worked out only
// after linking, because it comes from the parent or the scene, and the parent is told last, when
// the child is complete.
Handle<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& transform,
                                        const Handle<Transform>& parent, const Handle<Scene>& scene) {
    const Ref<SceneObject> object = Make<SceneObject>();
    object->m_name = std::move(name);
    object->m_transform = transform;
    object->m_components.push_back(transform);
    transform->m_object = object;
    transform->m_transform = transform;
    World::Instance().Own(object);
    transform->Link(parent, scene ? scene : Scenes::Active());
    transform->OnParentSet();
    object->RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
    return object;
}

Handle<SceneObject> SceneObject::Find(std::string_view nameOrPath) {
    // For "Room/Door/Handle" the candidates are those named "Room", each of which is then searched
    // for "Door/Handle". Without a slash the whole text is the name. A match that is not active is
    // passed over and the search goes on.
    const std::size_t slash = nameOrPath.find('/');
    for (const Handle<Transform>& candidate : FindAll<Transform>()) {
        if (candidate->GetName() != nameOrPath.substr(0, slash)) continue;
        const Handle<Transform> found =
            slash == std::string_view::npos ? candidate : candidate->Find(nameOrPath.substr(slash + 1));
        if (found && found->GetSceneObject()->ActiveInHierarchy()) return found->GetSceneObject();
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    if (!m_transform || !m_transform->Parent()) return m_name;
    return m_transform->Parent()->GetSceneObject()->Path() + "/" + m_name;
}

// Out of range values are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
void SceneObject::SetLayer(int layer) { m_layer = Clamp(layer, 0, 31); }

Handle<Scene> SceneObject::GetScene() const { return m_transform->Root()->GetSceneObject()->m_scene; }

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_activeSelf, active) == active) return;
    m_transform->NoteHierarchyChange();
    // Read before the refresh, whose callbacks may move or destroy this object.
    const Handle<Transform> parent = m_transform->Parent();
    RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
}

void SceneObject::RefreshActivity() {
    // The list is kept for the next time, unless what the components do refreshes another object meanwhile.
    static std::vector<Ref<Component>> kept;
    static bool inUse = false;
    std::vector<Ref<Component>> own;
    std::vector<Ref<Component>>& affected = inUse ? own : kept;
    // Set for as long as the kept list is being walked. If an OnEnable switches another object on,
    // the nested call finds it true and uses its own list. The guard below is declared later and
    // so runs first, which clears the list while it still counts as in use.
    const ScopedValue using_(inUse, true);
    const ScopeGuard done([&] { affected.clear(); });
    UpdateActiveFlags(affected);
    NotifyActivity(affected);
}

void SceneObject::UpdateActiveFlags(std::vector<Ref<Component>>& affected) {
    const Transform& transform = *m_transform;
    // Only flags are read and set on the way down, so nothing needs holding.
    const bool activeAbove = transform.Parent() ? (*(*transform.Parent()).GetSceneObject()).m_activeInHierarchy
                                                : m_scene && (*m_scene).IsOpen();
    // Relies on the parent's flag being up to date already, which holds because the walk goes from
    // the top down.
    const bool active = activeAbove && m_activeSelf && !m_dying;
    // Descendants depend on what is above them only through this flag, so if it stays the same the
    // walk ends here. With A on, B off below it and C below B, switching A off changes A, stops at
    // B and never visits C.
    if (std::exchange(m_activeInHierarchy, active) == active) return;
    // An object's components go in ahead of its children's, so parents wake and are enabled first.
    affected.insert(affected.end(), m_components.begin(), m_components.end());
    for (const Handle<Transform>& child : transform.Children())
        (*(*child).GetSceneObject()).UpdateActiveFlags(affected);
}

void SceneObject::NotifyActivity(const std::vector<Ref<Component>>& affected) {
    // The list holds each component already, so it is reached without pinning it again for the call.
    for (const Ref<Component>& component : affected) (*component).WakeIfDue();
    // Each component works out its state afresh, so if an Awake in the first pass switched an
    // object off, its components are not enabled here.
    for (const Ref<Component>& component : affected) (*component).EnableOrDisableIfDue();
}

void SceneObject::Destroy() { World::Instance().DestroyAt(0, this); }

// The delay becomes a fixed point in game time, so it follows the game's clock and not the real
// one.
void SceneObject::DestroyAfter(float gameSeconds) {
    World::Instance().DestroyAt(Time::PreciseNow() + gameSeconds, this);
}

void SceneObject::DestroyImmediate() {
    // Marks the object at once, so a callback that destroys it again returns here.
    if (std::exchange(m_dying, true)) return;
    const Ref<SceneObject> self = this;
    // Being marked as dying makes the object inactive, so the subtree is disabled while all of it
    // still exists.
    RefreshActivity();
    // An OnDisable may have destroyed an ancestor, and this object along with it.
    if (IsDestroyed()) return;

    std::vector<Ref<SceneObject>> subtree;
    CollectSubtree(subtree);
    // All are marked before the first OnDestroy, so one that destroys another object of the
    // subtree does not begin a second destruction inside this one.
    for (const Ref<SceneObject>& object : subtree) object->m_dying = true;
    for (const Ref<SceneObject>& object : subtree) {
        // Walks a copy, since an OnDestroy may add components or destroy its neighbours, which
        // changes the original list.
        for (const Ref<Component>& component : std::vector(object->m_components)) component->NotifyDestroyed();
    }
    if (IsDestroyed()) return;

    // Collected again, since an OnDestroy may have moved objects in or out.
    subtree.clear();
    CollectSubtree(subtree);
    // Must be read before Unlink, which cuts the tie to the parent.
    const Handle<Transform> parent = m_transform->Parent();
    m_transform->Unlink();
    for (const Ref<SceneObject>& object : subtree) {
        for (const Ref<Component>& component : object->m_components) component->EndLife();
        object->m_dying = true;
        object->EndLife();
        World::Instance().Bury(object);
    }
    if (parent) parent->NotifyChildrenChanged();
}

// Parents come before their children, so OnDestroy runs from the top down. The list holds
// references, which keep the objects alive while callbacks run.
void SceneObject::CollectSubtree(std::vector<Ref<SceneObject>>& objects) {
    objects.emplace_back(this);
    for (const Handle<Transform>& child : m_transform->Children()) child->GetSceneObject()->CollectSubtree(objects);
}

Handle<Component> SceneObject::AddComponent(const TypeInfo& type) {
    const Ref<Component> component = type.create ? type.create().As<Component>() : nullptr;
    if (!component) throw std::invalid_argument(type.name + " is not a component that can be added");
    Attach(component);
    return component;
}

void SceneObject::Attach(const Ref<Component>& component) {
    if (component.Is<Transform>()) throw std::invalid_argument("An object is given its transform when it is made");
    // Requirements are attached first, so that the component already finds them in its Awake.
    AddRequirements(*component);
    component->m_object = this;
    component->m_transform = m_transform;
    m_components.push_back(component);
    // Emptied whenever the list of components changes, as in Component::DestroyImmediate, so that
    // no remembered answer outlives the list it came from.
    m_memo = {};
    m_transform->NoteHierarchyChange();
    // On an inactive object neither call does anything; the component then wakes when the object
    // is next activated.
    component->WakeIfDue();
    component->EnableOrDisableIfDue();
}

void SceneObject::AddRequirements(const Component& component) {
    const TypeInfo* type = TypeInfo::Of(component);
    if (!type) return;
    for (const auto& describe : type->requirements) {
        const TypeInfo& required = describe();
        // Any component that passes the type's test will do, so nothing is added twice. Adding one
        // brings in its own requirements before it is listed, so types must not require each other
        // in a circle.
        if (!Visit(eReach::Self, true, required.isInstance)) AddComponent(required);
    }
}

void SceneObject::VisitAll(bool includeInactive, Visitor visit) {
    for (const Handle<Transform>& root : World::Instance().Roots()) {
        const SceneObject& object = *root->GetSceneObject();
        if ((includeInactive || object.m_activeSelf) && object.Visit(eReach::Descendants, includeInactive, visit)) {
            return;
        }
    }
}

// True means that a visitor has ended the search, and it is passed up through every level. The
// starting object is searched even if it is off; includeInactive matters only for the objects
// below or above it.
bool SceneObject::Visit(eReach reach, bool includeInactive, Visitor visit) const {
    for (const Ref<Component>& component : m_components) {
        if (visit(*component)) return true;
    }
    if (reach == eReach::Descendants) {
        for (const Handle<Transform>& child : m_transform->Children()) {
            const SceneObject& object = *(*child).GetSceneObject();
            // An object that is off hides its whole branch, even children that are on themselves.
            if ((includeInactive || object.m_activeSelf) && object.Visit(reach, includeInactive, visit)) return true;
        }
    } else if (reach == eReach::Ancestors) {
        for (Transform* above = m_transform->Parent().Get(); above; above = above->Parent().Get()) {
            const SceneObject& object = *above->GetSceneObject();
            // An ancestor that is off is skipped, but the climb goes on to those above it.
            if ((includeInactive || object.m_activeSelf) && object.Visit(eReach::Self, true, visit)) return true;
        }
    }
    return false;
}

bool SceneObject::SendMessage(std::string_view handler, std::span<const Value> arguments) const {
    bool received = false;
    // A copy, since a handler may add or remove components. One that an earlier handler destroyed
    // is still in it and is skipped.
    for (const Ref<Component>& component : std::vector(m_components)) {
        if (component->IsDestroyed()) continue;
        // Starts as true so that a handler that throws still counts as having received the
        // message; only a call that returns false clears it.
        bool called = true;
        Guarded(component.Get(), [&] { called = CallHandler(*component, handler, arguments); });
        received |= called;
    }
    return received;
}

bool SceneObject::SendMessage(std::string_view handler, const Value& argument) const {
    return SendMessage(handler, std::span(&argument, 1));
}

}  // namespace Engine
