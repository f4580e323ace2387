/*
 * Shows a card's synergy grid, sells its rows, and lists the players behind a row or column.
 * SynergyRow takes one row from the list data, passes its columns on to a nested grid of
 * SynergyItem widgets, and buys the row through a purchase request. Opening the player list works
 * through the dialog payload of the screen's stack: the widget writes the row and column indices
 * there, then sends the flow event, and SynergyPlayerListScreen reads them back when activated.
 * That screen uses the same payload to pass on a tapped player, so in both cases the write must
 * precede the event.
 */
#include "game/ui/carddetail/SynergyWidgets.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/SynergyParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/requests/PurchaseSynergyRowLogic.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/carddetail/SynergyInventoryScreenController.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/BrimPlayerCardDialogStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using Row = BrimPlayerSynergyHelper::SynergyRow;
using Column = BrimPlayerSynergyHelper::SynergyColumn;

ENGINE_REGISTER(SynergyDescriptionWidget);
ENGINE_REGISTER(SynergyRow);
ENGINE_REGISTER(SynergyItem);
ENGINE_REGISTER(SynergyLevelHeaderWidget);
ENGINE_REGISTER(CloseSynergyDescriptionPopups);
ENGINE_REGISTER(SynergyPlayerListScreen);
ENGINE_REGISTER(SynergyPlayerItemWidget);

namespace {

bool SynergyEnabled() { return ClientTweakParams::Instance()->m_synergyClientTweaks.m_synergyEnabled; }

/// Empty slots, which stand for columns still to come, count for nothing.
bool IsRealColumn(const Ref<Column>& column) { return column && column->Definition.IsActive; }

// Enough players alone do not achieve a column; it must be unlocked as well. The row is not asked
// about its own lock here, which SynergyItem checks separately.
bool IsAchieved(const Column& column) { return column.ContributingPlayersMeetsCount() && column.IsUnlocked(); }

// A column without an effect adds nothing to the sums.
float PowerOf(const Column& column) { return column.Definition.m_effect ? column.Definition.m_effect->GetPower() : 0; }

/// The summed power of the row's real columns, of those achieved only when asked.
int RowPower(const Row& row, bool achievedOnly) {
    // Kept as a float and rounded once at the end: two columns of 1.4 make 2.8 and so 3, where
    // rounding each one first would give 2.
    float power = 0;
    for (const auto& column : row.Columns)
        if (IsRealColumn(column) && (!achievedOnly || IsAchieved(*column))) power += PowerOf(*column);
    return RoundToInt(power);
}

int AchievedCount(const Row& row) {
    return static_cast<int>(std::ranges::count_if(
        row.Columns, [](const auto& column) { return IsRealColumn(column) && IsAchieved(*column); }));
}

// A cost whose entries are all zero counts as free, just like one with no entries.
bool HasAmount(const ResourceCollection& cost) {
    return std::ranges::any_of(cost.m_items, [](const auto& item) { return item.m_amount > 0; });
}

// Gives null when the component has no screen above it, so callers check before writing to the
// payload.
Ref<BrimPlayerCardDialogStateData> PayloadOn(const Component& component) {
    const auto screen = component.GetComponentInParent<FEScreen>(true);
    return screen ? FEFlowController::Instance()->GetFlowStateData<BrimPlayerCardDialogStateData>(screen->StackName())
                  : nullptr;
}

void SendOnOwnStack(const Component& component, const std::string& event) {
    if (const auto screen = component.GetComponentInParent<FEScreen>(true)) screen->SendFlowEvent(event);
}

/// A press and its release, after any press that was already under way when it started.
Routine WaitForTap() {
    while (Input::IsPrimaryHeld()) co_await NextFrame();
    while (!Input::IsPrimaryHeld()) co_await NextFrame();
    while (Input::IsPrimaryHeld()) co_await NextFrame();
}

}  // namespace

// The text key is built from the row's condition id: an id of "Trait_2" looks up
// "TEXT_SynergyRowDescription_Trait_2".
void SynergyDescriptionWidget::Open(const Row& row) const {
    GetSceneObject()->SetActive(true);
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"description", Localization::Get("TEXT_SynergyRowDescription_" + row.ConditionId())},
         {"condition_id", row.ConditionId()}});
}

void SynergyDescriptionWidget::Close() const { GetSceneObject()->SetActive(false); }

void SynergyRow::Describe(Type<SynergyRow>& type) {
    type.Field("m_descriptionPopup", &SynergyRow::m_descriptionPopup)
        .Field("m_columnGrid", &SynergyRow::m_columnGrid)
        .Handler("OnPurchaseRow", &SynergyRow::OnPurchaseRow)
        .Handler("OpenSynergyModal", &SynergyRow::OpenSynergyModal)
        .Handler("OnOpenSynergyDescriptionWidget", &SynergyRow::OnOpenSynergyDescriptionWidget);
}

UIDataDictionary& SynergyRow::Variables() const { return *GetComponent<UIDataDictionary>(); }

void SynergyRow::OnInitItem(int index, const Value& data) {
    const auto rowData = data.AsRef<BrimPlayerCardDialog::SynergyRowData>();
    // Data of another type leaves the widget as it was.
    if (!rowData) return;
    m_row = rowData->Row;
    m_index = index;
    TutorialMaskTarget::NameUnder(*this, std::to_string(index));
    const int level = m_row->Player->m_synergyLevel;
    // The player's synergy level is the number of rows already unlocked. At level 2, rows 0 and 1
    // are Unlocked, row 2 is Next and the later ones are Locked.
    m_state = index < level ? eRowState::Unlocked : index == level ? eRowState::Next : eRowState::Locked;

    UIDataDictionary& dd = Variables();
    dd.SetVariables(m_row->ConditionData());
    dd.SetVariables({{"condition_id", m_row->ConditionId()},
                     {"state", m_state},
                     {"synergies_active", AchievedCount(*m_row)},
                     {"synergies_total", static_cast<int>(std::ranges::count_if(m_row->Columns, IsRealColumn))},
                     {"row_newly_unlocked", rowData->PlayNewlyUnlockedAnimation},
                     {"index", index}});
    // The widget keeps its own copy of the price, which the affordability check, the purchase flow
    // and the analytics event all read later. It must be filled before IsPurchasable is called
    // below.
    m_cost.Copy(m_row->Definition.m_cost);
    if (HasAmount(m_cost)) dd.SetVariable("cost", Value::From(m_cost));
    // Set for priced and free rows alike, whereas "cost" is written only when there is something
    // to pay.
    dd.SetVariable("is_free", !HasAmount(m_cost));

    if (m_columnGrid) {
        const int cardLevel = m_row->Player->m_level;
        const auto unlockLevels = m_row->UnlockLevels;
        // Counts the calls of the selector below to learn each column's position. It is a local
        // captured by reference, so the selector may run only while Populate is running, and in
        // column order.
        int counter = 0;
        const List columns;
        for (const auto& column : m_row->Columns) columns.Add(column);
        // Picks the template of each column. With unlock levels 0, 9 and 19 and a card at level 9,
        // the first two are "active" and the third "inactive". The counter advances before the
        // early return, so a "coming_soon" slot does not shift the levels of the columns after it.
        m_columnGrid->Populate(columns, [&counter, cardLevel, unlockLevels](const Value& item) -> std::string {
            const int position = counter++;
            const auto column = item.AsRef<Column>();
            if (!IsRealColumn(column)) return "coming_soon";
            // A column beyond the end of the level list gets 0, which makes it active at any card
            // level from 0 up.
            const int unlockLevel = position < std::ssize(unlockLevels) ? unlockLevels[position] : 0;
            return cardLevel < unlockLevel ? "inactive" : "active";
        });
    }
    SetPowers();
    // The variable holds either the text "Available" or a plain false, so whatever reads it has to
    // accept both kinds of value.
    dd.SetVariable("synergy_state", IsPurchasable() ? Value("Available") : Value(false));
}

// The first sum counts achieved columns and the second all real ones, so the pair shows how much
// of the row's power is in use.
void SynergyRow::SetPowers() const {
    Variables().SetVariables(
        {{"current_row_power", RowPower(*m_row, true)}, {"max_row_power", RowPower(*m_row, false)}});
}

// Needs the feature switched on, a completed column in this row, a sufficient card level and the
// means to pay. The order matters: requiredLevel is passed to HasCompletedColumn and compared only
// after that call has succeeded.
bool SynergyRow::IsPurchasable() const {
    const auto definition = SynergyParams::Instance()->GetSynergyDefinition(*m_row->Player);
    int requiredLevel = -1;
    return SynergyEnabled() && definition &&
           definition->HasCompletedColumn(*m_row->Player, m_index, SynergyDefinition::eColumnLockCriteria::Any,
                                          requiredLevel) &&
           m_row->Player->m_level >= requiredLevel && PlayerData::GetResources()->CanAfford(m_cost);
}

// A free row is bought straight away, while a priced one goes through the affordability flow and
// is bought only if that reports a confirmation.
void SynergyRow::OnPurchaseRow() {
    if (!m_row) return;
    if (!HasAmount(m_cost)) return Purchase();
    // Chosen before the flow starts, so that a player who is short of resources is told whether
    // the shop can help.
    const std::string shortfall =
        GameManager::CanBeSolvedInShop(m_cost) ? "TEXT_CantAffordSynergyRowBuyable" : "TEXT_CantAffordSynergyRow";
    GameManager::CanAffordFlow("TEXT_BuySynergyRow", shortfall, m_cost, {this, &SynergyRow::OnPurchaseConfirmed});
}

void SynergyRow::OnPurchaseConfirmed(bool confirmed) {
    if (confirmed) Purchase();
}

void SynergyRow::Purchase() {
    BusyDialog::Show("TEXT_Busy", true);
    const auto purchase = Make<PurchaseSynergyRowLogic>(*m_row->Player);
    // The callback holds a reference to the request, so its result can still be read when the
    // answer arrives.
    purchase->Submit({this, [this, purchase] { OnPurchased(purchase->IsBought()); }});
}

// Closes the busy dialog before anything else, so that it goes away for a refusal as well as for a
// success.
void SynergyRow::OnPurchased(bool isBought) {
    BusyDialog::Close();
    // A refused row stays as it was: nothing is unlocked, so nothing plays or is counted as unlocked.
    if (!isBought) return MessageDialog::Show("TEXT_SynergyRowRefused", "TEXT_OK");
    // The row does not play its own unlocking. It leaves its index on the dialog, whose next
    // Synergy refresh marks that row as newly unlocked in the data it hands out.
    if (const auto dialog = GetComponentInParent<BrimPlayerCardDialog>(true)) dialog->RowIndexForAnimation = m_index;

    const std::string& conditionId = m_row->ConditionId();
    // Drops the part after the last underscore for analytics: "Trait_Fast_3" is logged as
    // "Trait_Fast", and an id without an underscore is logged whole.
    const auto cut = conditionId.rfind('_');
    float achievedPower = 0;
    int achieved = 0;
    for (const auto& column : m_row->Columns)
        if (IsRealColumn(column) && IsAchieved(*column)) {
            // This count is what goes out as "level_unlocked", so that figure is the number of
            // achieved columns and not the index of the row.
            ++achieved;
            achievedPower += PowerOf(*column);
        }
    // Stays an empty value for a free row; otherwise it holds the price serialised as JSON.
    Value cost;
    if (HasAmount(m_cost)) {
        KW::DictWriter writer;
        m_cost.Serialise(writer);
        cost = writer.ToJSON();
    }
    KW::CoreAnalytics::Log("synergy_level_unlocked",
                           {{"player_card_id", m_row->Player->m_defId},
                            {"instance_id", m_row->Player->ID()},
                            {"metadata_path", cut == std::string::npos ? conditionId : conditionId.substr(0, cut)},
                            {"level_unlocked", achieved},
                            {"power_bonus", RoundToInt(achievedPower)},
                            {"level_description", Format("MaxPowerIncrease={0}", RowPower(*m_row, false))},
                            {"cost", cost}});
}

void SynergyRow::OpenSynergyModal() const {
    if (!m_row) return;
    // A column index of -1 stands for the whole row; SynergyPlayerListScreen tests for a negative
    // value.
    if (const auto payload = PayloadOn(*this)) payload->SetSynergyIndices(m_row->Index, -1);
    SendOnOwnStack(*this, "ON_SHOW_SYNERGY_LIST");
}

void SynergyRow::OnOpenSynergyDescriptionWidget() {
    // A running close routine means that the popup is already open, so a second request is ignored
    // until a tap or CloseDescription has ended it.
    if (!m_row || !m_descriptionPopup || m_closeRoutine.IsRunning()) return;
    m_descriptionPopup->Open(*m_row);
    m_closeRoutine = StartRoutine(CloseDescriptionOnNextTap());
}

// The press that opened the popup may still be held when this starts. WaitForTap lets it end
// first, so the popup does not close on the tap that opened it.
Routine SynergyRow::CloseDescriptionOnNextTap() {
    co_await WaitForTap();
    CloseDescription();
}

// Runs after the awaited tap and also from CloseSynergyDescriptionPopups. In the second case the
// routine is still waiting, and stopping it lets the description be opened again at once.
void SynergyRow::CloseDescription() {
    m_closeRoutine.Stop();
    if (m_descriptionPopup) m_descriptionPopup->Close();
}

// Ends only the wait for a tap; the popup object itself is not touched.
void SynergyRow::OnDisable() { m_closeRoutine.Stop(); }

void SynergyItem::Describe(Type<SynergyItem>& type) {
    type.Handler("OpenSynergyModal", &SynergyItem::OpenSynergyModal);
}

// A missing column shows as "empty" and an inactive one publishes its condition id as the type.
// Only an active column goes on to the ratings, counts and pip.
void SynergyItem::OnInitItem(int /*index*/, const Value& data) {
    m_column = data.AsRef<Column>();
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    if (!m_column) return dd.SetVariable("type", "empty");
    const SynergyColumnDefinition& definition = m_column->Definition;
    if (!definition.IsActive) return dd.SetVariable("type", definition.m_conditionId);

    const BrimItem& card = *m_column->Player;
    const int required = definition.m_count;
    const int contributing = m_column->NumContributingPlayers;
    const bool met = contributing >= required;
    if (definition.m_condition) dd.SetVariables(definition.m_condition->m_data);
    // The owned count is capped at the requirement, so 7 contributing players for a column that
    // needs 5 show as 5 of 5.
    dd.SetVariables({{"rating", definition.m_effect ? definition.m_effect->GetValueIncreased(card) : ""},
                     {"rating_increase", definition.m_effect ? RoundToInt(definition.m_effect->GetDelta(card)) : 0},
                     {"player_count_owned", std::min(contributing, required)},
                     {"player_count_required", required},
                     {"player_count_met", met},
                     {"unlocked", m_column->IsUnlocked()},
                     {"id", definition.m_conditionId}});
    if (met) {
        // Once enough players contribute, the column and its row must both be unlocked for the
        // synergy to count as achieved. A column without a row is treated as not achieved, and the
        // pip is off because no upgrade is needed.
        const bool rowUnlocked = m_column->Row && m_column->Row->IsUnlocked();
        dd.SetVariables({{"achieved_synergy", m_column->IsUnlocked() && rowUnlocked}, {"upgrade_pip_state", "Off"}});
        return;
    }
    dd.SetVariable("achieved_synergy", false);
    if (!ClientTweakParams::Instance()->m_synergyClientTweaks.m_enableUpgradablePlayersPip)
        return dd.SetVariable("upgrade_pip_state", "Off");
    const int upgradable = static_cast<int>(m_column->GetPlayersRequiringUpgrades().size());
    // The count is short of the requirement here. With 3 of 5 players, 2 upgradable ones give
    // "EnoughToActivate", 1 gives "On" and none gives "Off".
    dd.SetVariables({{"upgrade_pip_state", upgradable + contributing >= required ? "EnoughToActivate"
                                           : upgradable >= 1                     ? "On"
                                                                                 : "Off"},
                     {"num_upgradable_players", upgradable}});
}

void SynergyItem::OpenSynergyModal() const {
    if (!m_column || !m_column->Row) return;
    // Passes a real column index, unlike the row's version, so the list screen narrows itself to
    // this column.
    if (const auto payload = PayloadOn(*this)) payload->SetSynergyIndices(m_column->Row->Index, m_column->Index);
    SendOnOwnStack(*this, "ON_SHOW_SYNERGY_LIST");
}

void SynergyLevelHeaderWidget::Describe(Type<SynergyLevelHeaderWidget>& type) {
    type.Base<UIDataDictionaryListener>().Field("m_columnIndex", &SynergyLevelHeaderWidget::m_columnIndex);
}

void SynergyLevelHeaderWidget::OnVariableUpdated(const Value& value) {
    if (!value.IsDictionary()) return;
    const Dictionary& itemLevel = value.AsDictionary();
    const auto definition = itemLevel.Get("Definition").AsRef<SynergyDefinition>();
    // A header whose column lies beyond the definition's levels keeps what it showed before.
    if (!definition || m_columnIndex >= std::ssize(definition->m_unlockLevels)) return;
    const int unlockLevel = definition->m_unlockLevels.at(m_columnIndex);
    // Levels count from zero and are shown from one: an unlock level of 9 is displayed as 10 and
    // is reached when "Level" is 9.
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"unlocked", static_cast<std::int16_t>(itemLevel.Get("Level").ToInt()) >= unlockLevel},
         {"level", unlockLevel + 1}});
}

void CloseSynergyDescriptionPopups::Describe(Type<CloseSynergyDescriptionPopups>& type) {
    type.Field("m_populator", &CloseSynergyDescriptionPopups::m_populator)
        .Handler("OnCloseAllPopups", &CloseSynergyDescriptionPopups::OnCloseAllPopups);
}

void CloseSynergyDescriptionPopups::OnCloseAllPopups() const {
    if (!m_populator) return;
    // Goes through CloseDescription on each row so that its pending wait for a tap is stopped
    // together with the popup.
    for (int index = 0; index < m_populator->GetItemCount(); ++index)
        if (const auto item = m_populator->GetItem(index))
            if (const auto row = item->GetComponent<SynergyRow>()) row->CloseDescription();
}

void SynergyPlayerListScreen::Describe(Type<SynergyPlayerListScreen>& type) {
    type.Handler("OnSynergyPlayerPressed", &SynergyPlayerListScreen::OnSynergyPlayerPressed)
        .Handler("OnSynergyInventoryPressed", &SynergyPlayerListScreen::OnSynergyInventoryPressed);
}

void SynergyPlayerListScreen::OnScreenActivated() {
    m_payload = PayloadOn(*this);
    // Without a payload or a card the screen's variables are left as they are.
    if (!m_payload || !m_payload->PlayerItem()) return;
    const Ref<BrimPlayerItem> card = m_payload->PlayerItem();
    const auto grid = m_payload->FindOrCreateHelper(card);
    int rowIndex = 0, columnIndex = 0;
    m_payload->GetSynergyIndices(rowIndex, columnIndex);
    m_row = grid->Rows.at(rowIndex);
    // No column means that the whole row is listed. The null m_column then steers each choice
    // below, and later the marketplace preset too.
    m_column = columnIndex < 0 ? nullptr : m_row->Columns.at(columnIndex);

    const auto players = m_column ? m_column->GetContributingPlayers() : m_row->GetContributingPlayers();
    const auto possible = m_column ? m_column->GetPlayersRequiringUpgrades() : m_row->GetPlayersRequiringUpgrades();
    // A whole row has no unlock level of its own; 0 keeps the level check below from holding it
    // back.
    const int unlockLevel = m_column ? grid->Definition->m_unlockLevels.at(columnIndex) : 0;
    int required = 0;
    if (m_column) {
        required = m_column->Definition.m_count;
    } else {
        // For a whole row the requirements of its real columns add up: columns asking for 1, 3 and
        // 5 players need 9.
        for (const auto& column : m_row->Columns)
            if (IsRealColumn(column)) required += column->Definition.m_count;
    }
    const int count = static_cast<int>(players.size());
    // Starting point while the count does not match: the choice depends on whether some players
    // could be upgraded to contribute.
    eUpgradeState state = possible.empty() ? eUpgradeState::NoPlayers : eUpgradeState::SynergyUnfulfilled;
    if (count == required) {
        // The card's level is tested before the row's lock. A level 4 card facing an unlock level
        // of 9 reports PlayerCountSatisfied even if the row is locked too.
        state = card->m_level < unlockLevel ? eUpgradeState::PlayerCountSatisfied
                : !m_row->IsUnlocked()      ? eUpgradeState::RowIsLocked
                                            : eUpgradeState::SynergyFulfilled;
    }

    const List playerList, possibleList;
    for (const auto& player : players) playerList.Add(player);
    for (const auto& player : possible) possibleList.Add(player);
    // The column's text has the required count filled in here, while the row's criteria go out as
    // a bare text key.
    const std::string columnCriteria =
        m_column ? Localization::Format("TEXT_SynergyColumnDescription_" + m_column->Definition.m_conditionId,
                                        m_column->Definition.m_count)
                 : std::string();
    // The pip compares present and upgradable players together with the requirement: 3 and 1
    // against 5 give "On", 3 and 2 give "EnoughToActivate".
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"player_name", card->m_name},
         {"row_criteria", "TEXT_SynergyRowSubheader_" + m_row->ConditionId()},
         {"column_criteria", columnCriteria},
         {"players", playerList},
         {"possible_players", possibleList},
         {"upgrade_state", state},
         {"has_players", count > 0},
         {"player_count_owned", count},
         {"player_count_required", required},
         {"num_upgradable_players", static_cast<int>(possible.size())},
         {"upgrade_pip_state", count + std::ssize(possible) < required ? "On" : "EnoughToActivate"}});
}

void SynergyPlayerListScreen::OnSynergyInventoryPressed() const {
    if (!SynergyEnabled() || !m_row) return;
    const MarketplaceConfig& preset = m_column ? m_column->GetMarketplaceConfig() : m_row->GetMarketplaceConfig();
    // The controller takes the preset by value, so it does not depend on the row or column
    // afterwards.
    const auto controller = Make<SynergyInventoryScreenController>(preset);
    const auto payload = Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Listings);
    FEFlowController::Instance()->SendFlowEvent("ON_SYNERGY_INVENTORY", GetComponent<FEScreen>()->StackName(), payload);
}

void SynergyPlayerListScreen::OnSynergyPlayerPressed(const Ref<BrimPlayerItem>& player) const {
    if (!m_payload || !player) return;
    // The child has to be in the payload before the event goes out, because the player dialog
    // shows the synergy child in place of the root card when there is one.
    m_payload->SetSynergyChildItem(player);
    GetComponent<FEScreen>()->SendFlowEvent("ON_SHOW_SYNERGY_PLAYER");
}

void SynergyPlayerItemWidget::Describe(Type<SynergyPlayerItemWidget>& type) {
    type.Handler("OnClicked", &SynergyPlayerItemWidget::OnClicked);
}

void SynergyPlayerItemWidget::OnInitItem(int index, const Value& data) {
    // Data of another type leaves this null, and OnSynergyPlayerPressed then ignores the click.
    Player = data.AsRef<BrimPlayerItem>();
    if (const auto widget = GetComponentInChildren<PlayerCardWidget>(true)) widget->OnInitItem(index, data);
}

void SynergyPlayerItemWidget::OnClicked() const {
    if (const auto screen = GetComponentInParent<SynergyPlayerListScreen>(true)) screen->OnSynergyPlayerPressed(Player);
}

}  // namespace Brim
