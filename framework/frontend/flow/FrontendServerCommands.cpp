#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

/// The screen that the payload names, when it is on show and, if that is asked, has the focus.
Handle<FEScreen> GetScreen(DictReader& payload, bool checkFocus) {
    FEScreenManager& manager = *FEScreenManager::Instance();
    const Handle<FEScreen> screen = manager.FindScreen(payload.Read<std::string>("screen_name"));
    if (!manager.IsScreenOnStack(screen)) return nullptr;
    return payload.Read("check_has_focus", checkFocus) && !screen->HasFocus() ? nullptr : screen;
}

Handle<FELayer> GetLayer(DictReader& payload, bool checkFocus) {
    const FEScreenManager& manager = *FEScreenManager::Instance();
    const Handle<FELayer> layer = manager.FindLayer(payload.Read<std::string>("layer_name"));
    if (!manager.IsLayerVisible(layer)) return nullptr;
    return payload.Read("check_has_focus", checkFocus) && !layer->HasFocus() ? nullptr : layer;
}

/// A screen's handlers are on its own object; a layer's are below it too.
template <class Interface>
Handlers<Interface> HandlersOf(const Handle<FEScreen>& screen) {
    return screen ? screen->GetComponents<Interface>() : Handlers<Interface>{};
}

template <class Interface>
Handlers<Interface> HandlersOf(const Handle<FELayer>& layer) {
    return layer ? layer->GetComponentsInChildren<Interface>(true) : Handlers<Interface>{};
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
        NotifyHandlers(HandlersOf<IScreenActivatedHandler>(GetScreen(payload, false)),
                       &IScreenActivatedHandler::OnScreenActivated);
    }

    void TriggerLayerActivated(const std::string& json) {
        DictReader payload(json);
        NotifyHandlers(HandlersOf<IScreenActivatedHandler>(GetLayer(payload, false)),
                       &IScreenActivatedHandler::OnScreenActivated);
    }

    void TriggerScreenFocus(const std::string& json) {
        DictReader payload(json);
        const bool isInitial = payload.Read("is_initial_focus", false);
        NotifyHandlers(HandlersOf<IFocusHandler>(GetScreen(payload, true)), &IFocusHandler::OnFocus, isInitial);
    }

    void TriggerLayerFocus(const std::string& json) {
        DictReader payload(json);
        const bool isInitial = payload.Read("is_initial_focus", false);
        NotifyHandlers(HandlersOf<IFocusHandler>(GetLayer(payload, true)), &IFocusHandler::OnFocus, isInitial);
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
