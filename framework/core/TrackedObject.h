#pragma once

#include <vector>

#include "engine/core/Global.h"
#include "engine/scene/Component.h"

namespace KW {

/// Lists every component of T that has woken and is not yet destroyed, in order of waking.
template <class T>
class TrackedObject : public Engine::Component {
public:
    /// The list itself: walk a copy if the loop may change it.
    static const std::vector<Engine::Handle<T>>& GetInstances() { return *g_instances; }

protected:
    void Awake() override { g_instances->push_back(static_cast<T*>(this)); }
    void OnDestroy() override { std::erase(*g_instances, this); }

private:
    TrackedObject() = default;
    friend T;

    static inline Engine::Global<std::vector<Engine::Handle<T>>> g_instances;
};

/// Lists every component of T that is enabled, in order of enabling.
template <class T>
class TrackedActiveObject : public Engine::Component {
public:
    /// The list itself: walk a copy if the loop may change it.
    static const std::vector<Engine::Handle<T>>& GetInstances() { return *g_instances; }

protected:
    void OnEnable() override { g_instances->push_back(static_cast<T*>(this)); }
    void OnDisable() override { std::erase(*g_instances, this); }

private:
    TrackedActiveObject() = default;
    friend T;

    static inline Engine::Global<std::vector<Engine::Handle<T>>> g_instances;
};

}  // namespace KW
