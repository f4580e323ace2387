/*
 * Drives a recipe's tile and its ingredient rows, from choosing cards through a running craft to
 * its rewards. Refresh is the hub: it fetches the player's progress, renews the subscriptions,
 * refills the rows and calls Publish, which turns recipe, progress and clock into dictionary
 * values. Changes of progress or resources lead back to it, as does a timer set for the next edge
 * of the recipe's time window. The start and collect routines send a request, hold m_busy while
 * they wait and end in Refresh.
 */
#include "game/ui/training/crafting/CraftingEventItem.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/CraftingRequests.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/training/crafting/CraftingInventoryScreenController.h"
#include "game/ui/training/crafting/CraftingPanel.h"
#include "game/ui/training/crafting/CraftingScreens.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eState = CraftingProgress::eState;
using eLesson = PlayerTutorial::eLesson;

ENGINE_REGISTER(CraftingEventItem);
ENGINE_REGISTER(CraftingIngredientItem);

namespace {

// The least time that the busy overlay stays up, which keeps it from flashing when the answer is
// quick.
constexpr double kBusyOverlaySeconds = 1;
// The pause between the overlay's going and the showing of the outcome.
constexpr double kSettleSeconds = 0.5;

/// The recipes that were new when they came into view. They keep their badge until the list is opened again, though
/// they count as seen at once and the list is drawn again when the server's answer comes.
Global<std::unordered_set<std::string>> g_shownAsNew;

// Publish and UpdateCrafting both read the time here, so the state shown and the timer go by the
// same clock.
double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

// Without a tutorial manager this is false, so the buttons work as usual.
bool IsCraftingLessonRunning() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->CurrentLesson() == eLesson::Crafting;
}

// A failed craft does not count, so its ingredients are judged by the current picks and resources
// again.
bool HasStarted(eState state) {
    return state == eState::InProgress || state == eState::Succeeded || state == eState::RewardsReady;
}

// An id does not tell which inventory it belongs to, so both are searched, the roster first. Null
// means that neither holds it.
Ref<BrimItem> FindOwned(const std::string& id) {
    if (Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(id)) return card;
    return PlayerData::GetBlueprints()->FindItem(id);
}

}  // namespace

void CraftingEventItem::Describe(Type<CraftingEventItem>& type) {
    type.Field("m_craftingIngredientsPopulator", &CraftingEventItem::m_craftingIngredientsPopulator)
        .Handler("OnStartCrafting", &CraftingEventItem::OnStartCrafting)
        .Handler("OnCollectCraftingRewards", &CraftingEventItem::OnCollectCraftingRewards)
        .Handler("OnAcceptCraftingFailedClicked", &CraftingEventItem::OnAcceptCraftingFailedClicked)
        .Handler("OnResetCompletedCraft", &CraftingEventItem::OnCraftAgainClicked)
        .Handler("OnOpenRecipe", &CraftingEventItem::OnOpenRecipe);
}

void CraftingEventItem::ForgetNewBadges() { g_shownAsNew->clear(); }

void CraftingEventItem::OnInitItem(int index, const Value& data) {
    m_craftingEvent = data.AsRef<CraftingEvent>();
    // A tile may be filled again with another recipe. Clearing the progress keeps the handlers
    // from acting on that of the recipe before, should Refresh return early.
    m_craftingProgress = nullptr;
    m_index = index;
    Refresh();
}

// Runs after a fill, an enable, an event, the timer or a finished request, so it has to bear
// repetition. Publish relies on the test below, as it uses the recipe and the dictionary without
// one of its own.
void CraftingEventItem::Refresh() {
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_craftingEvent || !m_dd || !PlayerData::Instance()) return;
    m_craftingProgress = PlayerData::GetCraftingData()->GetProgressData(m_craftingEvent->Id);
    Subscribe();
    m_dd->SetVariable("event_id", m_craftingEvent->Id);
    // Comes before the rows are filled and the picks are counted, so that both work from the
    // result.
    if (m_craftingProgress) m_craftingProgress->SanitiseIngredients(*m_craftingEvent);
    if (m_craftingEvent->IsNew) {
        // The id is noted before SetSeen, so that a redraw set off by that call still finds it and
        // keeps the badge.
        g_shownAsNew->insert(m_craftingEvent->Id);
        m_craftingEvent->SetSeen();
    }
    m_dd->SetVariable("first_view", g_shownAsNew->contains(m_craftingEvent->Id));
    if (m_craftingIngredientsPopulator) {
        std::vector<Value> rows;
        for (const auto& ingredient : m_craftingEvent->Ingredients) rows.push_back(Value::From(ingredient));
        m_craftingIngredientsPopulator->Populate(List(rows), [](const Value& row) {
            const auto* ingredient = row.Unbox<CraftingEvent::Ingredient>();
            return ingredient ? EnumName(ingredient->IngredientType) : std::string();
        });
    }
    Publish();
    // One timed refresh an enable: the refresh at the start of the window does not wait for its finish. A card that
    // is filled while hidden arms it once it shows.
    if (IsActiveAndEnabled() && !std::exchange(m_updateArmed, true)) m_updateRoutine = StartRoutine(UpdateCrafting());
}

// Removing first leaves one subscription to each event however often Refresh runs. Without it each
// refresh would add another, and a single event would redraw the tile several times.
void CraftingEventItem::Subscribe() {
    const auto crafting = PlayerData::GetCraftingData();
    crafting->m_onCraftingProgressSet.Remove(this);
    crafting->m_onCraftingProgressSet.Add(this, [this] { Refresh(); });
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this);
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Add(this, [this] { Refresh(); });
}

void CraftingEventItem::Publish() {
    const CraftingEvent& recipe = *m_craftingEvent;
    const eState progressState = m_craftingProgress ? m_craftingProgress->State : eState::None;
    // Cards and resources are counted apart. A recipe asking for 3 cards, 2 cards and 500 of a
    // resource gives a maxCards of 5, while the resource only bears on resourcesMet.
    int satisfied = 0;
    int maxCards = 0;
    bool resourcesMet = true;
    List resources;
    const int maxResources = ClientTweakParams::Instance()->m_maxNumCraftingResourcesInTitleBar;
    for (const auto& ingredient : recipe.Ingredients) {
        const bool met = IngredientSatisfied(ingredient);
        satisfied += met ? 1 : 0;
        eResourceType type{};
        if (ingredient.TryGetResourceType(type)) {
            resourcesMet = resourcesMet && met;
            // The cap limits only the names that are listed; the amounts of the types beyond it
            // have been tested all the same.
            if (resources.Count() < maxResources) resources.Add(EnumName(type));
        } else {
            maxCards += ingredient.ValueRequired;
        }
    }
    int equipped = 0;
    if (m_craftingProgress)
        for (const auto& chosen : m_craftingProgress->Ingredients) equipped += static_cast<int>(chosen.ItemIds.size());

    const double now = Now();
    // The state shown can differ from that of the progress. Before the start it is NotStarted
    // whatever the progress says. After the finish only a recipe without a craft turns into
    // EventFinished, so a craft that is running or waiting to be collected keeps its own state.
    eState shown = progressState;
    if (now < recipe.StartTs) {
        shown = eState::NotStarted;
    } else if (shown == eState::None && now > recipe.FinishTs) {
        shown = eState::EventFinished;
    }
    const std::string nameKey = "TEXT_CraftingName_" + recipe.DefId;
    const std::string descriptionKey = "TEXT_CraftingDescription_" + recipe.DefId;
    const int available = m_craftingEvent->GetAvailableIngredientCount();
    const int completed = m_craftingProgress ? m_craftingProgress->NumCompleted : 0;
    // With a limit of 3 and one craft done, crafts_remaining is 2, and can_craft_again is true
    // while the state is Succeeded. A recipe without texts of its own gets general ones, and the
    // fallback name counts from 1, so the tile at index 0 is number 1.
    m_dd->SetVariables(
        {{"reward", Value::From(recipe.Rewards)},
         {"state", shown},
         {"def_id", recipe.DefId},
         {"equipped_cards", equipped},
         {"max_cards", maxCards},
         {"start_ts", recipe.StartTs},
         {"finish_ts", recipe.FinishTs},
         {"criteria_met",
          equipped == maxCards && resourcesMet && now > recipe.StartTs && progressState == eState::None},
         {"rewards_total", static_cast<int>(recipe.Rewards.m_items.size())},
         {"ingredient_count", static_cast<int>(recipe.Ingredients.size())},
         {"ingredients_met", satisfied},
         {"remaining_stock", recipe.RemainingStock()},
         {"total_stock", recipe.TotalStock},
         {"is_unlimited", recipe.IsUnlimited()},
         {"is_sold_out", recipe.RemainingStock() < 1},
         {"is_busy", m_busy || progressState == eState::InProgress},
         {"description", Localization::Exists(descriptionKey) ? descriptionKey : "TEXT_CraftingSubheader"},
         {"name", Localization::Exists(nameKey) ? nameKey : Localization::Format("TEXT_CraftingRecipeX", m_index + 1)},
         {"resources", resources},
         {"show_failure_popup", progressState == eState::Failed},
         {"failure_busy_state", false},
         {"available_ingredients", available},
         {"has_all_ingredients", available == static_cast<int>(recipe.Ingredients.size())},
         {"has_crafting_limit", recipe.PerPlayerStock > 0},
         {"total_crafting_limit", recipe.PerPlayerStock},
         {"crafts_remaining", recipe.PerPlayerStock - completed},
         {"crafts_completed", completed},
         {"can_craft_again", progressState == eState::Succeeded && completed < recipe.PerPlayerStock}});
}

// A resource may exceed what is asked, but cards must match exactly: 4 chosen cards do not satisfy
// a need for 3. Without progress a card ingredient is unmet, and a kind that is neither a resource
// nor player_sql is never met.
bool CraftingEventItem::IngredientSatisfied(const CraftingEvent::Ingredient& ingredient) const {
    eResourceType type{};
    if (ingredient.TryGetResourceType(type))
        return PlayerData::GetResources()->GetResource(type) >= ingredient.ValueRequired;
    if (ingredient.IngredientType != eIngredientType::player_sql || !m_craftingProgress) return false;
    const auto* chosen = m_craftingProgress->GetIngredient(ingredient.Id);
    return chosen && std::ssize(chosen->ItemIds) == ingredient.ValueRequired;
}

void CraftingEventItem::OnEnable() {
    // The tile can be enabled before it has been filled, and then there is nothing to draw. Later
    // enables catch up on events that it missed while unsubscribed.
    if (m_craftingEvent) Refresh();
}

void CraftingEventItem::OnDisable() {
    // The subscriptions hold a pointer to this tile, so they must not outlast it. The test covers
    // the case that the player data goes first.
    if (PlayerData::Instance()) {
        PlayerData::GetCraftingData()->m_onCraftingProgressSet.Remove(this);
        PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this);
    }
    std::exchange(m_updateRoutine, {}).Stop();
    // Lets the next enable start a new timer. If this stayed set, Refresh would not arm one again.
    m_updateArmed = false;
}

Routine CraftingEventItem::UpdateCrafting() {
    if (!m_craftingEvent) co_return;
    const double now = Now();
    if (now >= m_craftingEvent->FinishTs) co_return;
    // Picks the next edge of the window. For a window from 100 to 200, the wait is 60 at time 40
    // and ends at the start, and it is 50 at time 150 and ends at the finish. From 200 on there is
    // no wait.
    const double edge = now < m_craftingEvent->StartTs ? m_craftingEvent->StartTs : m_craftingEvent->FinishTs;
    co_await WaitRealSeconds(edge - now);
    Refresh();
}

void CraftingEventItem::OnStartCrafting() {
    if (IsCraftingLessonRunning() || !m_craftingEvent) return;
    ConfirmationDialog::Show("TEXT_CraftingStartConfirmation", "TEXT_Proceed", "TEXT_Cancel",
                             {this, [this](bool proceed) {
                                  if (!proceed) return;
                                  // The tests follow the player's answer, because cards and
                                  // progress can change while the question is open. Dropping lost
                                  // or locked cards comes first: the player is told and has to
                                  // start again, and does not go on with fewer cards unawares.
                                  if (SanitiseIngredients())
                                      return MessageDialog::Show("TEXT_CraftingSanitised", "TEXT_OK");
                                  if (m_craftingProgress && m_craftingProgress->State != eState::None)
                                      return MessageDialog::Show("TEXT_CraftInProgress", "TEXT_OK");
                                  const bool ready = std::ranges::all_of(
                                      m_craftingEvent->Ingredients,
                                      [this](const auto& ingredient) { return IngredientSatisfied(ingredient); });
                                  // StartCrafting reads the progress without a test, so a recipe
                                  // that has none ends here, even if all that it asks for is at
                                  // hand.
                                  if (!ready || !m_craftingProgress)
                                      return MessageDialog::Show("TEXT_MissingCraftingMaterials", "TEXT_Ok");
                                  StartRoutine(StartCrafting());
                              }});
}

// Drops chosen cards that the player no longer has or that are locked, and answers whether any
// went. Of three ids with one locked, two stay, and the shortened lists of all ingredients go out
// in one request. With nothing dropped, nothing is sent.
bool CraftingEventItem::SanitiseIngredients() {
    if (!m_craftingProgress) return false;
    bool dropped = false;
    for (auto& chosen : m_craftingProgress->Ingredients) {
        const auto before = chosen.ItemIds.size();
        std::erase_if(chosen.ItemIds, [](const std::string& id) {
            const Ref<BrimItem> card = FindOwned(id);
            return !card || card->IsLocked();
        });
        dropped = dropped || chosen.ItemIds.size() != before;
    }
    if (dropped) Make<UpdateCraftingIngredientsLogic>(m_craftingEvent->Id, m_craftingProgress->Ingredients)->Submit();
    return dropped;
}

Routine CraftingEventItem::StartCrafting() {
    const Ref<CraftingEvent> recipe = m_craftingEvent;
    const auto request = Make<StartCraftingLogic>(recipe->Id, m_craftingProgress->Ingredients);
    request->Submit();
    m_busy = true;
    // Published by hand, since m_busy has changed without a Refresh and the tile has to show it
    // during the wait.
    m_dd->SetVariables({{"state", m_craftingProgress->State}, {"criteria_met", false}, {"is_busy", true}});
    BusyDialog::Show("TEXT_CraftingStarted", false);
    // The overlay stays for this time at least, and longer if the request does. HasSucceded only
    // ends the wait; whether the craft was accepted is read from GetResult further down.
    co_await WaitSeconds(kBusyOverlaySeconds);
    while (!request->HasSucceded()) co_await NextFrame();
    BusyDialog::Close();
    while (BusyDialog::IsVisible()) co_await NextFrame();
    co_await WaitSeconds(kSettleSeconds);
    // Lowered before Refresh, because Publish works out is_busy from it.
    m_busy = false;
    if (request->GetResult() != "Success") {
        MessageDialog::Show(request->GetErrorMessage(), "TEXT_OK");
        // After a refusal the picks are gone through again, so that lost or locked cards do not
        // stay chosen for the next try.
        SanitiseIngredients();
    }
    Refresh();
}

void CraftingEventItem::OnCollectCraftingRewards() {
    // StartCrafting raises the same flag, so a collection begins neither during a start nor during
    // another collection.
    if (!m_craftingEvent || m_busy) return;
    StartRoutine(CollectRewards());
}

Routine CraftingEventItem::CollectRewards() {
    const auto request = Make<CollectCraftingRewardsLogic>(m_craftingEvent->Id);
    request->Submit();
    // The tile stops listening to progress for the wait. The next Refresh, at the latest the one
    // that ends this routine, subscribes again.
    PlayerData::GetCraftingData()->m_onCraftingProgressSet.Remove(this);
    m_busy = true;
    m_dd->SetVariable("is_busy", true);
    BusyDialog::Show("TEXT_CollectingCraftingRewards", false);
    co_await WaitSeconds(kBusyOverlaySeconds);
    while (!request->HasSucceded()) co_await NextFrame();
    BusyDialog::Close();
    while (BusyDialog::IsVisible()) co_await NextFrame();
    co_await WaitSeconds(kSettleSeconds);
    m_busy = false;
    // Needed even if nothing has changed, as it restores the subscription removed above and
    // publishes the lowered busy flag.
    Refresh();
}

void CraftingEventItem::OnAcceptCraftingFailedClicked() {
    if (!m_craftingEvent) return;
    Make<ResetFailedCraftingLogic>(m_craftingEvent->Id)->Submit();
    // Hides the popup without waiting for the answer. A Publish that still finds the progress
    // Failed shows it again.
    m_dd->SetVariable("show_failure_popup", false);
    BusyDialog::Show("TEXT_Busy", true);
}

// True means that the request went out, not that it has been answered. With a limit of 3 and 3
// crafts done the answer is false, and the callback is not called.
bool CraftingEventItem::OnResetCompletedCraft(const Callback<>& callback) {
    if (!m_craftingEvent) return false;
    const int completed = m_craftingProgress ? m_craftingProgress->NumCompleted : 0;
    if (completed >= m_craftingEvent->PerPlayerStock) return false;
    const auto request = Make<ResetCompletedCraftingLogic>(m_craftingEvent->Id);
    // The lambda keeps a copy of the callback, because the reference need not outlive this call.
    request->Submit({this, [callback] {
                         if (callback) callback();
                     }});
    BusyDialog::Show("TEXT_Busy", true);
    return true;
}

// On the overview the recipe opens once the craft is reset; elsewhere the card only shows its fresh state.
void CraftingEventItem::OnCraftAgainClicked() {
    // The panel is looked for first, so a tile inside one resets in place even if an overview lies
    // further up.
    if (!GetComponentInParent<CraftingPanel>(true))
        if (const auto overview = GetComponentInParent<CraftingOverviewScreen>(true))
            return overview->OnCraftAgain(*this);
    OnResetCompletedCraft({this, [this] { Refresh(); }});
}

void CraftingEventItem::OnOpenRecipe() {
    // The same order as for crafting again: the panel takes the tap if there is one, else the
    // overview, and without either nothing happens.
    if (const auto panel = GetComponentInParent<CraftingPanel>(true)) return panel->OnEventSelected(*this);
    if (const auto overview = GetComponentInParent<CraftingOverviewScreen>(true)) overview->OnEventSelected(*this);
}

void CraftingIngredientItem::Describe(Type<CraftingIngredientItem>& type) {
    type.Field("m_playerCardWidget", &CraftingIngredientItem::m_playerCardWidget)
        .Handler("OnOpenInventory", &CraftingIngredientItem::OnOpenInventory)
        .Handler("OnCheckCanAffordResource", &CraftingIngredientItem::OnCheckCanAffordResource);
}

void CraftingIngredientItem::OnInitItem(int index, const Value& data) {
    const auto* ingredient = data.Unbox<CraftingEvent::Ingredient>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!ingredient || !dd || !PlayerData::Instance()) return;
    // The row keeps its own copy, since the tap handlers use the ingredient long after this call.
    m_ingredient = *ingredient;
    const auto crafting = PlayerData::GetCraftingData();
    m_craftingEvent = crafting->GetEventData(m_ingredient.EventId);
    const Ref<CraftingProgress> progress = crafting->GetProgressData(m_ingredient.EventId);
    const eState state = progress ? progress->State : eState::None;

    // Stays at -1 for a kind that is neither a resource nor a card. It is published as 0, yet it
    // is below even a requirement of 0, so such an ingredient does not pass as satisfied by
    // itself.
    int made = -1;
    eResourceType type{};
    if (m_ingredient.TryGetResourceType(type)) {
        // Capped at the requirement, so 700 in hand for a need of 500 reads as 500 of 500.
        made = std::min(PlayerData::GetResources()->GetResource(type), m_ingredient.ValueRequired);
        dd->SetVariable("type", PlayerResources::GetResourceIconString(type));
    } else if (m_ingredient.IngredientType == eIngredientType::player_sql) {
        const auto* chosen = progress ? progress->GetIngredient(m_ingredient.Id) : nullptr;
        made = chosen ? static_cast<int>(chosen->ItemIds.size()) : 0;
        // The first chosen card stands for the whole ingredient. If it is not among the owned
        // items, as can happen once it is spent, the progress is asked for a spent one to show in
        // its place.
        Ref<BrimItem> shown = chosen && !chosen->ItemIds.empty() ? FindOwned(chosen->ItemIds.front()) : nullptr;
        if (!shown && progress) shown = progress->GetFirstSpentPlayers(m_ingredient.Id);
        dd->SetVariables({{"has_card", static_cast<bool>(shown)}, {"card", shown}});
        if (m_playerCardWidget && shown) m_playerCardWidget->InitAsStyle(shown, m_playerCardWidget->m_varient);
    }
    // Once the craft has started the ingredient shows as satisfied, whatever the player owns by
    // then. OnCheckCanAffordResource uses the same flag to ignore taps.
    m_hasStartedCraft = HasStarted(state);
    const int ingredientCount = m_craftingEvent ? static_cast<int>(m_craftingEvent->Ingredients.size()) : 0;
    // Without the recipe the count is 0, so is_last stays false for every row.
    dd->SetVariables(
        {{"id", m_ingredient.Id},
         {"progress_made", std::max(made, 0)},
         {"progress_required", m_ingredient.ValueRequired},
         {"state", made >= m_ingredient.ValueRequired || m_hasStartedCraft ? "IS_SATISFIED" : "NOT_SATISFIED"},
         {"is_first", index == 0},
         {"is_last", index + 1 == ingredientCount},
         {"progress_state", state},
         {"can_afford", m_ingredient.HasIngredientCost}});
}

void CraftingIngredientItem::OnOpenInventory() {
    if (m_ingredient.IngredientType != eIngredientType::player_sql || IsCraftingLessonRunning() || !m_craftingEvent)
        return;
    // The progress is read afresh, as the craft may have started since the row was filled. In any
    // state but None the choice of cards stays closed.
    const auto progress = PlayerData::GetCraftingData()->GetProgressData(m_craftingEvent->Id);
    if (progress && progress->State != eState::None) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnMarketplaceOpened("crafting_tab", InGameMarketplaceTracker::eFlowType::crafting);
    const auto controller = Make<CraftingInventoryScreenController>(m_craftingEvent, m_ingredient);
    const auto screen = GetComponentInParent<FEScreen>(true);
    FEFlowController::Instance()->SendFlowEvent(
        "ON_INVENTORY_MARKETPLACE", screen ? screen->StackName() : "",
        Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Inventory));
}

void CraftingIngredientItem::OnCheckCanAffordResource() {
    if (m_hasStartedCraft) return;
    eResourceType type{};
    if (!m_ingredient.TryGetResourceType(type)) return;
    ResourceCollection cost;
    // The cost is the full requirement and not the shortfall: for a need of 500 with 300 in hand,
    // 500 is passed on.
    cost.SetResource(type, m_ingredient.ValueRequired);
    // The callback has nothing to do, because a change of resources refreshes the tile, which
    // fills its rows again.
    GameManager::CanAffordFlow("", "TEXT_LackOfResources", cost, {this, [](bool) {}});
}

}  // namespace Brim
