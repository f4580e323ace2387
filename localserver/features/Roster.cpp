#include "localserver/features/Roster.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/cards/synergy/SynergyCalculator.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Training.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

using Engine::Make;
using Engine::Ref;
using Cards = TeamLineup::Cards;

/// A new account has a common card for every position, and these to swap in or train with.
constexpr eRole kSpareRoles[] = {eRole::rb, eRole::wr, eRole::te, eRole::ol, eRole::de, eRole::lb, eRole::cb};
/// It also has a rare card, which cannot be traded, of each of these.
constexpr eRole kRareRoles[] = {eRole::qb, eRole::wr};
/// A blueprint that is ready to fuse, when asked for, is of a player of this role.
constexpr eRole kFusingRole = eRole::lb;
constexpr std::uint64_t kFusingSeed = 7;

List Written(const Cards& cards) {
    const List items;
    for (const auto& card : cards) {
        // On top of what the card was read from, which has keys that only filters and the match look at.
        KW::DictWriter writer(card->Data.Copy());
        card->Serialise(writer);
        items.Add(writer.GetHashtable());
    }
    return items;
}

struct StoredRoster {
    void Serialise(KW::DictSerialiser& s) {
        s.Serialise("cards_made", cardsMade);
        List items = Written(inventory->Items());
        s.Serialise("items", items);
        if (s.IsReading())
            for (const Value& item : items) Add(item.AsDictionary());
    }

    /// A card that cannot be read, as one of an edition that the game data no longer has, is left out: the client
    /// could not read it either, and a log-in that sent it would fail for good.
    void Add(const Dictionary& card) {
        try {
            KW::DictReader reader(card);
            inventory->SerialiseItem(reader);
        } catch (const std::exception& error) {
            Engine::Log::Error("A stored card cannot be read, and is left out: " + std::string(error.what()));
        }
    }

    Ref<ItemInventory<BrimPlayerItem>> inventory = Make<ItemInventory<BrimPlayerItem>>();
    int cardsMade = 0;
};

/// The cards that the client can read. One that it cannot would spoil every log-in.
List Readable(const List& cards) {
    const List readable;
    for (const Value& card : cards) {
        try {
            KW::DictReader reader(card.AsDictionary());
            BrimItemFactory::SerialiseItem(reader);
            readable.Add(card);
        } catch (const std::exception& error) {
            Engine::Log::Error("A stored card cannot be read, and is not sent: " + std::string(error.what()));
        }
    }
    return readable;
}

constexpr const char* kCards = "roster";
/// By team id.
constexpr const char* kLineups = "lineups";

StoredRoster& Stored(Documents& player) { return player.State<StoredRoster>(kCards); }
Dictionary Lineups(Documents& player) { return player.Document(kLineups); }
List Blueprints(Documents& player) { return ListIn(player.Document("blueprints"), "items"); }

Ref<TeamLineup> ReadLineup(Documents& player, const Dictionary& data) {
    const auto lineup = Make<TeamLineup>();
    ReadInto(*lineup, data);
    lineup->m_playerId = player.Id();
    lineup->UseRoster(Stored(player).inventory);
    lineup->Filter = nullptr;
    lineup->RemoveNulledPositions();
    lineup->RecalculateTeamPower();
    return lineup;
}

/// Returns whether that changed anything.
bool StoreLineup(Documents& player, const TeamLineup& lineup) {
    const Value written = ToDictionary(*lineup.Clone());
    const bool changed = written != Lineups(player).Get(lineup.m_teamId);
    Lineups(player).Set(lineup.m_teamId, written);
    return changed;
}

/// Brings every power up to date. Returns the lineups that this changed.
List Recalculate(Documents& player) {
    const Cards& cards = RosterOf(player).Items();
    SynergyCalculator().Calculate(cards);
    SynergyCalculator::ApplyPowers(cards);

    const List changed;
    for (const auto& [teamId, stored] : Lineups(player).Copy())
        if (StoreLineup(player, *LineupOf(player, teamId))) changed.Add(Lineups(player).At(teamId));
    return changed;
}

Ref<BrimItem> GiveCard(Documents& player, const std::string& defId, int level) {
    StoredRoster& roster = Stored(player);
    const std::string id = player.Id() + "-" + std::to_string(++roster.cardsMade);
    const Dictionary card = MakeCard(defId, id, level);
    // The owner is named, so that the client can tell a card of the player's own from another player's.
    card.Set("player_id", player.Id());
    if (KW::DictReader reader(card); reader.Read("is_blueprint", false)) {
        Blueprints(player).Add(card);
        return BrimItemFactory::SerialiseItem(reader);
    }
    roster.Add(card);
    return roster.inventory->FindItem(id);
}

/// The definitions that a new squad's cards are drawn from, by role and rarity: a common card is a base card, a rare
/// one a national. Each list keeps the order of a draw among all definitions, so that a draw from it picks the same.
class StarterDefinitions {
public:
    StarterDefinitions() {
        for (const Ref<BrimItem>& card : AthleteDefinitions([](const BrimItem& card) {
                 return card.m_rarity == BrimItem::eRarity::common ? card.ItemType() == BrimItem::eItemType::base_card
                                                                   : card.ItemType() == BrimItem::eItemType::nat;
             }))
            m_byKind[{card->Role, card->m_rarity}].push_back(card);
    }

    const std::vector<Ref<BrimItem>>& Of(eRole role, BrimItem::eRarity rarity) const {
        static const std::vector<Ref<BrimItem>> kNone;
        const auto found = m_byKind.find({role, rarity});
        return found == m_byKind.end() ? kNone : found->second;
    }

private:
    std::map<std::pair<eRole, BrimItem::eRarity>, std::vector<Ref<BrimItem>>> m_byKind;
};

/// A card of that role and rarity whose player the squad does not have yet.
void GiveStarter(Request& request, const StarterDefinitions& starters, eRole role, BrimItem::eRarity rarity) {
    std::set<std::string_view> owned;
    for (const auto& card : RosterOf(request.Player()).Items()) owned.insert(card->m_defId);
    std::vector<Ref<BrimItem>> candidates;
    std::ranges::copy_if(starters.Of(role, rarity), std::back_inserter(candidates),
                         [&](const Ref<BrimItem>& card) { return !owned.contains(card->m_defId); });
    GiveCard(request.Player(), PickAmong(request.Random(), candidates)->m_defId, 0);
}

/// A blueprint plays in no lineup, so it changes nothing but the collection, where it can be quick-sold.
void GiveStarterBlueprint(Request& request) {
    const auto definition = PickDefinition(request.Random(), [](const BrimItem& card) {
        return card.m_isBlueprint && card.m_rarity == BrimItem::eRarity::rare;
    });
    if (definition) GiveCard(request.Player(), definition->m_defId, 0);
}

/// A blueprint, and the base card that it fuses with, trained as far as fusing asks. They come after the squad's
/// draws and from a stream of their own, so that the rest of the squad is the same with them as without.
void GiveBlueprintsToFuse(Request& request, int copies) {
    Engine::Random random(kFusingSeed);
    const auto blueprint = PickDefinition(random, [](const BrimItem& card) {
        return card.m_isBlueprint && card.m_rarity == BrimItem::eRarity::rare && card.Role == kFusingRole;
    });
    for (int copy = 0; copy < copies; ++copy) GiveCard(request.Player(), blueprint->m_defId, 0);
    GiveCard(request.Player(), blueprint.As<BrimBlueprintItem>()->m_baseIds.at(0),
             UpgradePlayerParams::Instance()->GetBlueprintFuseLevel());
}

void MakeStarterSquad(Request& request) {
    const StarterDefinitions starters;
    // Each position's id is its role's name, then "_" and a number.
    for (const std::string& id : BrimTeamDefinition::ALL_POSITIONS)
        GiveStarter(request, starters,
                    // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
                    Engine::ParseEnum<eRole>(id.substr(0, id.find('_'))).value(), BrimItem::eRarity::common);
    for (eRole role : kSpareRoles) GiveStarter(request, starters, role, BrimItem::eRarity::common);
    for (eRole role : kRareRoles) GiveStarter(request, starters, role, BrimItem::eRarity::rare);
    // Packs bring blueprints; tests of the fuse ask for one that is ready at once, or for a number of copies of it.
    const Value toFuse = request.Shared().Document("new_accounts").Get("blueprint_to_fuse");
    if (toFuse == Value(true)) GiveBlueprintsToFuse(request, 1);
    if (toFuse.IsNumber()) GiveBlueprintsToFuse(request, toFuse.ToInt());

    const Ref<TeamLineup> lineup = LineupOf(request.Player());
    lineup->PopulateBestTeam();
    StoreLineup(request.Player(), *lineup);
    GiveStarterBlueprint(request);
}

void SendRoster(Request& request) {
    Documents& player = request.Player();
    Recalculate(player);
    request.Command("clearAllBrimPlayerItems");
    request.Command("setBrimPlayerItems", {{"items", Written(RosterOf(player).Items())}});
    request.Command("clearAllBlueprintItems");
    request.Command("setBlueprintItems", {{"items", Readable(Blueprints(player))}});

    const List lineups;
    for (const auto& [teamId, lineup] : Lineups(player)) lineups.Add(lineup);
    request.Command("setAllTeamLineups", {{"clear", true}, {"lineups", lineups}});
}

void RejectUnlessSound(const TeamLineup& lineup) {
    std::set<std::string> positionIds;
    std::set<std::string> defIds;
    for (const TeamLineup::Position& position : lineup.m_positions) {
        const TeamLineup::Card card = lineup.GetPlayerInPosition(&position);
        const std::string id = position.PositionId();
        const bool isPosition =
            std::ranges::count(BrimTeamDefinition::ALL_POSITIONS, id) > 0 && positionIds.insert(id).second;
        if (!isPosition || !card || !CanPlayAt(card->Role, position.Role) || !defIds.insert(card->m_defId).second)
            Reject("That card cannot play at " + id);
    }
}

void SetTeamLineup(Request& request) { SaveLineup(request, request.Field<Dictionary>("lineup")); }

/// The powers that the client reports are only a prompt: the server works out its own.
void SynergyUpdated(Request& request) { Recalculate(request.Player()); }

void SetLocked(Request& request, bool locked) {
    const Ref<BrimPlayerItem> card = OwnedCard(request, request.Text("item_id"));
    card->m_lockedByPlayer = locked;
    UpdateCards(request, {card});
}

/// Each card once, however often the request names it.
std::vector<Ref<BrimPlayerItem>> OwnedCards(Request& request) {
    std::vector<Ref<BrimPlayerItem>> cards;
    for (const std::string& id : request.Field<std::vector<std::string>>("item_ids")) {
        const Ref<BrimPlayerItem> card = OwnedCard(request, id);
        if (std::ranges::find(cards, card) == cards.end()) cards.push_back(card);
    }
    return cards;
}

void SetAllLocked(Request& request, bool locked) {
    const std::vector<Ref<BrimPlayerItem>> cards = OwnedCards(request);
    for (const auto& card : cards) card->m_lockedByPlayer = locked;
    UpdateCards(request, Cards(cards.begin(), cards.end()));
}

/// Standard cards only, each for its quick-sell value, which the client shows before the player agrees. The client
/// offers none that is locked, plays in a lineup or is in training.
void SellCards(Request& request, const std::vector<Ref<BrimPlayerItem>>& cards) {
    ResourceCollection paid;
    std::vector<std::string> ids;
    for (const auto& card : cards) {
        if (card->ItemType() != BrimItem::eItemType::base_card)
            Reject("Only standard cards can be sold: " + card->m_id);
        if (IsLocked(*card)) Reject("The card " + card->m_id + " is locked");
        if (IsFielded(request.Player(), card->m_id)) Reject("The card " + card->m_id + " plays in a lineup");
        if (IsInTraining(request, card->m_id)) Reject("The card " + card->m_id + " is in training");
        ResourceCollection value;
        UpgradePlayerParams::Instance()->GetQuickSellValue(*card, value);
        paid.AddResources(value);
        ids.push_back(card->m_id);
    }
    RemoveCards(request, ids);
    Wallet(request).Add(paid);
}

void BatchSellPlayers(Request& request) { SellCards(request, OwnedCards(request)); }

/// A card just out of a pack. The server pays its own price, whatever the client says the card is worth.
void SellPlayer(Request& request) { SellCards(request, {OwnedCard(request, request.Text("item_id"))}); }

void GiveRewardCards(Request& request, const RewardItem& item) {
    AddCards(request, std::vector(std::max(item.m_num, 1), item.m_id));
}

const RewardGranter kCardRewards(RewardItem::eType::player, GiveRewardCards);

const Feature kRoster = Feature("roster")
                            .OnNewAccount(MakeStarterSquad, LINEUPS)
                            .OnLogin(SendRoster, LINEUPS)
                            .Handle("setTeamLineup", SetTeamLineup)
                            .Handle("lockItem", [](Request& request) { SetLocked(request, true); })
                            .Handle("unlockItem", [](Request& request) { SetLocked(request, false); })
                            .Handle("lockMultipleItems", [](Request& request) { SetAllLocked(request, true); })
                            .Handle("unlockMultipleItems", [](Request& request) { SetAllLocked(request, false); })
                            .Handle("batchSellPlayers", BatchSellPlayers)
                            .Handle("sellPlayer", SellPlayer)
                            .Handle("synergyUpdated", SynergyUpdated);

}  // namespace

const ItemInventory<BrimPlayerItem>& RosterOf(Documents& player) { return *Stored(player).inventory; }

Ref<TeamLineup> LineupOf(Documents& player, const std::string& teamId) {
    const Value stored = Lineups(player).Get(teamId);
    return ReadLineup(player, stored.IsNull() ? Dictionary{{"team_id", teamId}} : stored.AsDictionary());
}

std::array<uint64_t, 2> RosterVersion(Documents& player) { return {player.Version(kCards), player.Version(kLineups)}; }

int TeamPower(Documents& player, const std::string& teamId) {
    return KW::DictReader(Lineups(player).Get(teamId)).Read<int>("team_power");
}

Ref<BrimPlayerItem> OwnedCard(Request& request, const std::string& id) {
    const Ref<BrimPlayerItem> card = RosterOf(request.Player()).FindItem(id);
    if (!card) Reject("The player has no card " + id);
    return card;
}

bool IsLocked(const BrimItem& card) { return card.m_lockedByPlayer || card.IsLocked(); }

bool IsFielded(Documents& player, const std::string& id) {
    for (const auto& [teamId, stored] : Lineups(player)) {
        const Ref<TeamLineup> lineup = LineupOf(player, teamId);
        for (const TeamLineup::Position& position : lineup->m_positions)
            if (const std::string* filledBy = position.FilledBy(); filledBy && *filledBy == id) return true;
    }
    return false;
}

Ref<BrimItem> FindOwnedItem(Documents& player, const std::string& id) {
    if (Ref<BrimItem> card = RosterOf(player).FindItem(id)) return card;
    for (const Value& blueprint : Blueprints(player)) {
        KW::DictReader reader(blueprint.AsDictionary());
        if (reader.Read<std::string>("id") == id) return BrimItemFactory::SerialiseItem(reader);
    }
    return nullptr;
}

Dictionary CardRecord(Documents& player, const std::string& id) {
    if (const Ref<BrimPlayerItem> card = RosterOf(player).FindItem(id)) return Written({card}).At(0).AsDictionary();
    for (const Value& blueprint : Blueprints(player))
        if (blueprint.AsDictionary().Get("id") == id) return blueprint.AsDictionary().Copy();
    return {};
}

void ReceiveCard(Request& request, const Dictionary& card) {
    card.Set("player_id", request.Player().Id());
    if (KW::DictReader(card).Read("is_blueprint", false)) {
        Blueprints(request.Player()).Add(card);
        request.Command("setBlueprintItem", card);
        return;
    }
    Stored(request.Player()).Add(card);
    UpdateCards(request, {RosterOf(request.Player()).FindItem(card.At("id").AsText())});
}

void RemoveItem(Request& request, const std::string& id) {
    if (RosterOf(request.Player()).FindItem(id)) return RemoveCards(request, {id});
    const List blueprints = Blueprints(request.Player());
    const List kept;
    for (const Value& blueprint : blueprints)
        if (KW::DictReader(blueprint.AsDictionary()).Read<std::string>("id") != id) kept.Add(blueprint);
    request.Player().Document("blueprints").Set("items", kept);
    request.Command("deleteBlueprintItems", {{"ids", List{id}}});
}

std::vector<Ref<BrimItem>> AddCards(Request& request, const std::vector<std::string>& defIds, int level) {
    std::vector<Ref<BrimItem>> added;
    Cards players;
    for (const std::string& defId : defIds) {
        const Ref<BrimItem>& card = added.emplace_back(GiveCard(request.Player(), defId, level));
        if (card->m_isBlueprint) {
            request.Command("setBlueprintItem", card->Data);
        } else {
            players.push_back(card.As<BrimPlayerItem>());
        }
    }
    UpdateCards(request, players);
    return added;
}

void UpdateCards(Request& request, const Cards& cards) {
    const List changedLineups = Recalculate(request.Player());
    if (!cards.empty()) request.Command("setBrimPlayerItems", {{"items", Written(cards)}});
    for (const Value& lineup : changedLineups) request.Command("updateTeamLineup", lineup.AsDictionary());
    request.Command("updateSynergy");
}

void RemoveCards(Request& request, const std::vector<std::string>& ids) {
    const Dictionary removed{{"ids", ids}};
    Stored(request.Player()).inventory->DeleteItems(Engine::Json::Write(removed));
    request.Command("deleteBrimPlayerItems", removed);
    UpdateCards(request, {});
}

void TakePlaceOf(Request& request, const std::string& oldId, const std::string& newId) {
    Documents& player = request.Player();
    for (const auto& [teamId, stored] : Lineups(player).Copy()) {
        const Ref<TeamLineup> lineup = LineupOf(player, teamId);
        bool moved = false;
        for (TeamLineup::Position& position : lineup->m_positions) {
            if (const std::string* filledBy = position.FilledBy(); filledBy && *filledBy == oldId) {
                position.PlayerId = newId;
                moved = true;
            }
        }
        if (!moved) continue;
        lineup->RecalculateTeamPower();
        StoreLineup(player, *lineup);
        request.Command("updateTeamLineup", Lineups(player).At(teamId).AsDictionary());
    }
}

Ref<TeamLineup> SaveLineup(Request& request, const Dictionary& lineup) {
    Documents& player = request.Player();
    TeamLineup sent;
    sent.UseRoster(Stored(player).inventory);
    ReadSent(sent, lineup);
    if (!sent.Filter && sent.m_teamId != PlayerTeamData::DEFAULT_TEAM_ID) Reject("There is no team " + sent.m_teamId);
    RejectUnlessSound(sent);

    const Ref<TeamLineup> saved = ReadLineup(player, lineup);
    StoreLineup(player, *saved);
    request.Command("setTeamLineup", Lineups(player).At(saved->m_teamId).AsDictionary());
    return saved;
}

}  // namespace Brim::LocalServer
