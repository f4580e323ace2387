/*
 * Turns resource balances, cards and blueprints into the ordered entries of a training list.
 * Resources and Feeders make the entries, Bucketed regroups them without disturbing the order
 * inside a group, and Joined puts the lists together under an optional cap. The non-static
 * builders also pass fresh resource entries through the current picks, if there are any, so that
 * amounts already chosen carry over. The static ones leave the picks alone.
 */
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"

#include <algorithm>
#include <span>

#include "engine/platform/Culture.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"

namespace Brim {

using Engine::Make;
using Engine::Ref;

namespace {

using eItemType = BrimItem::eItemType;
using Entries = TrainPlayerInventoryBuilder::Entries;
using Card = TrainPlayerInventoryBuilder::Card;
using Pool = TrainPlayerInventoryBuilder::Pool;

/// The edition whose cards all sort as commons.
constexpr int kUnrankedEdition = 1;

// The entries follow the order of the given types. NUM is skipped before its balance is looked up,
// and a type with nothing left gets no entry, so the result may be empty.
Entries Resources(std::span<const eResourceType> types, eTrainingType trainingType) {
    Entries entries;
    for (const eResourceType type : types) {
        if (type == eResourceType::NUM || PlayerData::GetResources()->GetResource(type) <= 0) continue;
        entries.push_back(Make<TrainPlayerWidgetData>(type, trainingType));
    }
    return entries;
}

Entries RankUpTokens() { return Resources(PlayerResources::RANK_UP_TOKENS, eTrainingType::RankUp); }

/// The cards, and then the blueprints.
Entries Feeders(const Card& player, const Pool& pool, const InventoryFilter& filter, eTrainingType type) {
    Entries entries;
    // Takes the filtered items by value, so erasing and sorting touch only this copy. Cards and
    // blueprints go through it separately, which keeps all blueprints behind the cards even though
    // their type sorts between nat and le.
    const auto add = [&](auto items) {
        // The player is dereferenced only for a rank-up, which is why a level-up may pass null.
        std::erase_if(items,
                      [&](const auto& item) { return type == eTrainingType::RankUp && !player->IsSibling(*item); });
        std::ranges::stable_sort(
            items, [](const auto& a, const auto& b) { return TrainPlayerInventoryBuilder::SortDelegate(*a, *b) < 0; });
        for (const auto& item : items) entries.push_back(Make<TrainPlayerWidgetData>(player, item, type));
    };
    add(filter.ApplyFilters(pool.cards));
    add(filter.ApplyFilters(pool.blueprints));
    return entries;
}

Entries Joined(Entries first, const Entries& rest, int maxItems = std::numeric_limits<int>::max()) {
    // Only the second list is ever cut. With a cap of 5, a first list of 2 takes up to 3 more; a
    // first list of 7 gives -2, which is clamped to 0, and all 7 stay.
    const auto room = std::clamp<std::ptrdiff_t>(maxItems - std::ssize(first), 0, std::ssize(rest));
    first.insert(first.end(), rest.begin(), rest.begin() + room);
    return first;
}

// One reason is enough. The result only moves a card back within its group and never removes it
// from a list.
bool IsImportant(const Ref<BrimItem>& card) {
    return TrainPlayerSettingsFilter::HasSynergy(*card) ||
           PlayerData::GetTeamData()->PlayerInLineups().contains(card->m_id) ||
           TrainPlayerWidgetData::AppliesEventBonus(card);
}

/// Orders the entries by bucket, keeping their order within each.
template <class BucketOf>
Entries Bucketed(const Entries& entries, BucketOf bucketOf) {
    // A multimap keeps equal keys in the order they were inserted, so a list that was sorted
    // weakest first stays so inside each bucket. An unordered container would lose that.
    std::multimap<std::invoke_result_t<BucketOf, const TrainPlayerWidgetData&>, Ref<TrainPlayerWidgetData>> buckets;
    for (const Ref<TrainPlayerWidgetData>& entry : entries) buckets.emplace(bucketOf(*entry), entry);
    Entries ordered;
    for (const auto& [bucket, entry] : buckets) ordered.push_back(entry);
    return ordered;
}

/// Tradable cards go last; within each half, other editions; within those, important cards. Tokens follow the first
/// bucket of the untradable half, and blueprints that of the tradable half.
auto RankUpBucket(const BrimItem& player, const TrainPlayerWidgetData& entry) {
    // The order of the enumerators is the sort order: Filler has to stay between the other two for
    // tokens and blueprints to land after the unimportant cards and before the important ones.
    enum ePlace { Unimportant, Filler, Important };
    const Ref<BrimItem>& card = entry.PlayerItem();
    // Tokens have no card, so this must come before the card is read. For a player of edition 4,
    // an unimportant nat card of edition 4 gets (false, false, Unimportant), a token (false,
    // false, Filler), a blueprint (true, false, Filler) and an le card of edition 5 from a lineup
    // (true, true, Important), which is also their order in the list.
    if (!card || card->m_isBlueprint) return std::tuple(entry.HasPlayerItem(), false, Filler);
    return std::tuple(card->ItemType() == eItemType::le, card->m_playerEdition != player.m_playerEdition,
                      IsImportant(card) ? Important : Unimportant);
}

}  // namespace

// The entries are shared references, so the amounts set on them show in the returned list as well.
Entries TrainPlayerInventoryBuilder::WithSelection(Entries resources) const {
    if (m_inventorySelecter) ReplaceCurrentlySelectedResources(resources);
    return resources;
}

void TrainPlayerInventoryBuilder::ReplaceCurrentlySelectedResources(const Entries& resourceWidgets) const {
    if (!m_inventorySelecter) return;
    for (const Ref<TrainPlayerWidgetData>& fresh : resourceWidgets) {
        const TrainingPick pick{fresh};
        const auto& picks = m_inventorySelecter->CurrentlySelected();
        const auto old = std::ranges::find(picks, pick);
        if (old == picks.end() || old->entry == fresh) continue;
        // The balance may have fallen since the amount was picked.
        fresh->SetResourceCount(std::min(old->entry->ResourceCount(), fresh->MaxResourceCount));
        // The picked amount has to be read before this, because the toggle takes the old pick out
        // of the very list that the iterator points into. If 30 were picked and the fresh entry
        // allows 20, the new pick holds 20.
        m_inventorySelecter->ToggleSelection(*old, false);
        m_inventorySelecter->ToggleSelection(pick, false);
    }
}

Entries TrainPlayerInventoryBuilder::GetPlayerLevelUpResources(const BrimPlayerItem& player) const {
    const eResourceType types[] = {eResourceType::training_wild,
                                   UpgradePlayerParams::RoleToTrainingResource(player.Role)};
    return WithSelection(Resources(types, eTrainingType::LevelUp));
}

Entries TrainPlayerInventoryBuilder::BuildMintInventory(const BrimPlayerItem& player) const {
    const std::span<const eResourceType> tokens = PlayerResources::MINTING_TOKENS;
    // The rarity serves as the index of the first usable token. With five kinds of token, rarity 2
    // leaves the last three; the clamp turns a rarity past the end into an empty list instead of
    // an invalid subspan.
    return WithSelection(Resources(tokens.subspan(std::min(static_cast<std::size_t>(player.m_rarity), tokens.size())),
                                   eTrainingType::Mint));
}

Entries TrainPlayerInventoryBuilder::BuildLightCXPInventory(const Pool& pool, const InventoryFilter& filter) {
    // No player is needed because a level-up does not ask for siblings, so one such list can serve
    // any card.
    return Feeders(nullptr, pool, filter, eTrainingType::LevelUp);
}

Entries TrainPlayerInventoryBuilder::BuildLightCXPInventoryCapped(const Card& player, const Pool& pool,
                                                                  const InventoryFilter& filter, int maxItems) const {
    return Joined(GetPlayerLevelUpResources(*player), BuildLightCXPInventory(pool, filter), maxItems);
}

Entries TrainPlayerInventoryBuilder::BuildCXPInventory(const Card& player, const Pool& pool,
                                                       const InventoryFilter& filter) const {
    const auto bucket = [](const TrainPlayerWidgetData& entry) {
        const Ref<BrimItem>& card = entry.PlayerItem();
        // Gives the order nat, important nat, blueprint, le, important le. Types without a
        // priority have -1, which is raised to 0 so that they share the buckets of the nat cards.
        return std::pair(std::max(GetItemTypePriorityOrder(card->ItemType()), 0),
                         !card->m_isBlueprint && IsImportant(card));
    };
    // The resources are joined after the bucketing, since the bucket function dereferences the
    // card of each entry and a resource has none.
    return Joined(GetPlayerLevelUpResources(*player), Bucketed(BuildLightCXPInventory(pool, filter), bucket));
}

Entries TrainPlayerInventoryBuilder::BuildLightRXPInventory(const Card& player, const Pool& pool,
                                                            const InventoryFilter& filter) const {
    return Joined(WithSelection(RankUpTokens()), Feeders(player, pool, filter, eTrainingType::RankUp));
}

Entries TrainPlayerInventoryBuilder::BuildLightRXPInventoryCapped(const Card& player, const Pool& pool,
                                                                  const InventoryFilter& filter, int maxItems) const {
    return Joined(WithSelection(RankUpTokens()), Feeders(player, pool, filter, eTrainingType::RankUp), maxItems);
}

Entries TrainPlayerInventoryBuilder::StreamRXPInventory(const Card& player, const Pool& pool,
                                                        const InventoryFilter& filter) {
    return Bucketed(Joined(RankUpTokens(), Feeders(player, pool, filter, eTrainingType::RankUp)),
                    [&](const TrainPlayerWidgetData& entry) { return RankUpBucket(*player, entry); });
}

Entries TrainPlayerInventoryBuilder::BuildRXPInventory(const Card& player, const Pool& pool,
                                                       const InventoryFilter& filter) const {
    // False sorts before true, so the tokens move to the front while the cards keep the order of
    // the stream.
    Entries ordered = Bucketed(StreamRXPInventory(player, pool, filter),
                               [](const TrainPlayerWidgetData& entry) { return entry.HasPlayerItem(); });
    const auto cards = std::ranges::find_if(ordered, [](const auto& entry) { return entry->HasPlayerItem(); });
    // Only the tokens before the first card are matched with the picks, since the swap sets
    // resource amounts. Without any card the range runs to the end of the list.
    ReplaceCurrentlySelectedResources({ordered.begin(), cards});
    return ordered;
}

// Lower values are given up first. Types outside the three listed get -1 and so sort ahead of nat
// cards.
int TrainPlayerInventoryBuilder::GetItemTypePriorityOrder(eItemType itemType) {
    switch (itemType) {
        case eItemType::nat: return 0;
        case eItemType::blueprint: return 1;
        case eItemType::le: return 2;
        default: return -1;
    }
}

// The tuples compare from left to right: type decides first, then power, then rarity. A nat card
// of power 900 therefore comes before an le card of power 100, and rarity matters only when type
// and power are equal.
int TrainPlayerInventoryBuilder::SortDelegate(const BrimItem& a, const BrimItem& b) {
    const auto worth = [](const BrimItem& card) {
        const BrimItem::eRarity rarity =
            card.m_playerEdition == kUnrankedEdition ? BrimItem::eRarity::common : card.m_rarity;
        return std::tuple(GetItemTypePriorityOrder(card.ItemType()), card.TotalPower, rarity);
    };
    if (worth(a) != worth(b)) return worth(a) < worth(b) ? -1 : 1;
    // The texts settle ties in worth under the rules of the current culture, so the order of such
    // cards can differ between languages. Zero means that all of them match too, and the stable
    // sort then keeps the incoming order.
    for (const auto text : {&BrimItem::m_secondName, &BrimItem::m_firstName, &BrimItem::m_defId}) {
        if (const int order = Engine::Culture::Current().Compare(a.*text, b.*text)) return order;
    }
    return 0;
}

}  // namespace Brim
