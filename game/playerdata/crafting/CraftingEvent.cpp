/*
 * Reads crafting events from the server and works out what the player can supply for them. An
 * ingredient is either an amount of a resource or cards that pass a filter, and each kind has its
 * own affordability check, which stores its answer in HasIngredientCost. Serialise copies the
 * event's id into its ingredients, since the card check needs it to find the player's progress and
 * leave out cards chosen for other ingredients. GetAvailableIngredientCount runs both checks over
 * the whole recipe. Which events were already seen is kept in the player's local preferences.
 */
#include "game/playerdata/crafting/CraftingEvent.h"

#include <algorithm>
#include <unordered_set>

#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

using Engine::Ref;

namespace {

constexpr std::string_view kSeenEventsKey = "crafting::seen_events";
constexpr int kStockWhenUncounted = 10000;

std::vector<std::string> SeenEvents() {
    std::vector<std::string> ids;
    KW::PerPlayerPrefs::GetStringList(kSeenEventsKey, ids);
    return ids;
}

CraftingEvent::Cards BlueprintsThenRoster() {
    const auto& blueprints = PlayerData::GetBlueprints()->Items();
    const auto& roster = PlayerData::GetRoster()->Items();
    CraftingEvent::Cards cards(blueprints.begin(), blueprints.end());
    cards.insert(cards.end(), roster.begin(), roster.end());
    return cards;
}

}  // namespace

void CraftingEvent::Ingredient::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", Id);
    s.Serialise("type", IngredientType);
    s.Serialise("num", ValueRequired);
    s.Serialise("resource_type", m_resourceType);
    s.Serialise("mp_config", m_mpConfig);
    s.Serialise("points", Points);
    // The query is read for card ingredients only and is never written back.
    if (s.IsWriting() || IngredientType != eIngredientType::player_sql) return;

    std::string sql;
    s.Serialise("sql", sql);
    // A query that cannot be parsed is logged rather than thrown, so the rest of the event still
    // loads. Filter then keeps its former value, empty on a new ingredient.
    try {
        Filter = Engine::Make<RosterFilter>(sql);
    } catch (const std::exception& error) {
        KW::Debug::LogError("Failed to create roster filter for crafting event ingredient: " + Id + " " + error.what());
    }
}

// The type is written even when the answer is false, so callers must check the result before using
// it.
bool CraftingEvent::Ingredient::TryGetResourceType(eResourceType& type) const {
    type = m_resourceType;
    return IngredientType == eIngredientType::resource;
}

bool CraftingEvent::Ingredient::TryGetMpConfig(MarketplaceConfig& preset) const {
    preset = m_mpConfig;
    return IngredientType == eIngredientType::player_sql;
}

bool CraftingEvent::Ingredient::CanAffordResource() {
    // NUM marks a resource type that was never set; it counts as unaffordable and is not looked
    // up.
    return HasIngredientCost = m_resourceType != eResourceType::NUM &&
                               PlayerData::GetResources()->GetResource(m_resourceType) >= ValueRequired;
}

bool CraftingEvent::Ingredient::CanAffordPlayers(const Cards& inventory, Cards& candidates) {
    InventoryFilter filter;
    filter.Init(m_mpConfig);
    candidates = filter.ApplyFilters(inventory);
    // Without a progress record nothing has been chosen yet, so no candidate is removed.
    if (const Ref<CraftingProgress> progress = PlayerData::GetCraftingData()->GetProgressData(EventId)) {
        std::erase_if(candidates,
                      [&](const Ref<BrimItem>& card) { return progress->IsChosenElsewhere(card->m_id, Id); });
    }
    return HasIngredientCost = !candidates.empty();
}

void CraftingEvent::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", Id);
    s.Serialise("def_id", DefId);
    s.Serialise("rewards", Rewards);
    s.Serialise("total_stock", TotalStock);
    s.Serialise("bought_stock", BoughtStock);
    s.Serialise("start_ts", StartTs);
    s.Serialise("finish_ts", FinishTs);
    s.Serialise("priority", Priority);
    s.Serialise("ingredients", Ingredients);
    s.Serialise("tab", Tab);
    s.Serialise("programs", Programs);
    s.Serialise("per_player_stock", PerPlayerStock);
    if (s.IsWriting()) return;
    for (Ingredient& ingredient : Ingredients) ingredient.EventId = Id;
    // Must follow the reading of Id, which is looked up among the seen events.
    IsNew = std::ranges::count(SeenEvents(), Id) == 0;
}

bool CraftingEvent::Active() const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // The start is included and the finish is not: with 100 and 200, the event is open at 100 and
    // closed at 200.
    return StartTs <= now && now < FinishTs;
}

// A total below 1 means that stock is not counted, and a large fixed number stands in. A total of
// 50 with 20 bought leaves 30.
int CraftingEvent::RemainingStock() const { return TotalStock < 1 ? kStockWhenUncounted : TotalStock - BoughtStock; }

bool CraftingEvent::IsInProgram(const std::string& programId) const {
    return std::ranges::count(Programs, programId) > 0;
}

void CraftingEvent::SetSeen() {
    std::vector<std::string> seen = SeenEvents();
    if (std::ranges::count(seen, Id) == 0) seen.push_back(Id);
    KW::PerPlayerPrefs::SetStringList(kSeenEventsKey, seen);
    IsNew = false;
}

int CraftingEvent::CountOfPlayerIngredients() const {
    return static_cast<int>(std::ranges::count(Ingredients, eIngredientType::player_sql, &Ingredient::IngredientType));
}

void CraftingEvent::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    for (const Ingredient& ingredient : Ingredients) {
        eResourceType type{};
        if (ingredient.TryGetResourceType(type) && std::ranges::count(resourceTypes, type) == 0)
            resourceTypes.push_back(type);
    }
}

// Not const, because the checks refresh HasIngredientCost on each ingredient along the way.
int CraftingEvent::GetAvailableIngredientCount() {
    const Cards inventory = BlueprintsThenRoster();
    int resources = 0;
    std::vector<Cards> candidatesByIngredient;
    for (Ingredient& ingredient : Ingredients) {
        if (ingredient.IngredientType == eIngredientType::resource) {
            resources += ingredient.CanAffordResource();
        } else {
            ingredient.CanAffordPlayers(inventory, candidatesByIngredient.emplace_back());
        }
    }

    // The ingredient with the fewest candidates claims first.
    std::ranges::stable_sort(candidatesByIngredient, {}, [](const Cards& cards) { return cards.size(); });
    // Example: one ingredient fits cards A and B, another fits only A. The second goes first and
    // takes A, the first takes B, and both count. In recipe order the first could take A and leave
    // the second with nothing.
    std::unordered_set<Ref<BrimItem>> claimed;
    for (const Cards& candidates : candidatesByIngredient) {
        const auto free =
            std::ranges::find_if(candidates, [&](const Ref<BrimItem>& card) { return !claimed.contains(card); });
        if (free != candidates.end()) claimed.insert(*free);
    }
    // Each supplied card ingredient claimed exactly one distinct card, so the size of the set is
    // their number.
    return resources + static_cast<int>(claimed.size());
}

}  // namespace Brim
