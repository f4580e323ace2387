#pragma once

#include <functional>

#include "game/config/rewards/RewardsDefinition.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

using RewardItem = RewardsDefinition::Item;

/// Gives a bundle to the player who asks, and returns what that came to: for the reply, and so for the reward screens.
/// An item of a type that no feature grants is left out.
RewardsDefinition Grant(Request& request, const RewardsDefinition& rewards);
/// The same for a bundle of the "rewards" entry. Throws when there is none of that id.
RewardsDefinition Grant(Request& request, const std::string& rewardsId);

/// Lets a feature say how its type of item is given, with the commands that tell the client:
/// `const RewardGranter kPackRewards(RewardItem::eType::pack, GivePack);`.
struct RewardGranter {
    RewardGranter(RewardItem::eType type, std::function<void(Request&, const RewardItem&)> give);
};

/// Likewise for a type that only stands for other items, such as a roll on a drop table. Those are granted instead.
struct RewardResolver {
    RewardResolver(RewardItem::eType type, std::function<RewardsDefinition(Request&, const RewardItem&)> resolve);
};

}  // namespace Brim::LocalServer
