// The hub's tile of a featured event: its name and clock, and a tap that opens it straight from the hub.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

// Unlike the rows of the events list, which are handed the event itself, this tile is handed an
// event's id as text and looks the event up on each filling.
class HighlightedEventItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<HighlightedEventItem>& type) {
        type.Handler("EnterEvent", &HighlightedEventItem::EnterEvent);
    }

    void OnInitItem(int, const Value& data) override {
        const std::string id = data.IsText() ? data.AsText() : std::string();
        // Anything but text counts as an empty id, and an empty id skips the lookup. If no event
        // results, the variables stay untouched and EnterEvent does nothing.
        m_eventData = id.empty() ? nullptr : PlayerData::GetEventsData()->GetEventData(id);
        if (!m_eventData) return;
        // A grouped event's definition id carries its difficulty after a colon.
        const std::string& defId = m_eventData->DefId();
        // For a grouped event "id" is the part before the colon: "cup:hard" gives "cup". Without a
        // colon, find returns npos and substr keeps the whole id.
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"state", EnumName(m_eventData->State())},
             {"lead_up_ts", m_eventData->StartTime()},
             {"remaining_ts", m_eventData->FinishTime()},
             {"id", m_eventData->IsGrouped() ? defId.substr(0, defId.find(':')) : defId},
             {"name", m_eventData->Definition().GetName()}});
    }

private:
    // The tile can be tapped before events are unlocked, so the unlock is checked here, ahead of
    // the analytics, and a locked tap isn't logged as navigation.
    void EnterEvent() {
        if (!m_eventData) return;
        if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Events))
            return MessageDialog::Show("TEXT_UnlockEventsToContinue", "TEXT_OK");
        KW::CoreAnalytics::Log(
            "user_app_navigation",
            {{"action", "button"}, {"app_location", "game_hub"}, {"app_destination", "featured_event"}}, 1);
        // The payload sent below is a blank one and doesn't name the event, so the choice travels
        // through SelectedEventId and has to be set before the flow event goes out.
        PlayerData::GetEventsData()->SelectedEventId = m_eventData->Id();
        FEFlowController::Instance()->SendFlowEvent("ON_ENTER_EVENT_RETURN_GAMEHUB", Make<EventsStateData>());
    }

    Ref<EventData> m_eventData;
};
ENGINE_REGISTER(HighlightedEventItem);

}  // namespace
}  // namespace Brim
