#pragma once

#include "game/cards/items/BrimItem.h"
#include "game/config/ResourceType.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim {

/// The card of a player, with its level and perhaps a boost.
class BrimPlayerItem : public BrimItem {
public:
    ENGINE_ENUM(eUpgradeState, Available, CantAfford, AvailableWithWildCard, Maxed);

    void TakeGameData() override;
    int MaxLevel() const override { return GetNumUpgrades() - 1; }
    Engine::Ref<BrimItem> Clone() const override { return CloneOf(*this); }

    /// Empty when the game data has no table for this card, which then counts as fully upgraded.
    Engine::Ref<UpgradePlayerParams::UpgradeParams> GetUpgradeParams() const;
    /// The number of levels, the first included.
    int GetNumUpgrades() const;
    bool IsMaxLevel() const { return m_level >= MaxLevel(); }
    int GetTier() const;

    /// Whether the next upgrade is a rank-up.
    bool IsRankUpLevel() const;
    /// Counted from 0, like m_level.
    int GetNextRankUpLevel() const;
    int GetNextRank() const;
    /// As the player sees it.
    int GetNextRankLevel() const;

    bool Mintable() const;
    bool HasBoost() const { return m_hasBoost; }
    bool IsBoostActive() const { return m_isBoostActive; }
    double BoostStartTime() const { return m_boostStartTime; }
    double BoostEndTime() const { return m_boostEndTime; }

    /// Prices the next level.
    eUpgradeState GetUpgradeState(ResourceCollection& cost, ResourceCollection& wildCardCost, bool& isTierUp) const;
    void GetUpgradeCost(const UpgradePlayerParams::UpgradeParams& upgradeParams, ResourceCollection& cost,
                        bool& isTierUp) const;
    /// `wildCardCost` is filled only when the player cannot pay `cost` itself.
    static eUpgradeState CanAffordCost(const ResourceCollection& cost, ResourceCollection& wildCardCost);
    /// `cost`, with wildcard points for the training points that the player lacks.
    static void GetWildcardUpgradeCost(const ResourceCollection& cost, ResourceCollection& wildCardCost);

    bool IsDraftPick = false;

protected:
    void SerialiseFields(KW::DictSerialiser& serialiser) override;

private:
    void ReadBoostFromMorph();

    double m_boostStartTime = 0;  ///< Synced seconds.
    double m_boostEndTime = 0;
};

}  // namespace Brim
