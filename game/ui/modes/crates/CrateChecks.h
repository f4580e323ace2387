#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class PackData;

/// The free crate that the server hands out every few hours: whether one waits and when the next comes, asked again
/// at that time; a tap collects it and reveals what it held.
class StadiumsModeFreeCrateCheck final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static constexpr const char* JobId = "stadiums_free_crate_check";

    static void Describe(Engine::Type<StadiumsModeFreeCrateCheck>& type);

    void OnScreenActivated() override;
    void CheckFreeCrate();
    void CollectFreeCrate();
    /// The crate's name without its tier.
    static std::string SanitiseCrateId(const std::string& id);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnChecked(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void OnCollected(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void UpdateUIVariables(bool hasFreeCrate, std::int64_t nextAvailableTs, const std::string& crateId);
    void FetchPackDataAndReveal(const std::string& crateId, const RewardsDefinition& rewards);
    void StartFreeCrateReveal(const RewardsDefinition& rewards, const Engine::Ref<PackData>& pack);
    void OnFreeCrateRevealComplete(bool success);
    Engine::Routine OnFreeCrateTimer();
    std::string StackName() const;

    Engine::Handle<KW::Frontend::UIDataDictionary> ui_dd;
    double m_lastScheduledCheckTs = -1;
    bool m_isCheckingFreeCrate = false;
};

/// The crate slots' indicator: how many of the four hold a crate, and the one to show: a new one first, then one
/// ready to open, then one unlocking.
class StadiumsModeCrateSlotCheck final : public Engine::Component,
                                         public KW::Frontend::IScreenActivatedHandler,
                                         public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<StadiumsModeCrateSlotCheck>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void RefreshCrateSlotInfo() { UpdateCrateSlotInfo(); }
    void UpdateCrateSlotInfo();
    static void GetPipData(std::string& iconName, std::string& slotState);

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> ui_dd;
};

}  // namespace Brim
