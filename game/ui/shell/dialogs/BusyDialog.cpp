/*
 * Keeps the text and the fullscreen flag in globals, since Show is static and may run before the
 * screen is up; OnScreenActivated copies them into the screen's variables. Flow events on the
 * dialog's own stack bring it up and take it down.
 */
#include "game/ui/shell/dialogs/BusyDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

constexpr const char* ScreenName = "BusyDialog";
constexpr const char* Stack = "busy_overlay";

Global<std::string> g_message;
Global<bool> g_fullscreen;

}  // namespace

ENGINE_REGISTER(BusyDialog);

void BusyDialog::Show(const std::string& message, bool autoClose, bool fullscreen) {
    *g_message = message;
    *g_fullscreen = fullscreen;
    // One wait may follow another without the screen ever leaving, and so without another activation.
    if (const auto shown = FEScreenManager::Instance()->GetComponentOnActiveScreen<BusyDialog>())
        shown->OnScreenActivated();
    FEFlowController::Instance()->SendFlowEvent(autoClose ? "ON_BUSY_AUTO" : "ON_BUSY", Stack);
}

// Calls to Show are not counted, so waits that overlap share one Close.
void BusyDialog::Close() { FEFlowController::Instance()->SendFlowEvent("ON_DONE", Stack); }

bool BusyDialog::IsVisible() {
    const auto screens = FEScreenManager::Instance();
    // A screen in the middle of a transition counts as visible too.
    return screens->IsScreenOnStack(ScreenName, true) || screens->IsTransitioning(ScreenName);
}

// Updates the global as well as the live screen, so a later activation does not bring the old text
// back.
void BusyDialog::SetMessage(const std::string& message) {
    *g_message = message;
    GetComponent<UIDataDictionary>()->SetVariable("message", message);
}

void BusyDialog::OnScreenActivated() {
    GetComponent<UIDataDictionary>()->SetVariables({{"message", *g_message}, {"is_fullscreen", *g_fullscreen}});
}

}  // namespace Brim
