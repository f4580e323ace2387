#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/ProgramScreenTab.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/ui/shop/programs/PassPanelOwner.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CraftingPanel;
class ExchangeStorePanel;
class PlayerSeasonalProgramData;
class ProgramScreenLeague;
class ProgramScreenRewards;
class ProgramScreenTasks;

/// The season's program in tabs: its announcement, its pass's reward road, its tasks, its recipes in up to seven
/// crafting tabs, a page on how it works and its shop. The panels inside it send the requests; the screen chooses the
/// tab and shows the program's progress.
class ProgramScreen final : public Engine::Component,
                            public IPassPanelOwner,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenDisabledHandler,
                            public KW::Frontend::IFocusHandler,
                            public KW::Frontend::IBackButtonHandler {
public:
    using eTabs = eProgramScreenTab;

    static constexpr const char* FEATURE_IMAGE_SKIN_KEY = "program_feature_image";

    static void Describe(Engine::Type<ProgramScreen>& type);

    static bool IsCraftingTab(eTabs tab);
    /// The recipes that a crafting tab lists: those whose tab text is the tab's, of the season's program and of
    /// none; for `Crafting`, of no program only. Empty for any other tab.
    static PlayerCraftingData::EventList CraftingRecipes(eTabs tab);
    /// Crafting is unlocked, and the tab has recipes.
    static bool CanShowCraftingTab(eTabs tab);
    /// The tab that the screen opens on when it is not told: the season's announcement the first time, then what
    /// waits for the player.
    static eTabs GetDefaultTab();

    void SetTab(eTabs tab);
    /// By the tab's name; a name that is no tab is logged and changes nothing.
    void SetTab(const std::string& tabName);
    void Refresh() override;
    void SetBusy() override;
    void ClearBusy() override;
    bool HasTabChanged() const override { return TabCurrent != TabPrevious; }
    bool IsBusy() const { return m_isBusy; }

    /// The tab that the next opening shows, once; `None` when unset. Disabling the screen clears it.
    static eTabs g_overrideOpeningTab;

    eTabs TabCurrent = eTabs::None;
    eTabs TabPrevious = eTabs::None;
    Engine::Handle<PlayerSeasonalProgramData> ProgramData;
    Engine::Ref<SeasonalProgramsParams::ProgramDefinition> ProgramDefinition;

private:
    void Awake() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;
    bool OnBackButton() override;

    void ShowProgram();
    void ShowCraftingTabs();
    void RefreshTab();
    void ShowDescription();
    void ShowFeatureInfo();
    void UpdateResources();
    void OnProgramStateUpdated() { Refresh(); }
    void CloseScreen();

    void OnCloseButton() { CloseScreen(); }
    void OnSetCraftingTab();
    void OnSetCraftingTeamCaptainTab() { SetCraftingTab(eTabs::CraftingTeamCaptain); }
    void OnSetCraftingAllTimeGreatsTab() { SetCraftingTab(eTabs::CraftingAllTimeGreats); }
    void OnSetCraftingRisersTab() { SetCraftingTab(eTabs::CraftingRisers); }
    void OnSetCrafting1Tab() { SetCraftingTab(eTabs::Crafting1); }
    void OnSetCrafting2Tab() { SetCraftingTab(eTabs::Crafting2); }
    void OnSetCrafting3Tab() { SetCraftingTab(eTabs::Crafting3); }
    void SetCraftingTab(eTabs tab);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<ProgramScreenRewards> m_rewards;
    Engine::Handle<ProgramScreenTasks> m_tasks;
    Engine::Handle<ProgramScreenLeague> m_league;
    Engine::Handle<CraftingPanel> m_craftingPanel;
    Engine::Handle<ExchangeStorePanel> m_shop;
    bool m_isBusy = false;
    bool m_resumeRecipe = false;  ///< The crafting tab opens on the recipe shown last.
};

}  // namespace Brim
