#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PackData;
class IPurchaseRewardsController;

/// Publishes part of a pack's advertised rewards under a variable: the items of the listed types, or all the others.
struct DDRewardEntries {
    ENGINE_ENUM(eFilterType, Accept, Reject);

    static void Describe(Engine::Type<DDRewardEntries>& type);
    std::vector<RewardsDefinition::Item> Filter(const RewardsDefinition& rewards) const;

    std::string m_id;
    eFilterType m_filterType = eFilterType::Accept;
    std::vector<RewardsDefinition::Item::eType> m_types;
};

/// A pack's content lines; where the pack counts its cards, each line of players says how many.
std::vector<Engine::Dictionary> PackContentLines(const PackData& pack);

/// The tile of one pack: what it is, what it costs, how much is left, and whether it is on sale yet. It stays current
/// while shown, starts a purchase on a tap (after confirming or refusing the spend) and opens the pack's information.
class PackItem : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<PackItem>& type);

    const Engine::Ref<PackData>& Pack() const { return m_pack; }
    void Init(const Engine::Ref<PackData>& pack);
    void OnInitItem(int index, const Engine::Value& data) override;
    void Refresh() { Refresh(false); }
    /// Only a tile on the screen with the focus, or an initial one, rewrites its stock and badges.
    virtual void Refresh(bool initial);

    /// The free copies of the pack that the player holds, or else the purchases left.
    virtual int NumFree() const;
    void BuyPack();
    void BuyWithDuelCurrency();
    /// Refuses a pack that the player cannot afford. `callback` (may be empty) hears the outcome.
    void BuyPack(Engine::Callback<bool> callback);
    void BuyPack(bool useDuelCurrency, Engine::Callback<bool> callback);
    virtual Engine::Ref<IPurchaseRewardsController> GetPurchaseRewardsController(bool useDuelCurrency) const;
    void OpenPackInfoModal();
    /// The struck-through price or multiplier that the pack's value text asks for, or no badge.
    static void WriteValueBadge(const PackData& pack, KW::Frontend::UIDataDictionary& dd);

protected:
    virtual bool WriteStateToDD() const { return true; }
    KW::Frontend::UIDataDictionary& DD() const;

    Engine::Ref<PackData> m_pack;

private:
    void OnDisable() override;
    void Subscribe();
    bool CanAfford() const;
    void WriteItemLines(bool initial) const;
    void WritePrice() const;
    void WriteTexts() const;
    void WriteCustomisation();
    void WriteState();
    std::string ScreenStack() const;
    Engine::Routine RefreshAt(double time);

    std::vector<DDRewardEntries> m_rewardEntries;
    bool m_enableInfoDialog = true;
    Engine::RoutineHandle m_countdown;
};

}  // namespace Brim
