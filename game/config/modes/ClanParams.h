#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RankedRewardsDefinition.h"

namespace Brim {

/// The limits and roles of clans, and the prizes of their league.
class ClanParams : public KW::GameParams<ClanParams> {
public:
    struct ClanLeagueRewardItem {
        void Serialise(KW::DictSerialiser& s);

        std::string m_id;
        RankedRewardsDefinition m_playerLeagueRewards;
        RankedRewardsDefinition m_charterLeagueRewards;
    };

    struct ClanRole {
        void Serialise(KW::DictSerialiser& s);

        std::string m_roleName;
        int m_roleId = 0;
    };

    ClanParams() : GameParams("clans") {}

    void Serialise(KW::DictSerialiser& s) override;

    std::vector<ClanLeagueRewardItem> m_clanRewardItems;
    std::vector<ClanRole> m_clanRoles;
    int m_clanMessageLimit = 350;  ///< Characters.
    /// The most characters of a clan's name and motto: the server refuses longer ones, and the fields take no more.
    int m_clanNameLimit = 16;
    int m_clanMottoLimit = 100;
    int m_clanSizeLimit = 50;
    bool m_clanHideInactive = true;
    std::vector<float> m_inactiveKickOptions{0, 3, 7, 14, 30};  ///< This and the next are in days.
    std::vector<float> m_inactiveDemoteOptions{3, 7, 14, 30};
    /// A player who joins scores only if more days than this remain of the league's season.
    float m_seasonDaysToDisableScoring = 13;
};

}  // namespace Brim
