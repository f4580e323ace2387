/*
 * Turns the player's stadium records, the mode's definitions and the match setup into named
 * variables on the UIDataDictionary of each view. The list waits until there are records and fills
 * itself again when they change; it builds its items first and then writes into them by index. The
 * trophy counter and the mode-select panel take the records as they stand when shown. The two
 * match displays copy InGameModeSetup::Current() as they are activated, so the setup has to be
 * filled before that.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/GameManager.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/ui/modes/stadiums/PivotPreMatchScreen.h"
#include "game/ui/modes/stadiums/StadiumsModeScreen.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"

// The other screens of stadiums mode: the list of every stadium, the trophy counter, the mode-select panel, and the
// displays of a match about to start.
namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using Definition = StadiumsModeParams::StadiumsModeDefinition;

namespace {

// Gives an empty handle while there is no PlayerData, so callers test the result before they use
// it.
Handle<PlayerStadiumsModeData> StadiumsData() {
    return PlayerData::Instance() ? PlayerData::GetStadiumsModeData() : Handle<PlayerStadiumsModeData>();
}

// Share of the cap reached, kept within 0 and 1: 30 of 120 gives 0.25, and 150 of 120 gives 1. A
// cap below 1 gives 0 and is caught first, which avoids a division by zero.
float Progress(int trophies, int cap) {
    return cap < 1 ? 0.0f : std::clamp(static_cast<float>(trophies) / static_cast<float>(cap), 0.0f, 1.0f);
}

/// Every stadium in a list, each with its stake, rules, threshold and the player's trophies there.
class StadiumsModeSelectorScreen final : public Component,
                                         public IScreenActivatedHandler,
                                         public IScreenDisabledHandler,
                                         public IFocusHandler {
public:
    // Registers the template and the container under these names. Nothing in the class assigns
    // either member, so CreateStadiumItems checks both before it builds.
    static void Describe(Type<StadiumsModeSelectorScreen>& type) {
        type.Field("StadiumitemPrefab", &StadiumsModeSelectorScreen::StadiumitemPrefab)
            .Field("stadiumItemsContainer", &StadiumsModeSelectorScreen::stadiumItemsContainer);
    }

    // Builds the list at once when the records are there, otherwise leaves that to
    // WaitForStadiumData behind a busy dialog.
    void OnScreenActivated() override {
        if (const auto bar = TitleBar::Instance()) {
            bar->SetTitleState(TitleBar::eTitleState::Title);
            bar->SetTitle(Localization::Get("TEXT_StadiumsMode_Select_Title"), TitleBar::eCurrencyState::Currency,
                          true);
        }
        // A copy of its own, so the order and number of definitions stay the same between building
        // the items and refreshing them.
        m_stadiumDefinitions = StadiumsModeParams::Instance()->m_stadiums;
        if (const auto data = StadiumsData()) {
            // Removing first keeps a single subscription even if the screen is activated again
            // without having been disabled in between.
            data->StadiumsUpdatedEvents.Remove(this, &StadiumsModeSelectorScreen::RefreshUI);
            data->StadiumsUpdatedEvents.Add(this, &StadiumsModeSelectorScreen::RefreshUI);
        }
        if (StadiumsData() && !StadiumsData()->Stadiums.empty()) {
            CreateStadiumItems();
            return RefreshUI();
        }
        BusyDialog::Show(Localization::Get("TEXT_Loading"), true, true);
        StartRoutine(WaitForStadiumData());
    }

    // Undoes the activation: no update reaches the screen after this, and a wait still running is
    // stopped so that it can't build items for a disabled screen.
    void OnScreenDisabled() override {
        if (const auto data = StadiumsData())
            data->StadiumsUpdatedEvents.Remove(this, &StadiumsModeSelectorScreen::RefreshUI);
        DestroyItems();
        StopAllRoutines();
    }

    // The initial focus is left to the activation, which fills the list itself. A later one, such
    // as a return from another screen, refreshes the values without building the items again.
    void OnFocus(bool initial) override {
        if (!initial) RefreshUI();
    }

private:
    // Looks the data up anew each frame, since the handle itself may still be empty when the wait
    // begins. An empty set of stadiums counts as not yet loaded.
    Routine WaitForStadiumData() {
        while (!StadiumsData() || StadiumsData()->Stadiums.empty()) co_await NextFrame();
        BusyDialog::Close();
        CreateStadiumItems();
        RefreshUI();
    }

    // Clears the dictionaries together with the items, because those handles refer to components
    // of the destroyed objects. An item that is already gone is skipped.
    void DestroyItems() {
        for (const auto& item : instantiatedStadiumItems)
            if (item) item->DestroyImmediate();
        instantiatedStadiumItems.clear();
        ui_dds.clear();
    }

    // Makes one item for each definition, in the order of the definitions. It sets only names and
    // ids; the caller runs RefreshUI afterwards to fill in the values.
    void CreateStadiumItems() {
        if (m_stadiumDefinitions.empty() || !StadiumitemPrefab || !stadiumItemsContainer)
            return Log::Error("StadiumsModeSelectorScreen: stadium definitions or item template not available", this);
        // Clears what an earlier call built, so that building twice doesn't list the stadiums
        // twice.
        DestroyItems();
        // The template stays switched off so that it doesn't show as an item of its own; each copy
        // is switched on separately below.
        StadiumitemPrefab->SetActive(false);
        for (const Definition& definition : m_stadiumDefinitions) {
            const Handle<SceneObject> item = Instantiate(StadiumitemPrefab, stadiumItemsContainer);
            item->SetName("Stadium_" + definition.m_id);
            item->SetActive(true);
            instantiatedStadiumItems.push_back(item);
            if (const auto dd = item->GetComponent<UIDataDictionary>()) ui_dds.push_back(dd);
            if (const auto node = item->GetComponent<StadiumsModeNodeItem>()) node->m_stadiumId = definition.m_id;
        }
    }

    // Writes the current values into the items that exist. It also runs as the handler of
    // StadiumsUpdatedEvents: if an update comes before the items are built, ui_dds is empty and
    // the loop does nothing.
    void RefreshUI() {
        const auto data = StadiumsData();
        if (!data || m_stadiumDefinitions.empty()) return;
        for (int i = 0; i < std::ssize(m_stadiumDefinitions) && i < std::ssize(ui_dds); ++i) {
            if (!ui_dds[i]) continue;
            UIDataDictionary& dd = *ui_dds[i];
            const Definition& definition = m_stadiumDefinitions[i];
            // These values come from the definition alone, so a stadium without a player record
            // still shows its name, stake and threshold.
            dd.SetVariables({{"id", definition.m_id},
                             {"name", definition.m_name},
                             {"entry_cost", definition.m_match_wager},
                             {"has_entry_cost", definition.m_match_wager > 0},
                             {"max_trophies", definition.m_trophyCap},
                             {"stadium_rules", definition.GenerateRulesList()},
                             {"trophy_unlock_amount", definition.m_trophiesToUnlock}});
            // The rest needs the player's record. With 30 trophies and a cap of 120 the item shows
            // "30/120" and a progress of 0.25.
            if (const auto record = data->GetStadiumData(definition.m_id)) {
                int win = 0;
                int loss = 0;
                definition.GetWinLossTrophies(win, loss);
                dd.SetVariables({{"current_trophies",
                                  std::to_string(record->Trophies) + "/" + std::to_string(definition.m_trophyCap)},
                                 {"trophy_progress", Progress(record->Trophies, definition.m_trophyCap)},
                                 {"win_trophy_count", win},
                                 {"loss_trophy_count", loss},
                                 {"is_current", definition.m_id == data->CurrentStadium()},
                                 {"is_unlocked", !record->IsLocked}});
                // Hands the node the record just read, so that it follows the same data as the
                // variables beside it.
                if (i < std::ssize(instantiatedStadiumItems)) {
                    if (const auto node = instantiatedStadiumItems[i]->GetComponent<StadiumsModeNodeItem>())
                        node->m_stadiumData = record;
                }
            }
            // Stands outside the record check: the total belongs to the player, not to one
            // stadium, and can be set against trophy_unlock_amount on a stadium without a record
            // too.
            dd.SetVariable("total_trophies", data->TotalTrophies());
        }
    }

    std::vector<Definition> m_stadiumDefinitions;
    std::vector<Handle<UIDataDictionary>> ui_dds;
    Handle<SceneObject> StadiumitemPrefab;
    Handle<Transform> stadiumItemsContainer;
    std::vector<Handle<SceneObject>> instantiatedStadiumItems;
};
ENGINE_REGISTER(StadiumsModeSelectorScreen);

/// The player's total trophies, as they stand each time the bar is shown.
class StadiumsModeTopBar final : public Component {
public:
    static void Describe(Type<StadiumsModeTopBar>& type) { type.Field("m_trophyDD", &StadiumsModeTopBar::m_trophyDD); }

private:
    // A bar that lives as long as the menus would otherwise keep the count of its first showing.
    void OnEnable() override {
        // An assigned dictionary is preferred; the one on the bar's own object is used only when
        // none is set.
        if (!m_trophyDD) m_trophyDD = GetComponent<UIDataDictionary>();
        if (m_trophyDD && StadiumsData()) m_trophyDD->SetVariable("value", StadiumsData()->TotalTrophies());
    }

    Handle<UIDataDictionary> m_trophyDD;
};
ENGINE_REGISTER(StadiumsModeTopBar);

/// Mode select's way into the stadiums: the current stadium, its trophies and the player's total.
class ModeSelectStadiumsPanel final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<ModeSelectStadiumsPanel>& type) {
        type.Handler("OnOpenStadiums", &ModeSelectStadiumsPanel::OnOpenStadiums);
    }

    // Fills the panel once per activation. Without player data it returns early and leaves the
    // variables as they were.
    void OnScreenActivated() override {
        const auto data = StadiumsData();
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        if (!data) return;
        // May find no definition for the current stadium. The record is then not looked up, and
        // the panel falls back to the mode's title with zero trophies, cap and progress.
        const auto* current = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(data->CurrentStadium());
        const auto record = current ? data->GetStadiumData(current->m_id) : nullptr;
        // GetFuel takes this variable as well as returning the fuel; the panel shows just the
        // returned amount.
        float wait = 0;
        const int fuel = data->GetFuel(wait);
        // Looks through all the stadiums, not just the current one: a single completed stadium
        // with uncollected rewards is enough to turn the state from "Play" to "Collect".
        const bool collect = std::ranges::any_of(data->Stadiums, [](const auto& entry) {
            return entry.second->IsCompleted && !entry.second->CompletionRewardsCollected;
        });
        dd.SetVariables(
            {{"name", current ? current->m_name : std::string("TEXT_StadiumsMode_Title")},
             {"trophies", record ? record->Trophies : 0},
             {"trophy_cap", current ? current->m_trophyCap : 0},
             {"trophy_progress", record && current ? Progress(record->Trophies, current->m_trophyCap) : 0.0f},
             {"total_trophies", data->TotalTrophies()},
             {"fuel", fuel},
             {"state", collect ? "Collect" : "Play"}});
    }

private:
    void OnOpenStadiums() { FEFlowController::Instance()->SendFlowEvent("ON_STADIUMS"); }
};
ENGINE_REGISTER(ModeSelectStadiumsPanel);

/// Shown while a match is prepared: both sides, and whether loading has ended.
class PreMatchLoadingScreen final : public Component, public IScreenActivatedHandler, public IScreenUpdateHandler {
public:
    // Fills the display from the setup and marks it as loading. OnScreenUpdate uses the dictionary
    // found here, so the activation has to come first.
    void OnScreenActivated() override {
        m_dd = GetComponent<UIDataDictionary>();
        const InGameModeSetup& setup = InGameModeSetup::Current();
        m_dd->SetVariables({{"is_loading", true},
                            {"home_team_power", setup.HomePower},
                            {"away_team_power", setup.AwayPower},
                            {"home_team", setup.HomeTeam},
                            {"away_team", setup.AwayTeam},
                            {"home_name", setup.HomeName},
                            {"away_name", setup.AwayName},
                            {"components", ComponentList(setup)}});
        // Written after the fixed values, so a mode's own entry wins where it uses the same key.
        // The avatar variables follow it and so have the last word.
        m_dd->SetVariables(setup.m_screenData);
        m_dd->SetVariable("show_avatars", setup.ShowAvatars);
        // The avatars are asked for only when they are to be shown.
        if (setup.ShowAvatars)
            m_dd->SetVariables({{"home_avatar", setup.HomeAvatar()}, {"away_avatar", setup.AwayAvatar()}});
    }

    // Ends the loading state once the game manager, the server transactions and the screen
    // transition are all idle in the same update. Nothing here sets it back to true; that takes
    // another activation. A manager or transaction controller that doesn't exist counts as idle.
    void OnScreenUpdate() override {
        const auto manager = GameManager::Instance();
        const auto transactions = KW::Server::ServerTransactionController::Instance();
        if ((manager && manager->IsLoading()) || (transactions && transactions->IsBusy(false)) ||
            FEScreenManager::Instance()->IsTransitioning())
            return;
        m_dd->SetVariable("is_loading", false);
    }

    // Puts the setup's component names into a List, in their order, as the variables need it. It
    // is static so that PivotPreMatchScreen can use it too.
    static List ComponentList(const InGameModeSetup& setup) {
        const List components;
        for (const std::string& name : setup.m_screenComponents) components.Add(name);
        return components;
    }

private:
    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(PreMatchLoadingScreen);

}  // namespace

ENGINE_REGISTER(PivotPreMatchScreen);

// Overrides the base class's Awake, so it has to call that one itself before adding its own
// lookup.
void PivotPreMatchScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
}

// Writes the stadium's standing first and the two sides after it. StadiumId has to be set before
// the activation, since it selects both the record and the definition.
void PivotPreMatchScreen::OnScreenActivated() {
    const auto data = StadiumsData();
    const auto record = data ? data->GetStadiumData(StadiumId) : nullptr;
    const auto* stadium = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(StadiumId);
    // A missing record counts as 0 trophies and a missing definition as a cap of 0, so the
    // variables below have a value either way.
    const int trophies = record ? record->Trophies : 0;
    const int cap = stadium ? stadium->m_trophyCap : 0;
    m_dd->SetVariables({{"stadium_id", StadiumId},
                        {"stadium_trophies", trophies},
                        {"trophy_cap", cap},
                        {"stadium_power_range", stadium ? stadium->m_powerDescription : std::string()}});
    // Compares the trophies with the cap rather than asking the record whether the stadium is
    // completed. At 90 of 120 the progress is 0.75 and the stakes are shown; at 120 of 120 the
    // stadium counts as complete, and the win and loss trophies are not written.
    if (trophies < cap) {
        m_dd->SetVariables({{"is_stadium_complete", false},
                            {"trophy_cap_progress", Progress(trophies, cap)},
                            {"win_trophies", stadium->m_winTrophies},
                            {"loss_trophies", stadium->m_lossTrophies}});
    } else {
        m_dd->SetVariables({{"is_stadium_complete", true}, {"trophy_cap_progress", 1}});
    }
    const InGameModeSetup& setup = InGameModeSetup::Current();
    // Either team may be absent, in which case its power is shown as 0.
    const auto player = setup.PlayerTeam();
    const auto opponent = setup.OpponentTeam();
    // Gives the sides twice: as player and opponent, and as home and away, so a layout can use
    // either view of the match.
    m_dd->SetVariables({{"player_name", setup.PlayerName()},
                        {"player_power", player ? player->TotalPower : 0},
                        {"player_team", setup.PlayerTeamId()},
                        {"opponent_name", setup.OpponentName()},
                        {"opponent_power", opponent ? opponent->TotalPower : 0},
                        {"opponent_team", setup.OpponentTeamId()},
                        {"home_team_power", setup.HomePower},
                        {"away_team_power", setup.AwayPower},
                        {"home_team", setup.HomeTeam},
                        {"away_team", setup.AwayTeam},
                        {"home_name", setup.HomeName},
                        {"away_name", setup.AwayName},
                        {"components", PreMatchLoadingScreen::ComponentList(setup)}});
    m_dd->SetVariables(setup.m_screenData);
    // Comes after the setup's own data, so avatars stay off here whatever that data says.
    m_dd->SetVariable("show_avatars", false);
}

}  // namespace Brim
