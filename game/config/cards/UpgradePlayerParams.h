#pragma once

#include <vector>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/ResourceType.h"

namespace Brim {

/// Turns a card's level into ratings, power and costs.
class UpgradePlayerParams : public KW::GameParams<UpgradePlayerParams> {
public:
    class UpgradeParams;

    struct QuickSellRewards {
        void Serialise(KW::DictSerialiser& serialiser);
        /// AddValue, to an emptied collection.
        void GetValue(eRole role, ResourceCollection& reward) const;
        void AddValue(eRole role, ResourceCollection& reward) const;

        BrimItem::eRarity m_rarity = BrimItem::eRarity::common;
        int m_trainingPoints = 1;
    };

    /// How the ratings of one role grow.
    struct StatParams {
        /// How much of the table's upgrade percentage a level has earned, from 0 to 1.
        struct LevelWeights {
            void Serialise(KW::DictSerialiser& serialiser);

            BrimItem::RatingFactors m_stats{};
            float m_power = 0;
        };

        void Serialise(KW::DictSerialiser& serialiser);

        /// For authoring game data: weights that reach 1 at the last level.
        void GenerateWeightData(int numLevels, const UpgradeParams& upgradeParams);
        /// The same for a limited edition whose first levels keep step with those of its NAT card.
        void GenerateWeightData_S3LE(int numLELevels, const UpgradeParams& leParams, const UpgradeParams& natParams);

        eRole m_role = eRole::None;
        std::vector<int> m_primaryStats;  ///< Rating indices.
        std::vector<int> m_secondaryStats;
        std::vector<LevelWeights> m_weights;  ///< By level.
    };

    /// The upgrade table of one rarity and edition.
    class UpgradeParams : public Engine::Object {
    public:
        static bool CanSubstituteWildcardTokens(eResourceType resourceType);

        /// Writing works the number of levels out from the tiers. Reading throws for tiers without levels.
        void Serialise(KW::DictSerialiser& serialiser);

        /// Whether the next level ends a tier.
        bool IsTierUpgrade(int currentLevel) const;
        int GetTier(int currentLevel) const;
        /// The cost of the next level; empty when there is none.
        void GetUpgradeCost(eRole role, int currentLevel, ResourceCollection& cost, bool& isTierUpgrade) const;
        /// Adds to what `cost` already holds.
        void GetUpgradeCostToLevel(eRole role, int currentLevel, int desiredLevel, ResourceCollection& cost) const;
        /// Adds a fifth of the training points that the card's ordinary levels took.
        void AddQuickSellRefund(eRole role, int currentLevel, ResourceCollection& cost) const;
        /// Null when the table does not know the role.
        const StatParams* FindStatParams(eRole role) const;

        BrimItem::eRarity m_rarity = BrimItem::eRarity::common;
        int m_playerEdition = -1;  ///< -1 serves every edition without a table of its own.
        bool m_leCardsOnly = false;
        int m_numLevelsPerTier = 10;
        float m_upgradePercentage = 0.3f;
        int m_baseTrainingCost = 5;
        int m_incrementTrainingCost = 3;
        ResourceCollection m_baseCost;
        ResourceCollection m_incrementCost;
        std::vector<ResourceCollection> m_tierCosts;
        std::vector<StatParams> m_statParams;
        int m_numLevels = 9;
        int m_numTiers = -1;
        int m_numStars = -1;

    private:
        int TrainingCost(int currentLevel) const;
    };

    struct PowerCalculation {
        void Serialise(KW::DictSerialiser& serialiser);

        eRole m_role = eRole::None;
        BrimItem::RatingFactors m_statWeighting{};
    };

    struct Power {
        int Total() const { return upgraded + synergy + boost; }

        int upgraded = 0;
        int synergy = 0;
        int boost = 0;
    };

    UpgradePlayerParams() : GameParams("upgradeplayer") {}

    /// NUM, with an error, for a role that has no training points.
    static eResourceType RoleToTrainingResource(eRole role);

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// A new entry given the same shared data as the last new one takes copies of the tables that it read.
    void ReadGameData(const Engine::Dictionary& data) override;
    /// Its tables hold numbers, enums and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    /// What an empty lineup position counts as.
    int ShadowPlayerPower() const { return m_shadowPlayerPower; }

    // Empty when no table fits.
    Engine::Ref<UpgradeParams> GetUpgradeParams(const BrimItem& item) const;
    Engine::Ref<UpgradeParams> GetUpgradeParams(BrimItem::eRarity rarity, int edition, bool isNAT) const;
    Engine::Ref<UpgradeParams> GetUpgradeParams(BrimItem::eRarity rarity, int edition, int season, bool isLECard) const;
    /// The level at which a base card fuses with a blueprint.
    int GetBlueprintFuseLevel() const;

    /// Fills `stats` with the card's ratings at that level, and returns its power there.
    Power CalculateLevelStats(const BrimItem& item, int level, BrimItem::Ratings& stats, bool includeStatBoost) const;
    /// One of those ratings alone, for ordering many cards by it.
    int CalculateLevelRating(const BrimItem& item, int level, BrimItem::eRating rating, bool includeStatBoost) const;
    Power CalculatePower(const BrimItem& item, int level) const;
    int CalculatePower(eRole role, const BrimItem::Ratings& ratings) const;
    /// How many whole points of one rating are worth that power; 0 for a rating that the role has no use for.
    float GetStatDeltaForPower(eRole role, BrimItem::eRating rating, float power) const;

    std::vector<int> GetPrimaryStatIndicies(const BrimItem& item) const;
    std::vector<int> GetSecondaryStatIndicies(const BrimItem& item) const;
    std::vector<int> GetAllStatIndices(const BrimItem& item) const;

    /// By the rarity's first table.
    void GetUpgradeCost(eRole role, BrimItem::eRarity rarity, int currentLevel, ResourceCollection& cost,
                        bool& isTierUpgrade) const;
    void GetQuickSellValue(const BrimItem& item, ResourceCollection& value) const;

    std::vector<QuickSellRewards> m_quickSellRewards;
    std::vector<Engine::Ref<UpgradeParams>> m_upgradeParams;
    std::vector<Engine::Ref<UpgradeParams>> m_upgradeParamsS3;  ///< For cards from the third season on.
    std::vector<PowerCalculation> m_powerCalculations;
    int m_shadowPlayerPower = 50;
    bool m_allowUpgradingLockedNFTs = true;

private:
    struct Growth {
        StatParams::LevelWeights weights;
        float percentage = 0;
    };

    const StatParams* FindStatParams(const BrimItem& item) const;
    const PowerCalculation* FindPowerCalculation(eRole role) const;
    /// A role that its table lacks grows like a common quarterback; failing that, not at all.
    Growth GrowthAt(const BrimItem& item, int level) const;
    int CalculateBoostPower(const BrimItem& item) const;

    bool m_hasRead = false;
};

}  // namespace Brim
