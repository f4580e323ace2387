// The XP road: experience fills the road from the last collected node on, and collecting the nodes that it has
// reached grants their rewards and raises the level by one each.
#include "localserver/features/XPRoad.h"

#include "game/config/client/XPRewardRoadParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kRoad = "xp_road";  ///< "xp" since the last collected node, and "rewards_collected".

const std::vector<XPRewardRoadParams::RoadNode>& Road() { return XPRewardRoadParams::Instance()->m_road; }

struct RoadState {
    explicit RoadState(Request& request) : document(request.Player().Document(kRoad)) {}

    int XP() const { return document.Get("xp").ToInt(); }
    int Collected() const { return document.Get("rewards_collected").ToInt(); }

    /// The nodes after the collected ones that the experience reaches.
    int ToCollect() const {
        int count = 0;
        int needed = 0;
        for (int index = Collected(); index < std::ssize(Road()); ++index) {
            needed += Road()[index].m_xp;
            if (needed > XP()) break;
            ++count;
        }
        return count;
    }

    Dictionary document;
};

void SendRoad(Request& request) {
    if (!IsXPRoadEnabled(request)) {
        request.Command("setPlayerXPRoadData",
                        {{"xp", Wallet(request).Balance(eResourceType::xp)}, {"rewards_collected", 0}});
        return;
    }
    const RoadState road(request);
    request.Command(
        "setPlayerXPRoadData",
        {{"xp", road.XP()}, {"rewards_collected", road.Collected()}, {"rewards_to_collect", road.ToCollect()}});
}

void CollectRoadRewards(Request& request) {
    if (!IsXPRoadEnabled(request)) Reject("The XP road is switched off");
    RoadState road(request);
    const int available = road.ToCollect();
    // A client that has not heard of the last collection asks for what it already has.
    if (request.Int("reward_index") != road.Collected() || available == 0) {
        SendRoad(request);
        request.Reply({{"status", "NOTHING_TO_COLLECT"}});
        return;
    }
    const int count = std::clamp(request.Int("rewards_to_collect"), 1, available);
    const int first = road.Collected();
    RewardsDefinition rewards;
    int spent = 0;
    for (int index = first; index < first + count; ++index) {
        const auto& node = Road().at(index);
        spent += node.m_xp;
        rewards.m_items.insert(rewards.m_items.end(), node.m_rewards.m_items.begin(), node.m_rewards.m_items.end());
    }
    road.document.Set("xp", road.XP() - spent);
    road.document.Set("rewards_collected", first + count);

    const int level = PlayerLevel(request.Player()) + count;
    request.Player().Document("level").Set("level", level);
    request.Command("setPlayerLevel", {{"level", level}});
    RewardsDefinition granted = Grant(request, rewards);
    SendRoad(request);
    request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(granted)}, {"level", level - 1}});
}

const Feature kXPRoad = Feature("xp road").OnLogin(SendRoad).Handle("levelUpXPRoad", CollectRoadRewards);

}  // namespace

bool IsXPRoadEnabled(const Request& request) { return request.Params("xp_reward_road").Get("enabled").ToBool(); }

void AddRoadXP(Request& request, int amount) {
    RoadState road(request);
    road.document.Set("xp", road.XP() + amount);
    road.document.Set("rewards_collected", road.Collected());
    SendRoad(request);
}

}  // namespace Brim::LocalServer
