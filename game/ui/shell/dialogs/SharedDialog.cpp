/*
 * Sends flow events to the overlay stack, and opens a dialog there by binding its variables before
 * the event that shows it, so that it does not appear with old texts.
 */
#include "game/ui/shell/dialogs/SharedDialog.h"

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"

namespace Brim::Overlay {

using namespace KW::Frontend;

void Send(const std::string& eventName) { FEFlowController::Instance()->SendFlowEvent(eventName, Stack); }

void Open(const Engine::Component& dialog, const std::string& eventName, const Engine::Dictionary& variables) {
    dialog.GetComponent<UIDataDictionary>()->SetVariables(variables);
    Send(eventName);
}

}  // namespace Brim::Overlay
