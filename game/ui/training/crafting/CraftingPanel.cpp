/*
 * Lists the crafting recipes of one program and switches between that list and a single open
 * recipe. `Init` gathers `m_availableEvents` from the player's crafting data, filters and sorts
 * it; later steps reorder or republish that same list until `Init` runs again. What is shown goes
 * out through the data dictionary that `Awake` finds, so `Awake` has to come before `Init`. The
 * tutorial path picks a recipe from the same list and publishes its position there.
 */
#include "game/ui/training/crafting/CraftingPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/training/crafting/CraftingEventItem.h"
#include "game/ui/training/crafting/CraftingScreens.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eLesson = PlayerTutorial::eLesson;

ENGINE_REGISTER(CraftingPanel);

namespace {

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

bool IsCraftingUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Crafting); }

}  // namespace

void CraftingPanel::Describe(Type<CraftingPanel>& type) {
    type.Field("m_recipePanel", &CraftingPanel::m_recipePanel)
        .Field("m_program", &CraftingPanel::m_program)
        .Field("m_includeEmptyPrograms", &CraftingPanel::m_includeEmptyPrograms)
        .Handler("OnOverviewClicked", &CraftingPanel::OnOverviewClicked);
}

void CraftingPanel::SortCraftingEvents(const PlayerCraftingData& crafting, Events& events, double now) {
    // Recipes equal in score, priority and finish time keep their former order, so sorting again
    // does not shuffle the cards. One `now` serves the whole sort, since a score that changed
    // between two comparisons would make the order inconsistent.
    std::ranges::stable_sort(events, [&](const Ref<CraftingEvent>& a, const Ref<CraftingEvent>& b) {
        const int scoreA = CraftingSortScore(crafting, *a, now);
        const int scoreB = CraftingSortScore(crafting, *b, now);
        if (scoreA != scoreB) return scoreA < scoreB;
        if (a->Priority != b->Priority) return a->Priority < b->Priority;
        return a->FinishTs < b->FinishTs;
    });
}

void CraftingPanel::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void CraftingPanel::Init(bool showPreviousCrafting) {
    if (!m_dd || !PlayerData::Instance()) return;
    CraftingEventItem::ForgetNewBadges();
    PublishCraftingUnlock(*m_dd);
    const auto crafting = PlayerData::GetCraftingData();
    m_availableEvents = crafting->GetEvents(m_program, m_includeEmptyPrograms);
    // Filtered before the test for an empty list, so that a tab without recipes also counts as
    // having no events.
    if (m_tab) std::erase_if(m_availableEvents, [this](const auto& recipe) { return recipe->Tab != *m_tab; });
    if (m_availableEvents.empty()) {
        m_dd->SetVariable("has_crafting_event", false);
        return SetPanelState(ePanelState::Overview);
    }
    SortCraftingEvents(*crafting, m_availableEvents, Now());
    m_dd->SetVariable("has_crafting_event", true);
    PublishEvents();

    const Ref<CraftingEvent> shown = m_recipePanel ? m_recipePanel->Event() : nullptr;
    if (showPreviousCrafting && shown) {
        const auto& all = crafting->Events();
        // Matched by id, since the crafting data may hold a new object for the same recipe, and
        // `*found` then shows the current one. The search covers all recipes, so one that the
        // program or tab filter leaves out can still stay open.
        const auto found = std::ranges::find(all, shown->Id, [](const auto& recipe) { return recipe->Id; });
        if (found != all.end()) {
            EventSelected(static_cast<int>(found - all.begin()), *found);
            return Refresh();
        }
        Log::Error("Failed to find crafting event " + shown->Id, this);
    }
    OnOverviewClicked();
    Refresh();
}

void CraftingPanel::OnEventSelected(const CraftingEventItem& item) {
    if (item.Event()) EventSelected(item.Index(), item.Event());
}

void CraftingPanel::EventSelected(int index, const Ref<CraftingEvent>& eventData) {
    SetPanelState(ePanelState::Recipe);
    if (m_recipePanel) m_recipePanel->OnInitItem(index, Value(eventData));
}

void CraftingPanel::OnOverviewClicked() {
    SetPanelState(ePanelState::Overview);
    if (!PlayerData::Instance()) return;
    const auto crafting = PlayerData::GetCraftingData();
    crafting->CheckForUpdate();
    // Scores depend on the time and the player's progress, so a recipe whose rewards became ready
    // since `Init` moves to the front here. The set of recipes stays as `Init` gathered it.
    SortCraftingEvents(*crafting, m_availableEvents, Now());
    PublishEvents();
}

void CraftingPanel::Refresh() {
    if (m_panelState == ePanelState::Recipe && m_recipePanel) m_recipePanel->Refresh();
    PublishEvents();
}

void CraftingPanel::PublishEvents() {
    if (!m_dd) return;
    List rows;
    for (const auto& recipe : m_availableEvents) rows.Add(Value(recipe));
    m_dd->SetVariable("events", rows);
}

void CraftingPanel::SetPanelState(ePanelState state) {
    m_panelState = state;
    if (m_dd) m_dd->SetVariable("panel_state", state);
}

void CraftingPanel::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    for (const auto& recipe : m_availableEvents) recipe->AddCostCurrencies(resourceTypes);
}

void CraftingPanel::TryStartTutorial() {
    const auto tutorial = TutorialManager::Instance();
    if (!tutorial || !IsCraftingUnlocked() || !tutorial->CanStartContextual(eLesson::Crafting)) return;
    // The index that `StartTutorial` publishes is a place in the list, so the lesson does not
    // start while a recipe is open.
    if (m_panelState == ePanelState::Overview) StartRoutine(StartTutorial());
}

Routine CraftingPanel::StartTutorial() {
    // The rest runs a frame later, so the list and the time are read then and not when the lesson
    // was asked for.
    co_await NextFrame();
    const auto crafting = PlayerData::GetCraftingData();
    const double now = Now();
    for (std::size_t i = 0; i < m_availableEvents.size(); ++i) {
        if (!IsCraftingTutorialRecipe(*crafting, *m_availableEvents[i], now)) continue;
        CraftingTutorialEventId = m_availableEvents[i]->Id;
        // `i` is also the row in "events", because `PublishEvents` adds rows in the order of
        // `m_availableEvents`: the third recipe gives 2. The id, the index and the panel's handle
        // are set before `StartLesson`, so they are in place when the lesson begins.
        m_dd->SetVariable("crafting_scroll_to_index", static_cast<int>(i));
        *g_tutorialPanel = Handle<CraftingPanel>(this);
        TutorialManager::Instance()->StartLesson(eLesson::Crafting, false);
        co_return;
    }
}

}  // namespace Brim
