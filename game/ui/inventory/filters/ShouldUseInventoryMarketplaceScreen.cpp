#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"

namespace Brim {
namespace {

/// Leads a flow's state on to the inventory and marketplace screen, which serves every collection of cards.
class ShouldUseInventoryMarketplaceScreen final : public Engine::GraphAction {
    void OnEnter() override {
        SendEvent("ON_INVENTORY_MARKETPLACE");
        Finish();
    }
};
ENGINE_REGISTER(ShouldUseInventoryMarketplaceScreen);

}  // namespace
}  // namespace Brim
