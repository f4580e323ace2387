/*
 * Lets the player choose the owned cards that fill one ingredient of a recipe, on top of a shared
 * inventory screen. The working choice lives in the selecter of the marketplace state data, which
 * must be set before most of these methods run, while the confirmed choice lives in the recipe's
 * progress as lists of card ids. Opening an ingredient copies the stored ids back into the
 * selecter, and picks then change the selecter alone. Confirming writes its ids to the progress
 * and submits them. The current ingredient sets the limit on picks and is replaced when another
 * preset option is selected.
 */
#include "game/ui/training/crafting/CraftingInventoryScreenController.h"

#include <algorithm>

#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/CraftingRequests.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/inventory/FilterPresetOption.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;

namespace {

// Looks in the roster first and falls back to the blueprints, since a stored id does not say which
// of the two holds the card. The caller has to test the result for null.
Ref<BrimItem> FindOwned(const std::string& id) {
    if (Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(id)) return card;
    return PlayerData::GetBlueprints()->FindItem(id);
}

}  // namespace

std::optional<MarketplaceConfig> CraftingInventoryScreenController::GetMarketplaceConfig() const {
    MarketplaceConfig preset;
    if (Ingredient.IngredientType == eIngredientType::player_sql && Ingredient.TryGetMpConfig(preset)) return preset;
    return std::nullopt;
}

// Null without a recipe; callers also test for null when there is one, and then treat the
// ingredient as having no stored entry.
Ref<CraftingProgress> CraftingInventoryScreenController::Progress() const {
    return CraftingEvent ? PlayerData::GetCraftingData()->GetProgressData(CraftingEvent->Id) : nullptr;
}

void CraftingInventoryScreenController::OnScreenActivated() {
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnMarketplaceOpened("Crafting");
}

void CraftingInventoryScreenController::SetTitleBar(int /*maxLength*/) {
    TitleBar::Instance()->SetTitle(Localization::Get("TEXT_CraftingInventoryScreenTitle"),
                                   TitleBar::eCurrencyState::Inventory, true);
}

void CraftingInventoryScreenController::GetFilterPresetOptions(std::vector<Value>& /*visualOptions*/,
                                                               PresetOptions& selectionOptions) {
    // The boxed ingredient travels with the option, and the two methods below unbox it to match by
    // id and to make it current again.
    selectionOptions.push_back(Make<FilterPresetOption>(
        EnumName(Ingredient.IngredientType), "TEXT_CraftingCriteria_" + Ingredient.Id, Value::From(Ingredient)));
}

Ref<FilterPresetOption> CraftingInventoryScreenController::GetStartingFilterPresetOption(const PresetOptions& options) {
    for (const auto& option : options)
        if (const auto* ingredient = option->ControllerData().Unbox<Brim::CraftingEvent::Ingredient>();
            ingredient && ingredient->Id == Ingredient.Id)
            return option;
    return {};
}

void CraftingInventoryScreenController::SetFilterPresetOption() {
    const Ref<FilterPresetOption>& option = m_marketplaceStateData->m_selectedFilterPresetOption;
    // With no option selected, or one that carries other data, the current ingredient stays as it
    // was.
    if (const auto* ingredient = option ? option->ControllerData().Unbox<Brim::CraftingEvent::Ingredient>() : nullptr)
        Ingredient = *ingredient;
}

// Returns false and leaves both numbers untouched when the data is not an ingredient.
bool CraftingInventoryScreenController::TryGetFilterPresetValues(const Value& data, int& numerator, int& denominator) {
    const auto* ingredient = data.Unbox<Brim::CraftingEvent::Ingredient>();
    if (!ingredient) return false;
    const Ref<CraftingProgress> progress = Progress();
    const auto* entry = progress ? progress->GetIngredient(ingredient->Id) : nullptr;
    // A stored entry takes precedence over the live selection, so picks not yet confirmed do not
    // move this count. An entry with 2 ids for an ingredient that needs 5 gives 2 of 5, even with
    // 4 cards selected.
    numerator = entry ? static_cast<int>(entry->ItemIds.size())
                      : static_cast<int>(m_marketplaceStateData->m_inventorySelecter->CurrentlySelected().size());
    denominator = ingredient->ValueRequired;
    return true;
}

IInventoryScreenController::Cards CraftingInventoryScreenController::BuildInventory() {
    Cards cards = BuildDefaultInventory();
    const auto offers = PlayerData::GetMarketplaceData()->OfferCache();
    // Locked cards stay in the list; they are marked as not selectable instead, through
    // IsValidToSelect.
    std::erase_if(cards, [&](const Ref<BrimItem>& card) {
        const auto offer = offers->GetOffer(*card);
        return offer && offer->State() == MarketplaceOffer::eState::OfferAcceptedAndPending;
    });
    return cards;
}

bool CraftingInventoryScreenController::IsValidToSelect(const BrimItem& item) { return !item.IsLocked(); }

void CraftingInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) {
    data.ValidToSelect = IsValidToSelect(*data.BrimItem);
}

std::string CraftingInventoryScreenController::GetPrefabId(const Value& data) {
    return data.AsRef<MarketListingItem::WidgetData>() ? "ListingsItem" : "CraftingItem";
}

void CraftingInventoryScreenController::StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    if (tile.IsActiveCraftingIngredient()) return;
    const Ref<BrimItem> card = tile.BrimItem();
    if (!card) return;
    const auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    const bool lockedByPlayer = card->LockedByPlayer();
    // A card that is already selected skips the lineup test, so dropping it again does not raise
    // the lineup question. Cards that are not player items skip it too.
    const bool inLineup = card.As<BrimPlayerItem>() && !selecter.Contains(card) &&
                          PlayerData::GetTeamData()->PlayerInLineups().contains(card->m_id);
    if (!lockedByPlayer && !inLineup) return Store(card);

    // Builds one of three text keys: a card that is both locked and in a lineup gives
    // TEXT_CraftingPlayerLockedInLineup.
    const std::string message =
        std::string("TEXT_CraftingPlayer") + (lockedByPlayer ? "Locked" : "") + (inLineup ? "InLineup" : "");
    // The answer and the unlock arrive later, when the tile may be gone, so it is held by a handle
    // and tested before use. The card is held by reference and is stored either way.
    const Handle<InventoryItemWidget> shown = &tile;
    ConfirmationDialog::Show(message, "TEXT_OK", "TEXT_No", {this, [this, card, shown](bool confirmed) {
                                                                 if (!confirmed) return;
                                                                 BusyDialog::Show("TEXT_Unlocking", true);
                                                                 card->UnlockItem({this, [this, card, shown] {
                                                                                       if (BusyDialog::IsVisible())
                                                                                           BusyDialog::Close();
                                                                                       Store(card);
                                                                                       if (shown)
                                                                                           shown->DisplaySelected(true);
                                                                                   }});
                                                             }});
}

void CraftingInventoryScreenController::Store(const Ref<BrimItem>& card) {
    auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    // Toggles first, then trims to the limit: with 3 required and 3 selected, a fourth pick makes
    // 4 and one is popped. Clamping the limit at 0 lets the loop end on an empty selection, as a
    // negative limit could never be reached.
    selecter.ToggleSelection(card, true);
    while (std::ssize(selecter.CurrentlySelected()) > std::max(Ingredient.ValueRequired, 0)) selecter.Pop();
}

void CraftingInventoryScreenController::AddAnySelectedPlayers() {
    auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    // A full selection is left alone, so stored ids do not overwrite it.
    if (std::ssize(selecter.CurrentlySelected()) == Ingredient.ValueRequired) return;
    const Ref<CraftingProgress> progress = Progress();
    const auto* entry = progress ? progress->GetIngredient(Ingredient.Id) : nullptr;
    if (!entry) return;
    Cards chosen;
    // Ids that match no owned card are skipped, so fewer cards may come back than were stored.
    for (const std::string& id : entry->ItemIds)
        if (const Ref<BrimItem> card = FindOwned(id)) chosen.push_back(card);
    selecter.MassSelect(chosen, true, true);
}

Dictionary CraftingInventoryScreenController::GetSelectionDetails() {
    // May be called before the state data or a preset option is set; the details are then empty.
    if (!m_marketplaceStateData || !m_marketplaceStateData->m_selectedFilterPresetOption) return {};
    const int selected = static_cast<int>(m_marketplaceStateData->m_inventorySelecter->CurrentlySelected().size());
    const Ref<CraftingProgress> progress = Progress();
    const bool stored = progress && progress->GetIngredient(Ingredient.Id);
    return {{"crafting_equipped_cards", selected},
            {"crafting_max_cards", Ingredient.ValueRequired},
            {"crafting_criteria_met", stored || selected > 0 ? "READY" : "LOCKED"}};
}

void CraftingInventoryScreenController::OnContinuePressed() {
    // The recipe can end while the screen is open. In that case nothing is stored or sent, and the
    // screen stays where it is.
    if (!CraftingEvent || !PlayerData::GetCraftingData()->GetEventData(CraftingEvent->Id))
        return MessageDialog::Show("TEXT_CraftingEventEnded", "TEXT_OK");
    std::vector<std::string> ids;
    for (const auto& card : m_marketplaceStateData->m_inventorySelecter->CurrentlySelected()) ids.push_back(card->m_id);

    std::vector<CraftingProgress::PlayerIngredient> entries;
    if (const Ref<CraftingProgress> progress = Progress()) {
        // The entry must exist before the next line, which dereferences the lookup without a test.
        if (!progress->GetIngredient(Ingredient.Id)) progress->CreateIngredient(Ingredient.Id);
        progress->GetIngredient(Ingredient.Id)->ItemIds = ids;
        // Sends the entries of all ingredients in the progress, not just the edited one; without
        // any progress, the list holds this ingredient alone.
        entries = progress->Ingredients;
    } else {
        entries.push_back({Ingredient.Id, ids});
    }
    // The screen goes back right after submitting, without looking at a result.
    Make<UpdateCraftingIngredientsLogic>(CraftingEvent->Id, entries)->Submit();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK");
}

void CraftingInventoryScreenController::ClearAllSelectedPlayers() {
    m_marketplaceStateData->m_inventorySelecter->OnClear();
}

}  // namespace Brim
