// The campaign's fuel: the counter with its refill countdown, and the dialog that buys a refill.

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;

/// The fuel counter. Unlike the other modes' counters, "fuel" says whether there is any and "has_fuel" how much.
class CampaignFuelWidget final : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    // Refresh starts no countdown on an inactive object, so enabling is the point where the
    // counter catches up and the countdown resumes.
    void OnEnable() override {
        if (PlayerData::Instance()) Refresh();
    }

    void OnScreenActivated() override {
        if (!PlayerData::Instance()) return;
        Engine::Event<>& updated = PlayerData::GetCampaignData()->CampaignUpdatedEvents;
        // Removing first keeps a single subscription when the screen is activated twice with no
        // disable in between; otherwise each update would run Refresh twice.
        updated.Remove(this);
        updated.Add(this, &CampaignFuelWidget::Refresh);
    }

    void OnScreenDisabled() override {
        if (PlayerData::Instance()) PlayerData::GetCampaignData()->CampaignUpdatedEvents.Remove(this);
    }

private:
    void Refresh() {
        const auto campaign = PlayerData::GetCampaignData();
        const int most = CampaignParams::Instance()->m_maxFuel;
        float wait = 0;
        // Returns the amount held and fills wait with the seconds until the next unit. The
        // timestamp published below is the synced time plus that wait: 1000 and 90 give 1090.
        const int fuel = campaign->Fuel.GetFuel(wait);
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"fuel", fuel > 0},
             {"max_fuel", most},
             {"has_fuel", fuel},
             {"next_fuel_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + wait},
             {"has_max_fuel", fuel >= most}});
        // Enabling, campaign updates and the countdown itself all lead here, so the earlier
        // countdown is stopped first; otherwise several would run side by side.
        StopAllRoutines();
        // At or above the maximum nothing is left to wait for, so no countdown is started.
        if (fuel < most && GetSceneObject()->ActiveInHierarchy()) StartRoutine(RefreshAfter(wait));
    }

    // Refresh starts the next wait in turn, so the two keep each other going, one unit at a time,
    // until the fuel is full.
    Routine RefreshAfter(float seconds) {
        co_await WaitRealSeconds(seconds);
        Refresh();
    }
};
ENGINE_REGISTER(CampaignFuelWidget);

/// Sells a refill of campaign fuel.
class BuyFuelDialog final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<BuyFuelDialog>& type) { type.Handler("OnBuyClicked", &BuyFuelDialog::OnBuyClicked); }

    // The can_afford value here is for display, as of the moment the dialog opens; a click on buy
    // goes through its own check.
    void OnScreenActivated() override {
        const auto params = CampaignParams::Instance();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"cost", Value::From(params->m_fuelCost)},
             {"can_afford", PlayerData::GetResources()->CanAfford(params->m_fuelCost)},
             {"fuel_award", params->m_buyFuelAwardAmount}});
    }

private:
    // Nothing is bought here. CanAffordFlow reports to OnAnswered, and the request goes out only
    // on a yes.
    void OnBuyClicked() {
        GameManager::CanAffordFlow("", "TEXT_CantAffordCampaignFuel", CampaignParams::Instance()->m_fuelCost,
                                   {this, &BuyFuelDialog::OnAnswered});
    }

    void OnAnswered(bool affordable) {
        if (!affordable) return;
        // Sends the cost from the same parameter that the affordability check used, so the request
        // names the price the player was shown.
        const auto request = Make<GenericServerTransactionLogic>(
            "buyCampaignFuel", Dictionary{{"cost", Value::From(CampaignParams::Instance()->m_fuelCost)}},
            KW::Server::TransactionLogic::ORDER_DEPENDENT);
        BusyDialog::Show("TEXT_Busy", true, true);
        // The step back waits for the request's callback, so the dialog stays open while the
        // purchase is under way.
        request->Submit({this, [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
    }
};
ENGINE_REGISTER(BuyFuelDialog);

}  // namespace
}  // namespace Brim
