/*
 * Lets the player go through the picked ingredients on a copy of the selection. OnScreenActivated
 * copies the cards from the shared selecter into one of the screen's own and publishes them; each
 * tile finds the screen among its parents and toggles its card in that copy. OnApply carries the
 * outcome back to the shared selecter, while OnClose leaves that as it is. Both end in the same
 * flow event.
 */
#include "game/ui/training/TrainingPlayerListScreen.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/TrainingParams.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/training/TrainPlayerInventorySectionView.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreen;
using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(TrainingPlayerListScreen);
ENGINE_REGISTER(SimpleTrainPlayerSelectableWidget);

namespace {

// Splits the selection by kind: true gives the picks that hold a card, false gives the others,
// which the screen treats as resources. The order of the selecter is kept, and OnApply relies on
// both halves together making up the whole selection.
std::vector<TrainingPick> CardPicks(const TrainPlayerStateData::Selecter& selecter, bool cards) {
    std::vector<TrainingPick> picks;
    for (const TrainingPick& pick : selecter.CurrentlySelected())
        if (pick.entry->HasPlayerItem() == cards) picks.push_back(pick);
    return picks;
}

InventorySection::Entries EntriesOf(const std::vector<TrainingPick>& picks) {
    InventorySection::Entries entries;
    for (const TrainingPick& pick : picks) entries.push_back(pick.entry);
    return entries;
}

/// The cards, which may be left out here, and then the points picked with them, which are changed on the training
/// screen.
List Sections(const std::vector<TrainingPick>& cards, const std::vector<TrainingPick>& resources) {
    List sections;
    // An empty group adds no section, so no heading stands without entries.
    if (!cards.empty())
        sections.Add(
            Value(Make<InventorySection>("TEXT_TrainingPicks_Cards", "TEXT_TrainingPicks_Hint", EntriesOf(cards))));
    if (!resources.empty())
        sections.Add(Value(Make<InventorySection>("TEXT_TrainingPicks_Points", "TEXT_TrainingPicks_PointsHint",
                                                  EntriesOf(resources))));
    return sections;
}

}  // namespace

void TrainingPlayerListScreen::Describe(Type<TrainingPlayerListScreen>& type) {
    type.Handler("OnApply", &TrainingPlayerListScreen::OnApply).Handler("OnClose", &TrainingPlayerListScreen::OnClose);
}

void TrainingPlayerListScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void TrainingPlayerListScreen::OnScreenActivated() {
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(GetComponent<FEScreen>()->StackName());
    // Without a payload or a selection there is nothing to list, and the dictionary keeps the
    // values it had.
    if (!m_stateData || !m_stateData->InventorySelecter) return;
    const std::vector<TrainingPick> cards = CardPicks(*m_stateData->InventorySelecter, true);
    // The number of cards at the start is the yardstick by which ToggleSelection and OnApply
    // recognise a change.
    m_selectedCount = static_cast<int>(cards.size());
    // The taps go to this second selecter, so dropping a card leaves the selection of the training
    // screen alone until OnApply.
    m_inventorySelecter = Make<TrainPlayerStateData::Selecter>();
    m_inventorySelecter->MassSelect(cards, true, true);

    List players;
    for (const TrainingPick& pick : cards) players.Add(Value(pick.entry));
    m_dd->SetVariables({{"players", players},
                        {"has_players", !cards.empty()},
                        {"sections", Sections(cards, CardPicks(*m_stateData->InventorySelecter, false))},
                        {"training_type", m_stateData->Tab()},
                        {"has_changes", false}});
}

bool TrainingPlayerListScreen::ToggleSelection(const Ref<TrainPlayerWidgetData>& widget) {
    if (!m_inventorySelecter) return false;
    const TrainingPick pick{widget};
    m_inventorySelecter->ToggleSelection(pick, true);
    // Only cards picked at the start have tiles, so the copy can shrink and fill up again but
    // cannot exchange one card for another. That makes the count enough: of 5 cards, dropping one
    // gives 4 and a change, and picking it again gives 5 and no change.
    m_dd->SetVariable("has_changes", std::ssize(m_inventorySelecter->CurrentlySelected()) != m_selectedCount);
    return m_inventorySelecter->Contains(pick);
}

void TrainingPlayerListScreen::OnApply() {
    // With the count unchanged the shared selection is not written at all, and the screen just
    // closes.
    if (m_stateData && m_inventorySelecter && std::ssize(m_inventorySelecter->CurrentlySelected()) != m_selectedCount) {
        TrainPlayerStateData::Selecter& picks = *m_stateData->InventorySelecter;
        // The new selection is drawn from the shared picks and only filtered by the copy, so the
        // cards keep their order even if some were dropped and picked again. The resources must be
        // added back in full: the copy never held them, and a selection built from it alone would
        // be without them.
        std::vector<TrainingPick> kept;
        for (const TrainingPick& card : CardPicks(picks, true))
            if (m_inventorySelecter->Contains(card)) kept.push_back(card);
        for (const TrainingPick& resource : CardPicks(picks, false)) kept.push_back(resource);
        picks.MassSelect(kept, true, true);
    }
    Leave();
}

void TrainingPlayerListScreen::OnClose() { Leave(); }

void TrainingPlayerListScreen::Leave() const {
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", GetComponent<FEScreen>()->StackName());
}

void SimpleTrainPlayerSelectableWidget::Describe(Type<SimpleTrainPlayerSelectableWidget>& type) {
    type.Field("m_playerCardWidget", &SimpleTrainPlayerSelectableWidget::m_playerCardWidget)
        .Handler("ToggleSelect", &SimpleTrainPlayerSelectableWidget::ToggleSelect);
}

void SimpleTrainPlayerSelectableWidget::OnInitItem(int index, const Value& data) {
    m_widgetData = data.AsRef<TrainPlayerWidgetData>();
    // The screen may be missing here. The tile then still shows its card, with a training time of
    // 0, and ToggleSelect does nothing.
    m_controller = GetComponentInParent<TrainingPlayerListScreen>(true);
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_widgetData || !m_dd) return;
    // Has to come before the card is read, since a resource entry takes its values from elsewhere
    // and the code below dereferences the card.
    if (m_widgetData->HasResource()) return InitResource(index);
    const Ref<BrimItem>& card = m_widgetData->PlayerItem();
    if (m_playerCardWidget) m_playerCardWidget->Init(card, false, false);
    const Ref<TrainPlayerStateData> state = m_controller ? m_controller->StateData() : nullptr;
    const auto& trained = state ? state->PlayerItem() : nullptr;
    const TrainPlayerWidgetData::Uses& uses = m_widgetData->CardUses();
    // The training time is that of this card as the only ingredient, not that of the whole
    // selection. The card starts as selected because the list is made of picked cards.
    m_dd->SetVariables(
        {{"state", "Player"},
         {"level", card->m_level},
         {"max_level", card->MaxLevel()},
         {"is_nat", card->ItemType() == BrimItem::eItemType::nat},
         {"cxp", m_widgetData->XpContribution},
         {"rxp", m_widgetData->XpContribution},
         {"locked_by_player", card->LockedByPlayer()},
         {"training_time", trained ? TrainingParams::Instance()->GetWaitTimeForTraining(*trained, {card}) : 0.0},
         {"in_lineup", uses.inLineup},
         {"applies_event_bonus", uses.appliesEventBonus},
         {"contributes_synergy", uses.contributesSynergy},
         {"has_synergy", uses.hasSynergy},
         {"max_cxp", m_widgetData->MaxXpContribution()},
         {"max_rxp", m_widgetData->MaxXpContribution()},
         {"index", index},
         {"is_selected", true}});
}

// The resource tile is marked as selected for good, since ToggleSelect passes over entries without
// a card.
void SimpleTrainPlayerSelectableWidget::InitResource(int index) {
    const eResourceType resource = m_widgetData->Resource();
    m_dd->SetVariables({{"state", "Resource"},
                        {"type", PlayerResources::GetResourceIconString(resource)},
                        {"resource", resource},
                        {"selected_amount", m_widgetData->ResourceCount()},
                        {"resource_amount", m_widgetData->MaxResourceCount},
                        {"cxp", m_widgetData->XpContribution},
                        {"rxp", m_widgetData->XpContribution},
                        {"index", index},
                        {"is_selected", true}});
}

void SimpleTrainPlayerSelectableWidget::ToggleSelect() {
    // The tile shows what the screen answers and does not flip a flag of its own, so the mark
    // cannot drift away from the selection.
    if (m_controller && m_widgetData && m_widgetData->HasPlayerItem() && m_dd)
        m_dd->SetVariable("is_selected", m_controller->ToggleSelection(m_widgetData));
}

}  // namespace Brim
