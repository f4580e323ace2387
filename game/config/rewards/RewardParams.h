#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The named reward bundles.
class RewardParams : public KW::GameParams<RewardParams> {
public:
    RewardParams() : GameParams("rewards") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// Its bundles hold numbers, texts, enums and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    /// Null when there is none. Copy the bundle to keep it: the entry may be read again.
    const RewardsDefinition* GetDefinition(std::string_view id) const;

    std::vector<RewardsDefinition> m_rewardDefinitions;
};

}  // namespace Brim
