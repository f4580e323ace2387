#include "game/ui/shell/account/LinkAccountDialog.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
using KW::Frontend::FEFlowController;

ENGINE_REGISTER(LinkAccountDialog);
ENGINE_REGISTER(PrimeLinkAccountDialog);

void LinkAccountDialog::Describe(Engine::Type<LinkAccountDialog>& type) {
    type.Handler("OnLinkAccount", &LinkAccountDialog::OnLinkAccount)
        .Handler("OnLater", &LinkAccountDialog::OnLater)
        .Handler("OnExit", &LinkAccountDialog::OnExit);
}

void LinkAccountDialog::Awake() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_dd->SetVariable("show_confirmation_modal", false);
}

void LinkAccountDialog::OnScreenActivated() { m_dd->SetVariable("show_confirmation_modal", false); }

void LinkAccountDialog::OnFocus(bool) {
    if (PlayerData::Instance()->IsLinked()) OnExit();
}

void LinkAccountDialog::OnLinkAccount() { FEFlowController::Instance()->SendFlowEvent("ON_LINK_ACCOUNT"); }

void LinkAccountDialog::OnLater() { m_dd->SetVariable("show_confirmation_modal", true); }

void LinkAccountDialog::OnExit() {
    FEFlowController::Instance()->SendFlowEvent(PlayerData::Instance()->IsLinked() ? "ON_LINKED" : "ON_DONE");
}

void PrimeLinkAccountDialog::Describe(Engine::Type<PrimeLinkAccountDialog>& type) { type.Base<LinkAccountDialog>(); }

}  // namespace Brim
