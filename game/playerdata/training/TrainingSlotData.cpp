/*
 * Holds the state of a training slot as exchanged with the server, and works out which card to
 * show for it. The card is looked up by m_itemId, first in the roster and then among the
 * definitions, because the id may name either. Clearing a slot resets it locally and then raises
 * the event on the player's training data.
 */
#include "game/playerdata/training/TrainingSlotData.h"

#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/training/PlayerTrainingData.h"

namespace Brim {
namespace {

/// The card that mints into this limited edition, if any does.
Engine::Ref<BrimItem> MintSourceOf(const BrimItem& edition) {
    // If several cards mint into the same edition, the first one listed is taken.
    const auto sources = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
        [&](const BrimItem& candidate) { return candidate.m_defIdForMintableLE == edition.m_defId; });
    return sources.empty() ? nullptr : sources.front();
}

}  // namespace

void TrainingIngredients::Serialise(KW::DictSerialiser& s) {
    s.Serialise("item_ids", m_playerItems);
    s.Serialise("resources", m_resources);
}

// m_levelIncrease is not among these fields, so serialising leaves it as it was.
void TrainingSlotData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("slot_id", m_slotId);
    s.Serialise("collect_ts", m_finishTs);
    s.Serialise("state", m_state);
    s.Serialise("upgrade_type", m_trainingType);
    s.Serialise("can_quick_train", m_canQuickTrain);
    s.Serialise("quick_train_cost", m_quickTrainCost);
    s.Serialise("ingredients", m_ingredients);
    s.Serialise("target_level", m_targetLevel);
    s.Serialise("target_id", m_itemId);
}

bool TrainingSlotData::IsFree() const {
    using enum eTrainingSlotState;
    // Locked, InProgress and RewardsReady are the states that keep a slot occupied.
    return m_state == None || m_state == Succeeded || m_state == Failed;
}

bool TrainingSlotData::CanQuickTrain() const {
    return m_canQuickTrain && TrainingParams::Instance()->QuickTrainEnabled;
}

bool TrainingSlotData::HasPlayerItem() const {
    return !m_itemId.empty() && (PlayerData::GetRoster()->FindItem(m_itemId) ||
                                 BrimPlayerDefinitionLibrary::Instance()->HasDefinition(m_itemId));
}

Engine::Ref<BrimPlayerItem> TrainingSlotData::GetPlayerItem() const {
    if (m_itemId.empty()) return nullptr;
    // The roster comes first, so an owned card is returned as it is, at its own level and not at
    // m_targetLevel.
    if (Engine::Ref<BrimPlayerItem> owned = PlayerData::GetRoster()->FindItem(m_itemId)) return owned;
    Engine::Ref<BrimItem> definition = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(m_itemId);
    if (!definition) return nullptr;
    // When a mint's id names an `le` definition, the card that mints into it is shown instead; if
    // there is none, the edition itself stays.
    if (m_trainingType == eTrainingType::Mint && definition->ItemType() == BrimItem::eItemType::le) {
        if (const Engine::Ref<BrimItem> source = MintSourceOf(*definition)) definition = source;
    }
    // Works on a clone, so the level is not set on the library's shared definition.
    return definition->CloneAtLevel(m_targetLevel).As<BrimPlayerItem>();
}

void TrainingSlotData::ClearStateToNone() {
    m_itemId.clear();
    m_state = eTrainingSlotState::None;
    m_targetLevel = m_levelIncrease = 0;
    m_canQuickTrain = false;
    m_finishTs = 0;
    // Raised last, so that listeners find the slot already empty.
    PlayerData::GetTrainingData()->m_onTrainingSlotDataSet.Raise();
}

}  // namespace Brim
