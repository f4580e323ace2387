#pragma once

#include <vector>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/league/BrimStructure.h"

namespace Brim {

/// The colours and shirt numbers of each club's kits.
class TeamParams : public KW::GameParams<TeamParams> {
public:
    ENGINE_ENUM(eKitType, home, away, alt);

    /// One place on the kit's texture where the number is printed.
    struct PlayerNumberDecal {
        void Serialise(KW::DictSerialiser& serialiser);

        Engine::Vector2 m_pos{};
        float m_rot = 0;
        Engine::Vector2 m_scale{};
    };

    struct PlayerNumber {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_style = 0;
        Engine::Color m_textColor{1, 1, 1, 1};
        Engine::Color m_textColor2{1, 1, 1, 1};
        float m_outline1Width = 2;
        Engine::Color m_outline1Color{0, 0, 0, 1};
        float m_outline2Width = 0;
        Engine::Color m_outline2Color{0, 0, 0, 1};
        Engine::Color m_shadowColor{0, 0, 0, 1};
        std::vector<PlayerNumberDecal> m_decals;
    };

    struct Team {
        void Serialise(KW::DictSerialiser& serialiser);

        BrimStructure::eTeam m_team{};
        Engine::Color m_homeTeamColor{0, 0, 0, 0};
        Engine::Color m_awayTeamColor{0, 0, 0, 0};
        PlayerNumber m_homeNumber;
        PlayerNumber m_awayNumber;
        PlayerNumber m_altNumber;
    };

    /// Colours no further apart than this clash.
    static constexpr float COLOR_DIFFERENCE_VALUE = 0.3f;

    TeamParams() : GameParams("teams") {}

    /// The distance between two colours, alpha included.
    static float CalculateColorDifference(const Engine::Color& a, const Engine::Color& b);

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// Its kits hold numbers, colours and records of them, read out of the data.
    bool ReadsSharedData() const override { return true; }

    /// Null when there is none.
    const Team* GetTeam(BrimStructure::eTeam team) const;
    /// The visitors change into their alternative kit, if they have one, when their away kit clashes with the hosts'.
    eKitType GetKitType(BrimStructure::eTeam homeTeam, BrimStructure::eTeam awayTeam, bool isHome) const;

    std::vector<Team> m_teams;
};

}  // namespace Brim
