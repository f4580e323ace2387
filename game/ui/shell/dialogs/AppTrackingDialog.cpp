/*
 * Runs a fixed chain: the confirm button has AppTrackingManager ask the platform's question, and
 * only when that is settled is the advertising ID refreshed and the dialog answered.
 */
#include "game/ui/shell/dialogs/AppTrackingDialog.h"

#include "engine/core/Type.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/trackers/AppTrackingManager.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(AppTrackingDialog);

void AppTrackingDialog::Describe(Type<AppTrackingDialog>& type) {
    type.Handler("OnConfirmClicked", &AppTrackingDialog::OnConfirmClicked);
}

void AppTrackingDialog::Show(Callback<> callback) {
    // A callback passed while the dialog is on the stack is dropped without being run.
    if (KW::Frontend::FEScreenManager::Instance()->IsScreenOnStack("AppTrackingDialog", true)) return;
    Open("ON_SHOW_ATT", {}, std::move(callback));
}

void AppTrackingDialog::OnConfirmClicked() {
    KW::AppTrackingManager::Instance()->AskForATT({this, &AppTrackingDialog::OnAuthorizationSettled});
}

void AppTrackingDialog::OnAuthorizationSettled() {
    // The outcome is not passed in, so consent and refusal both take this path.
    KW::Device::Instance().RefreshAdvertisingID();
    Answer();
}

}  // namespace Brim
