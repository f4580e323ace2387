// The training slots: a card trains in one, fed by other cards and resources, and its new level is collected once
// the slot's time is up. The crafting events that a player is told of.

#include <algorithm>

#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/TrainingSlotData.h"
#include "localserver/features/Training.h"

#include "localserver/Feature.h"
#include "localserver/features/Notifications.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

using Engine::Dictionary;
using Engine::List;
using Engine::Ref;
using eState = eTrainingSlotState;

constexpr const char* kSlotsDocument = "training";

/// The points that a level-up brought beyond what its levels needed, which the card keeps towards the next.
constexpr const char* kSurplus = "surplus_xp";

int SlotCount() { return static_cast<int>(std::ssize(TrainingParams::Instance()->m_trainingSlots)); }

/// A new account has its first slot open, and the others to buy.
void OpenSlots(Request& request) {
    List slots;
    for (int id = 0; id < SlotCount(); ++id) {
        TrainingSlotData slot;
        slot.m_slotId = id;
        slot.m_state = id == 0 ? eState::None : eState::Locked;
        slots.Add(ToDictionary(slot));
    }
    request.Player().Replace(kSlotsDocument, {{"slots", slots}});
}

List StoredSlots(Request& request) {
    Dictionary training = request.Player().Document(kSlotsDocument);
    if (training.Get("slots").IsNull()) {
        OpenSlots(request);
        training = request.Player().Document(kSlotsDocument);
    }
    return ListIn(training, "slots");
}

/// Rejects an id that the game does not offer.
Dictionary StoredSlot(Request& request, int slotId) {
    const List slots = StoredSlots(request);
    if (slotId < 0 || slotId >= slots.Count()) Reject("There is no training slot " + std::to_string(slotId));
    return slots.At(slotId).AsDictionary();
}

Ref<TrainingSlotData> Read(const Dictionary& stored) {
    const auto slot = Engine::Make<TrainingSlotData>();
    ReadInto(*slot, stored);
    return slot;
}

void Store(Dictionary& stored, TrainingSlotData& slot) {
    for (const auto& [key, value] : ToDictionary(slot)) stored.Set(key, value);
}

/// A training whose time is up has its rewards ready.
void SettleTimers(Request& request) {
    for (const Value& entry : StoredSlots(request)) {
        Dictionary stored = entry.AsDictionary();
        const Ref<TrainingSlotData> slot = Read(stored);
        if (slot->m_state != eState::InProgress || slot->m_finishTs > request.Now()) continue;
        slot->m_state = eState::RewardsReady;
        Store(stored, *slot);
    }
}

/// The client is never told of the surplus, which is the server's own bookkeeping.
Dictionary Sent(const Dictionary& stored) {
    Dictionary sent;
    for (const auto& [key, value] : stored)
        if (key != kSurplus) sent.Set(key, value);
    return sent;
}

/// The player hears when a training ends, unless it has ended already.
void NotifyOfEnd(Request& request, const Dictionary& stored) {
    const Ref<TrainingSlotData> slot = Read(stored);
    const std::string id = "training_slot_" + std::to_string(slot->m_slotId) + "_";
    if (slot->m_state == eState::InProgress && slot->m_finishTs > request.Now())
        Notify(request, id, "Training", slot->m_finishTs);
    else
        CancelNotifications(request, id);
}

void SendSlots(Request& request) {
    SettleTimers(request);
    List slots;
    for (const Value& stored : StoredSlots(request)) {
        slots.Add(Sent(stored.AsDictionary()));
        if (Read(stored.AsDictionary())->m_state == eState::InProgress) NotifyOfEnd(request, stored.AsDictionary());
    }
    request.Command("setAllTrainingSlotProgress", Dictionary{{"all_slots", slots}});
}

void SendSlot(Request& request, const Dictionary& stored) {
    request.Command("setTrainingProgress", Sent(stored));
    NotifyOfEnd(request, stored);
}

/// The cards that any slot holds, trained or fed, until it is emptied again.
std::vector<std::string> BusyCards(Request& request) {
    std::vector<std::string> ids;
    for (const Value& entry : StoredSlots(request)) {
        const Ref<TrainingSlotData> slot = Read(entry.AsDictionary());
        if (slot->m_state != eState::InProgress && slot->m_state != eState::RewardsReady) continue;
        ids.push_back(slot->m_itemId);
    }
    return ids;
}

struct Feeders {
    std::vector<Ref<BrimItem>> cards;
    ResourceCollection resources;
    int xp = 0;
};

/// Each card or blueprint once, owned, free and not the trained one; each resource amount non-negative. A rank-up takes
/// only other cards of the same athlete.
Feeders ReadFeeders(Request& request, const TrainingIngredients& ingredients, const Ref<BrimPlayerItem>& target,
                    eTrainingType type) {
    Feeders feeders;
    const std::vector<std::string> busy = BusyCards(request);
    for (const std::string& id : ingredients.m_playerItems) {
        if (id == target->m_id) Reject("A card cannot train on itself");
        if (std::ranges::count(busy, id) > 0) Decline("INGREDIENT_IN_USE");
        const Ref<BrimItem> card = FindOwnedItem(request.Player(), id);
        if (!card) Reject("The player has no card " + id);
        if (std::ranges::any_of(feeders.cards, [&](const Ref<BrimItem>& fed) { return fed->m_id == id; }))
            Reject("The card " + id + " is fed twice");
        if (card->m_lockedByPlayer) Decline("INGREDIENT_LOCKED");
        if (type == eTrainingType::RankUp && !target->IsSibling(*card)) Reject("The card " + id + " is another's");
        feeders.cards.push_back(card);
        feeders.xp += TrainingParams::Instance()->ConvertToXP(*card, target, type);
    }
    for (const auto& [resource, amount] : ingredients.m_resources) {
        if (amount < 0) Reject("A negative amount of " + std::string(Engine::EnumName(resource)));
        if (amount == 0) continue;
        feeders.resources.AddResource(resource, amount);
        feeders.xp += TrainingParams::Instance()->ConvertToXP(resource, amount, type);
    }
    return feeders;
}

/// The points that take the card up so many levels, counted from its own.
int RequiredCXP(const BrimPlayerItem& card, int levels) {
    int required = 0;
    for (int step = 0; step < levels; ++step)
        required += TrainingParams::Instance()->GetRequiredCXPForLevel(card.m_rarity, card.m_level + step);
    return required;
}

/// Spends the price and the ingredients, and sets the slot's clock going.
void Begin(Request& request, Dictionary& stored, const Ref<BrimPlayerItem>& card, const Feeders& feeders,
           const TrainingIngredients& ingredients, eTrainingType type, int levels) {
    ResourceCollection price =
        TrainingParams::Instance()->GetTraininingCost(card->m_level, card->m_level + levels, card->m_rarity);
    price.AddResources(feeders.resources);
    Wallet(request).Spend(price, "training");
    std::vector<std::string> fed;
    for (const auto& feeder : feeders.cards) {
        if (feeder->m_isBlueprint) {
            RemoveItem(request, feeder->ID());
        } else {
            fed.push_back(feeder->ID());
        }
    }
    if (!fed.empty()) RemoveCards(request, fed);

    TrainingSlotData slot;
    slot.m_slotId = stored.Get("slot_id").ToInt();
    slot.m_state = eState::InProgress;
    slot.m_trainingType = type;
    slot.m_itemId = card->m_id;
    slot.m_targetLevel = card->m_level + levels;
    slot.m_ingredients = ingredients;
    slot.m_finishTs = request.Now() + TrainingParams::Instance()->GetWaitTimeForTraining(*card, feeders.cards);
    Store(stored, slot);
}

Ref<BrimPlayerItem> TrainedCard(Request& request) {
    const Ref<BrimPlayerItem> card = OwnedCard(request, request.Text("target_id"));
    if (IsInTraining(request, card->m_id)) Decline("PLAYER_IN_TRAINING");
    return card;
}

/// The server works out the price and the points itself; the client's figures are only for show.
void StartLevelUp(Request& request, Dictionary& stored, const TrainingIngredients& ingredients) {
    const Ref<BrimPlayerItem> card = TrainedCard(request);
    const int levels = request.Field<int>("levels_to_train");
    if (levels < 1) Reject("A level-up takes at least one level");
    if (card->m_level + levels >= card->GetNextRankUpLevel()) Decline("LEVEL_CAP");

    const Feeders feeders = ReadFeeders(request, ingredients, card, eTrainingType::LevelUp);
    const int available = feeders.xp + card->m_xp;
    const int required = RequiredCXP(*card, levels);
    if (available < required) Decline("NOT_ENOUGH_XP");
    Begin(request, stored, card, feeders, ingredients, eTrainingType::LevelUp, levels);
    stored.Set(kSurplus, available - required);
}

/// One level past the rank-up level. The card keeps the level-up points it holds.
void StartRankUp(Request& request, Dictionary& stored, const TrainingIngredients& ingredients) {
    const Ref<BrimPlayerItem> card = TrainedCard(request);
    if (!card->IsRankUpLevel()) Decline("NOT_AT_RANK_UP");
    const Feeders feeders = ReadFeeders(request, ingredients, card, eTrainingType::RankUp);
    if (feeders.xp < TrainingParams::Instance()->GetRequiredRXPForRank(card->m_rarity, card->GetNextRank()))
        Decline("NOT_ENOUGH_XP");
    Begin(request, stored, card, feeders, ingredients, eTrainingType::RankUp, 1);
    stored.Set(kSurplus, card->m_xp);
}

/// The mint tokens of the card's own rarity or higher, and enough of their points for its rarity.
ResourceCollection MintTokens(const TrainingIngredients& ingredients, const BrimPlayerItem& card) {
    const auto& tokens = PlayerResources::MINTING_TOKENS;
    ResourceCollection paid;
    int mxp = 0;
    for (const auto& [resource, amount] : ingredients.m_resources) {
        if (amount < 0) Reject("A negative amount of " + std::string(Engine::EnumName(resource)));
        if (amount == 0) continue;
        const auto token = std::ranges::find(tokens, resource);
        if (token == tokens.end() || token - tokens.begin() < static_cast<std::ptrdiff_t>(card.m_rarity))
            Reject(std::string(Engine::EnumName(resource)) + " cannot mint this card");
        paid.AddResource(resource, amount);
        mxp += TrainingParams::Instance()->ConvertToXP(resource, amount, eTrainingType::Mint);
    }
    if (mxp < TrainingParams::Instance()->GetRequiredMXPForMint(card.m_rarity)) Decline("NOT_ENOUGH_XP");
    return paid;
}

/// The card goes into the slot and comes out as its limited edition, at its own level.
void StartMint(Request& request, Dictionary& stored, const TrainingIngredients& ingredients) {
    // A mint names the card's definition; the card itself is its one ingredient card.
    if (ingredients.m_playerItems.size() != 1) Reject("A mint takes the card that it mints, and tokens");
    const Ref<BrimPlayerItem> card = OwnedCard(request, ingredients.m_playerItems.front());
    if (card->m_defId != request.Text("target_id")) Reject("The card to mint is of another definition");
    if (IsInTraining(request, card->m_id)) Decline("PLAYER_IN_TRAINING");
    if (!card->Mintable()) Decline("NOT_MINTABLE");

    ResourceCollection price = TrainingParams::Instance()->m_mintingCost;
    price.AddResources(MintTokens(ingredients, *card));
    Wallet(request).Spend(price, "minting");
    RemoveCards(request, {card->m_id});

    TrainingSlotData slot;
    slot.m_slotId = stored.Get("slot_id").ToInt();
    slot.m_state = eState::InProgress;
    slot.m_trainingType = eTrainingType::Mint;
    slot.m_itemId = card->m_defIdForMintableLE;
    slot.m_targetLevel = card->m_level;
    slot.m_ingredients = ingredients;
    slot.m_finishTs = request.Now() + TrainingParams::Instance()->GetWaitTimeForTraining(*card, {});
    Store(stored, slot);
}

void StartTraining(Request& request) {
    SettleTimers(request);
    Dictionary stored = StoredSlot(request, request.Field<int>("slot_id"));
    if (!Read(stored)->IsFree()) Decline("SLOT_NOT_FREE");

    TrainingIngredients ingredients;
    ReadSent(ingredients, request.Field<Dictionary>("ingredients"));
    switch (request.Field<eTrainingType>("upgrade_type")) {
        case eTrainingType::LevelUp: StartLevelUp(request, stored, ingredients); break;
        case eTrainingType::RankUp: StartRankUp(request, stored, ingredients); break;
        case eTrainingType::Mint: StartMint(request, stored, ingredients); break;
        default: Decline("UNSUPPORTED_TRAINING");
    }
    SendSlot(request, stored);
    request.Reply({{"status", "Success"}});
}

void CollectTrainingRewards(Request& request) {
    SettleTimers(request);
    Dictionary stored = StoredSlot(request, request.Field<int>("slot_id"));
    const Ref<TrainingSlotData> slot = Read(stored);
    if (slot->m_state != eState::RewardsReady) Decline("NOT_READY");

    Ref<BrimItem> card;
    if (slot->m_trainingType == eTrainingType::Mint) {
        // The minted edition is a new card; the one that went in was spent when the training began.
        card = AddCards(request, {slot->m_itemId}, slot->m_targetLevel).front();
    } else if (const Ref<BrimPlayerItem> trained = RosterOf(request.Player()).FindItem(slot->m_itemId)) {
        trained->m_level = slot->m_targetLevel;
        trained->m_xp = stored.Get(kSurplus).ToInt();
        UpdateCards(request, {trained});
        card = trained;
    }
    // A card that went while it trained leaves nothing to collect, and an empty slot.
    slot->m_state = card ? eState::Succeeded : eState::None;
    Store(stored, *slot);
    stored.Set(kSurplus, 0);
    SendSlot(request, stored);
    request.Reply({{"status", "Success"}});
}

/// Slots open in order, each at its own price.
void UnlockTrainingSlot(Request& request) {
    const int slotId = request.Field<int>("slot_id");
    Dictionary stored = StoredSlot(request, slotId);
    const Ref<TrainingSlotData> slot = Read(stored);
    if (slot->m_state != eState::Locked) Decline("ALREADY_UNLOCKED");
    if (slotId > 0 && Read(StoredSlot(request, slotId - 1))->m_state == eState::Locked) Decline("NOT_NEXT_SLOT");
    Wallet(request).Spend(TrainingParams::Instance()->GetTrainingSlot(slotId).m_cost, "training_slot");
    slot->m_state = eState::None;
    Store(stored, *slot);
    SendSlot(request, stored);
    request.Reply({{"status", "Success"}});
}

const Feature kTraining = Feature("training")
                              .OnNewAccount(OpenSlots)
                              .OnLogin(SendSlots)
                              .Handle("startTraining", StartTraining)
                              .Handle("collectTrainingRewards", CollectTrainingRewards)
                              .Handle("unlockTrainingSlot", UnlockTrainingSlot);

}  // namespace

bool IsInTraining(Request& request, const std::string& cardId) {
    return std::ranges::count(BusyCards(request), cardId) > 0;
}

void SkipTraining(Request& request, int slotId) {
    Dictionary stored = StoredSlot(request, slotId);
    const Ref<TrainingSlotData> slot = Read(stored);
    if (slot->m_state != eState::InProgress) Decline("NOT_TRAINING");
    slot->m_finishTs = request.Now();
    Store(stored, *slot);
    SettleTimers(request);
    SendSlot(request, stored);
}

}  // namespace Brim::LocalServer
