#pragma once

#include <map>

#include "engine/core/FunctionRef.h"
#include "framework/core/values/BitField.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/passes/RewardRoadPass.h"
#include "game/playerdata/programs/ProgramSagaMapData.h"

namespace Brim {

/// The player's part in the current season pass. Its state follows the synced clock. A program that has not begun, or
/// that the game data lacks, has nothing to collect.
class PlayerSeasonalProgramData : public Engine::Object {
public:
    ENGINE_ENUM(eState, None, Pending, Active, Finished);

    using Definition = Engine::Ref<SeasonalProgramsParams::ProgramDefinition>;
    using Tier = RewardRoad::RewardRoadTier;

    /// The picture for one of a program's slots just now, in the program's folder; empty when there is none.
    static std::string GetSkinImageFilename(const std::string& programId, double startTs, const std::string& skinId,
                                            const std::string& defaultFilename);

    PlayerSeasonalProgramData();

    eState State() const { return m_state; }
    const std::string& ProgramId() const { return m_programId; }
    Definition GetDefinition() const;
    Definition GetStartedDefinition() const;
    double StartTs() const { return m_startTs; }
    double FinishTs() const { return m_finishTs; }
    int Points() const { return m_points; }
    int UsedBonusRewardPoints() const { return m_usedBonusRewardPoints; }
    bool IsPremiumUser() const { return m_isPremiumUser; }
    const Engine::Ref<ProgramSagaMapData>& SagaMap() const { return m_sagaMapData; }
    void AwardPoints(int num);

    eResourceType CurrentProgramCash() const { return m_currentProgramCash; }
    bool ShowProgramCash() const { return m_showProgramCash; }
    bool ShowPreviousProgramCash() const { return m_showPreviousProgramCash; }
    /// The resource's name, except for the two program currencies, whose look the program chooses.
    std::string GetProgramCashUIType(eResourceType resourceType) const;

    bool IsCollectedReward(int index, bool isPremium) const;
    int GetUncollectedRewardRoadCount() const;
    bool HasUncollectedRewardRoad() const { return GetUncollectedRewardRoadCount() > 0; }
    bool HasUncollectedBonusReward() const;
    /// The bonus counts once, however often it is earned.
    int GetUncollectedRewardCount() const {
        return GetUncollectedRewardRoadCount() + (HasUncollectedBonusReward() ? 1 : 0);
    }
    bool HasUncollectedReward() const { return GetUncollectedRewardCount() > 0; }
    // Over both roads, with the premium one winning a tie. Null when there is none.
    const Tier* GetHighestCollectedRewardTier() const;
    const Tier* GetNextRewardTier() const;

    bool HasUncollectedTask() const;
    bool HasNewTasks() const;

    Engine::Ref<RewardRoadPass> GetSeasonRewardData(const Definition& programDefinition) const;
    int GetOffscreenTierIndex(const RewardRoadPass::Tiers& rewardData) const;
    std::string GetSkinImageFilename(const std::string& skinId, const std::string& defaultFilename) const;
    /// The hash of a program's information pages under a seen-marker key, taken the first time that it is asked for:
    /// pages whose texts change later are new again only once the player has signed in anew.
    int InfoHash(const std::string& key, Engine::FunctionRef<int()> hashPages);

    Engine::Event<> UpdatedEvents;
    Engine::Event<> SagaUpdatedEvents;

private:
    void SetSeasonalProgram(const std::string& json);
    void SetProgramSaga(const std::string& json);
    void ClearProgramSaga();
    void UpdateState();
    Engine::Routine UpdateRoutine();

    eState m_state = eState::None;
    std::string m_programId;
    double m_startTs = 0;
    double m_finishTs = 0;
    int m_points = 0;
    int m_usedBonusRewardPoints = 0;
    eResourceType m_currentProgramCash = eResourceType::program_cash_a;
    KW::BitField m_collectedFreeRewardTiers;
    KW::BitField m_collectedPremiumRewardTiers;
    std::string m_programCashTypeA = "program_cash";
    std::string m_programCashTypeB = "program_cash";
    bool m_isPremiumUser = false;
    bool m_showProgramCash = false;
    bool m_showPreviousProgramCash = false;
    Engine::Ref<ProgramSagaMapData> m_sagaMapData = Engine::Make<ProgramSagaMapData>();
    std::map<std::string, int, std::less<>> m_infoHashes;
};

}  // namespace Brim
