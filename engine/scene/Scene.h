#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// A set of objects that load and unload together. Nothing in it is active until it is opened.
class Scene final : public Object {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    std::string DebugName() const override { return "scene " + m_name; }
    bool IsOpen() const { return m_open; }
    const std::vector<Handle<Transform>>& Roots() const { return m_roots; }

    /// Moves an object, with its descendants, to the top of this scene.
    void Adopt(const Handle<SceneObject>& object);

private:
    friend class Transform;
    friend class World;

    void Open();
    void OnDestroy() override;

    std::string m_name;
    std::vector<Handle<Transform>> m_roots;
    bool m_open = false;
};

/// A load or an unload, which takes place at the start of a later frame.
class SceneOperation final : public Object {
public:
    bool IsDone() const { return m_done; }
    /// Ends when the operation has.
    Routine Completion();

private:
    friend class World;

    bool m_done = false;
};

enum class eLoadMode {
    Additive,
    Single,  ///< First unloads every other scene, and makes the new one active.
};

enum class eUnloadOptions {
    None,
    /// Also lets go of the scene's parsed file. What the file expanded to stays, and a later load of the scene builds
    /// from that without reading the file again.
    UnloadEmbeddedSceneObjects,
};

namespace Scenes {

/// A scene that cannot be loaded logs an error; its operation still ends.
Ref<SceneOperation> Load(std::string name, eLoadMode mode = eLoadMode::Additive);
Ref<SceneOperation> Unload(std::string name, eUnloadOptions options = eUnloadOptions::None);
/// Opens an empty scene at once.
Handle<Scene> Create(std::string name);

Handle<Scene> Find(std::string_view name);
inline bool IsLoaded(std::string_view name) { return static_cast<bool>(Find(name)); }
/// In order of loading, without the two scenes below.
std::vector<Handle<Scene>> Loaded();

/// Where new objects go: the scene last set, or else the oldest loaded one, or else the persistent one.
Handle<Scene> Active();
void SetActive(const Handle<Scene>& scene);

/// Never unloaded: `Scenes::Persistent()->Adopt(object)` keeps an object through every change of scene.
Handle<Scene> Persistent();
/// Never opened: the home of templates, and of objects that are still being put together.
Handle<Scene> Templates();

/// Raised once every object of the scene has woken, before any starts.
Event<Handle<Scene>>& OnLoaded();
Event<std::string>& OnUnloaded();

/// Reads and expands a scene's file ahead of its load, so that the load only builds its objects: a scene that is
/// likely to come next can be readied while the game has time to spare. A scene that cannot be read logs an error
/// and is read again, with the same fault, when it loads.
void Prepare(const std::string& name);

/// Names, at start-up, the function that fills a scene by its name, which throws when it cannot, the one that lets go
/// of what the first kept from the scene's file, and the one that reads and expands the file without building it.
struct Filler {
    Filler(void (*fill)(Scene& scene), void (*release)(const std::string& name),
           void (*prepare)(const std::string& name));
};

}  // namespace Scenes
}  // namespace Engine
