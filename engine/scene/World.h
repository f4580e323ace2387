#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace Engine {

/// The state behind this folder's interfaces: the scenes, their objects, and what each frame has to do for them.
class World {
public:
    static World& Instance();

    World();

    void Own(Ref<SceneObject> object);
    /// Lets go of something destroyed. Its memory lasts until the end of the frame, since it may be mid-call.
    void Bury(Ref<Object> destroyed);
    void DestroyAt(double gameTime, const Handle<Object>& objectOrComponent);
    void OnEnabled(Component& component);
    /// A component that was listed for updates stopped running: the next pass of each kind takes it off its list.
    static void OnListedStopped() { s_delistDue.fill(true); }

    Handle<Scene> OpenScene(std::string name, void (*fill)(Scene&));
    Ref<SceneOperation> QueueLoad(std::string name, eLoadMode mode);
    Ref<SceneOperation> QueueUnload(std::string name);
    /// The top objects of every open scene.
    std::vector<Handle<Transform>> Roots() const;

    void RunSceneOperations();
    void StartComponents();
    void FixedUpdate() { RunUpdates(Component::Fixed, &Component::FixedUpdate); }
    void Update() { RunUpdates(Component::Normal, &Component::Update); }
    void LateUpdate() { RunUpdates(Component::Late, &Component::LateUpdate); }
    void DestroyDue();
    void DestroyEverything();

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    static inline void (*g_fillScene)(Scene&) = nullptr;

    Ref<Scene> persistent;
    Ref<Scene> templates;
    std::vector<Ref<Scene>> loaded;
    Handle<Scene> active;
    Event<Handle<Scene>> onLoaded;
    Event<std::string> onUnloaded;

private:
    struct PendingOperation {
        std::string scene;
        std::optional<eLoadMode> mode;  ///< None for an unload.
        Ref<SceneOperation> operation;
    };
    struct Doomed {
        double time;
        Handle<Object> target;
    };

    void Load(const std::string& name, eLoadMode mode);
    void Unload(const Handle<Scene>& scene);
    void ListForUpdates(Component& component);
    void RunUpdates(Component::eUpdate kind, void (Component::*update)());
    void NotifyAwake(FunctionRef<void(Component&)> notify);

    std::map<std::uint64_t, Ref<SceneObject>> m_objects;
    std::vector<Ref<Object>> m_graveyard;
    std::vector<Doomed> m_doomed;
    std::vector<PendingOperation> m_operations;
    std::vector<Handle<Component>> m_starting;
    std::array<std::vector<Handle<Component>>, Component::UpdateCount> m_updating;
    /// Where the components listed since the last pass that took some off begin: their first update may find that
    /// they want none.
    std::array<std::size_t, Component::UpdateCount> m_freshFrom{};
    /// Whether a listed component has stopped since the last pass that took some off; apart from the world, which
    /// need not be there when a component stops.
    static inline std::array<bool, Component::UpdateCount> s_delistDue{};
};

}  // namespace Engine
