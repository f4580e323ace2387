/*
 * Runs the crafting overview, its tabs and the screen of a single recipe, and holds the rules for
 * ranking and listing recipes that `CraftingPanel` partly shares. The overview filters the
 * player's recipes, groups them by tab in `m_events`, and publishes the sorted rows of the chosen
 * tab. The screens pass the choice on through the flow's `CraftingStateData`: the overview writes
 * the recipe's id there before it sends the flow event, and the recipe screen reads it when
 * activated. The chosen tab is kept there too, so a full refresh can return to it.
 */
#include "game/ui/training/crafting/CraftingScreens.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/training/crafting/CraftingEventItem.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eState = CraftingProgress::eState;

ENGINE_REGISTER(CraftingOverviewScreen);
ENGINE_REGISTER(CraftingRecipeScreen);
ENGINE_REGISTER(CraftingTabItem);

namespace {

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

// A missing record reads as `None`, which the functions below treat as a recipe that the player
// has not touched.
eState StateOf(const PlayerCraftingData& crafting, const CraftingEvent& recipe) {
    const Ref<CraftingProgress> progress = crafting.GetProgressData(recipe.Id);
    return progress ? progress->State : eState::None;
}

int CompletedOf(const PlayerCraftingData& crafting, const CraftingEvent& recipe) {
    const Ref<CraftingProgress> progress = crafting.GetProgressData(recipe.Id);
    return progress ? progress->NumCompleted : 0;
}

/// Same definition, same stock left.
bool IsSameListing(const CraftingEvent& a, const CraftingEvent& b) {
    return a.DefId == b.DefId && a.RemainingStock() == b.RemainingStock();
}

}  // namespace

void PublishCraftingUnlock(UIDataDictionary& dd) {
    int trophies = 0;
    const bool unlocked = PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Crafting, trophies);
    dd.SetVariables({{"is_crafting_unlocked", unlocked}, {"unlock_trophies", trophies}});
}

bool IsCraftingTutorialRecipe(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now) {
    return recipe.StartTs <= now && now <= recipe.FinishTs && StateOf(crafting, recipe) == eState::None &&
           recipe.RemainingStock() > 0;
}

int CraftingSortScore(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now) {
    // A recipe without a record of the player's is one that the player has not touched.
    const eState state = StateOf(crafting, recipe);
    // States that wait for the player are settled before the time window is looked at, so these
    // three scores hold even after the recipe has closed.
    if (state == eState::InProgress) return 3;
    if (state == eState::RewardsReady) return 1;
    if (state == eState::Failed) return 2;
    // Asks for a stock above 1, so a recipe that can be made once does not come back as craftable.
    // With a `PerPlayerStock` of 3 and 1 completed, a succeeded recipe inside its window scores 4;
    // with 3 completed it scores 7.
    const bool canCraftAgain = recipe.PerPlayerStock > 1 && CompletedOf(crafting, recipe) < recipe.PerPlayerStock;
    if (recipe.StartTs < now && now < recipe.FinishTs && (state == eState::None || canCraftAgain)) return 4;
    // Comes before the test for `Succeeded`, so a recipe that has yet to open scores 5 whatever
    // was made of it before. What is left is either used up, 7, or closed or otherwise
    // unavailable, 6.
    if (now < recipe.StartTs) return 5;
    if (state == eState::Succeeded) return 7;
    return 6;
}

bool IsCraftingSuitable(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now) {
    // The end is exclusive: a window from 100 to 200 is active at 100 and at 199, but not at 200.
    const bool active = recipe.StartTs <= now && now < recipe.FinishTs;
    const eState state = StateOf(crafting, recipe);
    // Rewards that wait keep the recipe listed outside its window. Inside the window the last line
    // lists it anyway. A craft still in progress has no such exception and leaves the list when
    // the window closes.
    if (state == eState::RewardsReady && !active) return true;
    if (state == eState::EventFinished || state == eState::OutOfStock) return false;
    // Counts what the player may still make: with a `PerPlayerStock` of 3, 2 completed leave 1 and
    // the recipe stays, while 3 completed leave 0 and it goes.
    if (state == eState::Succeeded && recipe.PerPlayerStock - CompletedOf(crafting, recipe) < 1) return false;
    return active;
}

void CraftingOverviewScreen::Describe(Type<CraftingOverviewScreen>& type) {
    type.Handler("OnSetTab", &CraftingOverviewScreen::OnSetTab);
}

void CraftingOverviewScreen::OnScreenActivated() {
    m_stateData = FEFlowController::Instance()->FindFlowStateData<CraftingStateData>();
    TitleBar::Instance()->SetTitle("TEXT_Crafting", TitleBar::eCurrencyState::Currency, true);
    CraftingEventItem::ForgetNewBadges();
    RefreshOverview(true);
    if (!PlayerData::Instance()) return;
    // The recipes of a window that opened since the list came are asked for, and listed as soon as they arrive.
    const auto crafting = PlayerData::GetCraftingData();
    // Removed before it is added, so that activating the screen again does not leave two handlers
    // that each refresh the list.
    crafting->m_onCraftingProgressSet.Remove(this);
    crafting->m_onCraftingProgressSet.Add(this, [this] { RefreshOverview(true); });
    // Asked for after the handler is in place, so that an answer that comes at once still
    // refreshes the list.
    crafting->CheckForUpdate();
}

void CraftingOverviewScreen::OnScreenDisabled() {
    // The handler captures `this`, so it must not stay registered once the screen is disabled.
    if (PlayerData::Instance()) PlayerData::GetCraftingData()->m_onCraftingProgressSet.Remove(this);
}

void CraftingOverviewScreen::OnFocus(bool isInitialFocus) {
    // The initial focus is left out, since `OnScreenActivated` does the full refresh. A later
    // focus takes the lighter path, which keeps the groups when the listing still matches.
    if (!isInitialFocus) RefreshOverview(false);
}

void CraftingOverviewScreen::RefreshOverview(bool initial) {
    const auto dd = GetComponent<UIDataDictionary>();
    if (!dd || !PlayerData::Instance()) return;
    PublishCraftingUnlock(*dd);
    const auto crafting = PlayerData::GetCraftingData();
    const double now = Now();
    Events suitable;
    for (const auto& recipe : crafting->Events())
        if (IsCraftingSuitable(*crafting, *recipe, now)) suitable.push_back(recipe);

    // Looks for every listed recipe among the suitable ones by definition and stock. If one was
    // listed with 5 left and fresh data gives 4, it finds no match and the list is built again. An
    // empty old list passes this test trivially, which is why the shortcut below also asks that
    // the list is not empty.
    const bool unchanged = std::ranges::all_of(m_availableEvents, [&](const auto& shown) {
        return std::ranges::any_of(suitable, [&](const auto& recipe) { return IsSameListing(*shown, *recipe); });
    });
    // A record that changed still shows at once, since the cards read it as they are drawn.
    if (!initial && unchanged && !m_availableEvents.empty()) return SetTab(m_tab);

    m_availableEvents = suitable;
    if (m_availableEvents.empty()) return dd->SetVariable("has_crafting_event", false);
    dd->SetVariable("has_crafting_event", true);
    Events byPriority = m_availableEvents;
    // Highest priority first, which also sets the order of the tabs, since a tab is added when its
    // first recipe comes up. Priorities 5 and 7 in tab A and 9 in tab B give the tabs B, A.
    std::ranges::stable_sort(byPriority, std::greater(), &CraftingEvent::Priority);
    m_events.clear();
    for (const auto& recipe : byPriority) {
        auto group = std::ranges::find(m_events, recipe->Tab, &std::pair<std::string, Events>::first);
        if (group == m_events.end()) group = m_events.insert(m_events.end(), {recipe->Tab, {}});
        group->second.push_back(recipe);
    }
    // An empty tab in the payload is none chosen, even though recipes without a tab have one of that name.
    const std::string wanted = m_stateData ? m_stateData->Tab : "";
    const bool known =
        !wanted.empty() && std::ranges::count(m_events, wanted, &std::pair<std::string, Events>::first) > 0;
    // `front` is valid here: `m_availableEvents` is not empty, so at least one group was made.
    SetTab(known ? wanted : m_events.front().first);
}

void CraftingOverviewScreen::OnSetTab(const std::string& tab) { SetTab(tab); }

void CraftingOverviewScreen::SetTab(const std::string& tab) {
    const auto group = std::ranges::find(m_events, tab, &std::pair<std::string, Events>::first);
    // A tab without a group changes nothing, so the former tab and its rows stay.
    if (group == m_events.end()) return;
    m_tab = tab;
    // Kept in the payload because `RefreshOverview` takes the wanted tab from there. Without it, a
    // refresh caused by new progress would jump back to the first tab.
    if (m_stateData) m_stateData->Tab = tab;
    const auto crafting = PlayerData::GetCraftingData();
    const double now = Now();
    Events shown = group->second;
    std::ranges::stable_sort(shown, [&](const auto& a, const auto& b) {
        const int scoreA = CraftingSortScore(*crafting, *a, now);
        const int scoreB = CraftingSortScore(*crafting, *b, now);
        if (scoreA != scoreB) return scoreA < scoreB;
        // Higher priority first, the reverse of `CraftingPanel::SortCraftingEvents`; the scores
        // before it are the same in both.
        if (a->Priority != b->Priority) return a->Priority > b->Priority;
        return a->FinishTs < b->FinishTs;
    });
    List rows;
    for (const auto& recipe : shown) rows.Add(Value(recipe));
    GetComponent<UIDataDictionary>()->SetVariables({{"tab", tab}, {"events", rows}});
    // Follows the change of `m_tab`, because `CraftingTabItem::OnInitItem` compares its own text
    // with `Tab()` to decide whether it is active.
    PublishTabs();
}

void CraftingOverviewScreen::PublishTabs() {
    List tabs;
    for (const auto& [tab, events] : m_events) tabs.Add(tab);
    GetComponent<UIDataDictionary>()->SetVariable("tabs", tabs);
}

void CraftingOverviewScreen::OnEventSelected(const CraftingEventItem& item) {
    if (!item.Event()) return;
    // Written before the flow event, since `CraftingRecipeScreen` looks the recipe up by this id
    // when it is activated.
    if (m_stateData) m_stateData->CraftingEventId = item.Event()->Id;
    FEFlowController::Instance()->SendFlowEvent("ON_RECIPE");
}

void CraftingOverviewScreen::OnCraftAgain(CraftingEventItem& item) {
    // The callback may run after the card is gone, so it holds a handle that it can test and not
    // the reference. The card is refreshed first, so that it shows the reset craft before its
    // recipe opens.
    const Handle<CraftingEventItem> card(&item);
    item.OnResetCompletedCraft({this, [this, card] {
                                    if (!card) return;
                                    card->Refresh();
                                    OnEventSelected(*card);
                                }});
}

void CraftingOverviewScreen::PickTutorialCraftId() {
    const auto crafting = PlayerData::GetCraftingData();
    const double now = Now();
    for (std::size_t i = 0; i < m_availableEvents.size(); ++i) {
        const CraftingEvent& recipe = *m_availableEvents[i];
        if (recipe.Tab != m_tab || !IsCraftingTutorialRecipe(*crafting, recipe, now)) continue;
        CraftingTutorialEventId = recipe.Id;
        GetComponent<UIDataDictionary>()->SetVariable("crafting_scroll_to_index", static_cast<int>(i));
        return;
    }
}

void CraftingRecipeScreen::Describe(Type<CraftingRecipeScreen>& type) {
    type.Field("m_eventItem", &CraftingRecipeScreen::m_eventItem);
}

void CraftingRecipeScreen::OnScreenActivated() {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<CraftingStateData>();
    const auto dd = GetComponent<UIDataDictionary>();
    // Without a payload the recipe is null: the title is still set, "has_recipe" becomes false,
    // and the item is left as it was.
    const Ref<CraftingEvent> recipe =
        payload ? PlayerData::GetCraftingData()->GetEventData(payload->CraftingEventId) : nullptr;
    std::vector<eResourceType> types;
    if (recipe) recipe->AddCostCurrencies(types);
    const auto titleBar = TitleBar::Instance();
    titleBar->SetTitle("TEXT_CraftingRecipe", TitleBar::eCurrencyState::Currency, true);
    if (!types.empty()) titleBar->SetMultipleCurrencies(types, 4);
    if (dd) {
        PublishCraftingUnlock(*dd);
        dd->SetVariable("has_recipe", static_cast<bool>(recipe));
    }
    if (m_eventItem && recipe) m_eventItem->OnInitItem(0, Value(recipe));
}

void CraftingTabItem::Describe(Type<CraftingTabItem>& type) { type.Handler("OnSetTab", &CraftingTabItem::OnSetTab); }

void CraftingTabItem::OnInitItem(int /*index*/, const Value& data) {
    // Data that is not text gives the empty tab. A tab item outside an overview is published as
    // inactive.
    Tab = data.IsText() ? data.AsText() : "";
    const auto overview = GetComponentInParent<CraftingOverviewScreen>(true);
    if (const auto dd = GetComponent<UIDataDictionary>())
        dd->SetVariables({{"tab", Tab}, {"is_active", overview && overview->Tab() == Tab}});
}

void CraftingTabItem::OnSetTab() {
    if (const auto overview = GetComponentInParent<CraftingOverviewScreen>(true)) overview->OnSetTab(Tab);
}

}  // namespace Brim
