/*
 * Pays out reward bundles by handing each item to the function registered for its type. Granters
 * and resolvers fill one shared table as they are constructed, and Grant walks a bundle against
 * it, following resolvers down to items that can be given. The result keeps the bundle's id and
 * lists what was given.
 */
#include "localserver/features/Rewards.h"

#include "framework/core/Debug.h"
#include "game/config/rewards/RewardParams.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

struct RewardType {
    std::function<void(Request&, const RewardItem&)> give;
    std::function<RewardsDefinition(Request&, const RewardItem&)> resolve;
};

// The table is made on first use, so granters that are static objects in other source files can
// register in whatever order they are constructed. A type that nobody registered gets an entry
// with both functions empty.
RewardType& TypeOf(RewardItem::eType type) {
    static std::map<RewardItem::eType, RewardType> types;
    return types[type];
}

void GrantItem(Request& request, const RewardItem& item, RewardsDefinition& granted) {
    const RewardType& type = TypeOf(item.m_type);
    // A resolver goes before a granter. Its items come back through here and may resolve again, so
    // a chain of resolvers must end; only the items finally given are recorded.
    if (type.resolve) {
        for (const RewardItem& resolved : type.resolve(request, item).m_items) GrantItem(request, resolved, granted);
    } else if (type.give) {
        type.give(request, item);
        granted.m_items.push_back(item);
    } else {
        KW::Debug::LogWarningCat("No feature grants rewards of the type ", item.m_type);
    }
}

void GiveResource(Request& request, const RewardItem& item) { Wallet(request).Add(item.m_resourceType, item.m_num); }

void GiveXP(Request& request, const RewardItem& item) { Wallet(request).Add(eResourceType::xp, item.m_num); }

const RewardGranter kResourceRewards(RewardItem::eType::resource, GiveResource);
const RewardGranter kXPRewards(RewardItem::eType::xp, GiveXP);

}  // namespace

RewardsDefinition Grant(Request& request, const RewardsDefinition& rewards) {
    RewardsDefinition granted;
    granted.m_id = rewards.m_id;
    for (const RewardItem& item : rewards.m_items) GrantItem(request, item, granted);
    return granted;
}

RewardsDefinition Grant(Request& request, const std::string& rewardsId) {
    const RewardsDefinition* rewards = RewardParams::Instance()->GetDefinition(rewardsId);
    if (!rewards) throw std::out_of_range("There is no reward bundle " + rewardsId);
    return Grant(request, *rewards);
}

RewardGranter::RewardGranter(RewardItem::eType type, std::function<void(Request&, const RewardItem&)> give) {
    TypeOf(type).give = std::move(give);
}

RewardResolver::RewardResolver(RewardItem::eType type,
                               std::function<RewardsDefinition(Request&, const RewardItem&)> resolve) {
    TypeOf(type).resolve = std::move(resolve);
}

}  // namespace Brim::LocalServer
