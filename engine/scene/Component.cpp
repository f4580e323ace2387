/*
 * Moves a component through waking, running and dying. Changes to the enabled flag, the object's
 * activity and destruction all meet in EnableOrDisableIfDue, which works out one running state and
 * acts only when it differs from the last. Waking has to come first, because nothing runs until
 * m_awoken is set. Routines follow the object's activity alone, and the update flags tell the
 * World which passes can leave the component out.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

Component::Component() = default;

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    m_enabled = enabled;
    EnableOrDisableIfDue();
}

void Component::Destroy() { World::Instance().DestroyAt(0, this); }

void Component::DestroyImmediate() {
    if (!m_object || m_dying) return;
    if (GetTransform() == this) return Log::Error("A transform is destroyed only with its object", this);
    // Taking the component off the object's list may drop the last other reference, so this one
    // keeps it alive until it is buried.
    const Ref<Component> self = this;
    const Handle<SceneObject> object = m_object;
    NotifyDestroyed();
    EndLife();
    // Asked again here, since an OnDisable or OnDestroy may have destroyed the object meanwhile.
    if (object) {
        std::erase(object->m_components, self);
        object->m_memo = {};
        object->m_transform->NoteHierarchyChange();
    }
    World::Instance().Bury(self);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_object || !m_object->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on an inactive object", this);
        return {};
    }
    std::erase_if(m_routines, [](const RoutineHandle& started) { return !started.IsRunning(); });
    // Listed before its first step, in which it may already deactivate this object.
    return Routines::Start(std::move(routine), this,
                           [this](const RoutineHandle& started) { m_routines.push_back(started); });
}

void Component::StopAllRoutines() {
    if (m_routines.empty()) return;
    // The list is emptied before anything stops, so that a change to m_routines on the way cannot
    // upset this loop.
    for (const RoutineHandle& routine : std::exchange(m_routines, {})) routine.Stop();
}

std::string Component::DebugName() const {
    return m_object ? Object::DebugName() + " on " + m_object->Path() : Object::DebugName();
}

void Component::Wake() {
    const SceneObject* object = m_object.Get();
    if (m_dying || !object || !object->ActiveInHierarchy()) return;
    // Set before Awake runs, so that an activity change made inside it does not wake the component
    // twice.
    m_awoken = true;
    Guarded(this, [this] { Awake(); });
}

void Component::EnableOrDisableIfDue() {
    const SceneObject* object = m_object.Get();
    const bool active = !m_dying && object && object->ActiveInHierarchy();
    if (!active && !m_routines.empty()) StopAllRoutines();
    const bool shouldRun = active && m_awoken && m_enabled;
    if (shouldRun == m_running) return;
    // Stored before the hooks run: an OnEnable that calls SetEnabled(false) then finds true
    // against false, and gets its OnDisable at once.
    m_running = shouldRun;
    if (shouldRun)
        World::Instance().OnEnabled(*this);
    else if (std::ranges::any_of(m_updates, &UpdateState::listed))
        World::OnListedStopped();
    if (Ignores(shouldRun ? kIgnoresEnable : kIgnoresDisable)) return;
    Guarded(this, [&] { shouldRun ? OnEnable() : OnDisable(); });
}

void Component::PauseUpdates(eUpdate kind) {
    UpdateState& state = m_updates[kind];
    if (std::exchange(state.paused, true) || !state.listed) return;
    World::OnListedStopped(kind);
}

void Component::ResumeUpdates(eUpdate kind) {
    UpdateState& state = m_updates[kind];
    if (std::exchange(state.paused, false) && state.listed) World::Instance().Resume(*this, kind);
}

void Component::NotifyDestroyed() {
    if (std::exchange(m_dying, true)) return;
    // With m_dying set this works out as not running, so OnDisable comes before OnDestroy.
    EnableOrDisableIfDue();
    if (m_awoken) Guarded(this, [this] { OnDestroy(); });
    // Stops what OnDisable or OnDestroy may have started while the object was still active.
    StopAllRoutines();
}

}  // namespace Engine
