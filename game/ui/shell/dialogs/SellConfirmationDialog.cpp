/*
 * Works out what a set of cards sells for, binds the cards, the total and a count for each band,
 * and opens the dialog on the caller's stack. Show stores that stack and the callback, and both
 * buttons end in Answer, which uses them.
 */
#include "game/ui/shell/dialogs/SellConfirmationDialog.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(SellConfirmationDialog);

void SellConfirmationDialog::Describe(Type<SellConfirmationDialog>& type) {
    type.Handler("OnConfirmClicked", &SellConfirmationDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &SellConfirmationDialog::OnRejectClicked);
}

void SellConfirmationDialog::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
}

int SellConfirmationDialog::PowerBand(int power) {
    constexpr int kLowest = 60;
    constexpr int kBandWidth = 10;
    // Integer division drops the remainder: 79 gives 19 / 10, band 1. A power of 45 gives -1,
    // which the clamp raises to 0. The upper limit keeps the result a valid index for the counters
    // in Show.
    return std::clamp((power - kLowest) / kBandWidth, 0, static_cast<int>(BrimItem::eRarity::orvane));
}

void SellConfirmationDialog::Show(const std::vector<Ref<BrimItem>>& players, Callback<bool> callback,
                                  const std::string& stack) {
    const Handle<SellConfirmationDialog> dialog = Instance();
    ResourceCollection total;
    // One counter for each rarity, indexed by its enum value. Cards are counted by their upgraded
    // power, not by the rarity they carry.
    std::array<int, static_cast<int>(BrimItem::eRarity::orvane) + 1> bands{};
    List items;
    for (const Ref<BrimItem>& card : players) {
        ResourceCollection value;
        UpgradePlayerParams::Instance()->GetQuickSellValue(*card, value);
        total.AddResources(value);
        ++bands.at(PowerBand(card->m_upgradedPower));
        RewardsDefinition::Item item;
        item.m_type = RewardsDefinition::Item::eType::player;
        item.m_id = card->m_defId;
        item.m_num = 1;
        items.Add(Value::From(item));
    }
    // Each card falls into exactly one band, so the sum is the number of cards, and multi_sale is
    // true from two cards on.
    Dictionary variables{{"players_to_sell", items},
                         {"rewards", Value::From(total)},
                         {"multi_sale", std::accumulate(bands.begin(), bands.end(), 0) > 1}};
    // Bands with no card are set to 0 as well, or the counts of an earlier sale would stay on the
    // screen.
    for (int band = 0; band < static_cast<int>(bands.size()); ++band)
        variables.Set("sell_" + EnumName(static_cast<BrimItem::eRarity>(band)), bands.at(band));
    dialog->m_dd->SetVariables(variables);
    dialog->m_stackName = stack;
    dialog->m_callback = std::move(callback);
    FEFlowController::Instance()->SendFlowEvent("ON_CONFIRM_SELL", stack);
}

void SellConfirmationDialog::Answer(bool confirmed) {
    FEFlowController::Instance()->SendFlowEvent("ON_DONE", m_stackName);
    // The callback leaves the member before it runs, so it may call Show again without its new
    // callback being lost.
    std::exchange(m_callback, {})(confirmed);
}

}  // namespace Brim
