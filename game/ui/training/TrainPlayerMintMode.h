#pragma once

#include "game/ui/training/TrainPlayerCardMode.h"

namespace Brim {

/// The mint tab: mint tokens of the card's own rarity, then higher ones, turn a card that has a limited edition into
/// that edition. It keeps its level and gains a rank of level cap.
class TrainPlayerMintMode final : public TrainPlayerCardMode {
public:
    void OnStartTraining() override;
    void OnIncreaseLevel() override;
    void OnDecreaseLevel() override;
    void OnMaxLevel() override { OnIncreaseLevel(); }
    void OnUpdateFilters() override {}
    void ShowInventory() override;
    bool CanStartTraining() const override { return CurrentMXP() >= Required(); }
    ResourceCollection GetCost() const override;
    /// The card's own tokens are used up before a higher one pays what is still missing; below 1 picks nothing.
    bool TryAutoSelect(int increase, TrainPlayerModeHelper::Picks& selected, bool apply) override;

    int CurrentMXP() const { return m_stateData->CurrentXP(); }
    /// 0 when the game data names no price for the card's rarity.
    int Required() const;

private:
    eTrainingType Type() const override { return eTrainingType::Mint; }
    void SetProgression() override;
    bool Offers(const BrimItem&) const override { return false; }
    Entries FirstList() const override;
    Entries FullList() const override { return FirstList(); }
    void StartTraining() { Submit(0); }
};

}  // namespace Brim
