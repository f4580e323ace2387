// The flow actions that lead into the shop and to a pack's information.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FlowActions.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/RequestedPackCache.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/ShopScreen.h"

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

/// Keeps the shop's open tab in a text variable of the graph, across a reveal that covers the shop.
class StoreLastOpenedShopTab final : public GraphAction {
public:
    static void Describe(Type<StoreLastOpenedShopTab>& type) {
        type.Field("m_storedTab", &StoreLastOpenedShopTab::m_storedTab);
    }

private:
    void OnEnter() override {
        if (const auto shop = ShopScreen::Instance()) Variables().Set(m_storedTab, shop->CurrentTab());
        Finish();
    }

    std::string m_storedTab;  ///< The variable's name.
};
ENGINE_REGISTER(StoreLastOpenedShopTab);

/// Has the shop open on the tab that StoreLastOpenedShopTab kept, when there is one.
class ApplyLastOpenedShopTab final : public GraphAction {
public:
    static void Describe(Type<ApplyLastOpenedShopTab>& type) {
        type.Field("m_storedTab", &ApplyLastOpenedShopTab::m_storedTab);
    }

private:
    void OnEnter() override {
        const std::string tab = Variables().Get(m_storedTab).ToString();
        if (!tab.empty()) ShopScreen::InitScreen(tab);
        Finish();
    }

    std::string m_storedTab;  ///< The variable's name.
};
ENGINE_REGISTER(ApplyLastOpenedShopTab);

/// Makes sure that the pack to show is at hand, fetching it by its definition first when need be, and leads on with
/// "ON_PACK" or, for a pack that an exchange offer sells, "ON_EXCHANGE". A pack that never arrives ends in "ON_FAILED",
/// and the player is told.
class PreloadPackDataToCache final : public FsmActions::FlowAction {
    static constexpr double kMostWaitSeconds = 15;

    void OnEnter() override {
        m_payload = FEFlowController::Instance()->GetFlowStateData<PackInfoStateData>(OwnStack());
        if (!m_payload) return Fail("there is no pack to show");
        if (m_payload->HasPack() || m_payload->HasOfferNode()) return Arrive("ON_PACK");
        if (m_payload->TrySetCachedPack()) return Arrive(m_payload->HasExchangeOffer() ? "ON_EXCHANGE" : "ON_PACK");

        BusyDialog::Show("TEXT_LoadingPack");
        PlayerData::GetRequestedPackCache()->FetchPack(PackInfoStateData::TieredDefId(m_payload->DefId()));
        m_giveUpAt = Time::RealtimeSinceStartup() + kMostWaitSeconds;
    }

    void OnUpdate() override {
        const RequestedPackCache& cache = *PlayerData::GetRequestedPackCache();
        const std::string& defId = m_payload->DefId();
        const bool hasArrived = cache.HasPack(defId) || cache.HasPack(PackInfoStateData::TieredDefId(defId));
        if (!hasArrived && Time::RealtimeSinceStartup() < m_giveUpAt) return;
        BusyDialog::Close();
        // The request failed or is lost, which its transaction has reported: the player is told, and nothing opens.
        if (!hasArrived) {
            Log::Warning("The pack " + defId + " did not arrive");
            MessageDialog::Show("TEXT_PackNotFetched", "TEXT_OK");
            return Arrive("ON_FAILED");
        }
        if (!m_payload->TrySetCachedPack())
            return Fail("Unable to build screen for pack " + defId + ". Pack could not be found in cache after fetch");
        Arrive(m_payload->HasExchangeOffer() ? "ON_EXCHANGE" : "ON_PACK");
    }

    void Arrive(const std::string& event) {
        // A pack's information asked for from over itself, as from the rewards of buying there, is already open
        // beneath: it is not opened a second time, and this flow ends as though nothing was asked.
        const char* screen = event == "ON_EXCHANGE" ? "ExchangeStoreInfoScreen"
                             : event == "ON_PACK"   ? "PackInfoScreen"
                                                    : nullptr;
        SendEvent(screen && IsOpen(screen) ? "ON_FAILED" : event);
        Finish();
    }

    bool IsOpen(const std::string& screen) const {
        const auto* screens = FEScreenManager::Instance()->GetScreenStack(OwnStack());
        return screens && std::ranges::count(*screens, screen, &FEScreen::GetName) > 0;
    }

    void Fail(const std::string& error) {
        Log::Error(error);
        Arrive("ON_FAILED");
    }

    Ref<PackInfoStateData> m_payload;
    double m_giveUpAt = 0;  ///< Real seconds since the start.
};
ENGINE_REGISTER(PreloadPackDataToCache);

}  // namespace
}  // namespace Brim
