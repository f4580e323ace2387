/*
 * Reads each team's kit colours and number styles, and chooses the kit a side wears. The hosts get
 * their home kit, and the visitors' away colour is compared with the hosts' home colour to see
 * whether they must change. Whether a team has an alternative kit depends on an asset file, and
 * the answers are remembered in a global until the XML asset generation moves on.
 */
#include "game/config/cards/TeamParams.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Global.h"

namespace Brim {

KW_REGISTER_PARAMS(TeamParams);

namespace {

/// Which teams have an alternative kit, asked for each visiting player at each play, while the asset files stay the
/// same.
struct KnownKits {
    // The asset generation that the answers below belong to. They are dropped as soon as it
    // differs from the current one.
    std::uint64_t generation = 0;
    std::map<BrimStructure::eTeam, bool> hasAltKit;
};

Engine::Global<KnownKits> g_knownKits;

bool HasAltKit(BrimStructure::eTeam team) {
    KnownKits& known = *g_knownKits;
    if (known.generation != Engine::Assets::XmlGeneration()) {
        known.generation = Engine::Assets::XmlGeneration();
        known.hasAltKit.clear();
    }
    // One lookup both finds a remembered answer and makes room for a new one, so the file search
    // runs just for teams not yet asked about. A missing file is remembered too, as false.
    const auto [entry, isNew] = known.hasAltKit.try_emplace(team, false);
    if (isNew)
        entry->second = Engine::Assets::FindFile(Engine::Format("Materials/Kits/{0}_alt", team), {".xml"}).has_value();
    return entry->second;
}

// Two colours passed through this differ in red, green and blue alone, so alpha cannot hide or
// fake a clash.
Engine::Color Opaque(const Engine::Color& color) { return {color.r, color.g, color.b, 1}; }

}  // namespace

void TeamParams::PlayerNumberDecal::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("pos", m_pos);
    serialiser.Serialise("rot", m_rot);
    serialiser.Serialise("scale", m_scale);
}

void TeamParams::PlayerNumber::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("style", m_style);
    serialiser.Serialise("text_col", m_textColor);
    serialiser.Serialise("text_col_2", m_textColor2);
    serialiser.Serialise("outline_1_width", m_outline1Width);
    serialiser.Serialise("outline_1_col", m_outline1Color);
    serialiser.Serialise("outline_2_width", m_outline2Width);
    serialiser.Serialise("outline_2_col", m_outline2Color);
    serialiser.Serialise("shadow_col", m_shadowColor);
    serialiser.Serialise("decals", m_decals);
}

// The alternative kit has a number style but no colour, so its own clash with the hosts is not
// tested.
void TeamParams::Team::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("team", m_team);
    serialiser.Serialise("home_col", m_homeTeamColor);
    serialiser.Serialise("away_col", m_awayTeamColor);
    serialiser.Serialise("home_num", m_homeNumber);
    serialiser.Serialise("away_num", m_awayNumber);
    serialiser.Serialise("alt_num", m_altNumber);
}

// Plain Euclidean distance over four channels: opaque and fully transparent black are 1 apart.
float TeamParams::CalculateColorDifference(const Engine::Color& a, const Engine::Color& b) {
    return glm::length(Engine::Vector4(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a));
}

void TeamParams::Serialise(KW::DictSerialiser& serialiser) { serialiser.Serialise("teams", m_teams); }

// The pointer leads into m_teams, so it must not be kept once that vector changes.
const TeamParams::Team* TeamParams::GetTeam(BrimStructure::eTeam team) const {
    const auto found = std::ranges::find(m_teams, team, &Team::m_team);
    return found == m_teams.end() ? nullptr : &*found;
}

TeamParams::eKitType TeamParams::GetKitType(BrimStructure::eTeam homeTeam, BrimStructure::eTeam awayTeam,
                                            bool isHome) const {
    if (isHome) return eKitType::home;
    const Team* hosts = GetTeam(homeTeam);
    const Team* visitors = GetTeam(awayTeam);
    // The file lookup comes last, so it is skipped when either team is unknown. In all these cases
    // there is no choice to make, and the visitors stay in their away kit.
    if (!hosts || !visitors || !HasAltKit(awayTeam)) return eKitType::away;

    const float difference =
        CalculateColorDifference(Opaque(hosts->m_homeTeamColor), Opaque(visitors->m_awayTeamColor));
    // A red of (1, 0, 0) against (0.8, 0.2, 0) is about 0.28 apart and gives alt, while against
    // (0.7, 0.2, 0) it is about 0.36 and gives away.
    return difference > COLOR_DIFFERENCE_VALUE ? eKitType::away : eKitType::alt;
}

}  // namespace Brim
