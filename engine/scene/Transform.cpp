#include "engine/scene/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

Vector3 Reciprocal(Vector3 scale) {
    const auto of = [](float factor) { return factor != 0 ? 1 / factor : 0; };
    return {of(scale.x), of(scale.y), of(scale.z)};
}

/// Each mark ends a period, and the changes of a period all carry its number: above a transform that carries the
/// current one, every transform does.
std::uint32_t g_hierarchyPeriod = 1;

}  // namespace

ENGINE_REGISTER(Transform);

void Transform::Describe(Type<Transform>& type) {
    type.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

void Transform::SetParent(const Handle<Transform>& newParent, bool keepWorldPlacement) {
    // The argument is often a reference into the hierarchy that is about to change.
    const Handle<Transform> parent = newParent.Get();
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) return Log::Error("An object cannot become its own descendant", this);

    Vector3 position{0}, scale{1};
    Quaternion rotation = NoRotation;
    if (keepWorldPlacement) {
        position = Position();
        rotation = Rotation();
        scale = WorldScale();
    }
    const Handle<Transform> oldParent = m_parent;
    const Handle<Scene> scene = GetSceneObject()->GetScene();
    Unlink();
    Link(parent, scene);
    OnParentSet();
    if (keepWorldPlacement) {
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale(parent ? scale * Reciprocal(parent->WorldScale()) : scale);
    }

    NotifyParentChanged();
    if (oldParent) oldParent->NotifyChildrenChanged();
    if (parent) parent->NotifyChildrenChanged();
    if (!IsDestroyed()) GetSceneObject()->RefreshActivity();
}

void Transform::Link(const Handle<Transform>& parent, const Handle<Scene>& scene) {
    m_parent = parent.Get();
    // A rotation set under another parent, or under none, was worked out otherwise.
    m_rotationSetHolds = false;
    // What was found below this object elsewhere, or below another that was here, is no guide.
    m_lastHierarchyChange = g_hierarchyPeriod;
    if (m_parent) m_parent->NoteHierarchyChange();
    GetSceneObject()->m_scene = parent ? nullptr : scene;
    m_siblingIndex = static_cast<int>(Siblings().size());
    Siblings().emplace_back(this);
    Invalidate();
}

void Transform::Unlink() {
    if (std::exchange(m_toldParent, false)) std::erase(m_parent->m_freshChildren, Handle<Transform>(this));
    Siblings().erase(Siblings().begin() + m_siblingIndex);
    RenumberSiblings(m_siblingIndex);
    if (m_parent) m_parent->NoteHierarchyChange();
    m_parent = nullptr;
}

std::vector<Handle<Transform>>& Transform::Siblings() const {
    return m_parent ? m_parent->m_children : GetSceneObject()->m_scene->m_roots;
}

void Transform::RenumberSiblings(int first) const {
    const std::vector<Handle<Transform>>& siblings = Siblings();
    for (int i = first; i < std::ssize(siblings); ++i) (*siblings[i]).m_siblingIndex = i;
}

void Transform::NotifyParentChanged() const {
    // Every component of the object and of its active descendants, as a search for components would list them, but
    // read straight from the objects. Listed first, since what they do may change the hierarchy; the list is kept
    // for the next time, unless one of them moves an object itself.
    static std::vector<Handle<Component>> kept;
    static bool inUse = false;
    std::vector<Handle<Component>> own;
    std::vector<Handle<Component>>& listed = inUse ? own : kept;
    const ScopedValue using_(inUse, true);
    const ScopeGuard done([&] { listed.clear(); });
    const auto list = [&listed](const auto& list, const SceneObject& object) -> void {
        for (const Ref<Component>& component : object.m_components) {
            if (!(*component).Ignores(Component::kIgnoresParentChange)) listed.emplace_back(component);
        }
        for (const Handle<Transform>& child : (*object.m_transform).m_children) {
            const SceneObject& below = *(*child).GetSceneObject();
            if (below.m_activeSelf) list(list, below);
        }
    };
    list(list, *GetSceneObject());
    for (const Handle<Component>& component : listed) {
        if (!component || !component->m_awoken) continue;
        Guarded(component.Get(), [&] { component->OnTransformParentChanged(); });
    }
}

void Transform::NotifyChildrenChanged() const {
    // Copied first, since what they do may add or remove components; into a list kept for the next time, unless one
    // of them changes the children of another object meanwhile.
    static std::vector<Ref<Component>> kept;
    static bool inUse = false;
    std::vector<Ref<Component>> own;
    std::vector<Ref<Component>>& components = inUse ? own : kept;
    const ScopedValue using_(inUse, true);
    const ScopeGuard done([&] { components.clear(); });
    for (const Ref<Component>& component : GetSceneObject()->Components()) {
        if (!component->Ignores(Component::kIgnoresChildrenChange)) components.push_back(component);
    }
    for (const Ref<Component>& component : components) {
        if (component->m_awoken && !component->m_dying) {
            Guarded(component.Get(), [&] { component->OnTransformChildrenChanged(); });
        }
    }
}

Handle<Transform> Transform::Root() { return m_parent ? m_parent->Root() : this; }

bool Transform::IsChildOf(const Handle<Transform>& ancestor) const {
    return ancestor == this || (m_parent && m_parent->IsChildOf(ancestor));
}

Handle<Transform> Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (const Handle<Transform>& child : m_children) {
        if (child->GetName() != path.substr(0, slash)) continue;
        if (slash == std::string_view::npos) return child;
        if (Handle<Transform> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const { return m_siblingIndex; }

void Transform::SetSiblingIndex(int index) {
    std::vector<Handle<Transform>>& siblings = Siblings();
    const int from = m_siblingIndex;
    const int to = Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    const auto first = siblings.begin() + std::min(from, to);
    const auto last = siblings.begin() + std::max(from, to) + 1;
    std::rotate(first, from < to ? first + 1 : last - 1, last);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) (*siblings[i]).m_siblingIndex = i;
    if (!m_parent) return;
    m_parent->NoteHierarchyChange();
    m_parent->NotifyChildrenChanged();
}

void Transform::SwapSiblingIndex(Transform& sibling) {
    if (&Siblings() != &sibling.Siblings()) throw std::invalid_argument("Only siblings can exchange places");
    std::swap(Siblings()[m_siblingIndex], Siblings()[sibling.m_siblingIndex]);
    std::swap(m_siblingIndex, sibling.m_siblingIndex);
    if (!m_parent) return;
    m_parent->NoteHierarchyChange();
    m_parent->NotifyChildrenChanged();
}

std::uint32_t Transform::HierarchyMark() { return g_hierarchyPeriod++; }

void Transform::NoteHierarchyChange() const {
    for (const Transform* at = this; at && at->m_lastHierarchyChange != g_hierarchyPeriod; at = at->m_parent.Get())
        at->m_lastHierarchyChange = g_hierarchyPeriod;
}

bool Transform::IsPlaced() const { return !m_matrixIsStale || !m_positionIsStale; }

void Transform::Invalidate() {
    if (!IsPlaced() && m_rotationIsStale) return;
    m_rotationIsStale = true;
    if (IsPlaced()) {
        m_matrixIsStale = m_positionIsStale = true;
        OnMoved();
    }
    // A child stays listed when it goes stale by itself, until this does.
    for (const Handle<Transform>& child : m_freshChildren) {
        if (Transform* fresh = child.Get()) {
            fresh->m_toldParent = false;
            fresh->Invalidate();
        }
    }
    m_freshChildren.clear();
}

void Transform::InvalidateMatrix() {
    if (!IsPlaced()) return;
    m_matrixIsStale = m_positionIsStale = true;
    OnMoved();
    // The children stay listed, since their rotations may still be fresh.
    for (const Handle<Transform>& child : m_freshChildren) {
        if (Transform* fresh = child.Get()) fresh->InvalidateMatrix();
    }
}

void Transform::DeferPlacement(DeferredPlacement& placement) {
    if (m_placement == &placement) return;
    Settle();
    m_placement = &placement;
    // What the placement will set is stale already, here and below.
    Invalidate();
}

void Transform::SettleNow(bool isWorldRead) const { std::exchange(m_placement, nullptr)->Place(*this, isWorldRead); }

void Transform::TellParentOfRefresh(const Transform& parent) const {
    if (!std::exchange(m_toldParent, true)) parent.m_freshChildren.emplace_back(const_cast<Transform*>(this));
}

void Transform::SetLocalPosition(Vector3 position) {
    Settle();
    if (std::exchange(m_localPosition, position) != position) InvalidateMatrix();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    Settle();
    m_rotationSetHolds = false;
    if (std::exchange(m_localRotation, rotation) != rotation) Invalidate();
}

void Transform::SetLocalScale(Vector3 scale) {
    Settle();
    if (std::exchange(m_localScale, scale) != scale) InvalidateMatrix();
}

Vector3 Transform::LocalEulerAngles() const { return Engine::EulerAngles(LocalRotation()); }

void Transform::SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Euler(angles)); }

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = m_parent.Get();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::WorkOutRotation() const {
    SettleForWorld();
    if (m_rotationIsStale) {
        if (const Transform* parent = m_parent.Get()) {
            TellParentOfRefresh(*parent);
            m_rotation = parent->Rotation() * m_localRotation;
        } else {
            m_rotation = m_localRotation;
        }
        m_rotationIsStale = false;
    }
    return m_rotation;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = m_parent.Get();
    const Quaternion parentRotation = parent ? parent->Rotation() : NoRotation;
    Settle();
    // Bit for bit, since the same value must come out: == takes a zero for its negative.
    const auto same = [](const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (m_rotationSetHolds && same(rotation, m_rotationSet) && same(parentRotation, m_rotationSetParent)) return;
    const Quaternion local = glm::normalize(parent ? glm::conjugate(parentRotation) * rotation : rotation);
    SetLocalRotation(local);
    m_rotationSet = rotation;
    m_rotationSetParent = parentRotation;
    // Unless what heard of the turn has set another local rotation meanwhile.
    m_rotationSetHolds = same(m_localRotation, local);
}

Vector3 Transform::EulerAngles() const { return Engine::EulerAngles(Rotation()); }

void Transform::SetEulerAngles(Vector3 angles) { SetRotation(Euler(angles)); }

Vector3 Transform::WorldScale() const { return m_parent ? (*m_parent).WorldScale() * LocalScale() : LocalScale(); }

Vector3 Transform::WorkOutPosition() const {
    SettleForWorld();
    if (!m_matrixIsStale) return m_localToWorld[3];
    if (m_positionIsStale) {
        if (const Transform* parent = m_parent.Get()) {
            TellParentOfRefresh(*parent);
            // The last column of the parent's matrix times this one's, whose last column is the local position.
            const Matrix4& toWorld = parent->LocalToWorld();
            m_position = Vector3(toWorld[0] * m_localPosition.x + toWorld[1] * m_localPosition.y +
                                 toWorld[2] * m_localPosition.z + toWorld[3]);
        } else {
            m_position = m_localPosition;
        }
        m_positionIsStale = false;
    }
    return m_position;
}

const Matrix4& Transform::LocalToWorld() const {
    SettleForWorld();
    if (m_matrixIsStale) {
        const Matrix4 local = Compose(m_localPosition, m_localRotation, m_localScale);
        if (const Transform* parent = m_parent.Get()) {
            TellParentOfRefresh(*parent);
            m_localToWorld = parent->LocalToWorld() * local;
        } else {
            m_localToWorld = local;
        }
        m_matrixIsStale = false;
    }
    return m_localToWorld;
}

Matrix4 Transform::WorldToLocal() const {
    SettleForWorld();
    const Matrix4 fromParent =
        Compose(Vector3(0), NoRotation, Reciprocal(m_localScale)) *
        Compose(glm::conjugate(m_localRotation) * -m_localPosition, glm::conjugate(m_localRotation), Vector3(1));
    return m_parent ? fromParent * (*m_parent).WorldToLocal() : fromParent;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return LocalToWorld() * Vector4(local, 1); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    SettleForWorld();
    const Vector3 inParent = m_parent ? (*m_parent).InverseTransformPoint(world) : world;
    const Vector3 unscaled = glm::conjugate(m_localRotation) * (inParent - m_localPosition);
    // A scale of one divides nothing, not even the sign of a zero, so the common case skips the division.
    return m_localScale == Vector3(1) ? unscaled : unscaled * Reciprocal(m_localScale);
}

}  // namespace Engine
