#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform;

/// Works out the local values of transforms only once something asks for them, rather than each time that they
/// change: an animator's bones, say, which nothing may read while nothing is drawn.
class DeferredPlacement {
public:
    /// Sets the local values of a transform that waited for this placement, which has let it go already; it may
    /// place other transforms that wait for it too. `isWorldRead` says that its world placement is read, which reads
    /// those of its ancestors next.
    virtual void Place(const Transform& transform, bool isWorldRead) = 0;

protected:
    ~DeferredPlacement() = default;
};

/// An object's place in the hierarchy and in space. Every scene object has exactly one.
class Transform : public Component {
public:
    static void Describe(Type<Transform>& type);

    const Handle<Transform>& Parent() const { return m_parent; }
    /// Makes this the last child of `parent`; with none, a top object of its scene.
    void SetParent(const Handle<Transform>& parent, bool keepWorldPlacement = true);
    Handle<Transform> Root();
    /// True for the transform itself too.
    bool IsChildOf(const Handle<Transform>& ancestor) const;

    /// Walk a copy if the loop can change the hierarchy.
    const std::vector<Handle<Transform>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Handle<Transform> GetChild(int index) const { return m_children.at(index); }
    /// A child by name, or a descendant by names joined with "/". Inactive ones count.
    Handle<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    /// An index out of range means the nearest end.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Exchanges the places of two children of one parent, in constant time.
    void SwapSiblingIndex(Transform& sibling);

    /// When the hierarchy at or below this transform last changed in a way that a walk of it sees: a child added,
    /// removed or moved, an object switched on or off, a component added or removed, or whatever else a component
    /// notes. Later than the mark taken after a walk exactly when what the walk found may no longer hold.
    std::uint32_t LastHierarchyChange() const { return m_lastHierarchyChange; }
    /// A mark that every change noted after this call is later than.
    static std::uint32_t HierarchyMark();
    /// Notes a change at this object, for it and every object above it.
    void NoteHierarchyChange() const;

    const Vector3& LocalPosition() const {
        Settle();
        return m_localPosition;
    }
    virtual void SetLocalPosition(Vector3 position);
    const Quaternion& LocalRotation() const {
        Settle();
        return m_localRotation;
    }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vector3 angles);
    const Vector3& LocalScale() const {
        Settle();
        return m_localScale;
    }
    void SetLocalScale(Vector3 scale);

    /// Leaves the local values as they are until something reads or sets them, or reads the world placement of a
    /// descendant, and has `placement` set them first. Another placement that was waiting places first.
    void DeferPlacement(DeferredPlacement& placement);
    /// Forgets the placement if it is the one waiting, and leaves the local values as they are.
    void CancelPlacement(const DeferredPlacement& placement) const {
        if (m_placement == &placement) m_placement = nullptr;
    }

    /// Worked out alone while the matrix is out of date, by the same arithmetic as the matrix's last column.
    Vector3 Position() const {
        if (!m_placement) [[likely]] {
            if (!m_matrixIsStale) return m_localToWorld[3];
            if (!m_positionIsStale) return m_position;
        }
        return WorkOutPosition();
    }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const {
        if (!m_placement && !m_rotationIsStale) [[likely]]
            return m_rotation;
        return WorkOutRotation();
    }
    /// Setting the same rotation again, under the same rotation of the parent, leaves everything as it is.
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 angles);
    /// The product of the local scales: exact unless a rotation lies between unequal ones.
    Vector3 WorldScale() const;

    Vector3 Right() const { return Rotation() * Axis::Right; }
    Vector3 Up() const { return Rotation() * Axis::Up; }
    Vector3 Forward() const { return Rotation() * Axis::Forward; }

    const Matrix4& LocalToWorld() const;
    /// Collapses an axis whose scale is zero, rather than giving infinities.
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::conjugate(Rotation()) * world; }

protected:
    /// The transform was given another parent, or its first. Its local values are still the old ones.
    virtual void OnParentSet() {}
    /// The world matrix went out of date, through an ancestor too. Not called again until it or the position has been
    /// read.
    virtual void OnMoved() {}

private:
    friend class Scene;
    friend class SceneObject;

    void Link(const Handle<Transform>& parent, const Handle<Scene>& scene);
    void Unlink();
    std::vector<Handle<Transform>>& Siblings() const;
    void RenumberSiblings(int first) const;
    /// Whether the matrix or the position is up to date.
    bool IsPlaced() const;
    void Invalidate();
    /// For a move or a scale, which leave the rotations here and below as they were.
    void InvalidateMatrix();
    void Settle() const {
        if (m_placement) [[unlikely]]
            SettleNow(false);
    }
    /// Before the world placement is worked out from the local values here and above.
    void SettleForWorld() const {
        if (m_placement) [[unlikely]]
            SettleNow(true);
    }
    void SettleNow(bool isWorldRead) const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    /// As this works out its matrix or rotation, so that its parent knows to make it stale again.
    void TellParentOfRefresh(const Transform& parent) const;
    void NotifyParentChanged() const;
    void NotifyChildrenChanged() const;

    Handle<Transform> m_parent;
    std::vector<Handle<Transform>> m_children;
    mutable DeferredPlacement* m_placement = nullptr;
    int m_siblingIndex = 0;
    Vector3 m_localPosition{0};
    Quaternion m_localRotation = NoRotation;
    Vector3 m_localScale{1};
    mutable Matrix4 m_localToWorld{1};
    mutable Quaternion m_rotation = NoRotation;
    /// Kept apart while the matrix is stale, since most reads after a move want the position alone.
    mutable Vector3 m_position{0};
    // Whatever is stale here is stale in every descendant too, so a change stops where it finds the same. A fresh
    // position stands for a fresh matrix in that, as both are worked out from the parent's matrix.
    mutable bool m_matrixIsStale = true;
    mutable bool m_positionIsStale = true;
    mutable bool m_rotationIsStale = true;
    /// The children that have worked out their matrix or rotation since this last went stale in both: the others, and
    /// all of their descendants, are stale in both already.
    mutable std::vector<Handle<Transform>> m_freshChildren;
    /// Whether this is among its parent's fresh children.
    mutable bool m_toldParent = false;
    /// Whether the local rotation is still what SetRotation made of the world rotation and the parent's rotation below.
    bool m_rotationSetHolds = false;
    Quaternion m_rotationSet = NoRotation;
    Quaternion m_rotationSetParent = NoRotation;
    mutable std::uint32_t m_lastHierarchyChange = 0;
};

}  // namespace Engine
