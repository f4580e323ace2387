// The packs on sale, and those that a player has been granted. Their definitions are the "catalogue" of the "packs"
// entry: pack records, with the "card_odds" and fixed "rewards" that only the server reads. Opening a pack draws its
// cards into the roster and grants its fixed rewards.

#include <algorithm>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "localserver/features/Packs.h"

#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Greetings.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/programs/Season.h"
#include "localserver/features/programs/Stats.h"

namespace Brim::LocalServer {
namespace {

constexpr double kNeverFinishes = 89999999999;

Dictionary Catalogue(const Request& request) { return request.Params("packs").At("catalogue").AsDictionary(); }

/// The definition ids of the packs that wait to be claimed, by pack id.
Dictionary RewardedPacks(Request& request) { return DictionaryIn(request.Player().Document("packs"), "rewarded"); }

bool HasBlueprintsOf(const std::string& rarity) {
    return !BrimPlayerDefinitionLibrary::Instance()
                ->GetDefinitions([&](const BrimItem& card) {
                    return card.m_isBlueprint && Engine::EnumName(card.m_rarity) == rarity;
                })
                .empty();
}

/// The odds of each rarity, and of a blueprint in the place of a card where the pack gives blueprints odds: those of
/// the rarities that have blueprints, times the pack's own.
List OddsPages(const Dictionary& percentByRarity, double blueprintOdds) {
    const List lines;
    double total = 0;
    double withBlueprints = 0;
    for (const auto& [rarity, percent] : percentByRarity) {
        lines.Add(Dictionary{{"id", rarity}, {"label", Engine::Format("{0}%", percent)}});
        total += std::max(percent.ToDouble(), 0.0);
        if (HasBlueprintsOf(rarity)) withBlueprints += std::max(percent.ToDouble(), 0.0);
    }
    const List pages;
    pages.Add(Dictionary{{"title", "TEXT_PackOdds_Cards"}, {"items", lines}});
    if (blueprintOdds > 0 && withBlueprints > 0) {
        const int share = Engine::RoundToInt(static_cast<float>(blueprintOdds * withBlueprints / total));
        pages.Add(
            Dictionary{{"title", "TEXT_PackOdds_Blueprints"},
                       {"items", List{Dictionary{{"id", "Blueprints"}, {"label", Engine::Format("{0}%", share)}}}}});
    }
    return pages;
}

Dictionary PackRecord(const Request& request, const std::string& id, const std::string& defId) {
    const Dictionary pack = Catalogue(request).At(defId).AsDictionary().Copy();
    pack.Set("id", id);
    pack.Set("def_id", defId);
    pack.Set("finish_ts", kNeverFinishes);
    if (pack.Has("card_odds"))
        pack.Set("odds_pages", OddsPages(pack.At("card_odds").AsDictionary(), pack.Get("blueprint_odds").ToDouble()));
    for (const char* key : {"card_odds", "blueprint_odds", "rewards", "crate"}) pack.Remove(key);
    return pack;
}

/// A pack that is granted costs nothing, whatever it would in the shop.
Dictionary RewardedPackRecord(const Request& request, const std::string& id, const std::string& defId) {
    const Dictionary pack = PackRecord(request, id, defId);
    for (const char* key : {"cost", "iap_product_id", "max_purchases", "value"}) pack.Remove(key);
    return pack;
}

/// How often the player has bought each pack of the shop, by definition id.
Dictionary Purchases(Request& request) { return DictionaryIn(request.Player().Document("packs"), "purchases"); }

Dictionary OnSaleRecord(Request& request, const std::string& defId) {
    const Dictionary pack = PackRecord(request, defId, defId);
    pack.Set("purchases", Purchases(request).Get(defId).ToInt());
    return pack;
}

}  // namespace

void SendActivePacks(Request& request) {
    const List packs;
    // The season's power pass is bought once; the next season sells its own.
    const bool hasPowerPass = HasPowerPass(request);
    for (const Value& defId : request.Params("packs").At("on_sale").AsList()) {
        // An offer that pops up greets a returning player, which a quiet account is not. One that names no place to
        // pop up at (a pack that names none pops up at boot) is only featured on the hub.
        const Value& offer = Catalogue(request).At(defId.AsText()).AsDictionary().Get("offer_data");
        const auto names = [&](const char* key) {
            const Value& places = offer.AsDictionary().Get(key);
            return !places.IsList() || !places.AsList().IsEmpty();
        };
        const bool popsUp = offer.IsDictionary() && (names("initial_locations") || names("repeat_locations"));
        if (hasPowerPass && IsPowerPass(Catalogue(request).At(defId.AsText()).AsDictionary())) continue;
        if (!popsUp || !IsQuietAccount(request)) packs.Add(OnSaleRecord(request, defId.AsText()));
    }
    request.Command("setActivePacks", {{"packs", packs}});
}

namespace {

void SendAllPacks(Request& request) {
    request.Command("setPackTabOrdering", {{"order", request.Params("packs").At("tab_order")}});
    SendActivePacks(request);

    const List packs;
    for (const auto& [id, defId] : RewardedPacks(request)) {
        if (Catalogue(request).Has(defId.AsText())) packs.Add(RewardedPackRecord(request, id, defId.AsText()));
    }
    request.Command("setRewardedPacks", {{"packs", packs}});
}

void GetPackData(Request& request) {
    const std::string defId = request.Text("def_id");
    if (Catalogue(request).Has(defId)) request.Reply({{"pack", PackRecord(request, defId, defId)}});
}

void GivePacks(Request& request, const RewardItem& reward) {
    const Dictionary state = request.Player().Document("packs");
    for (int given = 0; given < reward.m_num; ++given) {
        const int serial = state.Get("granted").ToInt() + 1;
        state.Set("granted", serial);

        const std::string id = Engine::Format("rewarded_{0}", serial);
        RewardedPacks(request).Set(id, reward.m_id);
        request.Command("addRewardedPack", RewardedPackRecord(request, id, reward.m_id));
    }
}

const RewardGranter kPackRewards(RewardItem::eType::pack, GivePacks);

/// A crate is opened where it is given: it comes to the fixed rewards of its pack, as many times as it is given.
RewardsDefinition OpenCrate(Request& request, const RewardItem& crate) {
    const Dictionary definition = Catalogue(request).At(crate.m_id).AsDictionary();
    RewardsDefinition contents;
    if (!definition.Has("rewards")) return contents;
    const auto fixed = KW::DictReader(definition).Read<RewardsDefinition>("rewards");
    for (int opened = 0; opened < std::max(crate.m_num, 1); ++opened)
        contents.m_items.insert(contents.m_items.end(), fixed.m_items.begin(), fixed.m_items.end());
    return contents;
}

const RewardResolver kCrateRewards(RewardItem::eType::crate, OpenCrate);

/// The rarest first, so that a rarity with no cards of its own falls back to the next one down.
constexpr BrimItem::eRarity kRarities[] = {BrimItem::eRarity::orvane, BrimItem::eRarity::legendary,
                                           BrimItem::eRarity::epic, BrimItem::eRarity::rare, BrimItem::eRarity::common};

/// A rarity drawn by the pack's odds, which are weights by rarity name and need not add up to 100.
BrimItem::eRarity DrawRarity(Engine::Random& random, const Dictionary& odds) {
    double total = 0;
    for (const auto& [rarity, weight] : odds) total += std::max(weight.ToDouble(), 0.0);
    double roll = random.NextFloat() * total;
    for (const auto& [rarity, weight] : odds) {
        roll -= std::max(weight.ToDouble(), 0.0);
        if (roll < 0) return Engine::ParseEnum<BrimItem::eRarity>(rarity).value_or(BrimItem::eRarity::common);
    }
    return BrimItem::eRarity::common;
}

/// Untradable cards come from elsewhere than packs.
bool IsTradable(const BrimItem& card) { return card.ItemType() != BrimItem::eItemType::nat; }

/// A player card of that rarity or the next that has one; a blueprint only of that very rarity, else a player card.
std::string DrawCard(Request& request, BrimItem::eRarity rarity, bool blueprint) {
    const auto& library = *BrimPlayerDefinitionLibrary::Instance();
    if (blueprint) {
        const auto fits = [&](const BrimItem& card) { return card.m_rarity == rarity && card.m_isBlueprint; };
        if (!library.GetDefinitions(fits).empty()) return PickDefinition(request.Random(), fits)->m_defId;
    }
    for (const auto* tried = std::ranges::find(kRarities, rarity); tried != std::end(kRarities); ++tried) {
        const auto fits = [&](const BrimItem& card) {
            return card.m_rarity == *tried && IsTradable(card) && !card.m_isBlueprint;
        };
        if (!library.GetDefinitions(fits).empty()) return PickDefinition(request.Random(), fits)->m_defId;
    }
    Reject("There are no cards to draw");
}

/// The card definitions that a pack holds: fixed ones, or as many as it has cards, drawn by its odds.
std::vector<std::string> CardsOf(Request& request, const Dictionary& definition) {
    std::vector<std::string> defIds;
    if (definition.Has("def_ids")) {
        for (const Value& defId : definition.At("def_ids").AsList()) defIds.push_back(defId.AsText());
        return defIds;
    }
    if (!definition.Has("card_odds")) return defIds;
    const Dictionary odds = definition.At("card_odds").AsDictionary();
    // A pack of players holds blueprints only when it gives them odds, the share in percent of its cards.
    const double blueprintOdds = definition.Get("blueprint_odds").ToDouble();
    for (int card = 0; card < definition.Get("num_cards").ToInt(); ++card) {
        const BrimItem::eRarity rarity = DrawRarity(request.Random(), odds);
        const bool blueprint = blueprintOdds > 0 && request.Random().NextFloat() * 100 < blueprintOdds;
        defIds.push_back(DrawCard(request, rarity, blueprint));
    }
    return defIds;
}

/// Puts the pack's cards into the roster and grants its fixed rewards. A card is named by the id of the new copy, so
/// that the client finds the very card it was given.
RewardsDefinition GrantContents(Request& request, const Dictionary& definition) {
    RewardsDefinition opened;
    for (const Engine::Ref<BrimItem>& card : AddCards(request, CardsOf(request, definition)))
        opened.m_items.push_back({.m_type = RewardItem::eType::player, .m_num = 1, .m_id = card->m_id});
    if (definition.Has("rewards")) {
        const auto fixed = KW::DictReader(definition).Read<RewardsDefinition>("rewards");
        for (const RewardItem& item : Grant(request, fixed).m_items) opened.m_items.push_back(item);
    }
    CountTaskProgress(request, "open_packs", 1);
    return opened;
}

/// Answers with all that the pack held.
void OpenPack(Request& request, const Dictionary& definition) {
    RewardsDefinition opened = GrantContents(request, definition);
    request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(opened)}});
}

void ClaimRewardedPack(Request& request) {
    const std::string id = request.Text("pack_id");
    const Value defId = RewardedPacks(request).Get(id);
    if (defId.IsNull() || !Catalogue(request).Has(defId.AsText())) Decline("INVALID");
    RewardedPacks(request).Remove(id);
    request.Command("removeRewardedPack", {{"id", id}});
    OpenPack(request, Catalogue(request).At(defId.AsText()).AsDictionary());
}

/// A pack that a stadium's completion gave is opened from the completion's reveal by its kind: the first of that kind
/// that waits, once.
void OpenRewardedCrate(Request& request) {
    const std::string defId = request.Text("crate_id");
    std::string id;
    for (const auto& [waiting, kind] : RewardedPacks(request)) {
        if (kind.IsText() && kind.AsText() == defId) {
            id = waiting;
            break;
        }
    }
    if (id.empty() || !Catalogue(request).Has(defId)) Decline("INVALID");
    RewardedPacks(request).Remove(id);
    request.Command("removeRewardedPack", {{"id", id}});
    OpenPack(request, Catalogue(request).At(defId).AsDictionary());
}

/// A pack of the shop, for its price in game currency. Real-money packs are bought from the store instead.
void BuyPack(Request& request) {
    const std::string defId = request.Text("def_id");
    const std::vector<Value>& onSale = request.Params("packs").At("on_sale").AsList().Items();
    if (std::ranges::find(onSale, Value(defId)) == onSale.end() || !Catalogue(request).Has(defId)) Decline("INVALID");
    const Dictionary definition = Catalogue(request).At(defId).AsDictionary();
    if (definition.Has("iap_product_id")) Reject("The pack " + defId + " is sold for real money");

    const int purchases = Purchases(request).Get(defId).ToInt();
    const int maxPurchases = definition.Get("max_purchases").ToInt();
    if (maxPurchases > 0 && purchases >= maxPurchases) Decline("SOLD_OUT");

    Wallet(request).Spend(KW::DictReader(definition).Read<ResourceCollection>("cost"), defId);
    Purchases(request).Set(defId, purchases + 1);
    request.Command("updateActivePack", OnSaleRecord(request, defId));
    OpenPack(request, definition);
}

/// The lessons' packs are free, and each is opened once.
void BuyTutorialPack(Request& request) {
    const std::string id = request.Text("pack_id");
    for (const char* key : {"tutorial_pack", "quarterback_pack", "training_level_rank_pack"}) {
        const Dictionary definition = request.Params("packs").At(key).AsDictionary();
        if (definition.Get("id") != Value(id)) continue;
        const Dictionary opened = DictionaryIn(request.Player().Document("packs"), "tutorial_opened");
        if (opened.Has(id)) Decline("SOLD_OUT");
        opened.Set(id, true);
        return OpenPack(request, definition);
    }
    Decline("INVALID");
}

/// A new player has a few packs waiting, so that there is something to open from the start.
void GiveStartingPacks(Request& request) {
    for (const Value& defId : request.Params("packs").Get("new_account_packs").AsList())
        GivePacks(request, {.m_type = RewardItem::eType::pack, .m_num = 1, .m_id = defId.AsText()});
}

/// What the player made of each offer that popped up, by offer id: the last answer, and how often each was given.
void UpdateOfferStatus(Request& request) {
    static const std::set<std::string> kStates{"DECLINED", "ACCEPTED", "VIEW_INFO", "COMPLETED", "FAILED"};
    const std::string state = request.Text("state");
    if (!kStates.contains(state)) Reject("There is no offer state " + state);
    if (!Catalogue(request).Has(request.Text("pack_id"))) Reject("There is no pack " + request.Text("pack_id"));
    const Dictionary offer = DictionaryIn(request.Player().Document("offers"), request.Text("offer_id"));
    const Dictionary counts = DictionaryIn(offer, "counts");
    counts.Set(state, counts.Get(state).ToInt() + 1);
    offer.Set("state", state);
    offer.Set("ts", request.Now());
}

/// The pools that each pack of the catalogue named draws its cards from: one for each rarity, scored by its odds, and
/// the blueprints' where the pack gives them odds. A name that is no pack of cards has no table.
void GetDropTables(Request& request) {
    const List tables;
    for (const Value& id : request.Field<List>("drop_table_ids")) {
        const Value& found = Catalogue(request).Get(id.ToString());
        if (!found.IsDictionary() || !found.AsDictionary().Has("card_odds")) continue;
        const Dictionary& definition = found.AsDictionary();
        const List pools;
        for (const auto& [rarity, percent] : definition.At("card_odds").AsDictionary())
            pools.Add(Dictionary{{"item_type", "player"}, {"pool_id", rarity}, {"score", percent.ToDouble()}});
        if (const double blueprints = definition.Get("blueprint_odds").ToDouble(); blueprints > 0)
            pools.Add(Dictionary{{"item_type", "blueprint"}, {"pool_id", "blueprints"}, {"score", blueprints}});
        tables.Add(Dictionary{{"id", id}, {"pools", pools}});
    }
    request.Reply({{"response", tables}});
}

const Feature kPacks = Feature("packs")
                           .OnNewAccount(GiveStartingPacks)
                           .OnLogin(SendAllPacks)
                           .Handle("getPacks", SendActivePacks)
                           .Handle("getPackData", GetPackData)
                           .Handle("getDropTables", GetDropTables)
                           .Handle("claimRewardedPack", ClaimRewardedPack)
                           .Handle("openRewardedCrate", OpenRewardedCrate)
                           .Handle("buyPack", BuyPack)
                           .Handle("buyTutorialPack", BuyTutorialPack)
                           .Handle("updatePackOfferStatus", UpdateOfferStatus);

}  // namespace

bool IsPowerPass(const Dictionary& pack) {
    const Value& contents = pack.Get("item_info");
    if (!contents.IsList()) return false;
    return std::ranges::any_of(contents.AsList(),
                               [](const Value& entry) { return entry.AsDictionary().Get("id") == "power_pass"; });
}

bool HasPowerPass(Request& request) { return CurrentSeason(request).Get("premium_battle_pass").ToBool(); }

bool CanBuyPackAgain(Request& request, const std::string& defId) {
    const int maxPurchases = Catalogue(request).At(defId).AsDictionary().Get("max_purchases").ToInt();
    return maxPurchases <= 0 || Purchases(request).Get(defId).ToInt() < maxPurchases;
}

RewardsDefinition OpenPackContents(Request& request, const std::string& defId) {
    if (!Catalogue(request).Has(defId)) Reject("There is no pack " + defId);
    return GrantContents(request, Catalogue(request).At(defId).AsDictionary());
}

void CountPackPurchase(Request& request, const std::string& defId) {
    Purchases(request).Set(defId, Purchases(request).Get(defId).ToInt() + 1);
    request.Command("updateActivePack", OnSaleRecord(request, defId));
}

}  // namespace Brim::LocalServer
