/*
 * Shows both sides of a mint, starting from whichever of the two cards the flow payload carries.
 * On activation the card's type decides which side is missing; that side is looked up in the
 * definition library, cloned at the card's level and bound beside it. Back and collect both end in
 * the same flow event.
 */
#include "game/ui/training/MintPlayerCardScreen.h"

#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(MintPlayerCardScreen);

namespace {

/// A copy of the definition at the level of the card it stands beside, with that level's power.
Ref<BrimItem> AtLevelOf(const BrimItem& definition, const BrimItem& source) {
    // Level and power go into a clone, so the library's definition keeps its own values.
    const Ref<BrimItem> copy = definition.CloneAtLevel(source.m_level);
    BrimItem::Ratings ratings = copy->m_ratings;
    copy->m_upgradedPower =
        UpgradePlayerParams::Instance()->CalculateLevelStats(*copy, source.m_level, ratings, false).upgraded;
    // The total is refreshed only after the upgraded power has been written.
    copy->UpdateTotalPower();
    return copy;
}

}  // namespace

void MintPlayerCardScreen::Describe(Type<MintPlayerCardScreen>& type) {
    type.Handler("OnBack", &MintPlayerCardScreen::OnBack).Handler("OnCollect", &MintPlayerCardScreen::OnBack);
}

void MintPlayerCardScreen::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    const auto screen = GetComponent<FEScreen>();
    const auto payload =
        screen ? FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(screen->StackName()) : nullptr;
    const Ref<BrimPlayerItem> card = payload ? payload->MintingPlayerItem : nullptr;
    if (!card || !m_dd) return;
    const BrimPlayerDefinitionLibrary& library = *BrimPlayerDefinitionLibrary::Instance();
    // A NAT card carries the id of its limited edition, so one lookup is enough. The link runs one
    // way only: a limited edition has to search for the definitions that point at it.
    if (card->ItemType() == BrimItem::eItemType::nat) {
        const Ref<BrimItem> edition = library.GetDefinition(card->m_defIdForMintableLE);
        if (!edition) return KW::Assert::Test(false, card->m_defId + " does not have a mintable le card");
        m_dd->SetVariables({{"nft_card", AtLevelOf(*edition, *card)}, {"player_card", card}});
    } else if (card->ItemType() == BrimItem::eItemType::le) {
        // Several definitions may name the same edition; the first one found stands in for the
        // card that went in.
        const auto sources = library.GetDefinitions(
            [&](const BrimItem& definition) { return definition.m_defIdForMintableLE == card->m_defId; });
        if (sources.empty()) return KW::Assert::Test(false, card->m_defId + " does not have a NAT source card");
        m_dd->SetVariables({{"player_card", AtLevelOf(*sources.front(), *card)}, {"nft_card", card}});
    } else {
        KW::Assert::Test(false, card->m_defId + " is not a NAT or LE card");
    }
}

void MintPlayerCardScreen::OnBack() {
    if (const auto screen = GetComponent<FEScreen>()) screen->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
