#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

/// The handlers of the screen that the payload names; none unless it is on show and, if that is asked, has the focus.
template <class Interface>
Handlers<Interface> OfScreen(DictReader& payload, bool checkFocus) {
    FEScreenManager& manager = *FEScreenManager::Instance();
    const Handle<FEScreen> screen = manager.FindScreen(payload.Read<std::string>("screen_name"));
    if (!manager.IsScreenOnStack(screen)) return {};
    if (payload.Read("check_has_focus", checkFocus) && !screen->HasFocus()) return {};
    return screen->GetComponents<Interface>();
}

template <class Interface>
Handlers<Interface> OfLayer(DictReader& payload, bool checkFocus) {
    const FEScreenManager& manager = *FEScreenManager::Instance();
    const Handle<FELayer> layer = manager.FindLayer(payload.Read<std::string>("layer_name"));
    if (!manager.IsLayerVisible(layer)) return {};
    if (payload.Read("check_has_focus", checkFocus) && !layer->HasFocus()) return {};
    return layer->GetComponentsInChildren<Interface>(true);
}

}  // namespace

/// Lets the server have what is on show refresh itself, by calling its handlers again, and send flow events.
class FrontendServerCommands final : public Component {
    void Start() override { StartRoutine(RegisterCommands()); }

    Routine RegisterCommands() {
        using Transactions = Server::ServerTransactionController;
        using Self = FrontendServerCommands;
        while (!Transactions::Instance()) co_await NextFrame();
        Transactions::RegisterClientCommand("triggerScreenActivated", {this, &Self::TriggerScreenActivated});
        Transactions::RegisterClientCommand("triggerLayerActivated", {this, &Self::TriggerLayerActivated});
        Transactions::RegisterClientCommand("triggerScreenFocus", {this, &Self::TriggerScreenFocus});
        Transactions::RegisterClientCommand("triggerLayerFocus", {this, &Self::TriggerLayerFocus});
        Transactions::RegisterClientCommand("sendFlowEvent", {this, &Self::SendFlowEvent});
    }

    void TriggerScreenActivated(const std::string& json) {
        DictReader payload(json);
        NotifyHandlers(OfScreen<IScreenActivatedHandler>(payload, false), &IScreenActivatedHandler::OnScreenActivated);
    }

    void TriggerLayerActivated(const std::string& json) {
        DictReader payload(json);
        NotifyHandlers(OfLayer<IScreenActivatedHandler>(payload, false), &IScreenActivatedHandler::OnScreenActivated);
    }

    void TriggerScreenFocus(const std::string& json) {
        DictReader payload(json);
        const bool isInitial = payload.Read("is_initial_focus", false);
        NotifyHandlers(OfScreen<IFocusHandler>(payload, true), &IFocusHandler::OnFocus, isInitial);
    }

    void TriggerLayerFocus(const std::string& json) {
        DictReader payload(json);
        const bool isInitial = payload.Read("is_initial_focus", false);
        NotifyHandlers(OfLayer<IFocusHandler>(payload, true), &IFocusHandler::OnFocus, isInitial);
    }

    void SendFlowEvent(const std::string& json) {
        DictReader payload(json);
        const auto stack = payload.Read<std::string>("stack");
        const auto stateName = payload.Read<std::string>("state_name");
        FEFlowController& flow = *FEFlowController::Instance();
        if (stateName.empty() || flow.IsAtState(stateName, stack)) {
            flow.SendFlowEvent(payload.Read<std::string>("flow_event"), stack);
        }
    }
};
ENGINE_REGISTER(FrontendServerCommands);

}  // namespace KW::Frontend
