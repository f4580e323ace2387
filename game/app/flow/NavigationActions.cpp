// The flow actions that close or reset something on the way from one screen to another.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/modeselect/ModeSelectScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

class CloseBusyDialog final : public GraphAction {
    void OnEnter() override {
        BusyDialog::Close();
        Finish();
    }
};
ENGINE_REGISTER(CloseBusyDialog);

/// Closes the pack's information when it is the screen on top, so that the shop beneath shows.
class CloseShopModal final : public GraphAction {
    void OnEnter() override {
        const auto screens = FEScreenManager::Instance();
        if (screens->IsAtScreen("PackInfoScreen")) screens->GetCurrentScreen()->SendFlowEvent("ON_BACK");
        Finish();
    }
};
ENGINE_REGISTER(CloseShopModal);

class ResetModeSelectScreen final : public GraphAction {
    void OnEnter() override {
        FEScreenManager::Instance()->GetComponentOnScreen<ModeSelectScreen>("ModeSelectScreen")->ResetOnActivate = true;
        Finish();
    }
};
ENGINE_REGISTER(ResetModeSelectScreen);

}  // namespace
}  // namespace Brim
