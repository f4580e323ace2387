#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Cast.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/Handle.h"

namespace Engine {

class Component;
class Scene;
class Transform;
class TypeInfo;
class Value;

template <class T>
class Type;
template <class T>
const TypeInfo& TypeOf();

/// A named node of a scene: a transform and any number of other components. Its scene owns it.
class SceneObject final : public Object {
public:
    static void Describe(Type<SceneObject>& type);

    /// Makes an active object under `parent`, or at the top of the active scene.
    /// `Create<RectTransform>` makes one for the UI.
    template <class TransformType = Transform>
    static Handle<SceneObject> Create(std::string name, const Handle<Transform>& parent = {}) {
        return Create(std::move(name), Make<TransformType>(), parent, {});
    }
    /// `scene` is for an object without a parent; empty means the active scene.
    static Handle<SceneObject> Create(std::string name, const Ref<Transform>& transform,
                                      const Handle<Transform>& parent, const Handle<Scene>& scene);

    /// The first active object with this name, or with this path of names joined by "/", in any loaded scene.
    static Handle<SceneObject> Find(std::string_view nameOrPath);
    /// Searches every loaded scene. Slow: not for every frame.
    template <class T>
    static std::vector<Handle<T>> FindAll(bool includeInactive = false) {
        std::vector<Handle<T>> found;
        VisitAll(includeInactive, [&](Object& component) { return Collect(component, found); });
        return found;
    }
    template <class T>
    static Handle<T> FindFirst(bool includeInactive = false) {
        Handle<T> found;
        VisitAll(includeInactive, [&](Object& component) { return Match(component, found); });
        return found;
    }

    SceneObject();
    ~SceneObject() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// The names from the top of the hierarchy down, joined by "/".
    std::string Path() const;
    std::string DebugName() const override { return Path(); }

    /// 0 to 31; cameras choose what they draw by it.
    int Layer() const { return m_layer; }
    void SetLayer(int layer);

    const Handle<Transform>& GetTransform() const { return m_transform; }
    Handle<Scene> GetScene() const;

    /// Awake, OnEnable and OnDisable run inside this call, for the whole subtree.
    void SetActive(bool active);
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }

    /// Destroys the object and its descendants at the end of the frame.
    void Destroy() override;
    void DestroyAfter(float gameSeconds);
    void DestroyImmediate();

    /// On an active object the component wakes and is enabled inside this call.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        const Ref<T> component = Make<T>(std::forward<Args>(args)...);
        Attach(component);
        return component;
    }
    Handle<Component> AddComponent(const TypeInfo& type);
    /// Adds a component that was made, and perhaps set up, beforehand; and first those that it requires.
    void Attach(const Ref<Component>& component);
    template <class T>
    Handle<T> GetOrAddComponent() {
        const Handle<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }

    /// In order of adding, the transform first.
    const std::vector<Ref<Component>>& Components() const { return m_components; }

    // Searches find classes and interfaces. They begin at this object, active or not, and go depth-first.
    template <class T>
    Handle<T> GetComponent() const {
        return First<T>(eReach::Self, true);
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return Every<T>(eReach::Self, true);
    }
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        return First<T>(eReach::Descendants, includeInactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return Every<T>(eReach::Descendants, includeInactive);
    }
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const {
        return First<T>(eReach::Ancestors, includeInactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInParent(bool includeInactive = false) const {
        return Every<T>(eReach::Ancestors, includeInactive);
    }

    /// Calls the described handler of that name on each component that has one. Returns whether any had.
    bool SendMessage(std::string_view handler, std::span<const Value> arguments = {}) const;
    bool SendMessage(std::string_view handler, const Value& argument) const;

    /// Room for a system above the scene to remember what it found among this object's components, such as a canvas
    /// walk does for every object under a finger. Any change of the components empties it.
    struct ComponentMemo {
        std::array<Component*, 5> found{};
        bool isFilled = false;

        /// For a system that asks for every component of each of a few kinds, such as the layouts: the components
        /// of each kind, kind after kind, in the order of the components, each with its address as that kind.
        struct OfKind {
            Component* component;
            void* as;
        };
        std::vector<OfKind> ofKinds;
        std::array<std::uint32_t, 5> kindEnds{};  ///< Where each kind's components end in `ofKinds`.
        bool areKindsListed = false;
    };
    ComponentMemo& Memo() const { return m_memo; }

    std::string tag;

private:
    friend class Component;
    friend class Scene;
    friend class Transform;

    enum class eReach { Self, Descendants, Ancestors };
    /// Returns true to end the search.
    using Visitor = FunctionRef<bool(Object& component)>;

    static void VisitAll(bool includeInactive, Visitor visit);
    bool Visit(eReach reach, bool includeInactive, Visitor visit) const;

    template <class T>
    static bool Match(Object& component, Handle<T>& found) {
        T* match = CachedCast<T>(&component);
        if (match) found = match;
        return match != nullptr;
    }
    template <class T>
    static bool Collect(Object& component, std::vector<Handle<T>>& found) {
        if (T* match = CachedCast<T>(&component)) found.emplace_back(match);
        return false;
    }
    template <class T>
    Handle<T> First(eReach reach, bool includeInactive) const {
        Handle<T> found;
        Visit(reach, includeInactive, [&](Object& component) { return Match(component, found); });
        return found;
    }
    template <class T>
    std::vector<Handle<T>> Every(eReach reach, bool includeInactive) const {
        std::vector<Handle<T>> found;
        Visit(reach, includeInactive, [&](Object& component) { return Collect(component, found); });
        return found;
    }

    void AddRequirements(const Component& component);
    void RefreshActivity();
    /// Brings the subtree's flags up to date, and lists the components of the objects whose flag changed.
    void UpdateActiveFlags(std::vector<Ref<Component>>& affected);
    static void NotifyActivity(const std::vector<Ref<Component>>& affected);
    void CollectSubtree(std::vector<Ref<SceneObject>>& objects);

    std::string m_name;
    Handle<Transform> m_transform;
    Handle<Scene> m_scene;  ///< Only of an object without a parent.
    std::vector<Ref<Component>> m_components;
    mutable ComponentMemo m_memo;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_dying = false;
};

}  // namespace Engine
