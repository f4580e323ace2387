#pragma once

#include "game/ui/training/TrainPlayerCardMode.h"

namespace Brim {

/// The rank-up tab: rank points (RXP) from tokens and other cards of the same athlete take the card one level past
/// its rank-up level, and lift its level cap.
class TrainPlayerRankUpMode final : public TrainPlayerCardMode {
public:
    void OnStartTraining() override;
    void OnIncreaseLevel() override;
    void OnDecreaseLevel() override;
    void OnMaxLevel() override { OnIncreaseLevel(); }
    bool CanStartTraining() const override { return CurrentRXP() >= Required(); }
    ResourceCollection GetCost() const override;
    /// -1 clears the picks.
    bool TryAutoSelect(int increase, TrainPlayerModeHelper::Picks& selected, bool apply) override;

    int CurrentRXP() const;
    /// For the next rank; 0 when the game data names no price.
    int Required() const;
    /// The 1-based level that the card's banked points carry it to right after the rank-up; 0 when they buy no level.
    int LevelAfterRanking() const;

private:
    eTrainingType Type() const override { return eTrainingType::RankUp; }
    void SetProgression() override;
    bool Offers(const BrimItem& item) const override;
    Entries FirstList() const override;
    Entries FullList() const override;
    void ClearSelection(bool apply);
    void StartTraining() { Submit(1); }
};

}  // namespace Brim
