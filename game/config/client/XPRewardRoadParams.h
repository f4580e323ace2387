#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The road of rewards for experience: each node is reached with a further amount of experience, and its reward,
/// once collected, raises the player's level.
class XPRewardRoadParams : public KW::GameParams<XPRewardRoadParams> {
public:
    struct RoadNode {
        void Serialise(KW::DictSerialiser& s);

        int m_xp = 0;  ///< From the node before.
        bool m_isMilestone = false;
        RewardsDefinition m_rewards;
        int m_index = 0;
        int m_totalXP = 0;  ///< From the start of the road.
    };

    XPRewardRoadParams() : GameParams("xp_reward_road") {}

    void ReadGameData(const Engine::Dictionary& data) override;
    /// Throws.
    Engine::Dictionary WriteGameData() override;

    /// Whether the road follows the data's "enabled" from the next read on, as a developer asks; off, it stays off.
    static void FollowDataSwitch(bool follow) { s_followsDataSwitch = follow; }
    static bool FollowsDataSwitch() { return s_followsDataSwitch; }

    bool m_enabled = false;
    int m_onboardedIndex = 0;  ///< How many nodes belong to the onboarding.
    int m_onboardedLevel = 0;
    std::vector<RoadNode> m_road;
    int m_maximumTutorialLevel = -1;
    std::vector<std::string> m_invalidTutorialScreens;
    int m_finishTs = 0;  ///< 0 for a road without an end.

private:
    void Serialise(KW::DictSerialiser& s) override;

    static inline bool s_followsDataSwitch = false;
};

}  // namespace Brim
