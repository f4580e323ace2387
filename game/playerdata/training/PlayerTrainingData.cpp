/*
 * Keeps a record for each training slot in a map by slot number, filled by two server commands
 * and, ahead of the server's answer, by TrainPlayer. Both commands go through
 * SerialiseTrainingSlot, which also raises m_trainingSlotsIndex, the mark that the free-slot and
 * unlocking code relies on. Searches through SlotsWhere run in ascending order, so those ending in
 * TakeFirst give the lowest matching slot. Several queries change state: reading a slot can add an
 * empty record, and looking up a card first clears slots whose card has gone.
 */
#include "game/playerdata/training/PlayerTrainingData.h"

#include <algorithm>

#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/TrainingRequests.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::ServerTransactionController;

namespace {

using eState = eTrainingSlotState;

/// Stands until the server's record arrives.
constexpr int kAssumedQuickTrainCash = 1000;

/// Far above any real one. Several queries walk every slot up to the highest unlocked.
constexpr int kHighestSlotId = 1000;

bool IsReady(const TrainingSlotData& slot) { return slot.m_state == eState::RewardsReady; }

// With no slots, `first` is set to null, so a caller's earlier value does not survive a failed
// search.
bool TakeFirst(const std::vector<PlayerTrainingData::Slot>& slots, PlayerTrainingData::Slot& first) {
    first = slots.empty() ? nullptr : slots.front();
    return !slots.empty();
}

// `more` must not be `ids` itself, since a vector cannot insert a range of its own elements.
void Append(std::vector<std::string>& ids, const std::vector<std::string>& more) {
    ids.insert(ids.end(), more.begin(), more.end());
}

}  // namespace

PlayerTrainingData::PlayerTrainingData() {
    ServerTransactionController::RegisterClientCommand("setTrainingProgress",
                                                       {this, &PlayerTrainingData::SetTrainingProgress});
    ServerTransactionController::RegisterClientCommand("setAllTrainingSlotProgress",
                                                       {this, &PlayerTrainingData::SetAllTrainingSlotProgress});
}

void PlayerTrainingData::SetTrainingProgress(const std::string& json) {
    KW::DictReader reader(json);
    SerialiseTrainingSlot(reader);
    m_onTrainingSlotDataSet.Raise();
}

void PlayerTrainingData::SetAllTrainingSlotProgress(const std::string& json) {
    // SerialiseTrainingSlot only ever raises the mark, so a full list has to start it again from
    // below slot 0.
    m_trainingSlotsIndex = -1;
    std::map<int, Slot> slots;
    KW::DictReader(json).IterateArray("all_slots", [&](int, KW::DictReader* reader) {
        if (!reader) return;
        // This updates the existing record if there is one, so whoever holds or listens to a slot
        // keeps the same object after the map is replaced. Slots absent from the list drop out
        // with the old map.
        const Slot slot = SerialiseTrainingSlot(*reader);
        slots[slot->m_slotId] = slot;
    });
    m_trainingSlots = std::move(slots);
    m_onTrainingSlotDataSet.Raise();
}

PlayerTrainingData::Slot PlayerTrainingData::SerialiseTrainingSlot(KW::DictReader& reader) {
    int slotId = -1;
    reader.Serialise("slot_id", slotId);
    // Checked before the lookup, which would otherwise add a record under the bad number.
    if (slotId > kHighestSlotId) throw ConversionError("There is no training slot " + std::to_string(slotId));
    const Slot slot = GetTrainingSlotData(slotId);
    slot->Serialise(reader);
    // Needs the card id and target level just read. A target of 12 for a card at level 10 gives an
    // increase of 2. If the roster lacks the card, both fields stay as they were.
    if (const Ref<BrimPlayerItem> card = PlayerData::GetRoster()->FindItem(slot->m_itemId)) {
        slot->m_levelIncrease = slot->m_targetLevel - card->m_level;
        slot->m_canQuickTrain = card->ItemType() != BrimItem::eItemType::le;
    }
    // With the mark at 2, an unlocked slot 3 moves it to 3, and slot 4 is then the next one told.
    // A locked slot leaves the mark alone.
    if (slot->m_state != eState::Locked) m_trainingSlotsIndex = std::max(m_trainingSlotsIndex, slot->m_slotId);

    slot->m_onSerialised.Raise();
    // The next slot may just have become the one that can be unlocked.
    const auto next = m_trainingSlots.find(m_trainingSlotsIndex + 1);
    if (next != m_trainingSlots.end()) next->second->m_onSerialised.Raise();
    return slot;
}

void PlayerTrainingData::TrainPlayer(int index, const Ref<BrimPlayerItem>& player, int levelIncrease,
                                     TrainingIngredients ingredients, const ResourceCollection& trainingCost,
                                     double duration, eTrainingType trainingType) {
    // `ingredients` is this method's own copy, so the minted card is added without touching the
    // caller's list.
    if (trainingType == eTrainingType::Mint && std::ranges::count(ingredients.m_playerItems, player->m_id) == 0) {
        ingredients.m_playerItems.push_back(player->m_id);
    }
    // What the slot held before, put back when the server refuses the start.
    const auto held = m_trainingSlots.find(index);
    const Slot before = held != m_trainingSlots.end() ? held->second : nullptr;
    // A new record, not the old one overwritten: `before` still points to the old one, which must
    // stay intact to be put back. The slot shows as in progress before the server has answered.
    TrainingSlotData& slot = *(m_trainingSlots[index] = Make<TrainingSlotData>());
    slot.m_slotId = index;
    slot.m_itemId = player->m_id;
    slot.m_state = eState::InProgress;
    slot.m_trainingType = trainingType;
    slot.m_finishTs = KW::SyncedTime::GetCurrentTimeInSeconds() + duration;
    slot.m_ingredients = ingredients;
    slot.m_targetLevel = player->m_level + levelIncrease;
    slot.m_levelIncrease = levelIncrease;
    slot.m_quickTrainCost.SetResource(eResourceType::cash, kAssumedQuickTrainCash);

    if (trainingType == eTrainingType::RankUp) {
        KW::Assert::Test(player->GetNextRankLevel() == player->m_level + 2, "Player not at correct level for Rank Up");
        // Changes only what the request says. The record above already has the full increase: a
        // card at level 10 passed with 2 keeps a target of 12, while the server is told 1.
        levelIncrease = 1;
    }
    const auto request =
        Make<StartTrainingLogic>(index, player, levelIncrease, ingredients, trainingType, trainingCost);
    request->Submit({this, [this, index, before, answered = Handle(request)] {
                         const bool started = answered->GetResult() == "Success";
                         // Any result other than "Success" counts as a refusal. The slot is
                         // restored before the events are raised, so listeners see its former
                         // state.
                         if (!started) {
                             if (before)
                                 m_trainingSlots[index] = before;
                             else
                                 m_trainingSlots.erase(index);
                             answered->Refund();
                             m_onTrainingSlotDataSet.Raise();
                             ClientLink::Get().messageRequested.Raise(answered->GetErrorMessage(), "TEXT_OK");
                         }
                         m_onTrainingStarted.Raise(started);
                     }});
}

// Asks for the slot just above the mark, which is slot 0 when the mark is -1. The mark itself
// moves only when the slot's record arrives.
void PlayerTrainingData::UnlockTrainingSlot() {
    const auto request =
        Make<GenericServerTransactionLogic>("unlockTrainingSlot", GenericServerTransactionLogic::ORDER_DEPENDENT);
    request->AddData("slot_id", m_trainingSlotsIndex + 1);
    request->Submit({this, [this] { m_onTrainingSlotUnlocked.Raise(); }});
}

void PlayerTrainingData::CollectTrainingRewards(int slotId) { Make<CollectTrainingRewardsLogic>(slotId)->Submit({}); }

// The map holds no null records, because a missing one is filled in here. That adds to the map's
// size, which AllSlotsUnlocked compares with the mark.
PlayerTrainingData::Slot PlayerTrainingData::GetTrainingSlotData(int index) {
    Slot& slot = m_trainingSlots[index];
    if (!slot) slot = Make<TrainingSlotData>();
    return slot;
}

// True when no slot is unlocked, as the loop then has nothing to look at. A slot in any state but
// None makes it false, even one whose training is over.
bool PlayerTrainingData::AllSlotsAvailable() {
    for (int index = 0; index <= m_trainingSlotsIndex; ++index) {
        if (GetTrainingSlotData(index)->m_state != eState::None) return false;
    }
    return true;
}

bool PlayerTrainingData::CanAffordNextUnlockableSlot() const {
    const TrainingParams& params = *TrainingParams::Instance();
    const int next = m_trainingSlotsIndex + 1;
    // The range test must precede the price lookup. With the mark at 2, slot 3 is priced only if
    // at least four slots are offered.
    return !AllSlotsUnlocked() && next < std::ssize(params.m_trainingSlots) &&
           PlayerData::GetResources()->CanAfford(params.GetTrainingSlot(next).m_cost);
}

// An id can appear twice: TrainPlayer lists a minted card among its own ingredients, so it is
// added both as the trained card and as an ingredient.
std::vector<std::string> PlayerTrainingData::PlayersInTraining() {
    ValidateSlots();
    std::vector<std::string> trained, minted;
    for (const auto& [index, slot] : m_trainingSlots) {
        if (slot->m_state == eState::None) continue;
        if (const Ref<BrimPlayerItem> card = slot->GetPlayerItem()) trained.push_back(card->m_id);
        if (slot->m_trainingType == eTrainingType::Mint) Append(minted, slot->m_ingredients.m_playerItems);
    }
    Append(trained, minted);
    return trained;
}

std::vector<std::string> PlayerTrainingData::IngredientPlayers() const {
    std::vector<std::string> ids;
    for (const auto& [index, slot] : m_trainingSlots) {
        if (slot->m_state != eState::None) Append(ids, slot->m_ingredients.m_playerItems);
    }
    return ids;
}

void PlayerTrainingData::ValidateSlots() {
    // Walks a copy of the map, so the loop stays valid even if clearing a slot leads to records
    // being added or removed. The copy shares the records, so the real slots are cleared.
    for (const auto& [index, slot] : std::map(m_trainingSlots)) {
        const bool isInUse = slot->m_state != eState::Locked && slot->m_state != eState::None;
        if (isInUse && !slot->HasPlayerItem()) slot->ClearStateToNone();
    }
}

PlayerTrainingData::Slot PlayerTrainingData::GetSlotByPlayer(const BrimItem& player) {
    // This call also validates the slots, so the loop below no longer meets one in use without its
    // card.
    if (std::ranges::count(PlayersInTraining(), player.m_id) == 0) return nullptr;
    for (const auto& [index, slot] : m_trainingSlots) {
        const bool isIngredient = std::ranges::count(slot->m_ingredients.m_playerItems, player.m_id) > 0;
        // The trained card is matched by object, not by id, so `player` must be the very object
        // that the slot returns; ingredients are matched by id.
        if (isIngredient || slot->GetPlayerItem() == &player) return slot;
    }
    return nullptr;
}

bool PlayerTrainingData::IsTiedUp(const BrimItem& player) {
    const Slot slot = GetSlotByPlayer(player);
    return slot && slot->m_state != eState::Succeeded;
}

// Covers the slots in the configuration, not those in the map, and makes empty records for any not
// yet received.
std::vector<PlayerTrainingData::Slot> PlayerTrainingData::SlotsWhere(
    FunctionRef<bool(const TrainingSlotData&)> matches) {
    std::vector<Slot> slots;
    for (int index = 0; index < std::ssize(TrainingParams::Instance()->m_trainingSlots); ++index) {
        if (const Slot slot = GetTrainingSlotData(index); matches(*slot)) slots.push_back(slot);
    }
    return slots;
}

std::vector<PlayerTrainingData::Slot> PlayerTrainingData::FreeSlots() {
    return SlotsWhere(
        [this](const TrainingSlotData& slot) { return slot.IsFree() && slot.m_slotId <= m_trainingSlotsIndex; });
}

bool PlayerTrainingData::TryGetFreeSlot(Slot& data, const Ref<BrimPlayerItem>& player) {
    data = player ? GetSlotByPlayer(*player) : nullptr;
    // When the card's own slot is busy, the result is false but `data` still holds that slot; no
    // other slot is tried.
    return data ? data->IsFree() : TakeFirst(FreeSlots(), data);
}

// Looks only at records already in the map and adds none, which lets it be const.
bool PlayerTrainingData::HasTrainingComplete() const {
    return std::ranges::any_of(m_trainingSlots, [](const auto& entry) { return IsReady(*entry.second); });
}

int PlayerTrainingData::RewardsToCollectCount() { return static_cast<int>(SlotsWhere(&IsReady).size()); }

bool PlayerTrainingData::TryGetFirstReward(Slot& data) { return TakeFirst(SlotsWhere(&IsReady), data); }

// Each slot is weighed against its own price, and the lowest number wins, not the cheapest. With
// 500 cash and prices of 1000, 400 and 300, the second slot is given.
bool PlayerTrainingData::TryGetQuickTrainSlot(Slot& data) {
    const auto canHurry = [](const TrainingSlotData& slot) {
        return slot.CanQuickTrain() && PlayerData::GetResources()->CanAfford(slot.m_quickTrainCost);
    };
    return TakeFirst(SlotsWhere(canHurry), data);
}

int PlayerTrainingData::CanTrainAgainCount() {
    const auto canGoOn = [](const TrainingSlotData& slot) {
        // A slot counts only if its training has succeeded, its card still exists and that card
        // can rise further. Three such slots with one card at its maximum level give 2.
        const Ref<BrimPlayerItem> card = slot.m_state == eState::Succeeded ? slot.GetPlayerItem() : nullptr;
        return card && !card->IsMaxLevel();
    };
    return static_cast<int>(SlotsWhere(canGoOn).size());
}

}  // namespace Brim
