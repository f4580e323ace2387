/*
 * Keeps the scenes, holds their objects by instance id, and does the recurring work for them:
 * starting components, calling updates, carrying out queued loads and unloads, and destroying what
 * is due. A newly enabled component waits in m_starting until StartComponents marks it started and
 * lists it, after which RunUpdates calls it for the update kinds it wants. Scene requests likewise
 * wait for RunSceneOperations. What is destroyed passes through Bury into m_graveyard and is let
 * go by DestroyDue, which therefore has to run after the calls that may still be using it.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UnobservedException.h"

namespace Engine {
namespace {

Global<World> g_world;

void DestroyNow(const Handle<Object>& target) {
    if (const Handle<SceneObject> object = target.As<SceneObject>()) return object->DestroyImmediate();
    if (const Handle<Component> component = target.As<Component>()) component->DestroyImmediate();
}

}  // namespace

World& World::Instance() { return *g_world; }

// Only the persistent scene is opened, and neither scene goes into loaded, so Roots adds the
// persistent one by itself and leaves the templates out.
World::World() : persistent(Make<Scene>("Persistent")), templates(Make<Scene>("Templates")) { persistent->Open(); }

void World::Own(Ref<SceneObject> object) {
    // Read before the emplace, whose arguments have no fixed order: the move could empty the
    // reference first.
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
    // A component starts once, so one that is enabled again skips the queue and goes straight to
    // the update lists.
    if (component.m_started) return ListForUpdates(component);
    m_starting.emplace_back(&component);
}

Handle<Scene> World::OpenScene(std::string name, void (*fill)(Scene&)) {
    const Ref<Scene> scene = Make<Scene>(std::move(name));
    // Filled before it is listed and opened, so Roots does not show a half-built scene.
    if (fill) fill(*scene);
    loaded.push_back(scene);
    scene->Open();
    return scene;
}

Ref<SceneOperation> World::QueueLoad(std::string name, eLoadMode mode) {
    return m_operations.emplace_back(std::move(name), mode, Make<SceneOperation>()).operation;
}

Ref<SceneOperation> World::QueueUnload(std::string name, eUnloadOptions options) {
    return m_operations.emplace_back(std::move(name), std::nullopt, Make<SceneOperation>(), options).operation;
}

std::vector<Handle<Transform>> World::Roots() const {
    std::vector<Handle<Transform>> roots;
    for (const Ref<Scene>& scene : loaded) roots.insert(roots.end(), scene->Roots().begin(), scene->Roots().end());
    roots.insert(roots.end(), persistent->Roots().begin(), persistent->Roots().end());
    return roots;
}

void World::RunSceneOperations() {
    // The queue is swapped out first, so an operation queued while these run waits for the next
    // call instead of growing the vector being walked.
    for (const PendingOperation& pending : std::exchange(m_operations, {})) {
        Guarded(nullptr, [&] {
            if (pending.mode) return Load(pending.scene, *pending.mode);
            if (const Handle<Scene> scene = Scenes::Find(pending.scene)) Unload(scene, pending.unloadOptions);
        });
        // An unload that finds no scene of that name still counts as done.
        pending.operation->m_done = true;
    }
}

void World::Load(const std::string& name, eLoadMode mode) {
    // Checked before the unloading below, so a load that cannot succeed leaves the current scenes
    // in place.
    if (!g_fillScene) throw std::logic_error("Nothing can load scene " + name);
    if (mode == eLoadMode::Single) {
        for (const Handle<Scene>& scene : Scenes::Loaded()) Unload(scene);
    }
    onLoaded.Raise(OpenScene(name, g_fillScene));
}

void World::Unload(const Handle<Scene>& scene, eUnloadOptions options) {
    // Holds the scene until the end, since erasing it from loaded may drop the last other
    // reference and its name is still needed.
    const Ref<Scene> leaving = scene.Lock();
    std::erase(loaded, leaving);
    leaving->Destroy();
    if (options == eUnloadOptions::UnloadEmbeddedSceneObjects && g_releaseScene) g_releaseScene(leaving->Name());
    onUnloaded.Raise(leaving->Name());
}

void World::StartComponents() {
    // A Start may enable further components, which start in the same pass.
    while (!m_starting.empty()) {
        for (const Handle<Component>& handle : std::exchange(m_starting, {})) {
            Component* component = handle.Get();
            // Setting m_started here skips a second entry for the same component. One that stopped
            // before its turn stays unstarted, so enabling it queues it again.
            if (!component || !component->m_running || std::exchange(component->m_started, true)) continue;
            // Listed before its Start, so that it stands ahead of any started component which that
            // Start enables.
            ListForUpdates(*component);
            Guarded(component, [&] { component->Start(); });
        }
    }
}

void World::ListForUpdates(Component& component) {
    const std::uint64_t order = ++m_listings;
    for (int kind = 0; kind < Component::UpdateCount; ++kind) {
        Component::UpdateState& state = component.m_updates[kind];
        // One that is still listed keeps its old place and order, even if it was turned off and on
        // since the last pass.
        if (!state.wanted || std::exchange(state.listed, true)) continue;
        (state.paused ? m_paused : m_updating)[kind].push_back({&component, order});
    }
}

void World::Resume(Component& component, Component::eUpdate kind) {
    // One that paused during its last pass may not have left the frame's list yet.
    std::vector<Listed>& paused = m_paused[kind];
    const auto found =
        std::ranges::find(paused, &component, [](const Listed& listed) { return listed.component.Get(); });
    if (found == paused.end()) return;
    // Copied, since the erase invalidates the iterator.
    const Listed resumed = *found;
    paused.erase(found);
    std::vector<Listed>& components = m_updating[kind];
    const auto at = std::ranges::upper_bound(components, resumed.order, {}, &Listed::order);
    const auto index = static_cast<std::size_t>(at - components.begin());
    components.insert(at, resumed);
    // Keeps the mark on the same component: with the mark at 3, an insertion at 1 moves it to 4.
    if (index < m_freshFrom[kind]) ++m_freshFrom[kind];
    // A pass under way calls it if its place is still to come, unless it was listed during the pass.
    if (m_pass.kind != kind || resumed.order > m_pass.lastOrder) return;
    // With orders 1, 2, 4 listed and 3 resuming, the insertion is at index 2 and end goes from 3
    // to 4. If next is 1, the pass still reaches it; if next is 3, next becomes 4, so that order 4
    // is not called twice.
    ++m_pass.end;
    if (index < m_pass.next) ++m_pass.next;
}

template <Component::eUpdate kind>
void World::CallUpdate(Component& component) {
    if constexpr (kind == Component::Fixed)
        component.FixedUpdate();
    else if constexpr (kind == Component::Normal)
        component.Update();
    else
        component.LateUpdate();
}

template <Component::eUpdate kind>
void World::RunUpdates() {
    std::vector<Listed>& components = m_updating[kind];
    // The outer pass is put back afterwards, so an update may itself run a pass. Outside any pass
    // the kind is -1, which Resume matches with none.
    const Pass outer = std::exchange(m_pass, {kind, 0, components.size(), m_listings});
    bool sawStopped = false;
    while (m_pass.next < m_pass.end) {
        // Reached by index, since an update may list or resume components and so reallocate the
        // vector.
        Component* component = components[m_pass.next++].component.Get();
        if (!component || !component->m_running || component->m_updates[kind].paused) {
            sawStopped = true;
            continue;
        }
        try {
            CallUpdate<kind>(*component);
        } catch (...) {
            Log::UnobservedException(component);
        }
    }
    const std::size_t count = std::exchange(m_pass, outer).end;
    // The list is gone through again only when something on it may have to leave: a component that stopped or
    // paused, or one that had its first update in this pass. Those listed during the pass have theirs in the next.
    const bool stoppedMeanwhile = std::exchange(s_delistDue[kind], false);
    if (!sawStopped && !stoppedMeanwhile && m_freshFrom[kind] >= count) return;
    const std::ptrdiff_t listedDuringPass = std::ssize(components) - static_cast<std::ptrdiff_t>(count);
    const auto leaves = [](const Listed& listed) {
        Component* component = listed.component.Get();
        if (!component) return true;
        Component::UpdateState& state = component->m_updates[kind];
        // Clearing the flag as the entry leaves is what lets ListForUpdates add the component
        // again later.
        state.listed = state.wanted && component->m_running;
        return !state.listed;
    };
    // Done before paused components move over below, so that none is examined twice.
    std::erase_if(m_paused[kind], leaves);
    std::erase_if(components, [&](const Listed& listed) {
        if (leaves(listed)) return true;
        if (!listed.component->m_updates[kind].paused) return false;
        m_paused[kind].push_back(listed);
        return true;
    });
    // With 5 in the pass, 2 listed during it and 1 of the 5 leaving, 6 remain and the mark is 6 -
    // 2 = 4, the first not yet called. If later ones leave too, the mark falls lower, hence the
    // floor of 0, and costs at most a needless look through the list.
    m_freshFrom[kind] =
        static_cast<std::size_t>(std::max<std::ptrdiff_t>(std::ssize(components) - listedDuringPass, 0));
}

// The header's inline wrappers call these from other sources, where the template's body is not
// visible.
template void World::RunUpdates<Component::Fixed>();
template void World::RunUpdates<Component::Normal>();
template void World::RunUpdates<Component::Late>();

void World::DestroyDue() {
    // By position, since an OnDestroy may doom more.
    for (std::size_t i = 0; i < m_doomed.size(); ++i) {
        // The target is taken out of its entry first, so DestroyNow holds no reference into a
        // vector that may grow meanwhile.
        if (m_doomed[i].time <= Time::PreciseNow()) DestroyNow(std::exchange(m_doomed[i].target, nullptr));
    }
    std::erase_if(m_doomed, [](const Doomed& doomed) { return !doomed.target; });
    // The member is already empty when the old list is freed, so a destructor that buries
    // something adds to a fresh list.
    std::exchange(m_graveyard, {});
}

void World::DestroyEverything() {
    // Newest first, so that what a scene relies on is still there when it goes. An OnDestroy may make more.
    while (!m_objects.empty() || !loaded.empty()) {
        if (!loaded.empty()) {
            Unload(loaded.back());
        } else {
            // The highest id counts as the newest. Its whole tree goes, from the root down.
            const Ref<SceneObject> newest = m_objects.rbegin()->second;
            newest->GetTransform()->Root()->GetSceneObject()->DestroyImmediate();
        }
    }
    DestroyDue();
}

void World::NotifyAwake(FunctionRef<void(Component&)> notify) {
    for (const Handle<Component>& component : SceneObject::FindAll<Component>()) {
        // Tested at its turn, since an earlier callback may have destroyed it. Disabled components
        // are notified too, provided they have woken.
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
