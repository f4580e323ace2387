/*
 * Fills both sides of a match, from the server's reply or with generated players, and hands those
 * players out play by play. SerialiseTeams settles clubs and names first, then has ReadSide build
 * each roster; GenerateTeam and AddTutorialPlayer build rosters through GeneratePlayer instead.
 * AllocatePlayer then marks players as taken in m_allocatedPlayers, a list both sides share, until
 * UnallocatePlayers frees one side again. Rosters are reached through Side, so an override team,
 * while set, is the one that gets read, filled and searched.
 */
#include <algorithm>
#include <array>

#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/match/GameplayParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Ref;
using enum eRole;

constexpr std::array kPlaceholderSurnames{"Ashgrove", "Brannock",  "Corliss", "Dunmere", "Elwick",    "Farrowby",
                                          "Garrity",  "Holloway",  "Ingleby", "Jessop",  "Kettering", "Larkin",
                                          "Marlowe",  "Northcote", "Oakes",   "Pellam"};

// Takes the part before the first underscore, so "mlb_1" gives "mlb" and then lb; an id without an
// underscore is used whole. A name that is no role gives None.
eRole RoleOfPosition(std::string_view positionId) {
    const std::string_view name = positionId.substr(0, positionId.find('_'));
    return name == "mlb" || name == "olb" ? lb : Engine::ParseEnum<eRole>(name).value_or(None);
}

/// Who can play in a role's place, the best fit first.
std::vector<eRole> SubstitutesFor(eRole role) {
    // A list may name the role itself, as for c. That does no harm, since AllocatePlayer has
    // already found nobody free in that role. An empty list means that nobody can stand in.
    switch (role) {
        case ol: return {ot, og, c, de, dt, lb, cb};
        case c:
        case og:
        case ot:
        case de:
        case dt: return {c, ot, og, ol, de, dt, lb, cb};
        case h: return {qb, rb};
        case fs: return {ss};
        case ss: return {fs};
        case kr: return {wr};
        default: return {};
    }
}

void PrefetchHeadshot(const PlayerStats& player) {
    const auto textures = KW::Frontend::TextureManager::Instance();
    const std::string headshot = HeadshotTexture(player.m_defId);
    if (textures && !player.IsShadowPlayer && !headshot.empty()) textures->PrefetchTexture(headshot);
}

int IndexOf(const TeamData& team, const Ref<PlayerStats>& player) {
    const auto found = std::ranges::find(team.m_players, player);
    return found == team.m_players.end() ? -1 : found - team.m_players.begin();
}

}  // namespace

// The five groups add up to 2 + 6 + 7 + 2 + 4 = 21 players, which is TEAM_SIZE; keep the two in
// step, or a generated team may fail AreTeamsPopulated. ROLES_GROUPS copies the other lists during
// static initialisation, so it must stay defined after them.
const std::vector<eRole> InGameModeSetup::QBANDKICKER{qb, k};
const std::vector<eRole> InGameModeSetup::LINESMEN{ol, ol, ol, de, de, dt};
const std::vector<eRole> InGameModeSetup::RECEIVERS{wr, wr, wr, wr, wr, te, rb};
const std::vector<eRole> InGameModeSetup::LINEBACKERS{lb, lb};
const std::vector<eRole> InGameModeSetup::OUTERBACKERS{cb, cb, fs, ss};
const std::vector<std::vector<eRole>> InGameModeSetup::ROLES_GROUPS{QBANDKICKER, LINESMEN, RECEIVERS, LINEBACKERS,
                                                                    OUTERBACKERS};

void InGameModeSetup::SerialiseTeams(KW::DictSerialiser& serialiser) {
    // Starts from the present setup as the player sees it, taken before SetSides changes the
    // fields behind these getters.
    std::string playerName = PlayerName();
    std::string opponentName = OpponentName();
    eTeam playerClub = PlayerTeamId();
    eTeam opponentClub = OpponentTeamId();
    bool isPlayerHome = IsPlayerHomeTeam;
    serialiser.Serialise("player_name", playerName);
    serialiser.Serialise("opponent_name", opponentName);
    serialiser.Serialise("player_team", playerClub);
    serialiser.Serialise("opponent_team", opponentClub);
    serialiser.Serialise("is_player_home", isPlayerHome);
    if (isPlayerHome) {
        SetSides(playerClub, opponentClub, playerName, opponentName, true);
    } else {
        SetSides(opponentClub, playerClub, opponentName, playerName, false);
    }

    ShowAvatars = false;
    PlayerAvatar.clear();
    OpponentAvatar.clear();
    serialiser.Serialise("show_avatars", ShowAvatars);
    serialiser.Serialise("player_avatar", PlayerAvatar);
    serialiser.Serialise("opponent_avatar", OpponentAvatar);

    // The teams may arrive before anything has chosen a configuration, and their players need one.
    if (!GameplayConfig) UseConfig(GameplayParams::Instance()->GetDefaultConfig());
    m_allocatedPlayers.clear();
    // ReadSide stamps each player with ClubOf, which depends on the home and away clubs, so
    // SetSides has to come first.
    serialiser.Serialise("player", [this](KW::DictSerialiser& side) { ReadSide(side, true); });
    serialiser.Serialise("opponent", [this](KW::DictSerialiser& side) { ReadSide(side, false); });
    // Side asks whether the player's team is wanted, not the home team. With the player away,
    // Side(false) gives the opponent, who is at home. The totals exist only once both sides have
    // been read.
    HomePower = Side(IsPlayerHomeTeam)->TotalPower;
    AwayPower = Side(!IsPlayerHomeTeam)->TotalPower;
}

void InGameModeSetup::ReadSide(KW::DictSerialiser& serialiser, bool isPlayerTeam) {
    const Ref<TeamData> team = Side(isPlayerTeam);
    team->ClearPlayers();
    KW::DictReader reader(serialiser.GetHashtable());
    reader.IterateHashtable("defs", [&](const std::string& positionId) {
        const auto player = Engine::Make<PlayerStats>();
        player->m_position = positionId;
        player->m_role = RoleOfPosition(positionId);
        player->m_isPlayerTeam = isPlayerTeam;
        player->m_team = ClubOf(isPlayerTeam);
        player->Serialise(reader);
        team->AddPlayer(player);
        PrefetchHeadshot(*player);
    });
    // The "defs" pass must come first, because it creates the players that this pass looks up by
    // position. An entry whose position has no player is ignored.
    reader.IterateHashtable("gameplay", [&](const std::string& positionId) {
        for (const Ref<PlayerStats>& player : team->m_players) {
            if (player->m_position == positionId) player->Serialise(reader);
        }
    });
    // Gives the roster an order that doesn't depend on how the reply's table is walked.
    // GetPlayerIndex and GetPlayer number players by their place here, so both ends of a live
    // match need the same order.
    KW::ListExtensions::SortAscending(team->m_players,
                                      [](const Ref<PlayerStats>& player) { return player->m_position; });
    team->Serialise(reader);

    // Blanking waits until the whole side has been read.
    if (!UnidentifiablePlayers) return;
    for (const Ref<PlayerStats>& player : team->m_players) player->BlankIdentifyingFeatures();
}

bool InGameModeSetup::AreTeamsPopulated() const {
    return PlayerTeam()->m_players.size() >= TEAM_SIZE && OpponentTeam()->m_players.size() >= TEAM_SIZE;
}

void InGameModeSetup::GenerateTeam(bool isPlayer, float statLerp, bool isShadow) {
    // The overload below removes only the roles it is given, so players of roles outside
    // ROLES_GROUPS, such as kr, would otherwise stay on.
    Side(isPlayer)->ClearPlayers();
    // Rounds up: a statLerp of 0.5 gives 2.5 and so 3 stars, and only 0 gives none.
    const int stars = Engine::CeilToInt(statLerp * 5);
    for (const std::vector<eRole>& roles : ROLES_GROUPS) GenerateTeam(roles, isPlayer, stars, statLerp, isShadow);
}

void InGameModeSetup::GenerateTeam(const std::vector<eRole>& roles, bool isPlayer, int stars, float statLerp,
                                   bool isShadow) {
    constexpr float kWeakestSection = 450;
    constexpr float kStrongestSection = 810;
    // Two stars lie halfway, at 630 for each section and 1260 in total. These powers are set for
    // the whole team, even when only some of its roles are being replaced.
    const int power = Engine::ToInt(Engine::Lerp(kWeakestSection, kStrongestSection, stars * 0.25f));
    const Ref<TeamData> team = Side(isPlayer);
    team->OffensivePower = team->NormalisedOffensivePower = power;
    team->DefensivePower = team->NormalisedDefensivePower = power;
    team->TotalPower = 2 * power;

    // All the listed roles go before anyone is added. A role can be listed several times, and
    // removing inside the loop would drop the players just made.
    team->RemovePlayers(roles);
    for (const eRole role : roles)
        team->AddPlayerAtNextPosition(GeneratePlayer(isPlayer, ClubOf(isPlayer), role, stars, statLerp, isShadow));
}

// The new player belongs to no roster until the caller adds it, which is why this can be const.
Ref<PlayerStats> InGameModeSetup::GeneratePlayer(bool isPlayerTeam, eTeam team, eRole role, int stars, float statLerp,
                                                 bool isShadowPlayer) const {
    Engine::Random& random = Engine::Random::Shared();
    const auto player = Engine::Make<PlayerStats>();
    player->m_team = team;
    player->m_role = role;
    player->m_isPlayerTeam = isPlayerTeam;

    player->m_firstName = {static_cast<char>(random.Range('A', 'Z' + 1)), '.'};
    player->m_lastName = kPlaceholderSurnames[random.Range(0, std::ssize(kPlaceholderSurnames))];
    player->m_name = player->m_firstName + " " + player->m_lastName;
    player->Power = random.Range(50, 100);
    // Roles combine as bit flags, so one test covers all five. Range leaves out its upper bound:
    // these roles draw body type 0 or 1, the others 0 to 3.
    const bool isSlim = HasRole(qb | rb | wr | k | kr, role);
    player->m_bodyType = static_cast<eBodyType>(random.Range(0, isSlim ? 2 : 4));
    player->m_skinTint = random.Range(0, 4);
    player->m_stars = stars;
    // There are five stars to be had, and no rarity for the fifth.
    player->m_rarity =
        std::clamp(static_cast<BrimItem::eRarity>(stars), BrimItem::eRarity::common, BrimItem::eRarity::orvane);

    player->CalculateStatsFromPowerLerp(statLerp, isShadowPlayer);
    if (UnidentifiablePlayers) player->BlankIdentifyingFeatures();
    return player;
}

Ref<PlayerStats> InGameModeSetup::AddTutorialPlayer(bool isPlayerTeam, eRole role, int stars, float statLerp,
                                                    const std::map<eStat, float>& statOverrides) {
    const Ref<PlayerStats> player = GeneratePlayer(isPlayerTeam, ClubOf(isPlayerTeam), role, stars, statLerp, true);
    player->m_bodyType = eBodyType::Regular;
    // Overrides come after GeneratePlayer has calculated the stats, so that they have the last
    // word.
    for (const auto& [stat, value] : statOverrides) player->OverrideStat(stat, value);
    Side(isPlayerTeam)->AddPlayerAtNextPosition(player);
    return player;
}

Ref<PlayerStats> InGameModeSetup::AllocatePlayer(eRole role, bool isFriendly, bool tryOtherRoles) {
    // An exact match wins. Without tryOtherRoles the search ends here, and an empty result is
    // returned without logging an error.
    if (Ref<PlayerStats> player = TakeFreePlayer(role, isFriendly); player || !tryOtherRoles) return player;
    for (const eRole substitute : SubstitutesFor(role)) {
        if (Ref<PlayerStats> player = TakeFreePlayer(substitute, isFriendly)) return player;
    }
    // Going without a fs, ss or kr is tolerated quietly; for other roles it is logged, and the
    // caller still gets an empty result.
    if (!HasRole(fs | ss | kr, role))
        KW::Debug::LogErrorFormat("Failed to allocate player for role {0} {1}", role, isFriendly);
    return {};
}

Ref<PlayerStats> InGameModeSetup::TakeFreePlayer(eRole role, bool isFriendly) {
    const Ref<TeamData> team = Side(isFriendly);
    // m_allocationOrder holds indices into m_players, so who is picked first can change while the
    // roster itself stays in place. Each index must be within the roster.
    for (const int index : team->m_allocationOrder) {
        const Ref<PlayerStats>& player = team->m_players.at(index);
        if (player->m_role == role && std::ranges::count(m_allocatedPlayers, player) == 0)
            return m_allocatedPlayers.emplace_back(player);
    }
    return {};
}

void InGameModeSetup::UnallocatePlayers(bool isFriendly) {
    const Ref<TeamData> team = Side(isFriendly);
    for (const Ref<PlayerStats>& player : team->m_players) std::erase(m_allocatedPlayers, player);
    // Only the order of picking is shuffled, never m_players, so the numbers from GetPlayerIndex
    // stay valid between plays. GameplayConfig has to be set by the time the opponent's side is
    // freed with RandomiseDefenceAssignment on.
    if (!isFriendly && RandomiseDefenceAssignment && GameplayConfig->m_randomiseDefenceAssignment)
        KW::ListExtensions::Reshuffle(team->m_allocationOrder);
}

int InGameModeSetup::GetPlayerIndex(const Ref<PlayerStats>& player) const {
    const int ours = IndexOf(*PlayerTeam(), player);
    // Our first player is 1 and their third is -3. A player on neither side has index -1, which
    // comes out as 0.
    return ours >= 0 ? ours + 1 : -(IndexOf(*OpponentTeam(), player) + 1);
}

Ref<PlayerStats> InGameModeSetup::GetPlayer(int index, bool flip) const {
    if (index == 0) return {};
    // The other side's "ours" is our "theirs". Its 3 with flip means the opponent's place 2, and
    // its -1 means our place 0. A number beyond the roster gives an empty result.
    const Ref<TeamData> team = Side((index > 0) != flip);
    const int place = index > 0 ? index - 1 : -(index + 1);
    return place < std::ssize(team->m_players) ? team->m_players[place] : Ref<PlayerStats>();
}

}  // namespace Brim
