#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"
#include "framework/frontend/flow/IFlowStateData.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/LiveHubTab.h"
#include "game/ui/shell/navigation/QuickNavBadges.h"

namespace Brim {

class EventData;

/// The menu that slides out over every screen of the front end, and jumps to a feature's flow.
class QuickNav final : public KW::SingletonComponent<QuickNav>,
                       public KW::Frontend::IScreenActivatedHandler,
                       public KW::Frontend::IFocusHandler,
                       public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eContinueState, Campaign, TieredLeague, Events, QuickMatch, PlayNow, ProgramArena, ProgramSaga);
    using Jump = Engine::Callback<>;

    static void Describe(Engine::Type<QuickNav>& type);

    bool IsOpen() const { return m_isOpen; }
    /// Opens the panel, or closes it.
    void OnOpen();
    void Close();
    bool IsButtonEnabled() const { return m_isEnabled || m_tutorialRequiresQuicknav; }
    void EnableButton(bool enable);
    void SetTutorialRequiresQuicknav(bool isRequired);
    /// Works out Continue, the badges and the state of the menu's button anew.
    void UpdateCTA();
    /// The handler is given the next jump, which it may run at once, later or never. An empty one removes it.
    void SetFlowToExecute(Engine::Callback<Jump> handler) { m_beforeJump = std::move(handler); }

    // TODO: the jumps to the XP road and the messages of the day, with the screens that they set up.
    void OnHomeClicked();
    /// To the lineup editor, for the event or saga whose flow is open, else for the main lineup.
    void OnTeamClicked();
    /// Opens the shop, or switches its tab when it is the screen shown.
    void OnShopClicked();
    void OnShopCoins();
    void OnShopGems();
    void OnShopCredits();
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

    void ExecuteFlow(const std::string& logEvent, bool isAllowed, const Jump& jump);
    /// The usual jump: closes the panel, and needs the menu enabled. The payload is made when the jump runs.
    void JumpTo(const std::string& logEvent, const std::string& flow, const std::string& enterEvent,
                const PayloadFactory& payload = {}, bool isUnlocked = true);
    void JumpToCrafting(const std::string& enterEvent, const std::string& craftingEventId);
    void JumpToShop(const std::string& stack);
    void OnShopForResource(const std::string& tab, const std::string& logDestination);
    void Push(const std::string& flow, const std::string& enterEvent, const std::string& stack, const Payload& payload);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    QuickNavBadges m_badges;
    Engine::Callback<Jump> m_beforeJump;
    Engine::Ref<EventData> m_mostRecentlyPlayedEvent;
    std::string m_shopTab;  ///< The tab that the next jump to the shop opens; empty for the shop's choice.
    double m_openTime = 0;  ///< Real seconds since the start.
    bool m_isOpen = false;
    bool m_isEnabled = true;
    bool m_tutorialRequiresQuicknav = false;
};

}  // namespace Brim
