// The flow actions that lead into the shop.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/ui/shell/navigation/Navigation.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

/// Opens the shop on the tab that was asked for. When the shop is already open beneath, it takes the tab as it regains
/// the focus, so nothing is pushed.
class GoToShop final : public GraphAction {
    void OnEnter() override {
        const auto flows = FEFlowController::Instance();
        if (!flows->IsFlowFsmActive("Shop"))
            flows->PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr, {flows, [](auto...) {}});
        Finish();
    }
};
ENGINE_REGISTER(GoToShop);

}  // namespace
}  // namespace Brim
