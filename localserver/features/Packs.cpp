// The packs on sale, and those that a player has been granted. Their definitions are the "catalogue" of the "packs"
// entry: pack records, with the "card_odds" and fixed "rewards" that only the server reads.

#include "engine/core/Format.h"
#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {
namespace {

constexpr double kNeverFinishes = 89999999999;

Dictionary Catalogue(const Request& request) { return request.Params("packs").At("catalogue").AsDictionary(); }

/// The definition ids of the packs that wait to be claimed, by pack id.
Dictionary RewardedPacks(Request& request) { return DictionaryIn(request.Player().Document("packs"), "rewarded"); }

List OddsPages(const Dictionary& percentByRarity) {
    const List lines;
    for (const auto& [rarity, percent] : percentByRarity)
        lines.Add(Dictionary{{"id", rarity}, {"label", Engine::Format("{0}%", percent)}});
    const List pages;
    pages.Add(Dictionary{{"title", "TEXT_PackOdds_Cards"}, {"items", lines}});
    return pages;
}

Dictionary PackRecord(const Request& request, const std::string& id, const std::string& defId) {
    const Dictionary pack = Catalogue(request).At(defId).AsDictionary().Copy();
    pack.Set("id", id);
    pack.Set("def_id", defId);
    pack.Set("finish_ts", kNeverFinishes);
    if (pack.Has("card_odds")) pack.Set("odds_pages", OddsPages(pack.At("card_odds").AsDictionary()));
    pack.Remove("card_odds");
    pack.Remove("rewards");
    return pack;
}

/// A pack that is granted costs nothing, whatever it would in the shop.
Dictionary RewardedPackRecord(const Request& request, const std::string& id, const std::string& defId) {
    const Dictionary pack = PackRecord(request, id, defId);
    for (const char* key : {"cost", "iap_product_id", "max_purchases", "value"}) pack.Remove(key);
    return pack;
}

void SendActivePacks(Request& request) {
    const List packs;
    for (const Value& defId : request.Params("packs").At("on_sale").AsList())
        packs.Add(PackRecord(request, defId.AsText(), defId.AsText()));
    request.Command("setActivePacks", {{"packs", packs}});
}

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

// TODO: buy, claim and open packs, once there are screens for it.
const Feature kPacks =
    Feature("packs").OnLogin(SendAllPacks).Handle("getPacks", SendActivePacks).Handle("getPackData", GetPackData);

}  // namespace
}  // namespace Brim::LocalServer
