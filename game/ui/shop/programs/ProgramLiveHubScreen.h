#pragma once

#include <vector>

#include "engine/core/Global.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/LiveHubTab.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/ui/shop/programs/PassPanelOwner.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ProgramScreenRewards;
class FtueScreenRewards;
class ProgramScreenTasks;
class FtueScreenTasks;
class ExchangeStorePanel;

/// The pass of the current program: its about and feature pages, the reward road with its free and premium tracks,
/// the tasks and the shop. Until the new players' pass is finished it shows that pass's tasks and road instead.
class ProgramLiveHubScreen final : public Engine::Component,
                                   public IPassPanelOwner,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IScreenDisabledHandler,
                                   public KW::Frontend::IFocusHandler,
                                   public KW::Frontend::IBackButtonHandler {
public:
    using eTabs = eLiveHubTab;
    using Definition = SeasonalProgramsParams::ProgramDefinition;

    struct TabData {
        eTabs Tab = eTabs::None;
        bool IsEnabled = true;
        bool ShowAttentionIcon = false;
    };

    static void Describe(Engine::Type<ProgramLiveHubScreen>& type);

    void SetTab(eTabs tab);
    void Refresh() override;
    void SetBusy() override;
    void ClearBusy() override;
    bool HasTabChanged() const override { return TabCurrent != TabPrevious; }
    bool IsBusy() const { return m_isBusy; }
    bool ShowsFullPassVisuals() const { return m_showFullPowerPassVisuals; }
    Engine::Handle<FtueScreenRewards> FtueRewards() const { return m_ftueRewards; }
    Engine::Handle<ProgramScreenRewards> SeasonRewards() const { return m_seasonRewards; }

    eTabs TabCurrent = eTabs::None;
    eTabs TabPrevious = eTabs::None;
    /// Set by the pass's information, which has been asked to buy the Power Pass; taken when this is on top again.
    static inline Engine::Global<bool> g_isTryPurchasePremium;

private:
    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;
    bool OnBackButton() override;

    void Init();
    eTabs GetDefaultTab() const;
    bool IsEnabled(eTabs tab) const;
    bool ShowAttentionIcon(eTabs tab) const;
    std::vector<TabData> BuildTabs(const Definition& definition) const;
    void ShowProgress(const Definition& definition);
    void ShowTabContent();
    void UpdateResources();
    void OnProgramStateUpdated() { Refresh(); }
    void CloseScreen();

    void OnCloseButton() { CloseScreen(); }
    void OnProgramDescriptionTab() { SetTab(eTabs::About); }
    void OnFeatureInfo() { SetTab(eTabs::FeatureInfo); }
    void OnSeasonRewardsTab() { SetTab(eTabs::SeasonRewards); }
    void OnTasksTab() { SetTab(eTabs::Tasks); }
    void OnShopTab() { SetTab(eTabs::Shop); }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<ProgramScreenRewards> m_seasonRewards;
    Engine::Handle<FtueScreenRewards> m_ftueRewards;
    Engine::Handle<ProgramScreenTasks> m_tasks;
    Engine::Handle<FtueScreenTasks> m_ftueTasks;
    Engine::Handle<ExchangeStorePanel> m_shop;
    eTabs m_startingTab = eTabs::None;
    bool m_isBusy = false;
    bool m_showFullPowerPassVisuals = true;
};

}  // namespace Brim
