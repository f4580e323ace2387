#pragma once

#include "game/playerdata/modes/SagaMapData.h"

namespace Brim {

/// The seasonal program's map, played with a lineup of its own.
class ProgramSagaMapData : public SagaMapData {
public:
    Logic CreateCollectRewardNodeLogic(const RewardNode& node) const override;
    Logic CreateBuyCostNodeLogic(const SectionNode& node) const override;
    Logic CreateSetupMatchNodeLogic(const MatchNode& node) const override;
    int GetLineupPower() const override;
    eGameMode GameMode() const override { return eGameMode::PROGRAM_SAGA; }
};

}  // namespace Brim
