#pragma once

#include "game/playerdata/passes/PassTier.h"

namespace Brim {

/// A reward of the new players' road: never premium, with neither picture nor tint of its own.
class FtuePassReward : public PassReward {
public:
    FtuePassReward(const RewardRoad& road, int index, std::string backgroundImage,
                   std::optional<Engine::Color> gradientOverlayColor);
};

/// A tier of the new players' pass, which has no premium road. Its piece of the bar is the whole step to the next.
class FtuePassTier : public PassTier {
public:
    FtuePassTier(const RewardRoad& freeRoad, int index);

    bool IsPremiumUser() const override { return false; }
    bool HasBeenCollected() const override;
    void SetState(int points) override { m_freeReward->SetState(HasBeenCollected(), points); }
    void SetProgressBar(float, float nextProgress) override { m_progress = std::clamp(nextProgress, 0.0f, 1.0f); }
};

}  // namespace Brim
