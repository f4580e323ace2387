#pragma once

#include <array>

#include "engine/core/Enum.h"

namespace Brim {

/// The league: 32 clubs in two conferences of four divisions each. tools/league/clubs.csv says who the clubs are.
class BrimStructure {
public:
    // Four clubs to a division, in the order of eDivision.
    // clang-format off
    ENGINE_ENUM(eTeam, invalid = -1,
                beacons, anchors, regents, tridents,
                anvils, flurries, evergreens, hatchets,
                solars, embers, whirlwinds, crescents,
                summits, saguaros, diggers, rollers,
                bastions, fletchers, tollers, wardens,
                machinists, polestars, harts, nightwatch,
                livewires, hive, foxtails, orbiters,
                meteors, dorsals, prisms, mainsails,
                free_agent, NUM);
    // clang-format on
    ENGINE_ENUM(eConference, qel, qom, NUM);
    ENGINE_ENUM(eDivision, qel_east, qel_north, qel_south, qel_west, qom_east, qom_north, qom_south, qom_west, NUM);

    static constexpr int kNumClubs = static_cast<int>(eTeam::free_agent);

    /// The values of an eTeam, an eConference and an eDivision.
    struct Team {
        int TeamId = 0;
        int ConferenceId = 0;
        int DivisionId = 0;
    };

    /// By club value.
    static const std::array<Team, kNumClubs>& Teams();
    static bool IsClub(eTeam team) { return team > eTeam::invalid && team < eTeam::free_agent; }
    /// Throws for anything but a club.
    static const Team& GetTeam(eTeam team);
    /// Both give 0 for anything but a club.
    static int GetTeamConference(eTeam team);
    static int GetTeamDivision(eTeam team);
};

}  // namespace Brim
