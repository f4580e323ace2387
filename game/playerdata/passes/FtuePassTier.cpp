/*
 * Builds the tiers of a pass that has a free road alone, and asks the player's task data which of
 * them are collected. The premium reward stays empty, so PassTier's null checks pass over it.
 */
#include "game/playerdata/passes/FtuePassTier.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"

namespace Brim {

FtuePassReward::FtuePassReward(const RewardRoad& road, int index, std::string backgroundImage,
                               std::optional<Engine::Color> gradientOverlayColor)
    : PassReward(road, index, false) {
    // Assigned in the body because these are members of the base class, whose constructor takes
    // neither.
    BackgroundImage = std::move(backgroundImage);
    GradientOverlayColor = gradientOverlayColor;
}

FtuePassTier::FtuePassTier(const RewardRoad& freeRoad, int index) : PassTier(index, freeRoad.Count()) {
    m_freeReward = Engine::Make<FtuePassReward>(freeRoad, index, "", std::nullopt);
}

bool FtuePassTier::HasBeenCollected() const { return PlayerData::GetFtueTaskData()->IsCollectedReward(Index()); }

}  // namespace Brim
