#include "engine/core/Log.h"
#include "engine/graph/GraphAction.h"
#include "engine/graph/GraphVariables.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FEFlowFsm.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/events/EventParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/social/MailboxScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// Claims the event that the flow was opened with, so that its screens find it on their own stack.
class AttachLeagueFlowDataToFSM final : public GraphAction {
    void OnEnter() override {
        FEFlowController::Instance()->GetFlowStateData<LeagueEventStateData>();
        Finish();
    }
};
ENGINE_REGISTER(AttachLeagueFlowDataToFSM);

/// Shows the prize mail of the event that the flow is about, through the mailbox screen, which deletes it once read;
/// without one the flow goes on with "ON_DONE".
class CheckEventMail final : public GraphAction {
    void OnEnter() override {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        const Ref<EventData> event = payload ? payload->Event() : PlayerData::GetEventsData()->SelectedEvent();
        const auto mail = event ? event->GetRewardsMail() : nullptr;
        if (!mail) {
            SendEvent("ON_DONE");
            return Finish();
        }
        MailboxScreen::InitScreen(mail, true);
        const auto flow = Owner()->GetComponent<FEFlowFsm>();
        FEScreenManager::Instance()->PushScreen("MailboxScreen", flow ? flow->StackName() : std::string());
        Finish();
    }
};
ENGINE_REGISTER(CheckEventMail);

/// Leaving an event keeps it selected: the match results and the resource dialogs still ask for it.
class ClearSelectedEventId final : public GraphAction {
    void OnEnter() override { Finish(); }
};
ENGINE_REGISTER(ClearSelectedEventId);

/// Chooses the screen that an event opens on: the league once entered or over, else the terms or the preview.
class CheckEventFlow final : public GraphAction {
    void OnEnter() override {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        const Ref<EventData> event = payload ? payload->Event() : PlayerData::GetEventsData()->SelectedEvent();
        if (!event) {
            Log::Error("CheckEventFlow: LeagueEventStateData State Data Not set");
            return SendEvent("ON_DONE");
        }
        Variables().Set("event_preview_screen", event->IsGrouped() ? "EventPreviewScreenV2" : "EventPreviewScreen");
        const bool finished = event->FinishTime() <= KW::SyncedTime::GetCurrentTimeInSeconds();
        if (finished || (event->HasEntered() && event->SatisfiesProfileRequirements()))
            return SendEvent("ON_SHOW_EVENT");
        if (EventParams::Instance()->IsTermsAndConditionsEvent(event->DefId()))
            return SendEvent("ON_TERMS_AND_CONDITIONS");
        SendEvent("ON_PREVIEW");
    }
};
ENGINE_REGISTER(CheckEventFlow);

/// Back from an entry lineup: the editor asks to save or drop what changed, and then leaves by itself.
class CheckForEventLineupSave final : public GraphAction {
    void OnEnter() override {
        if (const auto editor = FEScreenManager::Instance()->GetComponentOnScreen<EditTeamScreen>("EditTeamScreen"))
            editor->OnEventBackPressed();
        Finish();
    }
};
ENGINE_REGISTER(CheckForEventLineupSave);

/// Opens the event that the player was last in, as after its match.
class SendToLastOpenedEvent final : public GraphAction {
    void OnEnter() override {
        if (const auto event = PlayerData::GetEventsData()->SelectedEvent())
            FEFlowController::Instance()->PushFlowFsm("LeagueEvent", "ON_MATCH_FINISHED",
                                                      Make<LeagueEventStateData>(event));
        Finish();
    }
};
ENGINE_REGISTER(SendToLastOpenedEvent);

}  // namespace
}  // namespace Brim
