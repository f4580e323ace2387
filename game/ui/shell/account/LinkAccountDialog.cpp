/*
 * Drives the prompts to link an account by sending events to the flow controller. A partner
 * prompt's Show stores a callback and then asks the flow for its screen; OnExit, called by the
 * layout or by OnFocus, reports the outcome and then runs the callback. The callback slot is
 * shared by all the dialogs here, so a second Show before an exit replaces the first callback.
 */
#include "game/ui/shell/account/LinkAccountDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
using KW::Frontend::FEFlowController;

namespace {

Engine::Global<Engine::Callback<>> g_callback;

}  // namespace

ENGINE_REGISTER(LinkAccountDialog);
ENGINE_REGISTER(PrimeLinkAccountDialog);
ENGINE_REGISTER(AmazonMarketplaceLinkAccountDialog);

void LinkAccountDialog::Describe(Engine::Type<LinkAccountDialog>& type) {
    type.Handler("OnLinkAccount", &LinkAccountDialog::OnLinkAccount)
        .Handler("OnLater", &LinkAccountDialog::OnLater)
        .Handler("OnExit", &LinkAccountDialog::OnExit);
}

void LinkAccountDialog::SetCallback(Engine::Callback<> callback) { *g_callback = std::move(callback); }

void LinkAccountDialog::Awake() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_dd->SetVariable("show_confirmation_modal", false);
}

// Takes back what OnLater set, so a dialog shown again does not open on its confirmation.
void LinkAccountDialog::OnScreenActivated() { m_dd->SetVariable("show_confirmation_modal", false); }

// Checked whenever the focus changes, so a player who comes back linked leaves without another
// press.
void LinkAccountDialog::OnFocus(bool) {
    if (PlayerData::Instance()->IsLinked()) OnExit();
}

void LinkAccountDialog::OnLinkAccount() { FEFlowController::Instance()->SendFlowEvent("ON_LINK_ACCOUNT"); }

void LinkAccountDialog::OnLater() { m_dd->SetVariable("show_confirmation_modal", true); }

void LinkAccountDialog::OnExit() {
    FEFlowController::Instance()->SendFlowEvent(PlayerData::Instance()->IsLinked() ? "ON_LINKED" : "ON_DONE");
    // The slot is emptied before the call, so a callback that shows another prompt does not lose
    // the new callback it sets.
    if (Engine::Callback<> callback = std::exchange(*g_callback, {})) callback();
}

void PrimeLinkAccountDialog::Describe(Engine::Type<PrimeLinkAccountDialog>& type) { type.Base<LinkAccountDialog>(); }

void PrimeLinkAccountDialog::Show(Engine::Callback<> callback) {
    // Stored before the event goes out, so it is in place however soon the dialog exits. An empty
    // callback clears one still waiting.
    SetCallback(std::move(callback));
    FEFlowController::Instance()->SendFlowEvent("ON_PRIME_LINK_ACCOUNT");
}

void AmazonMarketplaceLinkAccountDialog::Describe(Engine::Type<AmazonMarketplaceLinkAccountDialog>& type) {
    type.Base<LinkAccountDialog>();
}

void AmazonMarketplaceLinkAccountDialog::Show(Engine::Callback<> callback) {
    SetCallback(std::move(callback));
    FEFlowController::Instance()->SendFlowEvent("ON_AMAZON_MARKETPLACE_LINK_ACCOUNT");
}

}  // namespace Brim
