// Every pack of the shop's list in one place, each tile opening its pack as the shop's do.

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

class PacksOverviewScreen final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<PacksOverviewScreen>& type) {
        type.Handler("OnPackClicked", &PacksOverviewScreen::OnPackClicked)
            .Handler("ResourceHack", &PacksOverviewScreen::ResourceHack);
    }

    void OnScreenActivated() override {
        const auto packs = PlayerData::GetPacksData();
        packs->DetermineIfPacksNew();
        List listed;
        for (const Ref<PackData>& pack : packs->Packs()) listed.Add(Value(pack));
        GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
            {{"packs", listed}, {"show_debug", ClientTweakParams::Instance()->m_enableResourceHack}});
        KW::CoreAnalytics::Log("packs_open", {}, KW::CoreAnalytics::ALL);
    }

    /// The tiles open their packs themselves.
    void OnPackClicked() {}

    /// A developer's top-up of the currencies, which the server grants only to a test account.
    void ResourceHack() {
        if (!ClientTweakParams::Instance()->m_enableResourceHack) return;
        Make<GenericServerTransactionLogic>("resourceHack", KW::Server::TransactionLogic::ORDER_DEPENDENT)->Submit();
    }
};
ENGINE_REGISTER(PacksOverviewScreen);

}  // namespace
}  // namespace Brim
