/*
 * Defines the position ids that lineups are built from, and turns a club's progression into a
 * lineup and a table of powers. Serialise takes in the players and the progression, BuildLineup
 * then resolves each progression entry to its player, and BuildProgressionPower adds up powers
 * through those resolved references. GetPowerAtProgression afterwards just reads the table.
 */
#include "game/cards/league/BrimTeamDefinition.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim {

namespace {

using PositionIds = BrimTeamDefinition::PositionIds;

PositionIds Joined(PositionIds first, const PositionIds& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

const PositionIds BrimTeamDefinition::DEFENSE_POSITIONS{"de_0", "de_1", "dt_0", "lb_0", "lb_1",
                                                        "cb_0", "cb_1", "fs_0", "ss_0"};
const PositionIds BrimTeamDefinition::OFFENSE_POSITIONS{"qb_0", "rb_0", "te_0", "wr_0", "wr_1", "wr_2",
                                                        "wr_3", "wr_4", "ol_0", "ol_1", "ol_2", "k_0"};
const PositionIds BrimTeamDefinition::OFFENSE_SECTION_POSITIONS{"qb_0", "rb_0", "te_0", "wr_0", "wr_1",
                                                                "wr_2", "ol_0", "ol_1", "ol_2"};
const PositionIds BrimTeamDefinition::BACKUP_POSITIONS{"wr_3", "wr_4", "k_0"};
// Has to stay below the two lists it joins: statics of one source file are initialised in order of
// definition, so further up it would read lists that are not constructed yet.
const PositionIds BrimTeamDefinition::ALL_POSITIONS = Joined(DEFENSE_POSITIONS, OFFENSE_POSITIONS);
const std::map<eTeamSection, PositionIds> BrimTeamDefinition::g_sectionPositionIds{
    {eTeamSection::Offense, OFFENSE_SECTION_POSITIONS},
    {eTeamSection::Defense, DEFENSE_POSITIONS},
    {eTeamSection::Backup, BACKUP_POSITIONS},
};

// Matches by prefix, so "WR" yields "wr_0" to "wr_4", in the order of the lists.
PositionIds BrimTeamDefinition::GetListOfPositionsByRole(std::string_view position) {
    PositionIds ids = Joined(OFFENSE_POSITIONS, DEFENSE_POSITIONS);
    std::erase_if(ids, [&](const std::string& id) { return !Engine::StartsWithIgnoreCase(id, position); });
    return ids;
}

// Of the 21 positions, 5 filled leave 16 empty; with a shadow player worth 10 that gives 160.
int BrimTeamDefinition::GetBackupPower(int filledPositions) {
    const int emptyPositions = static_cast<int>(ALL_POSITIONS.size()) - filledPositions;
    return emptyPositions * UpgradePlayerParams::Instance()->ShadowPlayerPower();
}

void BrimTeamDefinition::ProgressionPlayer::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_brimPlayerId);
    serialiser.Serialise("position", m_positionId);
}

void BrimTeamDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("players", m_players);
    serialiser.Serialise("progression", m_progression);
    // The lineup follows from the progression, so its key is always empty.
    serialiser.Serialise("lineup", [](KW::DictSerialiser&) {});
    // The order matters: BuildProgressionPower dereferences the player definitions that
    // BuildLineup fills in.
    BuildLineup();
    BuildProgressionPower();
}

int BrimTeamDefinition::GetPowerAtProgression(int progression) const {
    if (m_progressionPower.empty()) return GetBackupPower(0);
    // Entry n is the power with n players in, so three progression players make four entries, and
    // a progression of 7 gives the last one.
    return m_progressionPower[std::clamp<int>(progression, 0, std::ssize(m_progressionPower) - 1)];
}

void BrimTeamDefinition::BuildLineup() {
    m_lineup.clear();
    for (ProgressionPlayer& player : m_progression) {
        if (!m_players.contains(player.m_brimPlayerId))
            throw Engine::ConversionError("The progression names an unknown player: " + player.m_brimPlayerId);
        player.m_playerDefinition = m_players.at(player.m_brimPlayerId);
        // A failed emplace leaves the first holder in place, which is how a repeated position
        // shows up.
        if (!m_lineup.emplace(player.m_positionId, player.m_playerDefinition).second)
            throw Engine::ConversionError("The progression fills a position twice: " + player.m_positionId);
    }
}

// With shadow players worth 10 and two players of minimum power 50 and 60, the table is 210, 200 +
// 50 = 250 and 190 + 110 = 300.
void BrimTeamDefinition::BuildProgressionPower() {
    m_progressionPower = {GetBackupPower(0)};
    int filled = 0;
    int playersPower = 0;
    for (const ProgressionPlayer& player : m_progression) {
        playersPower += player.m_playerDefinition->m_minPower;
        m_progressionPower.push_back(GetBackupPower(++filled) + playersPower);
    }
}

}  // namespace Brim
