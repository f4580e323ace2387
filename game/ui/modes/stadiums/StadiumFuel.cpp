/*
 * Keeps two views of the stadium fuel up to date, a counter and a refill dialog. Each reads the
 * fuel and the wait for the next unit from the player's stadium data, writes them to its
 * UIDataDictionary, and starts a routine that refreshes it again after the wait. The counter also
 * refreshes when the stadium data reports an update. In the dialog, a click passes through an
 * affordability check to a server request, whose callback sends ON_BACK.
 */
#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

// Stadium fuel: the counter, and the dialog that sells a refill for gems.
namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

constexpr double kDay = 24 * 3600;

Handle<PlayerStadiumsModeData> Stadiums() {
    // Empty while there is no player data; both views then leave their variables as they are.
    return PlayerData::Instance() ? PlayerData::GetStadiumsModeData() : Handle<PlayerStadiumsModeData>();
}

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

/// Fuel comes back by the server's clock, which moves on while the game's stands still (a paused app, a clock that
/// resyncs or jumps), so both wait on it rather than on game time.
Wait UntilSynced(double ts) {
    // The end is an absolute time, so a clock that jumps past it ends the wait.
    return WaitUntil([ts] { return Now() >= ts; });
}

/// A wait under a second lasts one frame.
Wait WholeSeconds(float seconds) {
    // Drops the fraction: 2.9 seconds wait 2, then the dialog refreshes and spends the last 0.9
    // refreshing frame by frame.
    const auto whole = static_cast<int>(seconds);
    return whole > 0 ? UntilSynced(Now() + whole) : NextFrame();
}

/// Shows the stadium fuel, and counts to the next unit.
class StadiumFuelWidget final : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    void OnScreenActivated() override {
        if (const auto data = Stadiums()) {
            // Taken off first so that two activations in a row leave one subscription, not two.
            data->StadiumsUpdatedEvents.Remove(this);
            data->StadiumsUpdatedEvents.Add(this, &StadiumFuelWidget::Refresh);
        }
    }
    void OnScreenDisabled() override {
        if (const auto data = Stadiums()) data->StadiumsUpdatedEvents.Remove(this);
    }

    void Refresh() {
        const auto data = Stadiums();
        // An update can come while the widget is hidden; it is skipped, and OnEnable catches up.
        if (!data || !GetSceneObject()->ActiveInHierarchy()) return;
        float wait = 0;
        const int fuel = data->GetFuel(wait);
        const int most = data->Fuel.MaxFuel();
        // next_fuel_ts is a moment, not a duration: with 90 seconds to go at time 1000 it is 1090.
        m_dd->SetVariables({{"fuel", fuel},
                            {"max_fuel", most},
                            {"has_fuel", fuel > 0},
                            {"next_fuel_ts", Now() + wait},
                            {"has_max_fuel", fuel >= most},
                            {"has_restock", true},
                            {"fuel_type", "stacked"}});
        // Updates and the timer both lead here, so the older wait is dropped to leave at most one
        // pending. Full fuel starts none.
        StopAllRoutines();
        if (fuel < most) StartRoutine(RefreshAfter(wait));
    }

private:
    void Awake() override { m_dd = GetComponent<UIDataDictionary>(); }
    void OnEnable() override {
        if (Stadiums()) Refresh();
    }

    Routine RefreshAfter(float seconds) {
        co_await UntilSynced(Now() + seconds);
        Refresh();
    }

    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(StadiumFuelWidget);

/// Sells a refill of stadium fuel: the day's first refill costs the list's first price, and each after it the next.
class BuyStadiumFuelDialog final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<BuyStadiumFuelDialog>& type) {
        type.Handler("OnBuyClicked", &BuyStadiumFuelDialog::OnBuyClicked);
    }

    void OnScreenActivated() override { Refresh(); }

private:
    void Refresh() {
        const auto data = Stadiums();
        if (!data) return;
        const auto& config = StadiumsModeParams::Instance()->m_globalConfig;
        // The day is a rolling 24 hours from the last refill: a count of 2 still stands after 23
        // hours and reads as 0 after 25.
        const int refillsToday = Now() - data->LastFuelRefillTime() < kDay ? data->FuelRefillCount() : 0;
        const std::vector<int>& prices = config.m_fuelRefillCosts;
        m_cost = ResourceCollection();
        // The price index below needs at least one price. Without any, can_afford is false and
        // OnBuyClicked does nothing.
        m_isPriced = !prices.empty();
        // Past the end of the list the last price repeats: with two prices, a fifth refill costs
        // the second.
        if (m_isPriced)
            m_cost.SetResource(eResourceType::gems, prices[std::min<size_t>(refillsToday, prices.size() - 1)]);

        float wait = 0;
        const int fuel = data->GetFuel(wait);
        const int most = data->Fuel.MaxFuel();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"cost", Value::From(m_cost)},
             {"can_afford", m_isPriced && PlayerData::GetResources()->CanAfford(m_cost)},
             {"fuel_award", config.m_maxFuel},
             {"next_fuel_ts", Now() + wait},
             {"has_fuel", fuel > 0},
             {"has_max_fuel", fuel < most},
             {"current_fuel_state", fuel == 0     ? "No_Fuel"
                                    : fuel < most ? "Has_Fuel"
                                                  : "Max_Fuel"},
             {"current_fuel_amount", fuel},
             {"max_fuel_amount", most}});
        std::exchange(m_refreshCo, {}).Stop();
        // A wait of 0 starts no timer; the next activation refreshes.
        if (wait > 0) m_refreshCo = StartRoutine(RefreshAfter(wait));
    }

    Routine RefreshAfter(float seconds) {
        co_await WholeSeconds(seconds);
        Refresh();
    }

    void OnBuyClicked() {
        if (!m_isPriced) return;
        GameManager::CanAffordFlow("", "TEXT_CannotAffordStadiumFuel", m_cost,
                                   {this, &BuyStadiumFuelDialog::OnAnswered});
    }

    void OnAnswered(bool affordable) {
        if (!affordable) return;
        const auto request = Make<KW::Server::GenericServerTransactionLogic>(
            "refillStadiumFuel", Dictionary{{"cost", m_cost.GetResourceAmount(eResourceType::gems)}},
            KW::Server::TransactionLogic::ORDER_DEPENDENT);
        BusyDialog::Show("TEXT_Busy", true, false);
        request->Submit({this, [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
    }

    ResourceCollection m_cost;
    bool m_isPriced = false;
    RoutineHandle m_refreshCo;
};
ENGINE_REGISTER(BuyStadiumFuelDialog);

}  // namespace
}  // namespace Brim
