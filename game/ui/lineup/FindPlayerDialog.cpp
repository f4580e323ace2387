#include "game/ui/lineup/FindPlayerDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;

namespace {

/// What the next dialog is opened for.
struct Setup {
    eMarketplaceListingType ListingType = eMarketplaceListingType::standard;
    std::string EventId;
    std::string BonusId;
    std::optional<MarketplaceConfig> Config;
    std::string Origin;
};

Global<Setup> g_setup;

}  // namespace

ENGINE_REGISTER(FindPlayerDialog);

// TODO: OnShopClicked and OnMarketplaceClicked, which open the shop on the config's tab and the marketplace searched
// for the entry's cards, once there are those screens.
void FindPlayerDialog::Describe(Type<FindPlayerDialog>&) {}

void FindPlayerDialog::InitScreen(eMarketplaceListingType listingType, std::string eventId, std::string bonusId,
                                  std::optional<MarketplaceConfig> config, std::string origin) {
    *g_setup = {listingType, std::move(eventId), std::move(bonusId), std::move(config), std::move(origin)};
}

void FindPlayerDialog::OnScreenActivated() {
    const Setup& setup = *g_setup;
    const bool marketplace = setup.Config && setup.Config->IsMarketplaceEnabled() &&
                             PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace);
    const bool shop = setup.Config && setup.Config->IsShopEnabled();
    const std::string state = marketplace ? (shop ? "Both" : "MarketplaceOnly") : (shop ? "ShopOnly" : "None");
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables({{"state", state}, {"message", MessageKey(state)}});
}

std::string FindPlayerDialog::MessageKey(const std::string& state) const {
    const Setup& setup = *g_setup;
    if (!setup.EventId.empty()) return "TEXT_FindPlayersDialogMessage_" + EnumName(setup.ListingType) + "_" + state;
    switch (setup.ListingType) {
        case eMarketplaceListingType::event_requirements:
            return "TEXT_FindPlayersDialogMessage_program_saga_requirements_" + state;
        case eMarketplaceListingType::event_filter: return "TEXT_FindPlayersDialogMessage_program_saga_filter_" + state;
        default: return {};
    }
}

}  // namespace Brim
