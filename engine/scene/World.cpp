#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

Global<World> g_world;

void DestroyNow(const Handle<Object>& target) {
    if (const Handle<SceneObject> object = target.As<SceneObject>()) return object->DestroyImmediate();
    if (const Handle<Component> component = target.As<Component>()) component->DestroyImmediate();
}

}  // namespace

World& World::Instance() { return *g_world; }

World::World() : persistent(Make<Scene>("Persistent")), templates(Make<Scene>("Templates")) { persistent->Open(); }

void World::Own(Ref<SceneObject> object) {
    const std::uint64_t id = object->InstanceId();
    m_objects.emplace(id, std::move(object));
}

void World::Bury(Ref<Object> destroyed) {
    m_objects.erase(destroyed->InstanceId());
    m_graveyard.push_back(std::move(destroyed));
}

void World::DestroyAt(double gameTime, const Handle<Object>& objectOrComponent) {
    m_doomed.push_back({gameTime, objectOrComponent});
}

void World::OnEnabled(Component& component) {
    if (component.m_started) return ListForUpdates(component);
    m_starting.emplace_back(&component);
}

Handle<Scene> World::OpenScene(std::string name, void (*fill)(Scene&)) {
    const Ref<Scene> scene = Make<Scene>(std::move(name));
    if (fill) fill(*scene);
    loaded.push_back(scene);
    scene->Open();
    return scene;
}

Ref<SceneOperation> World::QueueLoad(std::string name, eLoadMode mode) {
    return m_operations.emplace_back(std::move(name), mode, Make<SceneOperation>()).operation;
}

Ref<SceneOperation> World::QueueUnload(std::string name) {
    return m_operations.emplace_back(std::move(name), std::nullopt, Make<SceneOperation>()).operation;
}

std::vector<Handle<Transform>> World::Roots() const {
    std::vector<Handle<Transform>> roots;
    for (const Ref<Scene>& scene : loaded) roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
    roots.insert(roots.end(), persistent->Roots().begin(), persistent->Roots().end());
    return roots;
}

void World::RunSceneOperations() {
    for (const PendingOperation& pending : std::exchange(m_operations, {})) {
        Guarded(nullptr, [&] {
            if (pending.mode) return Load(pending.scene, *pending.mode);
            if (const Handle<Scene> scene = Scenes::Find(pending.scene)) Unload(scene);
        });
        pending.operation->m_done = true;
    }
}

void World::Load(const std::string& name, eLoadMode mode) {
    if (!g_fillScene) throw std::logic_error("Nothing can load scene " + name);
    if (mode == eLoadMode::Single) {
        for (const Handle<Scene>& scene : Scenes::Loaded()) Unload(scene);
    }
    onLoaded.Raise(OpenScene(name, g_fillScene));
}

void World::Unload(const Handle<Scene>& scene) {
    const Ref<Scene> leaving = scene.Lock();
    std::erase(loaded, leaving);
    leaving->Destroy();
    onUnloaded.Raise(leaving->Name());
}

void World::StartComponents() {
    // A Start may enable further components, which start in the same pass.
    while (!m_starting.empty()) {
        for (const Handle<Component>& handle : std::exchange(m_starting, {})) {
            Component* component = handle.Get();
            if (!component || !component->m_running || std::exchange(component->m_started, true)) continue;
            ListForUpdates(*component);
            Guarded(component, [&] { component->Start(); });
        }
    }
}

void World::ListForUpdates(Component& component) {
    for (int kind = 0; kind < Component::UpdateCount; ++kind) {
        Component::UpdateState& state = component.m_updates[kind];
        if (state.wanted && !std::exchange(state.listed, true)) m_updating[kind].emplace_back(&component);
    }
}

void World::RunUpdates(Component::eUpdate kind, void (Component::*update)()) {
    std::vector<Handle<Component>>& components = m_updating[kind];
    const std::size_t count = components.size();
    bool sawStopped = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components[i].Get();
        if (!component || !component->m_running) {
            sawStopped = true;
            continue;
        }
        try {
            (component->*update)();
        } catch (...) {
            Log::CurrentException(component);
        }
    }
    // The list is gone through again only when something on it may have to leave: a component that stopped, or one
    // that had its first update in this pass. Those listed during the pass have theirs in the next.
    const bool stoppedMeanwhile = std::exchange(s_delistDue[kind], false);
    if (!sawStopped && !stoppedMeanwhile && m_freshFrom[kind] >= count) return;
    const std::ptrdiff_t listedDuringPass = std::ssize(components) - static_cast<std::ptrdiff_t>(count);
    std::erase_if(components, [kind](const Handle<Component>& handle) {
        Component* component = handle.Get();
        if (!component) return true;
        Component::UpdateState& state = component->m_updates[kind];
        state.listed = state.wanted && component->m_running;
        return !state.listed;
    });
    m_freshFrom[kind] =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(std::ssize(components) - listedDuringPass, 0));
}

void World::DestroyDue() {
    // By position, since an OnDestroy may doom more.
    for (std::size_t i = 0; i < m_doomed.size(); ++i) {
        if (m_doomed[i].time <= Time::PreciseNow()) DestroyNow(std::exchange(m_doomed[i].target, nullptr));
    }
    std::erase_if(m_doomed, [](const Doomed& doomed) { return !doomed.target; });
    std::exchange(m_graveyard, {});
}

void World::DestroyEverything() {
    // Newest first, so that what a scene relies on is still there when it goes. An OnDestroy may make more.
    while (!m_objects.empty() || !loaded.empty()) {
        if (!loaded.empty()) {
            Unload(loaded.back());
        } else {
            const Ref<SceneObject> newest = m_objects.rbegin()->second;
            newest->GetTransform()->Root()->GetSceneObject()->DestroyImmediate();
        }
    }
    DestroyDue();
}

void World::NotifyAwake(FunctionRef<void(Component&)> notify) {
    for (const Handle<Component>& component : SceneObject::FindAll<Component>()) {
        if (component && component->m_awoken) Guarded(component.Get(), [&] { notify(*component); });
    }
}

void World::NotifyPause(bool paused) {
    NotifyAwake([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::NotifyFocus(bool focused) {
    NotifyAwake([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void World::NotifyQuit() {
    NotifyAwake([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace Engine
