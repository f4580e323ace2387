#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// Keeps the instances of card layouts and blueprint effects that no card is using, by the path of their template.
/// A change of level empties it.
class PlayerCardPoolManager final : public KW::SingletonComponent<PlayerCardPoolManager> {
public:
    /// A card layout, by its name below "CardLayouts/": `preferred` where it is free and of that name.
    Engine::Handle<Engine::SceneObject> FindOrInstantiate(const std::string& layout,
                                                          const Engine::Handle<Engine::Transform>& parent,
                                                          const Engine::Handle<Engine::SceneObject>& preferred = {}) {
        return FindOrInstantiate("CardLayouts/" + layout, parent, false, preferred);
    }
    Engine::Handle<Engine::SceneObject> FindOrInstantiateBlueprintFx(const std::string& fullPath,
                                                                     const Engine::Handle<Engine::Transform>& parent) {
        return FindOrInstantiate(fullPath, parent, true);
    }
    /// An active instance under `parent`; empty, with an error, when there is no such template.
    Engine::Handle<Engine::SceneObject> FindOrInstantiate(const std::string& fullPath,
                                                          const Engine::Handle<Engine::Transform>& parent,
                                                          bool isBlueprintFx,
                                                          const Engine::Handle<Engine::SceneObject>& preferred = {});
    void ReturnToPool(const Engine::Handle<Engine::SceneObject>& instance, bool isBlueprintFx);
    void UnloadAllCards();

    bool IgnoreNextLevelLoad = false;

private:
    struct PooledCard {
        std::string m_path;
        Engine::Handle<Engine::SceneObject> m_instance;
    };
    struct Pool {
        std::deque<PooledCard> m_available;  ///< Oldest first.
        std::deque<PooledCard> m_inUse;
    };

    void Awake() override;
    void LateUpdate() override;
    void OnPreloadingNewLevel();
    /// Without the entries whose instance has been destroyed.
    Pool& GetPool(bool isBlueprintFx);

    std::array<Pool, 2> m_pools;
};

}  // namespace Brim
