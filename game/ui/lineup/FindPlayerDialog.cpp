/*
 * Opens the shop or the event marketplace for a lineup that lacks cards. InitScreen is static and
 * leaves its arguments in g_setup, from which the dialog reads them when it is activated and again
 * at each click, so it has to be called before the dialog opens. The config decides which of the
 * two places are offered and, together with the listing type, which message is shown.
 */
#include "game/ui/lineup/FindPlayerDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/lineup/EventInventoryScreenController.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;

namespace {

/// What the next dialog is opened for.
struct Setup {
    eMarketplaceListingType ListingType = eMarketplaceListingType::standard;
    std::string EventId;
    // Tells the event's bonuses apart; it matters to the inventory controller when ListingType is
    // event_bonus.
    std::string BonusId;
    // Without a config neither place is offered, and the state becomes "None".
    std::optional<MarketplaceConfig> Config;
    std::string Origin;
};

// There is one setup for all dialogs: a second InitScreen call replaces it, even for a dialog that
// is already open.
Global<Setup> g_setup;

}  // namespace

ENGINE_REGISTER(FindPlayerDialog);

void FindPlayerDialog::Describe(Type<FindPlayerDialog>& type) {
    type.Handler("OnShopClicked", &FindPlayerDialog::OnShopClicked)
        .Handler("OnMarketplaceClicked", &FindPlayerDialog::OnMarketplaceClicked);
}

void FindPlayerDialog::InitScreen(eMarketplaceListingType listingType, std::string eventId, std::string bonusId,
                                  std::optional<MarketplaceConfig> config, std::string origin) {
    *g_setup = {listingType, std::move(eventId), std::move(bonusId), std::move(config), std::move(origin)};
}

void FindPlayerDialog::OnScreenActivated() {
    const Setup& setup = *g_setup;
    // The marketplace also has to be unlocked for the player, whereas the shop depends on the
    // config alone. With both enabled but the feature locked, the state is "ShopOnly".
    const bool marketplace = setup.Config && setup.Config->IsMarketplaceEnabled() &&
                             PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace);
    const bool shop = setup.Config && setup.Config->IsShopEnabled();
    const std::string state = marketplace ? (shop ? "Both" : "MarketplaceOnly") : (shop ? "ShopOnly" : "None");
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables({{"state", state}, {"message", MessageKey(state)}});
}

void FindPlayerDialog::OnShopClicked() {
    const auto& config = g_setup->Config;
    // The shop opens on the first tab the config names, where it names one.
    ShopScreen::InitScreen(config && !config->ShopTabs().empty() ? config->ShopTabs().front() : std::string());
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr,
                                                            {this, [](auto...) {}});
}

void FindPlayerDialog::OnMarketplaceClicked() {
    const Setup& setup = *g_setup;
    if (setup.EventId.empty())
        return KW::Debug::LogError("Inventory screen controller for program saga not yet implemented");
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnMarketplaceOpened(setup.Origin, setup.ListingType);
    // The controller looks up LeagueEventStateData in its constructor, so it is made while the
    // flow still holds that data, before the event below is sent.
    const auto controller = Make<EventInventoryScreenController>(setup.ListingType, setup.EventId, setup.BonusId);
    const auto screen = GetComponent<KW::Frontend::FEScreen>();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent(
        "ON_INVENTORY_MARKETPLACE", screen ? screen->StackName() : "",
        Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Listings));
}

// For an event the key joins listing type and state, as in
// "TEXT_FindPlayersDialogMessage_event_filter_Both". The saga has texts for requirements and
// filter, and other types get an empty key.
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
