// The terms of an event that asks for them: the player ticks that they accept before registering, on every visit.

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/events/EventData.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

// Holds the player on the terms until they accept or decline. Accepting passes the event's id on
// to team editing, and declining goes back after a confirmation. The acceptance lives only in this
// screen and is not stored with the event.
class EventTermsAndConditionsScreen final : public Component,
                                            public IScreenActivatedHandler,
                                            public IScreenDisabledHandler {
public:
    static void Describe(Type<EventTermsAndConditionsScreen>& type) {
        type.Field("m_acceptToggle", &EventTermsAndConditionsScreen::m_acceptToggle)
            .Handler("OnTermsAcceptedClicked", &EventTermsAndConditionsScreen::OnTermsAcceptedClicked)
            .Handler("OnAcceptClicked", &EventTermsAndConditionsScreen::OnAcceptClicked)
            .Handler("OnDeclineClicked", &EventTermsAndConditionsScreen::OnDeclineClicked);
    }

    // Without a payload the event becomes null, so one left from an earlier visit cannot be
    // accepted by mistake.
    void OnScreenActivated() override {
        const auto payload = FEFlowController::Instance()->GetFlowStateData<LeagueEventStateData>(StackName());
        m_eventData = payload ? payload->Event() : nullptr;
        if (!m_eventData) {
            Log::Error("LeagueEventStateData - EventTermsAndConditionsScreen initialised with no "
                       "LeagueEventStateData available");
            return;
        }
        const auto& definition = m_eventData->Definition();
        TitleBar::Instance()->SetTitle("TEXT_EventTermsTitle", TitleBar::eCurrencyState::Currency, true);
        // An event may have terms of its own, found by its definition id; otherwise the general
        // text is used. What goes into `info` is the text key, not the text.
        const std::string own = "TEXT_EventTermsAndConditionsInfo_" + m_eventData->DefId();
        Dd().SetVariables({{"index", 0},
                           {"name", definition.GetFormattedName(false)},
                           {"info", Localization::Exists(own) ? own : "TEXT_EventTermsAndConditionsInfo"},
                           {"skin", definition.m_skin},
                           {"state", EnumName(m_eventData->State())},
                           {"start_ts", m_eventData->StartTime()},
                           {"finish_ts", m_eventData->FinishTime()}});
        SetAccepted(false);
    }

    // Clears the tick on leaving too, so that the screen does not keep an old acceptance while it
    // is disabled.
    void OnScreenDisabled() override { SetAccepted(false); }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }
    std::string StackName() const { return GetComponent<FEScreen>()->StackName(); }

    // The one place that changes the acceptance, which keeps the flag, the toggle and the variable
    // in step.
    void SetAccepted(bool accepted) {
        m_isTermsAccepted = accepted;
        // Set without notifying: a change event wired to OnTermsAcceptedClicked would flip the
        // flag straight back. The toggle may be missing.
        if (m_acceptToggle) m_acceptToggle->SetIsOnWithoutNotify(accepted);
        Dd().SetVariable("is_terms_accepted", accepted);
    }

    // Flips the stored flag rather than reading the toggle, so each click must arrive here exactly
    // once.
    void OnTermsAcceptedClicked() { SetAccepted(!m_isTermsAccepted); }

    // Does nothing without an event. Without the tick the player gets a message and stays on the
    // screen.
    void OnAcceptClicked() {
        if (!m_eventData) return;
        if (!m_isTermsAccepted) return MessageDialog::Show("TEXT_EventNeedToAcceptTermsAndConditions", "TEXT_OK");
        FEFlowController::Instance()->SendFlowEvent("ON_DONE", StackName(),
                                                    Make<EventEditTeamScreenStateData>(m_eventData->Id()));
    }

    // Only a "yes" leaves the screen; after a "no" the tick stays as it was.
    void OnDeclineClicked() {
        ConfirmationDialog::Show("TEXT_EventTandCDeclineConfirm", "TEXT_Yes", "TEXT_No",
                                 {this, [this](bool yes) {
                                      if (yes) FEFlowController::Instance()->SendFlowEvent("ON_BACK", StackName());
                                  }});
    }

    Handle<Toggle> m_acceptToggle;
    // Taken from the payload on each activation, and null if there was none.
    Ref<EventData> m_eventData;
    bool m_isTermsAccepted = false;
};
ENGINE_REGISTER(EventTermsAndConditionsScreen);

}  // namespace
}  // namespace Brim
