#pragma once

#include <array>

#include "game/config/cards/TrainingParams.h"

namespace Brim {

class BrimPlayerItem;

/// Says whether the player has the ingredients to train a card. Many tiles ask at once, so it answers from a snapshot,
/// which it takes at the first question after the roster, a lineup or a balance has changed.
class TrainPlayerUpgradeCache : public Engine::Object {
public:
    using Card = Engine::Ref<BrimPlayerItem>;

    TrainPlayerUpgradeCache();
    ~TrainPlayerUpgradeCache() override;

    bool CanAfford(const Card& player, eTrainingType type);
    /// `details` is the CXP that the next level costs, and the CXP at hand; both 0 at a rank-up level.
    bool CanAffordCXPUpgrade(const Card& player, std::array<int, 2>& details);
    bool CanAffordRXPUpgrade(const Card& player, int& missingRXP);
    bool CanAffordFuseUpgrade(const Card& player);
    /// Over several steps, each ingredient counting once. `level` is from 0.
    bool CanAffordUpgradeToLevel(const Card& player, int level);

    void Expire();

private:
    class InventoryCache;

    void OnDestroy() override { Expire(); }
    const InventoryCache& Snapshot();

    Engine::Ref<InventoryCache> m_inventoryCache;
};

}  // namespace Brim
