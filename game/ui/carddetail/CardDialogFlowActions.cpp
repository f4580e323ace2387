// The actions of the card dialogs' own flow.

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FlowActions.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

class CardDialogAction : public FsmActions::FlowAction {
protected:
    Ref<BrimPlayerCardDialogStateData> ClaimPayload() const {
        return FEFlowController::Instance()->GetFlowStateData<BrimPlayerCardDialogStateData>(OwnStack());
    }
};

/// Chooses the dialog that the payload asks for.
class IsPlayerOrBlueprintCardDialog final : public CardDialogAction {
    void OnEnter() override {
        const auto payload = ClaimPayload();
        SendEvent(payload && payload->BlueprintItem() ? "ON_SHOW_BLUEPRINT_CARD" : "ON_SHOW_PLAYER_CARD");
        Finish();
    }
};
ENGINE_REGISTER(IsPlayerOrBlueprintCardDialog);

/// Leaves a card that was opened from a synergy list, for the Synergy tab of the card that it came from.
class PlayerDialogsBackToSynergyParent final : public CardDialogAction {
    void OnEnter() override {
        if (const auto payload = ClaimPayload()) payload->SetBackToSynergyParent();
        if (const auto screen = FEScreenManager::Instance()->FindScreen("BrimPlayerCardDialog"))
            if (const auto dialog = screen->GetComponent<BrimPlayerCardDialog>()) dialog->OnScreenActivated();
        Finish();
    }
};
ENGINE_REGISTER(PlayerDialogsBackToSynergyParent);

}  // namespace
}  // namespace Brim
