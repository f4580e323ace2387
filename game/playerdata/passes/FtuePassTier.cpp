#include "game/playerdata/passes/FtuePassTier.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"

namespace Brim {

FtuePassTier::FtuePassTier(const RewardRoad& freeRoad, int index) : PassTier(index, freeRoad.Count()) {
    m_freeReward = Engine::Make<PassReward>(freeRoad, index, false);
}

bool FtuePassTier::HasBeenCollected() const { return PlayerData::GetFtueTaskData()->IsCollectedReward(Index()); }

}  // namespace Brim
