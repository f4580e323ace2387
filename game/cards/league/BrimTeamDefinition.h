#pragma once

#include <tsl/ordered_map.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class BrimPlayerItem;

/// The pages of the lineup editor.
ENGINE_ENUM(eTeamSection, Offense, Defense, Backup, Special, Num);

/// One club as an opponent: its players, and the order in which they replace shadow players as the difficulty rises.
/// Also the ids of a lineup's positions, each a role and an index: "qb_0", "wr_3".
class BrimTeamDefinition : public Engine::Object {
public:
    using PositionIds = std::vector<std::string>;
    using PlayersById = tsl::ordered_map<std::string, Engine::Ref<BrimPlayerItem>>;

    struct ProgressionPlayer {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_brimPlayerId;
        std::string m_positionId;
        Engine::Ref<BrimPlayerItem> m_playerDefinition;
    };

    static const PositionIds DEFENSE_POSITIONS;
    /// The offence section and the backups.
    static const PositionIds OFFENSE_POSITIONS;
    static const PositionIds OFFENSE_SECTION_POSITIONS;
    static const PositionIds BACKUP_POSITIONS;
    /// Defence, then offence.
    static const PositionIds ALL_POSITIONS;
    /// Special has no positions, and no entry.
    static const std::map<eTeamSection, PositionIds> g_sectionPositionIds;

    /// The ids that begin with a card's position, in either letter case.
    static PositionIds GetListOfPositionsByRole(std::string_view position);
    /// What the positions that are still empty are worth.
    static int GetBackupPower(int filledPositions);

    /// Throws for a progression that names an unknown player, or a position twice.
    void Serialise(KW::DictSerialiser& serialiser);

    /// The club's power with that many of its progression players in the lineup.
    int GetPowerAtProgression(int progression) const;
    /// By position id.
    const PlayersById& Lineup() const { return m_lineup; }
    const std::vector<ProgressionPlayer>& Progression() const { return m_progression; }

private:
    void BuildLineup();
    void BuildProgressionPower();

    PlayersById m_lineup;
    PlayersById m_players;
    std::vector<ProgressionPlayer> m_progression;
    std::vector<int> m_progressionPower;
};

}  // namespace Brim
