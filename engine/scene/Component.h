#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T>
class Type;

/// A piece of behaviour on a scene object, made by SceneObject::AddComponent or by an asset.
/// The constructor only sets defaults: the component is not on its object yet.
class Component : public Object {
public:
    Component();
    Component(const Component&) = delete;
    ~Component() override;

    const Handle<SceneObject>& GetSceneObject() const { return m_object; }
    const Handle<Transform>& GetTransform() const { return m_transform; }
    /// The object's name.
    const std::string& GetName() const { return m_object->Name(); }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// True from OnEnable until OnDisable.
    bool IsActiveAndEnabled() const { return m_running; }
    bool HasAwoken() const { return m_awoken; }

    /// Takes effect at the end of the frame.
    void Destroy() final;
    void DestroyImmediate();

    /// Runs the routine to its first wait. It ends when the object is deactivated, but not when this component is
    /// disabled. On an inactive object it logs an error and starts nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // The same searches as SceneObject's.
    template <class T>
    Handle<T> GetComponent() const {
        return m_object->GetComponent<T>();
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return m_object->GetComponents<T>();
    }
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        return m_object->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return m_object->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const {
        return m_object->GetComponentInParent<T>(includeInactive);
    }

    std::string DebugName() const override;

protected:
    /// Once, when the object first becomes active, even if the component is disabled. All the components that one
    /// activation reaches wake before the first is enabled.
    virtual void Awake() {}
    // These four, left as they are here, are not called again once they have been, so that only overrides cost
    // anything: an object's whole subtree is told each time that it is turned on or off or given another parent.
    virtual void OnEnable() { m_ignores |= kIgnoresEnable; }
    /// Once, after the call that enabled it, and before anything lays it out or draws it: before the fixed steps of
    /// the first frame that finds it enabled, or, when a frame's steps, updates or routines enable it, after that
    /// frame's LateUpdate; its first updates then come in the next frame.
    virtual void Start() {}
    virtual void OnDisable() { m_ignores |= kIgnoresDisable; }
    /// Only for a component that has woken. The whole object is still there.
    void OnDestroy() override {}

    /// The object or one of its ancestors was given another parent.
    virtual void OnTransformParentChanged() { m_ignores |= kIgnoresParentChange; }
    /// A child was added, removed or moved among its siblings.
    virtual void OnTransformChildrenChanged() { m_ignores |= kIgnoresChildrenChange; }

    enum eUpdate { Fixed, Normal, Late, UpdateCount };
    /// For an update that has nothing to do for a while: the frame passes this component over until it resumes, and
    /// then calls it in the place among the others that it would have had all along, in the same pass if that place is
    /// still to come.
    void PauseUpdates(eUpdate kind);
    void ResumeUpdates(eUpdate kind);

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;

    // Each of these takes itself off the frame's list, so that only overrides cost anything.
    virtual void FixedUpdate() { m_updates[Fixed].wanted = false; }
    virtual void Update() { m_updates[Normal].wanted = false; }
    virtual void LateUpdate() { m_updates[Late].wanted = false; }

    /// Inline, since an activity change reaches mostly components that woke long before.
    void WakeIfDue() {
        if (!m_awoken) Wake();
    }
    void Wake();
    void EnableOrDisableIfDue();
    void NotifyDestroyed();

    struct UpdateState {
        bool wanted = true;
        bool listed = false;
        bool paused = false;
    };

    /// The notices that this component has shown that it does nothing with.
    enum : std::uint8_t {
        kIgnoresEnable = 1,
        kIgnoresDisable = 2,
        kIgnoresParentChange = 4,
        kIgnoresChildrenChange = 8,
    };
    bool Ignores(std::uint8_t notice) const { return (m_ignores & notice) != 0; }

    // The flags first, beside the object's start: each pass of updates and each change of activity reads them for
    // every component that it reaches, with the table of virtual functions.
    UpdateState m_updates[UpdateCount];
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_running = false;
    bool m_started = false;
    bool m_dying = false;
    std::uint8_t m_ignores = 0;
    Handle<SceneObject> m_object;
    /// The object's, which it keeps for its whole life: kept here too, since so much asks for it.
    Handle<Transform> m_transform;
    std::vector<RoutineHandle> m_routines;
};

}  // namespace Engine
