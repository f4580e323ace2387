#pragma once

#include "game/ui/training/TrainPlayerCardMode.h"

namespace Brim {

/// The level-up tab: card points (CXP) from resources, cards and blueprints buy levels up to the one below the card's
/// next rank-up.
class TrainPlayerLevelUpMode final : public TrainPlayerCardMode {
public:
    void OnStartTraining() override;
    void OnIncreaseLevel() override;
    void OnDecreaseLevel() override;
    void OnMaxLevel() override;
    bool CanStartTraining() const override;
    ResourceCollection GetCost() const override;
    bool TryAutoSelect(int increase, TrainPlayerModeHelper::Picks& selected, bool apply) override;

    /// The card's own points and those of the picks.
    int CurrentCXP() const;
    /// The highest level that a level-up may reach.
    int GetMaxLevel() const;
    int GetMaxLevelIncrease() const;
    /// Whole levels that the current points pay for, at most the cap.
    int GetLevelIncreaseByCurrentXP() const;
    /// 0 for no levels.
    int GetRequiredXPForLevelIncreases(int levelIncrease) const;

private:
    eTrainingType Type() const override { return eTrainingType::LevelUp; }
    void SetProgression() override;
    bool Offers(const BrimItem& item) const override;
    Entries FirstList() const override;
    Entries FullList() const override;
};

}  // namespace Brim
