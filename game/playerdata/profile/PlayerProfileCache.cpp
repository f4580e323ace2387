/*
 * Fetches other players' cards from the server and keeps them by player id, each with the time at
 * which it goes stale. FetchPlayer stores a card when its transaction reports back, and callers
 * then read it through TryGetInDatePlayer, which hands out fresh cards only. Stale cards are
 * dropped when someone asks for them, not by a timer, so HasPlayer may still report one.
 */
#include "game/playerdata/profile/PlayerProfileCache.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"

namespace Brim {
namespace {

constexpr double kFreshSeconds = 60;

}  // namespace

void PlayerProfileCache::PlayerProfileInvite::Serialise(KW::DictSerialiser& s) {
    s.Serialise("clan_id", m_clanId);
    s.Serialise("name", m_name);
    s.Serialise("symbol", m_symbol);
    s.Serialise("rank", m_rank);
    s.Serialise("role", m_role);
    s.Serialise("members", m_members);
    s.Serialise("can_invite", m_canInvite);
    s.Serialise("join_ts", m_clanJoinTs);
}

// The timestamp is an expiry and not the time of arrival: a card built at 1000 is fresh until
// 1060. The dictionary is kept beside the fields because some values, such as the team power, are
// read from it by key later.
PlayerProfileCache::PlayerProfileData::PlayerProfileData(const Engine::Dictionary& data)
    : Data(data), Timestamp(KW::SyncedTime::GetCurrentTimeInSeconds() + kFreshSeconds) {
    KW::DictReader reader(data);
    reader.Serialise("name", Name);
    reader.Serialise("in_clan", IsInClan);
    reader.Serialise("clan_role", ClanRole);
    reader.Serialise("last_active", LastActiveTS);
    reader.Serialise("clan_id", ClanId);
    reader.Serialise("can_promote", CanPromote);
    reader.Serialise("can_demote", CanDemote);
    reader.Serialise("can_chat_ban", CanChatBan);
    reader.Serialise("chatban_ts", m_chatBan);
    reader.Serialise("join_ts", ClanJoinTs);
    reader.Serialise("can_score", ClanCanScore);
    reader.Serialise("invites", Invites);
}

bool PlayerProfileCache::PlayerProfileData::isPowerInAcceptableRange(int power) const {
    // The subtraction is done in 64 bits, since two int powers far apart could overflow an int.
    return std::abs(std::int64_t{GetTeamPower()} - power) > ClientTweakParams::Instance()->m_acceptablePowerDifference;
}

bool PlayerProfileCache::PlayerProfileData::GetCanInvite() const {
    return std::ranges::any_of(Invites, &PlayerProfileInvite::m_canInvite);
}

std::vector<PlayerProfileCache::PlayerProfileInvite> PlayerProfileCache::PlayerProfileData::GetSortedInvites() const {
    // Sorts a copy, so the card keeps the server's order.
    std::vector<PlayerProfileInvite> sorted = Invites;
    KW::ListExtensions::SortAscending(sorted, &PlayerProfileInvite::m_rank);
    return sorted;
}

std::string PlayerProfileCache::PlayerProfileData::GetStringData(std::string_view key,
                                                                 const std::string& defaultStr) const {
    return Data.Has(key) ? Data.At(key).ToString() : defaultStr;
}

int PlayerProfileCache::PlayerProfileData::GetIntData(std::string_view key, int defaultInt) const {
    return Data.Has(key) ? Data.At(key).ToInt() : defaultInt;
}

void PlayerProfileCache::FetchPlayer(const std::string& playerId) {
    using KW::Server::GenericServerTransactionLogic;
    const auto logic =
        Engine::Make<GenericServerTransactionLogic>("getGamerCard", GenericServerTransactionLogic::ORDER_DEPENDENT);
    logic->AddData("profile_id", playerId);
    logic->AddData("owned_guilds", PlayerData::GetCharterLeagueData()->OwnedRarityIds());
    // A transaction that reports back without a result still stores a card, built from an empty
    // dictionary, so a caller that polls HasPlayer does not wait for ever. An older card for the
    // same player is replaced.
    logic->Submit({this, [this, logic, playerId] {
                       m_dataCache[playerId] =
                           Engine::Make<PlayerProfileData>(logic->GetResult().value_or(Engine::Dictionary()));
                   }});
}

bool PlayerProfileCache::TryGetInDatePlayer(const std::string& playerId, Engine::Ref<PlayerProfileData>& data) {
    const auto found = m_dataCache.find(playerId);
    const bool isFresh =
        found != m_dataCache.end() && found->second->Timestamp > KW::SyncedTime::GetCurrentTimeInSeconds();
    // The caller's reference is cleared when nothing fresh is found, so it cannot go on using an
    // earlier card.
    data = isFresh ? found->second : nullptr;
    // Erasing invalidates the iterator, so this has to follow the last use of it.
    if (!isFresh) Expire(playerId);
    return isFresh;
}

void PlayerProfileCache::ExpirePlayerIfPowerMismatch(const std::string& playerId, int power) {
    Engine::Ref<PlayerProfileData> card;
    // A card without a team power counts as 0, so any other power drops it.
    if (TryGetInDatePlayer(playerId, card) && !card->isPowerEqual(power)) Expire(playerId);
}

}  // namespace Brim
