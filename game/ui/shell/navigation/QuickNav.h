#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"
#include "framework/frontend/flow/IFlowStateData.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/LiveHubTab.h"
#include "game/config/client/ProgramScreenTab.h"
#include "game/ui/shell/navigation/QuickNavBadges.h"

namespace Brim {

class PlayerResourceWidget;

class EventData;

/// The menu that slides out over every screen of the front end, and jumps to a feature's flow.
class QuickNav final : public KW::SingletonComponent<QuickNav>,
                       public KW::Frontend::IScreenActivatedHandler,
                       public KW::Frontend::IFocusHandler,
                       public KW::Frontend::IScreenDisabledHandler {
public:
    using eCallToAction = QuickNavBadges::eCallToAction;
    ENGINE_ENUM(eContinueState, Campaign, TieredLeague, Events, QuickMatch, PlayNow, ProgramArena, ProgramSaga);
    using Jump = Engine::Callback<>;
    /// Asked before a jump; every one is asked, and any false drops the jump.
    using PreCheck = std::function<bool()>;
    using PreChecks = std::vector<PreCheck>;

    static void Describe(Engine::Type<QuickNav>& type);

    bool IsOpen() const { return m_isOpen; }
    /// Opens the panel, or closes it.
    void OnOpen();
    /// Answers true, so that it can be a jump's first check.
    bool Close();
    /// Whether a jump may run: the menu is enabled, or a lesson needs it.
    bool IsQuickNavActive() const { return m_isEnabled || m_tutorialRequiresQuicknav; }
    bool IsButtonEnabled() const { return IsQuickNavActive(); }
    bool HasUnlockedEvents() const;
    bool HasUnlockedCrafting() const;
    bool HasUnlockedLiveHub() const;
    bool HasUnlockedProgram() const;
    /// Whether the screen is coming or going, or stands on a stack: a jump from it has not finished leaving it.
    static bool IsTransitioningFrom(const std::string& screenName);
    void EnableButton(bool enable);
    void SetTutorialRequiresQuicknav(bool isRequired);
    /// Works out Continue, the badges and the state of the menu's button anew.
    void UpdateCTA();
    /// The handler is given the next jump, which it may run at once, later or never. An empty one removes it.
    void SetFlowToExecute(Engine::Callback<Jump> handler) { m_executeEventBeforeQuickNav = std::move(handler); }

    void OnHomeClicked();
    /// To the lineup editor, for the event or saga whose flow is open, else for the main lineup.
    void OnTeamClicked();
    /// Opens the shop, or switches its tab when it is the screen shown.
    void OnShopClicked();
    void OnShopCoins();
    void OnShopGems();
    void OnShopCredits();
    /// The shop, at the tab named after the widget's resource.
    void OnShopForPlayerResourceWidget(const Engine::Handle<PlayerResourceWidget>& widget);
    void OnExchangeStoreClicked();
    void OnModeSelectClicked();
    void OnQuickPlayClicked();
    void OnCampaignClicked();
    void OnProgramArenaClicked();
    void OnProgramSagaClicked();
    void OnLeagueClicked();
    void OnEventClicked();
    void OnEventsClicked();
    void OnAchievementsClicked();
    void OnTrainingGroundClicked();
    void OnProfileClicked();
    /// The XP road, on the profile's page.
    void OnXPRoadClicked();
    void OnInboxClicked();
    void OnClansClicked();
    void OnCalendarClicked();
    void OnMessageOfTheDayClicked();
    void OnChainedOfferClicked();
    void OnStadiumCrateSlotsClicked();
    void OnCraftingClicked();
    void OnCraftingRecipeClicked();
    /// None stands for the tab that most needs the player.
    void OnSeasonProgramClicked(eLiveHubTab tab);
    void OnSeasonProgramRewardsClicked() { OnSeasonProgramClicked(eLiveHubTab::SeasonRewards); }
    void OnSeasonProgramTaskClicked() { OnSeasonProgramClicked(eLiveHubTab::Tasks); }
    void OnFtueTasks() { OnSeasonProgramClicked(eLiveHubTab::Tasks); }
    void OnFtueTaskClicked() { OnSeasonProgramClicked(eLiveHubTab::FtueTasks); }
    void OnFtueRewardsClicked() { OnSeasonProgramClicked(eLiveHubTab::FtueRewards); }
    /// The season's program screen, on the tab that the menu gives it; like the crafting button, only with crafting
    /// unlocked and recipes to show.
    void OnSeasonProgramCraftingClicked();
    void OnTaskClicked();
    void OnPowerPassRewards();

    void OnInventoryClicked();
    /// To the cards for sale.
    void OnMarketplaceClicked();

    void OnScreenActivated() override;
    void OnFocus(bool) override { UpdateCTA(); }
    void OnScreenDisabled() override;

private:
    using Payload = Engine::Ref<KW::Frontend::IFlowStateData>;
    using PayloadFactory = std::function<Payload()>;

    void Awake() override;
    void UpdateButtonState();
    void ShowRequirements();
    eContinueState DetermineContinueFunctionality();
    /// Which lineup OnTeamClicked would open: "Event", "Program" or "Default".
    std::string GetTeamState() const;
    /// False while a lineup is being edited on the top stack already.
    bool ShouldShowTeam() const;

    /// Logs the jump, asks every check, and hands the jump to the before-jump handler when all of them pass.
    void ExecuteFlow(const std::string& logEvent, const PreChecks& preExecutables, const Jump& postExecute);
    /// Closes the panel, and needs the menu usable.
    PreChecks GetDefaultPreExecutables();
    /// The default checks followed by those given.
    PreChecks DefaultsThen(std::initializer_list<PreCheck> checks);
    /// The usual jump: the default checks, then those given. The payload is made when the jump runs.
    void JumpTo(const std::string& logEvent, const std::string& flow, const std::string& enterEvent,
                const PayloadFactory& payload = {}, std::initializer_list<PreCheck> checks = {});
    void JumpToCrafting(const std::string& enterEvent, const std::string& craftingEventId);
    void JumpToShop(const std::string& stack);
    void OnShopForResource(const std::string& tab, const std::string& logDestination);
    void Push(const std::string& flow, const std::string& enterEvent, const std::string& stack, const Payload& payload);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    QuickNavBadges m_badges;
    /// Empty runs the jump at once.
    Engine::Callback<Jump> m_executeEventBeforeQuickNav;
    Engine::Ref<EventData> m_mostRecentlyPlayedEvent;
    std::string m_shopTab;  ///< The tab that the next jump to the shop opens; empty for the shop's choice.
    eProgramScreenTab m_programTab = eProgramScreenTab::None;  ///< The tab that the season's program screen opens on.
    double m_openTime = 0;                                     ///< Real seconds since the start.
    bool m_isOpen = false;
    bool m_isEnabled = true;
    bool m_tutorialRequiresQuicknav = false;
};

}  // namespace Brim
