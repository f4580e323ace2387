/*
 * Keeps the player's balances in the "resources" document and his level in the "level" document.
 * Spend and Add first check or cap an amount and then go through Change, which stores the new
 * balance and reports it to the client. Experience takes one more step after it is stored: it goes
 * to the XP road when that is on, and otherwise to LevelUp. A new account gets its starting
 * balances here, and a login sends balances and level together.
 */
#include "localserver/features/Wallet.h"

#include "game/config/cards/LevelingParams.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "localserver/Feature.h"
#include "localserver/features/XPRoad.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kResources = "resources";
constexpr const char* kLevel = "level";

void SendLevel(Request& request) { request.Command("setPlayerLevel", {{"level", PlayerLevel(request.Player())}}); }

// The level is the index of the next threshold, and xp is the whole balance, so one gain may raise
// several levels. With thresholds 10, 30 and 60, a player at level 0 with 35 experience stops at
// level 2.
void LevelUp(Request& request, int xp) {
    const std::vector<int>& thresholds = LevelingParams::Instance()->m_xpThresholds;
    const int before = PlayerLevel(request.Player());
    int level = before;
    while (level < std::ssize(thresholds) && xp >= thresholds.at(level)) ++level;
    if (level == before) return;
    request.Player().Document(kLevel).Set("level", level);
    SendLevel(request);
}

void OpenWallet(Request& request) {
    request.Player().Replace(kResources, {{"cash", 5000},
                                          {"gems", 200},
                                          {"credits", 500},
                                          {"training_wild", 500},
                                          {"exchange_points", 1000},
                                          {"rank_up_token", 150}});
}

void SendWallet(Request& request) {
    request.Command("setPlayerResources", request.Player().Document(kResources));
    SendLevel(request);
}

/// While the XP road is off, the player may rise a level once his experience reaches its threshold. With the road on,
/// collecting its nodes is what raises the level.
void LevelUpPlayer(Request& request) {
    if (IsXPRoadEnabled(request)) Decline("XP_ROAD_ENABLED");
    const std::vector<int>& thresholds = LevelingParams::Instance()->m_xpThresholds;
    const int level = PlayerLevel(request.Player());
    // The highest level equals the number of thresholds, so this must come before the lookup at
    // that index.
    if (level >= std::ssize(thresholds)) Decline("MAX_LEVEL");
    if (Wallet(request).Balance(eResourceType::xp) < thresholds.at(level)) Decline("NOT_ENOUGH_XP");
    SetPlayerLevel(request, level + 1);
    request.Reply({{"status", "SUCCESS"}, {"level", level + 1}});
}

const Feature kWallet =
    Feature("wallet").OnNewAccount(OpenWallet, FIRST).OnLogin(SendWallet, FIRST).Handle("levelUpPlayer", LevelUpPlayer);

}  // namespace

Wallet::Wallet(Request& request) : m_request(request), m_balances(request.Player().Document(kResources)) {}

int Wallet::Balance(eResourceType type) const { return m_balances.Get(Engine::EnumName(type)).ToInt(); }

bool Wallet::CanAfford(const ResourceCollection& cost) const {
    // A cost may name a resource more than once.
    std::map<eResourceType, std::int64_t> totals;
    // The running total is compared, not the single item: with 100 gems, a cost of 60 and 60
    // passes at 60 and fails at 120.
    return std::ranges::all_of(cost.m_items, [&](const ResourceCollection::Item& item) {
        return (totals[item.m_resourceType] += item.m_amount) <= Balance(item.m_resourceType);
    });
}

void Wallet::Spend(const ResourceCollection& cost, const std::string& item, const std::string& statusWhenShort) {
    for (const auto& [type, amount] : cost.m_items) Spend(type, amount, item, statusWhenShort);
}

void Wallet::Spend(eResourceType type, int amount, const std::string& item, const std::string& statusWhenShort) {
    // Change receives the negated amount, so a negative cost would add to the balance.
    if (amount < 0) Reject("A cost cannot be negative");
    if (amount > Balance(type)) Decline(statusWhenShort);
    Change(type, -amount, item);
}

void Wallet::Add(const ResourceCollection& resources) {
    for (const auto& [type, amount] : resources.m_items) Add(type, amount);
}

void Wallet::Add(eResourceType type, int amount) {
    const std::int64_t most = type == eResourceType::cash ? PlayerResources::kMaxCash : std::numeric_limits<int>::max();
    // Only what fits under the cap is added: a balance of 2147483600 gems plus 100 gains 47. A
    // negative amount, or a balance already over the cap, adds 0.
    const std::int64_t added = std::max<std::int64_t>(0, std::min<std::int64_t>(amount, most - Balance(type)));
    Change(type, added, m_request.Id());
    if (type != eResourceType::xp) return;
    if (IsXPRoadEnabled(m_request)) {
        // The road keeps its own count, so it gets the capped gain and not the balance.
        AddRoadXP(m_request, static_cast<int>(added));
    } else {
        LevelUp(m_request, Balance(type));
    }
}

void Wallet::Change(eResourceType type, std::int64_t amount, const std::string& reason) {
    if (amount == 0) return;
    const std::string name = Engine::EnumName(type);
    const std::int64_t balance = Balance(type) + amount;
    m_balances.Set(name, balance);
    m_request.Command("updatePlayerResources", {{name, balance}, {"update", true}});
    // The log holds the signed difference, while the update above holds the result: spending 30 of
    // 100 sends 70 and logs -30.
    const Dictionary change{{"type", name}, {"amount", amount}, {"reason", reason}, {"balance", balance}};
    m_request.Command("logResourcesChanged", {{"resources", List{change}}});
}

int PlayerLevel(Documents& player) { return player.Document(kLevel).Get("level").ToInt(); }

void SetPlayerLevel(Request& request, int level) {
    request.Player().Document(kLevel).Set("level", level);
    SendLevel(request);
}

void SendBalances(Request& request) { SendWallet(request); }

}  // namespace Brim::LocalServer
