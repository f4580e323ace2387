// The quick trade's own steps of its flows. Both only mark a point of the flow: the screens that come with them are
// the states' own, so each lets its state go on at once.

#include "engine/core/Type.h"
#include "framework/frontend/flow/FlowActions.h"

namespace Brim {
namespace {

using namespace Engine;

/// Where the flow shows the purchase dialog of the listing that a quick trade would buy.
class OpenMarketplaceDialogWithDesiredPlayer final : public KW::Frontend::FsmActions::FlowAction {
    void OnEnter() override { Finish(); }
};
ENGINE_REGISTER(OpenMarketplaceDialogWithDesiredPlayer);

/// Where the flow goes back from the review to the choice of cards, whose screen takes the controller it was given.
class RefreshPlayerInventoryScreenController final : public KW::Frontend::FsmActions::FlowAction {
public:
    static void Describe(Type<RefreshPlayerInventoryScreenController>& type) {
        type.Field("m_shouldPopState", &RefreshPlayerInventoryScreenController::m_shouldPopState);
    }

private:
    void OnEnter() override { Finish(); }

    bool m_shouldPopState = false;
};
ENGINE_REGISTER(RefreshPlayerInventoryScreenController);

}  // namespace
}  // namespace Brim
