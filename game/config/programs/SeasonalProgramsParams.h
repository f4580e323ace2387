#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/programs/RewardRoad.h"

namespace Brim {

/// The season passes, and the secondary programs that run beside them. The server says which are running.
class SeasonalProgramsParams : public KW::GameParams<SeasonalProgramsParams> {
public:
    struct BaseProgramDefinition : Engine::Object {
        void Serialise(KW::DictSerialiser& s);

        std::string m_id;
        std::string m_defaultTab;
        std::vector<std::string> m_tabOrder;
        std::vector<int> m_editions;  ///< Of cards.
        std::vector<std::string> m_shopTabs;
    };

    struct ProgramDefinition : BaseProgramDefinition {
        struct SkinningParam {
            void Serialise(KW::DictSerialiser& s);
            double GetStartTime(double programStartTs) const { return programStartTs + m_startTimeOffset; }

            std::string m_id;
            float m_startTimeOffset = 0;  ///< Seconds.
            std::string m_value;
        };

        /// "#RRGGBB" or "0xRRGGBBAA"; none for anything that is not a colour.
        static std::optional<Engine::Color> HexToColor(std::string_view hex);

        void Serialise(KW::DictSerialiser& s);

        const RewardRoad& GetRoad(bool premium) const { return premium ? m_premiumRewardRoad : m_rewardRoad; }
        /// The premium one when they are equally long.
        const RewardRoad& GetLongestRewardRoad() const;
        int GetTierCount() const { return GetLongestRewardRoad().Count(); }
        int GetMaxPoints() const;
        float GetNextProgress(int index, int points) const;
        /// Of the nearest tier; 0 when there is none.
        int GetPointsToComplete(int index) const;

        std::string GetBackgroundImage(int tierIndex, bool premium) const;
        std::optional<Engine::Color> GetGradientOverlayColor(int tierIndex, bool premium) const;
        const std::string& GetDefaultGradientOverlay(bool premium) const;
        /// Of the skins with this id that have started, the latest; null when none has.
        const SkinningParam* GetActiveSkin(std::string_view skinId, double programStartTs) const;

        int m_bonusRewardPoints = 0;  ///< The price of each bonus reward, past the end of the roads.
        std::vector<SkinningParam> m_skinning;
        std::string m_defaultFreeBackground = "program_popup_rewardroad_background_free";
        std::string m_defaultFreeGradientOverlayColor;
        std::string m_defaultPremiumBackground = "program_popup_rewardroad_background_premium";
        std::string m_defaultPremiumGradientOverlayColor;
        bool m_isPremiumEnabled = false;
        RewardsDefinition m_bonusReward;
        RewardRoad m_rewardRoad;
        RewardRoad m_premiumRewardRoad;
    };

    struct SecondaryProgramDefinition : BaseProgramDefinition {
        void Serialise(KW::DictSerialiser& s);

        int m_priority = 0;
        bool m_isTimerShown = true;
        bool m_enabled = false;
    };

    SeasonalProgramsParams() : GameParams("seasonal_programs") {}

    void Serialise(KW::DictSerialiser& s) override;
    /// Its programs hold numbers, texts, enums and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    // Empty for an unknown id.
    Engine::Ref<ProgramDefinition> GetProgram(std::string_view id) const;
    Engine::Ref<SecondaryProgramDefinition> GetSecondaryProgramDefinition(std::string_view id) const;
    /// In the order of the game data.
    std::vector<Engine::Ref<SecondaryProgramDefinition>> GetSecondaryDefinitions(
        const std::vector<std::string>& ids) const;

    std::vector<Engine::Ref<ProgramDefinition>> m_programs;
    std::vector<Engine::Ref<SecondaryProgramDefinition>> m_secondaryPrograms;

private:
    void Awake() override;
};

}  // namespace Brim
