#pragma once

#include <vector>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// Each has points of its own: CXP for a level-up, RXP for a rank-up and MXP for a mint.
ENGINE_ENUM(eTrainingType, None, LevelUp, RankUp, Mint);

/// The training economy: what ingredients are worth in points, and what each step costs. What has no entry is 0.
class TrainingParams : public KW::GameParams<TrainingParams> {
public:
    using eRarity = BrimItem::eRarity;

    struct ResourceXP {
        void Serialise(KW::DictSerialiser& s);

        eResourceType m_type{};
        float m_xp = 0;  ///< For one unit.
    };
    struct RarityXPCosts {
        void Serialise(KW::DictSerialiser& s);

        eRarity m_rarity{};
        std::vector<int> m_xpCostPerLevel;
    };
    struct RarityXpPerType {
        void Serialise(KW::DictSerialiser& s);
        int GetXP(BrimItem::eItemType itemType) const;

        eRarity m_rarity{};
        int m_natXP = 0, m_leXP = 0, m_blueprintXP = 0;
    };
    struct DupeRXPValues {
        void Serialise(KW::DictSerialiser& s);
        int GetXP(const BrimItem& trainingItem, const BrimItem& feederItem) const;

        eRarity m_rarity{};  ///< The feeder's.
        int m_exactDupe = 0, m_lowerRarity = 0, m_sameRarity = 0, m_higherRarity = 0, m_blueprint = 0;
    };
    struct TrainingSlot {
        void Serialise(KW::DictSerialiser& s) { s.Serialise("cost", m_cost); }

        ResourceCollection m_cost;  ///< To unlock it.
    };
    struct LevelCosts {
        void Serialise(KW::DictSerialiser& s);

        int m_level = 0;
        ResourceCollection m_cost;
    };
    struct LevelCostsPerRarity {
        void Serialise(KW::DictSerialiser& s);

        eRarity m_rarity{};
        std::vector<LevelCosts> m_levelCosts;
    };
    struct RarityTime {
        void Serialise(KW::DictSerialiser& s);

        eRarity m_rarity{};
        int m_seconds = 0;
    };
    struct RarityMXPCost {
        void Serialise(KW::DictSerialiser& s);

        eRarity m_rarity{};
        int m_xpCost = 0;
    };

    TrainingParams() : GameParams("training") {}
    void Serialise(KW::DictSerialiser& s) override;
    /// Its tables hold numbers, enums and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    int ConvertToXP(eResourceType resourceType, int amount, eTrainingType type) const;
    int ConvertToCXP(eResourceType type, int amount) const { return ConvertToXP(type, amount, eTrainingType::LevelUp); }
    int ConvertToRXP(eResourceType type, int amount) const { return ConvertToXP(type, amount, eTrainingType::RankUp); }
    int ConvertToMXP(eResourceType type, int amount) const { return ConvertToXP(type, amount, eTrainingType::Mint); }
    int ConvertXPToResourceCount(eResourceType resourceType, int xp, eTrainingType trainingType, bool floor) const;

    /// A fed card gives back all that went into it.
    int ConvertToCXP(const BrimItem& item) const;
    int ConvertToRXP(const BrimItem& trainingItem, const BrimItem& feederItem) const;
    /// Only a rank-up needs the trained card.
    int ConvertToXP(const BrimItem& item, const Engine::Ref<BrimItem>& trainingItem, eTrainingType type) const;

    /// To leave this level.
    int GetRequiredCXPForLevel(eRarity rarity, int level) const;
    /// To reach this rank, counted from 1.
    int GetRequiredRXPForRank(eRarity rarity, int rank) const;
    int GetRequiredMXPForMint(eRarity rarity) const;
    ResourceCollection GetTraininingCost(int currentLevel, int intendedLevel, eRarity rarity) const;
    int GetContributionValue(eTrainingType type) const;

    /// In seconds. One tradable card or blueprint among the feeders brings the longer wait.
    double GetWaitTimeForTraining(const BrimItem& item, const std::vector<Engine::Ref<BrimItem>>& feederItems) const;
    /// Throws, after an assertion, when there is no such slot.
    const TrainingSlot& GetTrainingSlot(int slotId) const;

    std::vector<TrainingSlot> m_trainingSlots;
    ResourceCollection m_mintingCost;
    bool QuickTrainEnabled = false;

private:
    float RateOf(eResourceType resourceType, eTrainingType type) const;

    std::vector<ResourceXP> m_resourceToCXP, m_resourceToRXP, m_resourceToMXP;
    std::vector<RarityXPCosts> m_levelUpCostCXP, m_bonusCxpPerFeederRank, m_rankUpCostRXP;
    std::vector<RarityXpPerType> m_baseCxpValues;
    std::vector<DupeRXPValues> m_dupeRXPValues;
    std::vector<LevelCostsPerRarity> m_trainingCosts;
    std::vector<RarityTime> m_waitTimeNAT, m_waitTimeLE;
    std::vector<RarityMXPCost> m_mxpCosts;
    bool m_autoConvertLegacyResources = true;
    bool m_autoConvertBasePlayers = true;
    int m_minimumResourceContribution = 10;
    int m_minimumMintTokenContribution = 1;
};

}  // namespace Brim
