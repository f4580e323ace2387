/*
 * Turns steps of the training screens into events of one stream. A step comes either from code or
 * from a clicked object that holds a fixed one, and both ways end in OnEvent. The tracked card is
 * shared by both, so a click reports whichever card was passed last.
 */
#include "game/app/analytics/TrainingFlowTracker.h"

#include "engine/core/Type.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim {
namespace {

constexpr const char* kEvent = "training_panel_flow";

}  // namespace

/// Logs a fixed step when its object is clicked.
class SendTrainingFlowEvent final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    static void Describe(Engine::Type<SendTrainingFlowEvent>& type) {
        type.Field("m_event", &SendTrainingFlowEvent::m_event);
    }

    void OnPointerClick(Engine::PointerEventData&) override {
        // Without a tracker the click is dropped.
        if (const auto tracker = TrainingFlowTracker::Instance()) tracker->OnEvent(m_event);
    }

private:
    TrainingFlowTracker::eFlowEvent m_event{};
};

ENGINE_REGISTER(SendTrainingFlowEvent);
ENGINE_REGISTER(TrainingFlowTracker);

void TrainingFlowTracker::Start() {
    KW::CoreAnalytics::RegisterSchema(kEvent, KW::CoreAnalytics::GameSchema(kEvent, "1-0-0"), true);
}

void TrainingFlowTracker::TrackEnteredTraining() {
    if (const auto tracker = Instance()) {
        // Cleared first, or the entry step would carry the ids of the card from the previous
        // visit.
        tracker->ClearTrackedItem();
        tracker->TrackFlowEvent(eFlowEvent::entered_training_panel, {}, {});
    }
}

void TrainingFlowTracker::TrackFlowEvent(eFlowEvent flowEvent, const Engine::Dictionary& extraParams,
                                         const Engine::Ref<BrimPlayerItem>& item) {
    // Set before logging, so that this step already reports the new card.
    if (item) m_trainingItem = item;
    OnEvent(flowEvent, extraParams);
}

void TrainingFlowTracker::OnEvent(eFlowEvent flowEvent, const Engine::Dictionary& extraParams) const {
    // Set works even on a const Dictionary, so writing to extraParams directly could change the
    // caller's entries.
    const Engine::Dictionary params = extraParams.Copy();
    params.Set("flow_event", Engine::EnumName(flowEvent));
    if (m_trainingItem) {
        params.Set("item_id", m_trainingItem->ID());
        params.Set("def_id", m_trainingItem->m_defId);
    }
    KW::CoreAnalytics::Log(kEvent, params, KW::CoreAnalytics::EVENT_STREAM);
}

}  // namespace Brim
