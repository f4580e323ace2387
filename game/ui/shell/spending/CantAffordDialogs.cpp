/*
 * Tells the player what is missing for a purchase and leads to the shop when that can help.
 * CantAffordGotoShopDialog::Show sends a payload with the message and the cost into a flow. On
 * activation each dialog claims its payload from the state of its own stack, works out the
 * shortage and fills the UIDataDictionary. The base class remembers the last payload, so the same
 * one coming again means the player has returned, and the dialog then closes itself if the
 * balances now allow it.
 */
#include "game/ui/shell/spending/CantAffordDialogs.h"

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/GameManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/PackItem.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// Looks in the stack of the dialog's own screen, not the one on top. The callers read the payload
// straight away, so the flow must have stored one of this type.
template <class Payload>
Ref<Payload> ClaimPayload(const Component& dialog) {
    return FEFlowController::Instance()->GetFlowStateData<Payload>(dialog.GetComponent<FEScreen>()->StackName());
}

/// The dearest currency in the cost, or else its first resource.
eResourceType ResourceToName(const ResourceCollection& cost) {
    // The order of this list is the ranking. A cost of 50 gems and 200 cash gives gems, whichever
    // of the two is short.
    for (const eResourceType type : {eResourceType::credits, eResourceType::gems, eResourceType::cash}) {
        if (cost.GetResourceAmount(type) > 0) return type;
    }
    // Reached when the cost holds none of the three currencies. The cost must have at least one
    // item.
    return cost.m_items.at(0).m_resourceType;
}

/// The stack of the layer on top: where the player is, whichever stack holds the dialog.
std::string TopLayerStack() {
    const auto& layers = FEScreenManager::Instance()->GetActiveLayers();
    return layers.empty() ? "" : layers.back()->StackName();
}

// Returns the first match in the order of the player's packs, not of the ids: for the ids a and b
// and the packs b, a it returns b. Null means that none of them is scheduled.
Ref<PackData> FindScheduledPack(const std::vector<std::string>& definitionIds) {
    for (const auto& pack : PlayerData::GetPacksData()->Packs()) {
        if (std::ranges::count(definitionIds, pack->m_defId) > 0) return pack;
    }
    return nullptr;
}

/// Chooses the dialog for a shortage: the one that recommends the shop when the shop can make the cost up, and the one
/// that only says what is missing otherwise.
class ChooseCantAffordDialog final : public GraphAction {
public:
    static void Describe(Type<ChooseCantAffordDialog>& type) {
        type.Field("m_inShopEvent", &ChooseCantAffordDialog::m_inShopEvent)
            .Field("m_notInShopEvent", &ChooseCantAffordDialog::m_notInShopEvent);
    }

private:
    void OnEnter() override {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<CantAffordStateData>();
        // Without a payload there is no cost to judge, and the choice falls on the shop dialog.
        const bool inShop = !payload || GameManager::CanBeSolvedInShop(payload->Cost);
        SendEvent(inShop ? m_inShopEvent : m_notInShopEvent);
        Finish();
    }

    std::string m_inShopEvent;
    std::string m_notInShopEvent;
};
ENGINE_REGISTER(ChooseCantAffordDialog);

}  // namespace

ENGINE_REGISTER(CantAffordGotoShopDialog);
ENGINE_REGISTER(CantAffordCXPGotoShopDialog);
ENGINE_REGISTER(GenericCantAffordDialog);

void CantAffordDialog::Describe(Type<CantAffordDialog>& type) {
    type.Handler("OnConfirmClicked", &CantAffordDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &CantAffordDialog::OnRejectClicked);
}

void CantAffordDialog::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

// An empty tab leaves the shop's start tab as it was. The tab is set before the event goes out, so
// that it is in place when the shop opens.
void CantAffordDialog::GoToShop(const std::string& tab, bool ownStack) const {
    if (!tab.empty()) ShopScreen::InitScreen(tab);
    const std::string stack = ownStack ? GetComponent<FEScreen>()->StackName() : TopLayerStack();
    FEFlowController::Instance()->SendFlowEvent("ON_SHOP", stack);
}

// Also called by the dialogs themselves, to close when the player comes back with enough.
void CantAffordDialog::OnRejectClicked() const {
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", TopLayerStack());
}

// Compares and stores in one step, so it must run exactly once per activation: a second call with
// the same payload would always report a return.
bool CantAffordDialog::IsReturningTo(const Ref<Object>& payload) {
    return std::exchange(m_payload, payload) == payload;
}

// The values follow the order of ResourceTypes, which lets two snapshots be compared position by
// position.
std::vector<int> CantAffordDialog::Balances() {
    const PlayerResources& resources = *PlayerData::GetResources();
    std::vector<int> balances;
    for (const eResourceType type : resources.ResourceTypes()) balances.push_back(resources.GetResource(type));
    return balances;
}

void CantAffordGotoShopDialog::Describe(Type<CantAffordGotoShopDialog>& type) {
    type.Base<CantAffordDialog>()
        .Field("m_bestPack", &CantAffordGotoShopDialog::m_bestPack)
        .Handler("OnGotoShop", &CantAffordGotoShopDialog::OnGotoShop);
}

// Opens the shop on the tab named after the missing resource, from the stack on top. OnGotoShop
// uses the recommended tab and the dialog's own stack instead.
void CantAffordGotoShopDialog::OnConfirmClicked() { GoToShop(EnumName(m_resourceType), false); }

void CantAffordGotoShopDialog::OnGotoShop() { GoToShop(m_recommendedTab, true); }

void CantAffordGotoShopDialog::Show(const std::string& message, const ResourceCollection& cost) {
    const std::string stack = TopLayerStack();
    ShopScreen::InitScreen("");
    const auto payload = Make<CantAffordStateData>(message, cost);
    const auto flows = FEFlowController::Instance();
    // If the current flow has its own transition for the event, that one is taken. Otherwise a
    // separate flow is pushed with the same event and payload, so Show works from stacks that know
    // nothing of this dialog.
    if (flows->HandlesTransition("ON_CANT_AFFORD", stack))
        flows->SendFlowEvent("ON_CANT_AFFORD", stack, payload);
    else
        flows->PushFlowFsm("CantAffordFlow", "ON_CANT_AFFORD", stack, payload,
                           {flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

void CantAffordGotoShopDialog::OnScreenActivated() {
    const auto payload = ClaimPayload<CantAffordStateData>(*this);
    // IsReturningTo has to stand first in the condition, because it also records the payload.
    // Behind CanAfford it would be skipped whenever the player is short.
    if (IsReturningTo(payload) && PlayerData::GetResources()->CanAfford(payload->Cost)) return OnRejectClicked();
    m_recommendedTab.clear();
    m_resourceType = ResourceToName(payload->Cost);
    const std::string name = EnumName(m_resourceType);
    // With a cost of 500 and a balance of 320 this is 180, the amount an offered item has to
    // cover.
    const int missing =
        payload->Cost.GetResourceAmount(m_resourceType) - PlayerData::GetResources()->GetResource(m_resourceType);

    UIDataDictionary& dd = *m_dd;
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

// Picks the item that covers the shortage with the least left over. For 180 missing, items
// granting 100, 200 and 500 leave -80, 20 and 320, so the 200 wins. On a tie the earlier item
// stays.
bool CantAffordGotoShopDialog::TryGetBestItem(Ref<ShopParams::ItemDefinition>& bestItem, int requiredAmount) {
    bestItem = nullptr;
    std::int64_t bestSurplus = std::numeric_limits<int>::max();
    for (const auto& item : ShopParams::Instance()->m_items) {
        const std::int64_t amount = item->m_rewards.GetResourceTypeAmount(m_resourceType);
        // Runs before the item is judged, so even one that is too small or too dear can set the
        // tab. The last such item decides, and OnGotoShop has a tab even when no item is offered.
        if (amount > 0 && !item->m_shopTab.empty()) m_recommendedTab = item->m_shopTab;

        const std::int64_t surplus = amount - requiredAmount;
        // Real-money items always count as buyable; others only if the player can pay their cost
        // now.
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
    type.Base<CantAffordDialog>()
        .Field("m_bestPack", &CantAffordCXPGotoShopDialog::m_bestPack)
        .Handler("OnGotoShop", &CantAffordCXPGotoShopDialog::OnGotoShop);
}

// Gives an empty string without a tile, a pack or a tab, which GoToShop takes as no tab to set.
std::string CantAffordCXPGotoShopDialog::PackTab() const {
    const Ref<PackData> pack = m_bestPack ? m_bestPack->Pack() : nullptr;
    return pack && pack->HasTab() ? pack->Tab() : std::string();
}

bool CantAffordCXPGotoShopDialog::TryGetBestPack(Ref<PackData>& bestPack, int requiredAmount) {
    bestPack = FindScheduledPack(ShopParams::Instance()->GetCXPPackIds(requiredAmount));
    return bool(bestPack);
}

void CantAffordCXPGotoShopDialog::OnScreenActivated() {
    const auto payload = ClaimPayload<CantAffordCXPStateData>(*this);
    // The payload does not say which points are short, so any balance that has grown since the opening counts.
    if (IsReturningTo(payload)) {
        const std::vector<int> now = Balances();
        for (size_t type = 0; type < now.size() && type < m_balancesAtOpening.size(); ++type)
            if (now[type] > m_balancesAtOpening[type]) return OnRejectClicked();
    }
    // Taken anew on each activation that stays open, and only after the comparison above, which
    // needs the old values.
    m_balancesAtOpening = Balances();
    const int required = payload->Cost - payload->Current;
    // The tile offers the pack of the shop that makes up the gap, when one does. It shows before it is filled.
    Ref<PackData> pack;
    // The tile is an optional field, so a found pack is offered only where there is a tile to show
    // it.
    const bool hasPack = TryGetBestPack(pack, required) && m_bestPack;
    m_dd->SetVariables({{"cost", payload->Cost},
                        {"required_amount", required},
                        {"has_best_pack", hasPack},
                        {"state", eState::Simple}});
    if (hasPack) m_bestPack->Init(pack);
}

void GenericCantAffordDialog::Describe(Type<GenericCantAffordDialog>& type) { type.Base<CantAffordDialog>(); }

// Closes on return like the shop dialog, but looks for no item and shows only the cost and the
// resource.
void GenericCantAffordDialog::OnScreenActivated() {
    const auto payload = ClaimPayload<CantAffordStateData>(*this);
    if (IsReturningTo(payload) && PlayerData::GetResources()->CanAfford(payload->Cost)) return OnRejectClicked();
    m_resourceType = ResourceToName(payload->Cost);
    m_dd->SetVariables({{"cost", Value::From(payload->Cost)}, {"resource_type", m_resourceType}});
}

}  // namespace Brim
