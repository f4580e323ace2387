#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "game/playerdata/packs/PackData.h"

namespace Brim {

/// The packs that are on sale and those that wait to be claimed, with the device's memory of which the player has
/// seen. A pack id keeps its object, so a screen that holds a pack sees its updates.
class PlayerPacksData : public Engine::Object {
public:
    using PackList = std::vector<Engine::Ref<PackData>>;
    /// When each offer was last shown.
    using DebounceTimes = tsl::ordered_map<std::string, double>;

    const PackList& Packs() const { return m_scheduledPacks; }
    const std::vector<Engine::Ref<RewardedPackData>>& RewardedPacks() const { return m_rewardedPacks; }

    bool IsPackAvailable(const std::string& defId) const;
    /// Whether the pack comes from anywhere but the shop's list.
    bool IsPackContextual(const PackData& pack) const;
    /// A pack of the shop, even one that is no longer on sale.
    Engine::Ref<PackData> GetPackData(const std::string& id) const;

    int GetNumRewardedPacks(const std::string& defId) const;
    Engine::Ref<RewardedPackData> GetNextRewardedPack(const std::string& defId) const;
    int GetNumFreeRewardedPacks(bool onlyIncludeCollectable) const;
    Engine::Ref<RewardedPackData> GetNextFreeRewardedPack(bool onlyIncludeCollectable) const;
    /// The first tutorial pack that the player can afford.
    Engine::Ref<RewardedPackData> GetHighlightedPack() const;
    bool HasRewardedPackOnTab(const std::string& tab) const;

    /// These two set IsNew, on the shop's packs and on the rewarded ones.
    void DetermineIfPacksNew();
    bool HasNewRewardedPack();
    void SetSeenPacks(const PackList& packs) const;
    /// Every rewarded pack of the same definitions counts as seen too.
    void SetSeenRewardedPacks(PackList packs) const;

    Engine::Ref<RewardedPackData> GetSuitableRewardTutorialPack() const;
    /// Rules out the present rewarded packs for the lesson.
    void SaveUnsuitableRewardPackTutorialIds() const;

    /// The packs that could pop up now, in order of priority.
    PackList GetOfferPopups() const;
    static bool IsPackValidOffer(PackData& pack);
    static DebounceTimes GetOfferDebounceTimes();
    static void SaveOfferDebounceTimes(const DebounceTimes& times);

    Engine::Event<> m_packsUpdated;
    tsl::ordered_map<std::string, int> m_tabOrdering;  ///< Lower comes first.

private:
    void OnCreated() override;

    void SetActivePacks(const std::string& json);
    void UpdateActivePack(const std::string& json);
    void SetRewardedPacks(const std::string& json);
    void AddRewardedPack(const std::string& json);
    void RemoveRewardedPack(const std::string& json);
    void SetPackTabOrdering(const std::string& json);
    Engine::Routine RefreshPacks();

    PackList m_scheduledPacks;
    PackList m_allCreatedPacks;
    std::vector<Engine::Ref<RewardedPackData>> m_rewardedPacks;
};

}  // namespace Brim
