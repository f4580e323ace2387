// Pieces around an event's league: the word on a lineup that the event will not take, the fuel counter with its
// refill countdown, and one row of the leaderboard.

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventFuelData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/lineup/EventInventoryScreenController.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

Ref<LeagueEventStateData> FindLeaguePayload(const char* owner) {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    if (!payload)
        Log::Error(fmt::format("LeagueEventStateData - {} initialised with no LeagueEventStateData available", owner));
    return payload;
}

/// Says that the event will not take the lineup as it stands, and where the cards that it asks for can be had: the
/// shop, and the marketplace searched for the event's requirement.
class InvalidLeagueLineupDialog final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<InvalidLeagueLineupDialog>& type) {
        type.Handler("OnShopClicked", &InvalidLeagueLineupDialog::OnShopClicked)
            .Handler("OnMarketplaceClicked", &InvalidLeagueLineupDialog::OnMarketplaceClicked)
            .Handler("OnEditTeamClicked", &InvalidLeagueLineupDialog::OnEditTeamClicked);
    }

    void OnScreenActivated() override {
        const auto payload = FindLeaguePayload("InvalidLeagueLineupDialog");
        if (!payload) return;
        m_eventData = payload->Event();
        const bool marketplace = PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace) &&
                                 (!m_marketplaceConfig || m_marketplaceConfig->IsMarketplaceEnabled());
        GetComponent<UIDataDictionary>()->SetVariable("state", marketplace ? "Both" : "ShopOnly");
    }

private:
    void OnShopClicked() {
        ShopScreen::InitScreen(m_marketplaceConfig && !m_marketplaceConfig->ShopTabs().empty()
                                   ? m_marketplaceConfig->ShopTabs().front()
                                   : std::string());
        FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr,
                                                  {this, [](auto...) {}});
    }

    void OnMarketplaceClicked() {
        if (!m_eventData) return;
        if (const auto tracker = InGameMarketplaceTracker::Instance())
            tracker->OnMarketplaceOpened("league_screen_" + m_eventData->Id(),
                                         InGameMarketplaceTracker::eFlowType::event_requirement);
        const auto controller = Make<EventInventoryScreenController>(eMarketplaceListingType::event_requirements,
                                                                     m_eventData->Id(), std::string());
        const auto screen = GetComponent<FEScreen>();
        FEFlowController::Instance()->SendFlowEvent(
            "ON_MARKETPLACE", screen ? screen->StackName() : std::string(),
            Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Listings));
    }

    /// Or the player changes the lineup itself.
    void OnEditTeamClicked() {
        if (m_eventData)
            FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM",
                                                        Make<EventEditTeamScreenStateData>(m_eventData->Id()));
    }

    Ref<EventData> m_eventData;
    /// A search preset that only the dialog's layout could give; without one the shop opens on its first tab.
    std::optional<MarketplaceConfig> m_marketplaceConfig;
};
ENGINE_REGISTER(InvalidLeagueLineupDialog);

/// The league's fuel: what is left, and how long until the next refill, which it waits for and shows.
class LeagueFuelWidget final : public Component {
public:
    static void Describe(Type<LeagueFuelWidget>& /*type*/) {}

    void Refresh() {
        StopAllRoutines();
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        const auto league = payload ? PlayerData::GetLeagueData(payload->EventID()) : nullptr;
        if (!league || !m_dd) return;
        const auto& entrant = league->PlayerScore();
        if (!league->HasEntered() || !entrant || !entrant->m_fuelData) {
            const auto& rule = league->GetDefinition().m_fuel;
            m_dd->SetVariables({{"fuel", 0},
                                {"fuel_type", rule ? rule->FuelType() : EventFuel::eFuelType::stacked},
                                {"has_fuel", false},
                                {"next_fuel_ts", 0},
                                {"seconds_until_next_fuel", 0},
                                {"recieved_all_fuel", -1},
                                {"has_restock", false}});
            return;
        }
        const EventFuelData& fuel = *entrant->m_fuelData;
        const int available = fuel.GetAvailableFuel(*league);
        const double next = fuel.GetNextFuelTime(*league);
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        m_dd->SetVariables({{"fuel", available},
                            {"fuel_type", fuel.FuelType()},
                            {"has_fuel", available > 0},
                            {"next_fuel_ts", next},
                            {"seconds_until_next_fuel", next - now},
                            {"recieved_all_fuel", next < 0},
                            {"has_restock", fuel.HasRestock(*league)}});
        if (next > now) StartRoutine(RefreshInSeconds(next - now));
    }

    Routine RefreshInSeconds(double seconds) {
        co_await WaitRealSeconds(seconds);
        Refresh();
    }

private:
    void Awake() override { m_dd = GetComponent<UIDataDictionary>(); }
    void OnEnable() override {
        if (!PlayerData::Instance()) return;
        // A match played, or a league served anew, changes what is left.
        PlayerData::GetEventsData()->EventUpdatedEvents.Add(this, &LeagueFuelWidget::OnEventUpdated);
        Refresh();
    }
    void OnDisable() override {
        StopAllRoutines();
        if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
    }
    void OnEventUpdated(const Ref<EventData>& /*event*/) { Refresh(); }

    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(LeagueFuelWidget);

/// One row of a league's table. The player's own shows the player's avatar and, where the event's type says so, the
/// power of the lineup as this device knows it rather than as last served.
class LeagueScoreItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<LeagueScoreItem>& /*type*/) {}

    void OnInitItem(int /*index*/, const Value& data) override {
        const auto dd = GetComponent<UIDataDictionary>();
        if (!dd || !data.IsDictionary()) return;
        Score = data.AsDictionary();
        for (const auto& [key, value] : Score) dd->SetVariable(key, value);
        const bool isPlayer = Score.Get("entrant_id").ToString() == PlayerData::Instance()->PlayerId();
        dd->SetVariable("is_player", isPlayer);
        if (!isPlayer) return;
        dd->SetVariable("avatar", PlayerData::Instance()->PlayerAvatar());
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        const auto league = payload ? PlayerData::GetLeagueData(payload->EventID()) : nullptr;
        const auto* type = league ? league->TypeDefinition() : nullptr;
        if (type && type->m_useLocalTeamPower)
            if (const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup(league->TeamId()))
                dd->SetVariable("team_power", lineup->m_teamPower);
    }

    Dictionary Score;

private:
};
ENGINE_REGISTER(LeagueScoreItem);

}  // namespace
}  // namespace Brim
