/*
 * Lends out card layouts and blueprint effects and takes them back for reuse, with a separate pool
 * for each kind. An instance moves from m_available to m_inUse in FindOrInstantiate and back in
 * ReturnToPool, which also trims the idle ones to a configured limit. LateUpdate then moves idle
 * instances under the manager. A level change destroys everything in both pools unless
 * IgnoreNextLevelLoad is set.
 */
#include "game/ui/cards/PlayerCardPoolManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(PlayerCardPoolManager);

void PlayerCardPoolManager::Awake() {
    SingletonComponent::Awake();
    ClientLink::Get().preloadingNewLevel.Add(this, &PlayerCardPoolManager::OnPreloadingNewLevel);
}

PlayerCardPoolManager::Pool& PlayerCardPoolManager::GetPool(bool isBlueprintFx) {
    Pool& pool = m_pools[isBlueprintFx];
    for (auto* cards : {&pool.m_available, &pool.m_inUse}) {
        // An instance dies with the hierarchy it hangs in, which leaves an empty handle behind.
        // Purging on each fetch lets callers dereference the idle entries without a check.
        std::erase_if(*cards, [](const PooledCard& card) { return !card.m_instance; });
    }
    return pool;
}

Handle<SceneObject> PlayerCardPoolManager::FindOrInstantiate(const std::string& fullPath,
                                                             const Handle<Transform>& parent, bool isBlueprintFx,
                                                             const Handle<SceneObject>& preferred) {
    Pool& pool = GetPool(isBlueprintFx);
    Handle<SceneObject> instance;
    auto idle = std::ranges::find(pool.m_available, preferred, &PooledCard::m_instance);
    // A preferred instance made from another template is no use, so the search falls back to the
    // path, and the oldest idle match is taken.
    if (!preferred || idle == pool.m_available.end() || idle->m_path != fullPath)
        idle = std::ranges::find(pool.m_available, fullPath, &PooledCard::m_path);
    if (idle != pool.m_available.end()) {
        // Copied out before the erase, which invalidates the iterator.
        instance = idle->m_instance;
        pool.m_available.erase(idle);
    } else if (const Handle<SceneObject> layout = Assets::Load<SceneObject>(fullPath)) {
        instance = Instantiate(layout, parent);
    } else {
        KW::Debug::LogError("Unable to find card layout: " + fullPath);
        return nullptr;
    }
    pool.m_inUse.push_back({fullPath, instance});
    // An idle instance comes back as a new one would, whatever its last holder or its animations did to it.
    const Handle<Transform> transform = instance->GetTransform();
    transform->SetParent(parent, false);
    transform->SetLocalPosition(Vector3(0));
    transform->SetLocalRotation(NoRotation);
    transform->SetLocalScale(Vector3(1));
    instance->SetActive(true);
    return instance;
}

void PlayerCardPoolManager::ReturnToPool(const Handle<SceneObject>& instance, bool isBlueprintFx) {
    Pool& pool = GetPool(isBlueprintFx);
    const auto used = std::ranges::find(pool.m_inUse, instance, &PooledCard::m_instance);
    if (used == pool.m_inUse.end()) return KW::Assert::LogError("Unable to find pooled card in list?");
    pool.m_available.push_back(*used);
    pool.m_inUse.erase(used);
    instance->SetActive(false);
    // LateUpdate pauses itself after each run, so without this the instance would stay under its
    // last parent.
    ResumeUpdates(Late);

    const int limit = std::max(ClientTweakParams::Instance()->m_maximumAvailableCardsInCardPool, 0);
    // Returned cards join at the back, so the longest idle go first: with a limit of 3, a fourth
    // idle card destroys the front one. At a limit of 0 the card just returned is destroyed too.
    for (; std::ssize(pool.m_available) > limit; pool.m_available.pop_front())
        pool.m_available.front().m_instance->Destroy();
}

void PlayerCardPoolManager::LateUpdate() {
    // Not at once, since a card is often returned from inside a change to the hierarchy that it is in. The frames in
    // which none is returned have nothing to move.
    for (const Pool& pool : m_pools) {
        for (const PooledCard& card : pool.m_available) {
            // This loop reads the pools directly, without GetPool's purge, so an instance may be
            // gone by now.
            if (card.m_instance) card.m_instance->GetTransform()->SetParent(GetTransform(), false);
        }
    }
    PauseUpdates(Late);
}

void PlayerCardPoolManager::OnPreloadingNewLevel() {
    // The exchange clears the flag, so it spares the cards for one level load only.
    if (!std::exchange(IgnoreNextLevelLoad, false)) UnloadAllCards();
}

void PlayerCardPoolManager::UnloadAllCards() {
    for (const bool isBlueprintFx : {false, true}) {
        Pool& pool = GetPool(isBlueprintFx);
        // Idle entries leave the list at once, so that none can be lent out again while it is
        // being destroyed.
        for (const PooledCard& card : std::exchange(pool.m_available, {})) card.m_instance->Destroy();
        // These stay listed until they are gone, as their widgets may still give them back in this frame.
        for (const PooledCard& card : pool.m_inUse) card.m_instance->Destroy();
    }
}

}  // namespace Brim
