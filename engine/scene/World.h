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
    /// The same for one kind of update alone, which a listed component paused.
    static void OnListedStopped(Component::eUpdate kind) { s_delistDue[kind] = true; }
    /// A component's late updates, paused and resumed for a drawn frame (see DrawnOnly.h).
    static void PauseLateUpdates(Component& component) { component.PauseUpdates(Component::Late); }
    static void ResumeLateUpdates(Component& component) { component.ResumeUpdates(Component::Late); }
    /// Puts a component that resumed a kind of update back among those that the frame calls, in its place.
    void Resume(Component& component, Component::eUpdate kind);

    Handle<Scene> OpenScene(std::string name, void (*fill)(Scene&));
    Ref<SceneOperation> QueueLoad(std::string name, eLoadMode mode);
    Ref<SceneOperation> QueueUnload(std::string name, eUnloadOptions options);
    /// The top objects of every open scene.
    std::vector<Handle<Transform>> Roots() const;

    void RunSceneOperations();
    void StartComponents();
    bool HasComponentsToStart() const { return !m_starting.empty(); }
    void FixedUpdate() { RunUpdates<Component::Fixed>(); }
    void Update() { RunUpdates<Component::Normal>(); }
    void LateUpdate() { RunUpdates<Component::Late>(); }
    void DestroyDue();
    void DestroyEverything();

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    static inline void (*g_fillScene)(Scene&) = nullptr;
    static inline void (*g_releaseScene)(const std::string&) = nullptr;
    static inline void (*g_prepareScene)(const std::string&) = nullptr;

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
        eUnloadOptions unloadOptions = eUnloadOptions::None;
    };
    struct Doomed {
        double time;
        Handle<Object> target;
    };
    struct Listed {
        Handle<Component> component;
        std::uint64_t order;  ///< When it was listed, which only grows along a list.
    };
    /// The pass of updates under way, which a component listed again in the middle of it moves along.
    struct Pass {
        int kind = -1;
        std::size_t next = 0;
        std::size_t end = 0;          ///< Past the last component that this pass calls.
        std::uint64_t lastOrder = 0;  ///< The last listed before the pass: those listed later wait for the next.
    };

    void Load(const std::string& name, eLoadMode mode);
    void Unload(const Handle<Scene>& scene, eUnloadOptions options = eUnloadOptions::None);
    void ListForUpdates(Component& component);
    /// One for each kind, so that each component's update is a plain virtual call.
    template <Component::eUpdate kind>
    void RunUpdates();
    template <Component::eUpdate kind>
    static void CallUpdate(Component& component);
    void NotifyAwake(FunctionRef<void(Component&)> notify);

    std::map<std::uint64_t, Ref<SceneObject>> m_objects;
    std::vector<Ref<Object>> m_graveyard;
    std::vector<Doomed> m_doomed;
    std::vector<PendingOperation> m_operations;
    std::vector<Handle<Component>> m_starting;
    std::array<std::vector<Listed>, Component::UpdateCount> m_updating;
    /// The listed components that paused, kept apart until they resume. They leave as those in the frame's lists
    /// would, so that one turned off and on again between two passes keeps its place as they do.
    std::array<std::vector<Listed>, Component::UpdateCount> m_paused;
    std::uint64_t m_listings = 0;
    Pass m_pass;
    /// Where the components listed since the last pass that took some off begin: their first update may find that
    /// they want none.
    std::array<std::size_t, Component::UpdateCount> m_freshFrom{};
    /// Whether a listed component has stopped since the last pass that took some off; apart from the world, which
    /// need not be there when a component stops.
    static inline std::array<bool, Component::UpdateCount> s_delistDue{};
};

}  // namespace Engine
