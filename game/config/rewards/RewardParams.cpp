/*
 * Keeps the named bundles under one key, as a dictionary by id, and finds one with a linear search
 * that returns a pointer into the vector itself.
 */
#include "game/config/rewards/RewardParams.h"

#include <algorithm>

namespace Brim {

KW_REGISTER_PARAMS(RewardParams);

void RewardParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.SerialiseAsDict("reward_definitions", "id", m_rewardDefinitions);
}

const RewardsDefinition* RewardParams::GetDefinition(std::string_view id) const {
    const auto found = std::ranges::find(m_rewardDefinitions, id, &RewardsDefinition::m_id);
    return found == m_rewardDefinitions.end() ? nullptr : &*found;
}

}  // namespace Brim
