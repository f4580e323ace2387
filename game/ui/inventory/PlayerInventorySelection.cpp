// The inventory screen's selection mode, with lock, unlock and batch sell.

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/PlayerInventoryScreen.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/SellConfirmationDialog.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

namespace {

// One unlocked card is enough to give true, so a mixed selection counts as still to be locked. An
// empty selection gives false, and the label chosen from it is then "Unlock".
bool AnyNotLockedByPlayer(const PlayerInventoryScreen::Cards& cards) {
    return std::ranges::any_of(cards, [](const auto& card) { return !card->m_lockedByPlayer; });
}

List IdsOf(const PlayerInventoryScreen::Cards& cards) {
    List ids;
    for (const auto& card : cards) ids.Add(card->m_id);
    return ids;
}

// Lock, unlock and sell share this payload and differ only in the handler id. The request comes
// back not yet submitted, because the lock path submits it with a callback while the sell path
// submits it and polls.
Ref<GenericServerTransactionLogic> ItemsRequest(const std::string& handlerId,
                                                const PlayerInventoryScreen::Cards& cards) {
    const auto request = Make<GenericServerTransactionLogic>(handlerId, GenericServerTransactionLogic::ORDER_DEPENDENT);
    request->AddData("item_ids", IdsOf(cards));
    return request;
}

}  // namespace

// Without state the result is an empty list, so the lock and sell entry points need no state test
// of their own: their check for an empty selection stops them first.
PlayerInventoryScreen::Cards PlayerInventoryScreen::SelectedCards() const {
    return m_state ? m_state->m_inventorySelecter->CurrentlySelected() : Cards();
}

// Passing true flips the mode, passing false ends it whatever it was. With the mode on, true gives
// "true && !true", so it goes off. The state is used without a test here, so it must exist before
// the call.
void PlayerInventoryScreen::ChangeSelectionMode(bool activeAllowed) {
    m_selectionModeActive = activeAllowed && !m_selectionModeActive;
    const Ref<IInventoryScreenController> controller = Controller();
    m_state->m_inventorySelecter->ToggleSelectionMode(
        m_filteredInventory, m_selectionModeActive,
        [controller](const Ref<BrimItem>& card) { return controller->IsValidToSelect(*card); });
}

void PlayerInventoryScreen::ClearAndDisableSelectionMode() {
    ChangeSelectionMode(false);
    // The screen can show selection as active while m_selectionModeActive is false, because
    // SelectionAlwaysActive() overrides the flag in what is published.
    m_dd->SetVariable("selection_mode_active", m_selectionModeActive || SelectionAlwaysActive());
    SetHeaderState();
    SetDDSelectedPlayers();
}

void PlayerInventoryScreen::OnToggleSelectionMode() {
    if (!m_state) return;
    ChangeSelectionMode(true);
    m_dd->SetVariable("selection_mode_active", m_selectionModeActive || SelectionAlwaysActive());
    SetHeaderState();
    SetDDSelectedPlayers();
}

void PlayerInventoryScreen::OnStoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    if (!m_state) return;
    // The controller handles the tile before the selection is read, so that the lock label
    // reflects this click.
    Controller()->StoreCurrentlySelectedPlayers(tile);
    m_dd->SetVariable("lock_state", AnyNotLockedByPlayer(SelectedCards()) ? "Lock" : "Unlock");
    SetDDSelectedPlayers();
}

// Off the Inventory tab, or without a populator, there are no tiles to touch. Tiles without an
// item are left out, which lets callers dereference BrimItem() without a test.
std::vector<Handle<InventoryItemWidget>> PlayerInventoryScreen::VisibleTiles() const {
    if (m_tab != eTab::Inventory || !m_inventoryPopulator) return {};
    std::vector<Handle<InventoryItemWidget>> tiles;
    for (const auto& tile : m_inventoryPopulator->GetComponentsInChildren<InventoryItemWidget>())
        if (tile->BrimItem()) tiles.push_back(tile);
    return tiles;
}

void PlayerInventoryScreen::OnSelectAllPlayers() {
    if (!m_state) return;
    // ChangeSelectionMode(true) is a toggle, so calling it with the mode already on would switch
    // selection off just as everything is to be selected.
    if (!m_selectionModeActive) ChangeSelectionMode(true);
    const Ref<IInventoryScreenController> controller = Controller();
    // Passed in empty and read back below, where a tile is marked if its item is in the list.
    Cards selectable;
    m_state->m_inventorySelecter->MassSelectValidPlayers(
        m_filteredInventory, [controller](const Ref<BrimItem>& card) { return controller->IsValidToSelect(*card); },
        selectable);
    for (const auto& tile : VisibleTiles()) tile->DisplaySelected(std::ranges::count(selectable, tile->BrimItem()) > 0);
    m_dd->SetVariables({{"selection_mode_active", m_selectionModeActive || SelectionAlwaysActive()},
                        {"lock_state", AnyNotLockedByPlayer(SelectedCards()) ? "Lock" : "Unlock"}});
    SetHeaderState();
    SetDDSelectedPlayers();
}

// Only the selection is cleared here; m_selectionModeActive keeps its value, so the player can go
// on choosing.
void PlayerInventoryScreen::OnClearAllSelectedClicked() {
    if (!m_state) return;
    Controller()->ClearAllSelectedPlayers();
    SetDDSelectedPlayers();
}

// The common last step of the selection handlers: it republishes the controller's details, the
// tiles' marks and the values derived from the selection, so call it after the selection has
// changed.
void PlayerInventoryScreen::SetDDSelectedPlayers() {
    if (!m_state) return;
    m_dd->SetVariables(Controller()->GetSelectionDetails());
    EnsureDisplayStateIsCorrectForVisibleItems();
    const Cards selected = SelectedCards();
    const int count = static_cast<int>(selected.size());
    // The test for a positive count keeps an empty inventory from reading as fully selected: 0 of
    // 0 gives false, 12 of 12 true and 11 of 12 false.
    m_dd->SetVariables({{"lock_state", AnyNotLockedByPlayer(selected) ? "Lock" : "Unlock"},
                        {"selected_players_count", count},
                        {"all_selected", m_selectableInventoryCount > 0 && count == m_selectableInventoryCount},
                        {"selected_players", selected}});
}

void PlayerInventoryScreen::EnsureDisplayStateIsCorrectForVisibleItems() {
    const Ref<IInventoryScreenController> controller = Controller();
    for (const auto& tile : VisibleTiles()) tile->DisplaySelected(controller->IsValidToSelect(*tile->BrimItem()));
}

void PlayerInventoryScreen::OnCreditsToggled() {
    if (!m_state) return;
    Controller()->SetUseCredits(!Controller()->UseCredits());
    m_dd->SetVariables(Controller()->GetSelectionDetails());
}

void PlayerInventoryScreen::OnShowSelectedToggled() {
    if (!m_state) return;
    Controller()->SetOnlyShowSelected(!Controller()->OnlyShowSelected());
    m_dd->SetVariables(Controller()->GetSelectionDetails());
    // The list is updated after the flag has been flipped, unlike the credits toggle, which only
    // republishes details.
    UpdateInventoryItems();
}

void PlayerInventoryScreen::OnSubmitLockRequest() {
    const Cards selected = SelectedCards();
    if (selected.empty()) return;
    // The whole selection goes one way. With three cards of which one is unlocked, all three ids
    // go to the lock handler; unlocking needs every selected card to be locked already.
    const bool lock = AnyNotLockedByPlayer(selected);
    BusyDialog::Show(lock ? "TEXT_Locking" : "TEXT_Unlocking", true);
    ItemsRequest(lock ? "lockMultipleItems" : "unlockMultipleItems", selected)
        ->Submit({this, [this, selected](auto&&...) {
                      // The inventory is updated before its lists are handed to
                      // FilterSelectedView, and OnClear comes before that call so the old
                      // selection does not linger.
                      UpdateInventoryItems();
                      m_state->m_inventorySelecter->OnClear();
                      m_state->m_inventorySelecter->FilterSelectedView(
                          selected, Controller()->SelectOnlyVisible() ? m_filteredInventory : m_inventory);
                      m_dd->SetVariables({{"selection_mode_active", m_selectionModeActive || SelectionAlwaysActive()},
                                          {"total_players", static_cast<int>(m_inventory.size())}});
                      SetHeaderState();
                      SetDDSelectedPlayers();
                  }});
}

bool PlayerInventoryScreen::IsValidToSell(const BrimItem& item) {
    if (item.ItemType() != BrimItem::eItemType::base_card) return false;
    // A lock keeps a card from being sold by mistake, and the confirmation gives no warning of a lineup's hole.
    if (item.m_lockedByPlayer || item.IsLocked() || PlayerData::GetTeamData()->PlayerInLineups().contains(item.m_id))
        return false;
    const auto& roster = PlayerData::GetRoster()->Items();
    // Compares addresses, not ids: the item must be the very object held in the roster, and a copy
    // with the same id is refused.
    return std::ranges::any_of(roster, [&item](const auto& card) { return &*card == &item; });
}

void PlayerInventoryScreen::OnOpenSellModal() {
    const Cards selected = SelectedCards();
    // This test must come first, because all_of is true for an empty list and would let an empty
    // sale through to the dialog.
    if (selected.empty()) return MessageDialog::Show("TEXT_BatchSell_NoPlayersSelected", "TEXT_OK");
    if (!std::ranges::all_of(selected, [](const auto& card) { return IsValidToSell(*card); }))
        return MessageDialog::Show("TEXT_BatchSell_InvalidPlayersSelected", "TEXT_OK");
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    if (std::ranges::any_of(selected, [&training](const auto& card) { return training.IsTiedUp(*card); }))
        return MessageDialog::Show("TEXT_CantSellPlayerInTraining", "TEXT_Ok");
    // Nothing is sent yet; the dialog's answer arrives in SellPlayersCallback.
    SellConfirmationDialog::Show(selected, {this, &PlayerInventoryScreen::SellPlayersCallback}, m_screen->StackName());
}

void PlayerInventoryScreen::SellPlayersCallback(bool confirmed) {
    if (!m_state) return;
    if (confirmed) {
        m_sellRoutine = StartRoutine(SellPlayers());
        return;
    }
    // Set directly, because ChangeSelectionMode(true) would turn the mode off if it were still on.
    // Declining thus returns the player to selecting.
    m_selectionModeActive = true;
    Controller()->AddAnySelectedPlayers();
    SetDDSelectedPlayers();
}

Routine PlayerInventoryScreen::SellPlayers() {
    BusyDialog::Show("TEXT_BUSY");
    // The ids are collected before the wait, while the selection still exists; it is cleared only
    // once the request has finished.
    const auto request = ItemsRequest("batchSellPlayers", SelectedCards());
    request->Submit();
    while (!request->IsFinished()) co_await NextFrame();
    m_state->m_inventorySelecter->OnClear();
    UpdateInventoryItems();
    m_selectionModeActive = false;
    // The mode flag has just been set to false, so only SelectionAlwaysActive() can keep selection
    // shown. The total is read after the inventory update.
    m_dd->SetVariables(
        {{"selection_mode_active", SelectionAlwaysActive()}, {"total_players", static_cast<int>(m_inventory.size())}});
    SetHeaderState();
    BusyDialog::Close();
}

}  // namespace Brim
