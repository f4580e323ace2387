/*
 * Picks a player to talk about and fills localised lines with the club names, the player's text
 * and the yards. The pick is a weighted draw from one side's players and may come back with
 * nobody. The line builders accept that null and leave the player's place empty, so a caller can
 * pass the result straight on. Club names and players are read from the current mode setup at each
 * call.
 */
#include "game/match/rules/Commentator.h"

#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim::Commentator {
namespace {

namespace Lists = KW::ListExtensions;
namespace Localization = KW::Frontend::Localization;
using eRarity = BrimItem::eRarity;
using Players = std::vector<Engine::Ref<PlayerStats>>;

constexpr eRarity MIN_PLAYER_RARITY = eRarity::rare;
/// Among core cards, only the strongest and this many of the weakest are weighted by their rarity.
constexpr int kWeightedCoreCards = 5;

int RarityWeight(eRarity rarity) {
    switch (rarity) {
        case eRarity::rare: return 2;
        case eRarity::epic: return 4;
        case eRarity::legendary: return 6;
        case eRarity::orvane: return 8;
        default: return 1;
    }
}

std::vector<int> CalloutWeights(const Players& players) {
    Players weighted = players;
    Lists::SortAscending(weighted, &PlayerStats::Power);
    // Keeps the five weakest and the strongest. Of eight players ranked by power, those in places
    // 6 and 7 drop out, and weigh 1 if they are core cards. With six players the erased range is
    // empty.
    if (std::ssize(weighted) > kWeightedCoreCards)
        weighted.erase(weighted.begin() + kWeightedCoreCards, weighted.end() - 1);
    // Goes through the list in its given order, not the sorted one, because a weight belongs to
    // the player at the same position.
    return Lists::ConvertList(players, [&](const auto& player) {
        const bool isPassedOver = player->IsCorePlayer() && std::ranges::find(weighted, player) == weighted.end();
        return RarityWeight(isPassedOver ? eRarity::common : player->m_rarity);
    });
}

std::string ClubName(bool isPlayerTeam) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    return Localization::Get("TEXT_Short_" +
                             Engine::EnumName(isPlayerTeam ? setup.PlayerTeamId() : setup.OpponentTeamId()));
}

std::string RoleName(const PlayerStats& player) { return Engine::ToUpper(Engine::EnumName(player.m_role)); }

std::string NameAndRole(const PlayerStats& player) { return player.m_name + ", " + RoleName(player); }

std::string Fill(const std::string& id, const std::string& playerText, int yards) {
    return Localization::Format(id, ClubName(true), ClubName(false), playerText, yards);
}

}  // namespace

Engine::Ref<PlayerStats> GetPlayer(bool isPlayerTeam, eRole roles) {
    Players players = InGameModeSetup::Current().Side(isPlayerTeam)->m_players;
    std::erase_if(players, [roles](const auto& player) { return !HasRole(roles, player->m_role); });
    if (players.empty()) return nullptr;

    Engine::Ref<PlayerStats> player = Lists::GetRandomElement(players, CalloutWeights(players));
    // Checked after the draw and not before, so cards below the minimum still take up chances, and
    // a draw can end with no player.
    if (player->m_rarity < MIN_PLAYER_RARITY || player->IsShadowPlayer) return nullptr;
    player->AssignedRole = player->m_role;
    return player;
}

std::string GenerateCommentary(const std::string& id, const Engine::Ref<PlayerStats>& player, int yards) {
    return Fill(id, player ? NameAndRole(*player) : "", yards);
}

std::string GenerateCommentary(ePlayState state) {
    return GenerateCommentary("TEXT_Commentary_" + Engine::EnumName(state));
}

// Quarters count from 0, so the end of 1 is half time, and the end of 3 or any later one is full
// time. Ends of 0 and 2 use the state's own text.
std::string StateCommentaryId(ePlayState state, int quarter) {
    constexpr int HalfTimeQuarter = 1;
    constexpr int LastQuarter = 3;
    if (state == ePlayState::EndOfQuarter && quarter == HalfTimeQuarter) return "TEXT_Commentary_HalfTime";
    if (state == ePlayState::EndOfQuarter && quarter >= LastQuarter) return "TEXT_Commentary_FullTime";
    return "TEXT_Commentary_" + Engine::EnumName(state);
}

std::string GenerateDefenceCommentary(const std::string& id, const Engine::Ref<PlayerStats>& player, int yards) {
    if (!player) return Fill(id, "", yards);
    // A shadow player is described by club and role in place of a name, with the club taken from
    // the player's own side.
    if (player->IsShadowPlayer) return Fill(id, ClubName(player->m_isPlayerTeam) + " " + RoleName(*player), yards);
    return Fill(id,
                Localization::Get("TEXT_Commentary_PlayerPrefix") + NameAndRole(*player) +
                    Localization::Get("TEXT_Commentary_PlayerSuffix"),
                yards);
}

}  // namespace Brim::Commentator
