/*
 * Opens and closes scenes, and gives the rest of the engine its way to the World's list of them. A
 * scene's open flag is what makes its root objects active, so opening, closing and adopting each
 * end in a refresh of activity. Loads and unloads are only queued here; the World carries them out
 * and marks the operation done.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace Engine {

void Scene::Adopt(const Handle<SceneObject>& object) {
    const Handle<Transform> transform = object->GetTransform();
    // Made a root first, then moved from its old scene's list to this one's. A root takes its
    // activity from its scene, so adopting a template into an open scene wakes it on the last
    // line.
    transform->SetParent(nullptr);
    transform->Unlink();
    transform->Link(nullptr, this);
    object->RefreshActivity();
}

void Scene::Open() {
    m_open = true;
    std::vector<Ref<Component>> affected;
    // Flags are set under all the roots before any component is told, so every object in the scene
    // wakes before the first is enabled.
    for (const Handle<Transform>& root : m_roots) root->GetSceneObject()->UpdateActiveFlags(affected);
    SceneObject::NotifyActivity(affected);
}

// The closing loop relies on each destroyed root taking itself off m_roots.
void Scene::OnDestroy() {
    // Everything is disabled before anything is destroyed, so that OnDisable still finds its neighbours.
    m_open = false;
    std::vector<Ref<Component>> affected;
    for (const Handle<Transform>& root : m_roots) root->GetSceneObject()->UpdateActiveFlags(affected);
    SceneObject::NotifyActivity(affected);
    while (!m_roots.empty()) m_roots.back()->GetSceneObject()->DestroyImmediate();
}

Routine SceneOperation::Completion() {
    while (!m_done) co_await NextFrame();
}

Ref<SceneOperation> Scenes::Load(std::string name, eLoadMode mode) {
    return World::Instance().QueueLoad(std::move(name), mode);
}

Ref<SceneOperation> Scenes::Unload(std::string name, eUnloadOptions options) {
    return World::Instance().QueueUnload(std::move(name), options);
}

Handle<Scene> Scenes::Create(std::string name) { return World::Instance().OpenScene(std::move(name), nullptr); }

Handle<Scene> Scenes::Find(std::string_view name) {
    for (const Ref<Scene>& scene : World::Instance().loaded) {
        if (scene->Name() == name) return scene;
    }
    return nullptr;
}

std::vector<Handle<Scene>> Scenes::Loaded() {
    const std::vector<Ref<Scene>>& loaded = World::Instance().loaded;
    // A snapshot, which later loads and unloads do not change.
    return {loaded.begin(), loaded.end()};
}

Handle<Scene> Scenes::Active() {
    const World& world = World::Instance();
    // A scene that was set but has since closed is passed over: with A and B loaded and B set,
    // closing B makes A the answer.
    if (world.active && world.active->IsOpen()) return world.active;
    return world.loaded.empty() ? world.persistent : world.loaded.front();
}

void Scenes::SetActive(const Handle<Scene>& scene) { World::Instance().active = scene; }

Handle<Scene> Scenes::Persistent() { return World::Instance().persistent; }

Handle<Scene> Scenes::Templates() { return World::Instance().templates; }

Event<Handle<Scene>>& Scenes::OnLoaded() { return World::Instance().onLoaded; }

Event<std::string>& Scenes::OnUnloaded() { return World::Instance().onUnloaded; }

void Scenes::Prepare(const std::string& name) {
    if (World::g_prepareScene) Guarded(nullptr, [&] { World::g_prepareScene(name); });
}

// The functions are kept in single slots, so a later Filler replaces an earlier one.
Scenes::Filler::Filler(void (*fill)(Scene&), void (*release)(const std::string&), void (*prepare)(const std::string&)) {
    World::g_fillScene = fill;
    World::g_releaseScene = release;
    World::g_prepareScene = prepare;
}

}  // namespace Engine
