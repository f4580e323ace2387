#pragma once

#include <optional>
#include <string>

#include "localserver/Request.h"

// The clans, kept in the shared document "clans" under "clans", by id. A clan's record holds its settings, its
// "owner", its "members" by player id (each with "role", "score", "join_ts", "updated_ts", "chatban_ts" and, for the
// clans' made-up players, "n", "a", "level" and "team_power"), its "applications" by player id and the players it has
// "blocked". A real player's own clan id is in his document "clan".
namespace Brim::LocalServer::Clans {

/// The roles of ClanRoles::eRole. Leaders and owners are the clan's officers.
enum eRole { NOT_MEMBER = -1, ROOKIE = 0, MEMBER = 1, LEADER = 2, OWNER = 3 };

inline constexpr const char* kPlayerClan = "clan";
/// A clan's language is a code such as "en" or "pt-BR".
inline constexpr size_t kLongestLanguageCode = 16;
/// The tag of a clan's invitation mail is this and the clan id.
inline constexpr const char* kInviteTagPrefix = "clan_invite:";

/// Every clan by id. Made-up clans are there from the first call on.
Dictionary AllClans(Request& request);
/// Empty when there is no such clan, or it has been disbanded.
std::optional<Dictionary> FindClan(Request& request, const std::string& clanId);
/// Like FindClan, but declines with this status.
Dictionary ClanOrDecline(Request& request, const std::string& clanId, const std::string& status);

/// A clan with these settings and the defaults of the rest, without members. `joinCriteria` is a letter of
/// ClanData::JOIN_CRITERIA_SHORT.
Dictionary NewClan(const std::string& id, const std::string& name, const std::string& motto,
                   const std::string& joinCriteria, int symbol, double now);

/// The letter of a way to join that a clan may be set to, by its name ("EVERYONE", "INVITE_ONLY", "APPLICATION").
/// Rejects the request for any other.
std::string JoinLetterOf(const std::string& name);
/// The request's "symbol": one of the clan symbols that have a crest to show. Declines "INVALID" for any other.
int SymbolOf(Request& request);
/// "SUCCESS", or why a clan may not take the name: "NAME_NOT_PERMITTED" or "NOT_AVAILABLE" (to another clan).
std::string CheckName(Request& request, const std::string& name, const std::string& clanId);
/// The most characters of a text that players type, a limit of the clans' game data that the client also keeps to.
size_t TextLimit(Request& request, const std::string& key);
bool IsPermittedMotto(Request& request, const std::string& motto);

/// The clan id of a real player; empty when he is in none.
std::string ClanIdOf(Documents& player);
/// Whether the id is that of one of the clans' made-up players.
bool IsMadeUp(const std::string& playerId);
eRole RoleIn(const Dictionary& clan, const std::string& playerId);
bool IsOfficer(eRole role);
/// Whether the player is a member of the clan that the id names.
bool IsMemberOf(Request& request, const std::string& clanId, const std::string& playerId);

/// Makes the player a member, with the role. The caller has checked that he may join.
void AddMember(Request& request, const Dictionary& clan, const std::string& playerId, eRole role);
/// Takes the player out of the clan and out of its rooms at once. An owner's leaving hands the clan to the officer
/// who has been there longest, or disbands it when nobody is left.
void RemoveMember(Request& request, const Dictionary& clan, const std::string& playerId);

/// The clan as the client reads it ("setClanData"), seen by the viewer: applications only for officers. Its "rank" is
/// its place, from 1; the league table's rows count from 0.
Dictionary ClientClan(Request& request, const Dictionary& clan, const std::string& viewerId);
/// The short form of the recruiting lists and searches.
Dictionary RecruitingClan(Request& request, const Dictionary& clan);
/// A member as the client reads it ("setClanMemberData").
Dictionary ClientMember(Request& request, const Dictionary& clan, const std::string& playerId);

/// Sends the clan to the player who asks, and his own member record when he is in it.
void SendClan(Request& request, const Dictionary& clan);
/// Sends the player who asks his own clan, or that he is in none.
void SendOwnClan(Request& request);
/// Sends the player who asks the help requests of his clan ("helps" of the record, by "help_uid").
void SendHelps(Request& request, const Dictionary& clan);
/// Sends the clan to every member but the one who asks, and to these players too, by socket or with their next reply.
void PushClan(Request& request, const Dictionary& clan, const std::vector<std::string>& others = {});
/// Tells a player who is out of the clan that he is: his member record with no clan, and the clan without him.
void PushRemoval(Request& request, const Dictionary& clan, const std::string& playerId);

/// Posts a clan event to the clan's notification room: "type" and the fields given, as the player who asks.
void Notify(Request& request, const Dictionary& clan, const std::string& type, const Dictionary& fields = {});

/// Adds to a gamer card the shown player's clan, what the viewer may do to him there, and the viewer's clans that he
/// may be invited to.
void AddToGamerCard(Request& request, const Dictionary& card, const std::string& playerId);
/// The card of one of the clans' made-up players; empty for anyone else.
std::optional<Dictionary> MadeUpGamerCard(Request& request, const std::string& playerId);

/// The name and avatar by which the clan shows a player, real or made up.
std::string NameOf(Request& request, const Dictionary& clan, const std::string& playerId);

/// The clan league's seasons are weeks from Monday midnight.
int64_t SeasonOf(double now);
double SeasonEnd(int64_t season);
/// The season that the clans play, which may have ended: its prizes have not been given yet.
int64_t LeagueSeason(Request& request);
/// A member's points this season. A made-up player earns his at his own "rate" a day.
int MemberScore(Request& request, const Dictionary& member);
/// The sum of the members' points.
int ClanScore(Request& request, const Dictionary& clan);
/// Among the clans that exist, counted from 0.
int RankOf(Request& request, const Dictionary& clan);

/// Counts the end of the player's match for his clan in the league.
void CountMatchForClan(Request& request, bool isWon);

std::string ChatRoomOf(const std::string& clanId);
std::string NotificationRoomOf(const std::string& clanId);

}  // namespace Brim::LocalServer::Clans
