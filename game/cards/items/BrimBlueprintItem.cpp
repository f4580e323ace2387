/*
 * Reads a blueprint's keys, gives it the power to show, and finds the roster card that it can fuse
 * with. SerialiseFields fills m_baseIds, which GetFuseState matches against the roster on each
 * call, so the answer follows the roster as it stands.
 */
#include "game/cards/items/BrimBlueprintItem.h"

#include <algorithm>

#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

namespace {

/// A blueprint shows the power that its card has straight after the fuse.
constexpr int kShownLevel = 4;

}  // namespace

void BrimBlueprintItem::SerialiseFields(KW::DictSerialiser& serialiser) {
    BrimItem::SerialiseFields(serialiser);
    serialiser.Serialise("blueprint_target", m_targetId);
    serialiser.Serialise("blueprint_base_ids", m_baseIds);
}

void BrimBlueprintItem::TakeGameData() {
    m_upgradedPower = UpgradePlayerParams::Instance()->CalculatePower(*this, kShownLevel).Total();
    CalculatedUpgradedPower = m_upgradedPower;
    m_level = 0;
    IsFusing = false;
    // Comes last, as the total is summed from m_upgradedPower.
    UpdateTotalPower();
}

std::string BrimBlueprintItem::GetHeadshotId() const { return m_headshotId.empty() ? m_targetId : m_headshotId; }

BrimBlueprintItem::eFuseState BrimBlueprintItem::GetFuseState(Engine::Ref<BrimPlayerItem>& matchingCard) const {
    matchingCard = nullptr;
    for (const Engine::Ref<BrimPlayerItem>& card : PlayerData::GetRoster()->Items()) {
        if (card->ItemType() != eItemType::base_card || std::ranges::count(m_baseIds, card->m_defId) == 0) continue;
        // On equal levels the first card found stays, since only a higher level replaces it.
        if (!matchingCard || card->m_level > matchingCard->m_level) matchingCard = card;
    }
    if (!matchingCard) return eFuseState::MissingCard;
    // The levels must be equal: with a fuse level of 4, a card at 3 is Underleveled.
    const bool isReady = matchingCard->m_level == UpgradePlayerParams::Instance()->GetBlueprintFuseLevel();
    return isReady ? eFuseState::Ready : eFuseState::Underleveled;
}

}  // namespace Brim
