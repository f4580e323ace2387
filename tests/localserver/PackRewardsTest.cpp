/*
 * Walks the game data in the Params assets for pack rewards and grants each one found to a single
 * new account. The walk gathers them into one RewardsDefinition. The test then grants them one at
 * a time, so that a failure names its pack, and compares the growth of the account's rewarded
 * packs with the sum of their counts. The account must exist before the baseline is read, because
 * it may already hold packs.
 */
#include "engine/assets/Assets.h"
#include "localserver/Backend.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Rewards.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

/// A stadium's win rewards name the kind of its crate ("crate_silver"), which goes to the crate slots, not a pack.
void CollectPackRewards(const Value& data, RewardsDefinition& packs, bool isStadiums = false) {
    if (data.IsList()) {
        for (const Value& item : data.AsList()) CollectPackRewards(item, packs, isStadiums);
    } else if (data.IsDictionary()) {
        const Dictionary& object = data.AsDictionary();
        if (object.Get("type") == "pack" && object.Has("num")) ReadInto(packs.m_items.emplace_back(), object);
        for (const auto& [key, value] : object)
            if (!isStadiums || key != "win_rewards") CollectPackRewards(value, packs, isStadiums);
    }
}

using PackRewards = Tests::GameDataTest;

TEST_F(PackRewards, EveryPackThatTheGameDataPromisesCanBeGranted) {
    const Engine::TemporaryFolder folder;
    Backend backend{{.dataDir = folder.Path(), .authority = "127.0.0.1:1"}};
    Request request{backend, "deal", {}};
    request.Run(CreateAccount);
    const int waiting = request.Player().Document("packs").At("rewarded").AsDictionary().Count();

    RewardsDefinition packs;
    for (const std::string& path : Engine::Assets::List("Params")) {
        // The packer writes versions.json as an index of the entries' versions, so it holds no
        // rewards to look for.
        const std::string id = std::filesystem::path(path).stem();
        if (id != "versions") CollectPackRewards(request.Params(id), packs, id == "stadiums_mode");
    }
    // Without this, a walk that found nothing would pass, with 0 promised and 0 granted.
    ASSERT_FALSE(packs.m_items.empty());

    int promised = 0;
    for (const RewardItem& pack : packs.m_items) {
        EXPECT_NO_THROW(Grant(request, RewardsDefinition{.m_items = {pack}})) << pack.m_id;
        // A reward with num 3 must add three entries to the rewarded packs, not one.
        promised += pack.m_num;
    }
    EXPECT_EQ(request.Player().Document("packs").At("rewarded").AsDictionary().Count(), waiting + promised);
}

}  // namespace
}  // namespace Brim::LocalServer
