#include "game/ui/shell/spending/CantAffordDialogs.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

template <class Payload>
Ref<Payload> ClaimPayload(const Component& dialog) {
    return FEFlowController::Instance()->GetFlowStateData<Payload>(dialog.GetComponent<FEScreen>()->StackName());
}

/// The dearest currency in the cost, or else its first resource.
eResourceType ResourceToName(const ResourceCollection& cost) {
    for (const eResourceType type : {eResourceType::credits, eResourceType::gems, eResourceType::cash}) {
        if (cost.GetResourceAmount(type) > 0) return type;
    }
    return cost.m_items.at(0).m_resourceType;
}

Ref<PackData> FindScheduledPack(const std::vector<std::string>& definitionIds) {
    for (const auto& pack : PlayerData::GetPacksData()->Packs()) {
        if (std::ranges::count(definitionIds, pack->m_defId) > 0) return pack;
    }
    return nullptr;
}

}  // namespace

ENGINE_REGISTER(CantAffordGotoShopDialog);
ENGINE_REGISTER(CantAffordCXPGotoShopDialog);

void CantAffordDialog::Describe(Type<CantAffordDialog>& type) {
    type.Handler("OnConfirmClicked", &CantAffordDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &CantAffordDialog::OnRejectClicked);
}

void CantAffordDialog::GoToShop(const std::string& tab) const {
    if (!tab.empty()) ShopScreen::InitScreen(tab);
    GetComponent<FEScreen>()->SendFlowEvent("ON_SHOP");
}

void CantAffordDialog::OnRejectClicked() { GetComponent<FEScreen>()->SendFlowEvent("ON_BACK"); }

void CantAffordGotoShopDialog::Describe(Type<CantAffordGotoShopDialog>& type) {
    type.Base<CantAffordDialog>().Handler("OnGotoShop", &CantAffordGotoShopDialog::OnGotoShop);
}

void CantAffordGotoShopDialog::Show(const std::string& message, const ResourceCollection& cost) {
    const auto& layers = FEScreenManager::Instance()->GetActiveLayers();
    const std::string stack = layers.empty() ? "" : layers.back()->StackName();
    ShopScreen::InitScreen("");
    const auto payload = Make<CantAffordStateData>(message, cost);
    const auto flows = FEFlowController::Instance();
    if (flows->HandlesTransition("ON_CANT_AFFORD", stack))
        flows->SendFlowEvent("ON_CANT_AFFORD", stack, payload);
    else
        flows->PushFlowFsm("CantAffordFlow", "ON_CANT_AFFORD", stack, payload,
                           {flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

void CantAffordGotoShopDialog::OnScreenActivated() {
    const auto payload = ClaimPayload<CantAffordStateData>(*this);
    m_recommendedTab.clear();
    m_resourceType = ResourceToName(payload->Cost);
    const std::string name = EnumName(m_resourceType);
    const int missing =
        payload->Cost.GetResourceAmount(m_resourceType) - PlayerData::GetResources()->GetResource(m_resourceType);

    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"message", Localization::Format(Localization::VariantKey(payload->Message, name),
                                                      Localization::Get("TEXT_ResourceType_" + name))},
                     {"cost", Value::From(payload->Cost)},
                     {"required_amount", missing},
                     {"resource_type", m_resourceType}});

    Ref<ShopParams::ItemDefinition> item;
    if (!TryGetBestItem(item, missing)) return dd.SetVariable("state", eState::Simple);
    item->Init();
    dd.SetVariable("state", eState::ShowBestIap);
    dd.SetVariable("item", item);
}

bool CantAffordGotoShopDialog::TryGetBestItem(Ref<ShopParams::ItemDefinition>& bestItem, int requiredAmount) {
    bestItem = nullptr;
    std::int64_t bestSurplus = std::numeric_limits<int>::max();
    for (const auto& item : ShopParams::Instance()->m_items) {
        const std::int64_t amount = item->m_rewards.GetResourceTypeAmount(m_resourceType);
        if (amount > 0 && !item->m_shopTab.empty()) m_recommendedTab = item->m_shopTab;

        const std::int64_t surplus = amount - requiredAmount;
        const bool canBuy = item->m_purchaseType == ShopParams::ItemDefinition::ePurchaseType::iap ||
                            PlayerData::GetResources()->CanAfford(item->m_cost);
        if (surplus < 0 || surplus >= bestSurplus || !canBuy) continue;
        bestItem = item;
        bestSurplus = surplus;
    }
    return bool(bestItem);
}

bool CantAffordGotoShopDialog::TryGetBestPack(Ref<PackData>& bestPack, int requiredAmount) {
    bestPack = FindScheduledPack(ShopParams::Instance()->GetResourcePackIds(m_resourceType, requiredAmount));
    if (bestPack && bestPack->HasTab()) m_recommendedTab = bestPack->Tab();
    return bool(bestPack);
}

void CantAffordCXPGotoShopDialog::Describe(Type<CantAffordCXPGotoShopDialog>& type) {
    type.Base<CantAffordDialog>().Handler("OnGotoShop", &CantAffordCXPGotoShopDialog::OnGotoShop);
}

bool CantAffordCXPGotoShopDialog::TryGetBestPack(Ref<PackData>& bestPack, int requiredAmount) {
    bestPack = FindScheduledPack(ShopParams::Instance()->GetCXPPackIds(requiredAmount));
    return bool(bestPack);
}

void CantAffordCXPGotoShopDialog::OnScreenActivated() {
    const auto payload = ClaimPayload<CantAffordCXPStateData>(*this);
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"cost", payload->Cost}, {"required_amount", payload->Cost - payload->Current}, {"state", eState::Simple}});
}

}  // namespace Brim
