#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The stadiums mode: a ladder of stadiums, unlocked by trophies, whose matches are played for a wager.
class StadiumsModeParams : public KW::GameParams<StadiumsModeParams> {
public:
    struct StadiumsModeDefinition {
        /// Reading gives the packs among the win rewards this stadium's ids: in "s2", "crate_gold" becomes "s2_gold".
        void Serialise(KW::DictSerialiser& serialiser);

        void GetWinLossTrophies(int& win, int& loss) const;
        /// A dictionary for each rule, with "text", "has_icon" and, if it has one, "icon".
        Engine::List GenerateRulesList() const;

        std::string m_id = "0";
        std::string m_name;
        int m_trophiesToUnlock = 0;
        int m_trophyCap = 0;  ///< The stadium is complete at this many.
        int m_winTrophies = 0;
        int m_lossTrophies = 0;
        int m_match_wager = 0;  ///< Cash. A win pays twice as much.
        std::string m_powerDescription;
        int m_winsToUnlock = 0;
        int m_winsToUnlockCumulative = 0;
        int m_net_trophy_gain = 0;
        std::vector<std::string> m_ruleStrings;
        std::vector<std::string> m_ruleIcons;
        RewardsDefinition m_completionRewards;
        RewardsDefinition m_winRewards;
    };

    /// A line of the score breakdown, which shows a variable of the rules script.
    struct ScoreItem {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_title;
        std::string m_scriptVariableId;
        std::string m_pointSuffix;
    };

    struct GlobalConfig {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_scriptId;
        std::vector<ScoreItem> m_scoreItems;
        bool m_isFuelEnabled = false;
        int m_maxFuel = 0;
        float m_hoursPerFuel = 0;
        std::vector<int> m_fuelRefillCosts;  ///< Gems, for each refill in turn.
        bool m_hideCratesOnGameHub = false;
    };

    StadiumsModeParams() : GameParams("stadiums_mode") {}

    /// Writing throws: reading has renamed the packs, so the entry could not be given back as it came.
    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Null when there is none.
    const StadiumsModeDefinition* GetStadiumsModeDefinition(std::string_view id) const;
    /// The id under which the crate slots hold the crate that a stadium's win names among its packs: "sandlot_silver"
    /// is the silver crate of the first stadium's tier, "crate_silver_tier_1". Empty for any other id.
    std::string WinCrateId(std::string_view packId) const;

    std::vector<StadiumsModeDefinition> m_stadiums;  ///< In ladder order.
    GlobalConfig m_globalConfig;
};

}  // namespace Brim
