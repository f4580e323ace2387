#pragma once

#include "game/cards/inventory/InventoryFilter.h"

namespace Brim {

/// The filter over a training's ingredients. Whether cards with synergy are shown is remembered for the player.
class TrainPlayerSettingsFilter final : public InventoryFilter {
public:
    static bool HasSynergy(const BrimItem& card);

    void SetPlayer(const Engine::Handle<BrimPlayerItem>& player) { m_player = player; }
    void ShouldIncludeCollectionFilter(bool include);
    /// Whether automatic selection may pick the ingredient.
    bool TestAutoSelectFilters(const TrainPlayerWidgetData& item) const;
    void SavePlayerPrefs() const;

private:
    void AddFilters() override;
    void AddSynergyFilter();

    Engine::Handle<BrimPlayerItem> m_player;
};

}  // namespace Brim
