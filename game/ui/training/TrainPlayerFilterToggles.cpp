/*
 * Ties the quick toggle widgets to one shared filter collection. A press reaches the widget's Set,
 * which writes the state into the collection, publishes it to the widget's dictionary and raises
 * an event with two names. The controller reports that event to analytics and then raises its own,
 * without arguments, whose listeners find the new state in the collection. Presses do nothing
 * until Init has bound a collection.
 */
#include "game/ui/training/TrainPlayerFilterToggles.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/app/analytics/TrainingFlowTracker.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using Collection = TrainPlayerFilterCollection;

ENGINE_REGISTER(TrainPlayerFilterToggleWidget);
ENGINE_REGISTER(TrainPlayerMintFilterWidget);
ENGINE_REGISTER(TrainPlayerFilterToggleController);

void TrainPlayerFilterToggleWidget::Describe(Type<TrainPlayerFilterToggleWidget>& type) {
    type.Field("m_type", &TrainPlayerFilterToggleWidget::m_type)
        .Handler("OnShow", &TrainPlayerFilterToggleWidget::OnShow)
        .Handler("OnHide", &TrainPlayerFilterToggleWidget::OnHide);
}

void TrainPlayerFilterToggleWidget::Awake() {
    // The name serves only the event and the log, so a switch without one still works.
    if (m_type.empty()) Log::Error("Toggle Widget type should not be empty");
}

void TrainPlayerFilterToggleWidget::Init(const Ref<Collection>& collection, Switch which) {
    m_collection = collection;
    m_which = std::move(which);
    m_dd = GetComponent<UIDataDictionary>();
    // Shows the collection's present state without raising the event, so binding a screen does not
    // count as a change by the player.
    if (m_dd && m_collection) m_dd->SetVariable("state", m_which(*m_collection).State());
}

void TrainPlayerFilterToggleWidget::Set(ShowHideToggle::eFilterState state) {
    // A press before Init has nothing to write to and is dropped.
    if (!m_collection || !m_which) return;
    // The collection changes before the event goes out, so a listener that rebuilds its list
    // already tests against the new state. The event is also raised when the same state is chosen
    // again.
    m_which(*m_collection).UpdateState(state);
    if (m_dd) m_dd->SetVariable("state", state);
    m_onToggleUpdated.Raise(std::string(EnumName(state)), m_type);
}

void TrainPlayerMintFilterWidget::Describe(Type<TrainPlayerMintFilterWidget>& type) {
    type.Handler("OnViewAllPlayers", &TrainPlayerMintFilterWidget::OnViewAllPlayers)
        .Handler("OnViewNatPlayersOnly", &TrainPlayerMintFilterWidget::OnViewNatPlayersOnly)
        .Handler("OnViewMintedPlayersOnly", &TrainPlayerMintFilterWidget::OnViewMintedPlayersOnly);
}

void TrainPlayerMintFilterWidget::Init(const Ref<Collection>& collection) {
    m_collection = collection;
    m_dd = GetComponent<UIDataDictionary>();
    if (m_dd && m_collection) m_dd->SetVariable("state", m_collection->m_mintToggle.State());
}

void TrainPlayerMintFilterWidget::Set(FilterMintToggle::ePlayerDisplayState state) {
    if (!m_collection) return;
    m_collection->m_mintToggle.UpdateState(state);
    if (m_dd) m_dd->SetVariable("state", state);
    // There is no name field here, so the second argument is fixed: choosing NAT cards raises
    // "NAT" and "Mint".
    m_onToggleUpdated.Raise(std::string(EnumName(state)), "Mint");
}

void TrainPlayerFilterToggleController::Describe(Type<TrainPlayerFilterToggleController>& type) {
    type.Field("m_mintWidget", &TrainPlayerFilterToggleController::m_mintWidget)
        .Field("m_lockedWidget", &TrainPlayerFilterToggleController::m_lockedWidget)
        .Field("m_lineupWidget", &TrainPlayerFilterToggleController::m_lineupWidget)
        .Field("m_availableWidget", &TrainPlayerFilterToggleController::m_availableWidget)
        .Field("m_duplicateWidget", &TrainPlayerFilterToggleController::m_duplicateWidget);
}

// May be called again, for instance with another tab's collection: the widgets are bound anew, and
// removing the handler before adding it keeps one press from being reported twice.
void TrainPlayerFilterToggleController::Init(const Ref<Collection>& collection) {
    m_collection = collection;
    if (m_mintWidget) {
        m_mintWidget->Init(collection);
        m_mintWidget->m_onToggleUpdated.Remove(this, &TrainPlayerFilterToggleController::OnUpdated);
        m_mintWidget->m_onToggleUpdated.Add(this, &TrainPlayerFilterToggleController::OnUpdated);
    }
    // The explicit reference return type matters: a deduced one would be a copy of the toggle, not
    // the one inside the collection.
    const std::pair<Handle<TrainPlayerFilterToggleWidget>, TrainPlayerFilterToggleWidget::Switch> switches[] = {
        {m_lockedWidget, [](Collection& c) -> ShowHideToggle& { return c.m_lockedToggle; }},
        {m_lineupWidget, [](Collection& c) -> ShowHideToggle& { return c.m_lineupToggle; }},
        {m_availableWidget, [](Collection& c) -> ShowHideToggle& { return c.m_availableToggle; }},
        {m_duplicateWidget, [](Collection& c) -> ShowHideToggle& { return c.m_duplicateToggle; }}};
    for (const auto& [widget, which] : switches) {
        // A screen need not carry every switch; those left unassigned are passed over.
        if (!widget) continue;
        widget->Init(collection, which);
        widget->m_onToggleUpdated.Remove(this, &TrainPlayerFilterToggleController::OnUpdated);
        widget->m_onToggleUpdated.Add(this, &TrainPlayerFilterToggleController::OnUpdated);
    }
}

void TrainPlayerFilterToggleController::OnUpdated(const std::string& state, const std::string& widget) {
    // A missing tracker skips only the analytics; the screen is still told.
    if (const auto tracker = TrainingFlowTracker::Instance())
        tracker->TrackFlowEvent(TrainingFlowTracker::eFlowEvent::player_training_filter_change,
                                {{"player_display_state", state}, {"type", widget}}, {});
    m_onUpdated.Raise();
}

}  // namespace Brim
