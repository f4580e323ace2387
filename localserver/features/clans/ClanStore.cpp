/*
 * Keeps the clan records in one shared document and derives from them what the client is shown:
 * clans, their short forms, member records, gamer cards, scores and ranks. Dictionary handles
 * share their data, so a Set on a record got from FindClan or AllClans changes the stored clan
 * itself, without a save step. Membership is held twice, in the clan's "members" and in the
 * player's own document, and AddMember and RemoveMember keep the two in step. Callers change the
 * record before they send or push the clan, since the message is built from the record as it then
 * stands.
 */
#include "localserver/features/clans/ClanStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "game/playerdata/clans/ClanData.h"

#include "localserver/features/Accounts.h"
#include "localserver/features/Chat.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer::Clans {
namespace {

constexpr const char* kClans = "clans";
constexpr const char* kLeague = "clan_league";
constexpr double kFirstMonday = 4 * 86400;  ///< 1970 began on a Thursday.
constexpr double kSeasonSeconds = 7 * 86400;
constexpr size_t kShortestName = 3;

/// The clans that a new player finds: made-up players in them, and each joins in its own way.
struct MadeUpClan {
    const char* name;
    const char* motto;
    // "E" lets whoever meets the criteria join at once, "A" makes him apply, and "I" leaves only
    // invitations.
    const char* joinCriteria;
    int symbol;
    // The owner is counted in this number.
    int members;
    int powerCriteria;
};

// The place in this table gives the clan its id, counted from 1: "mc1" to "mc8". The table is read
// only while the shared document has no clans yet, so a change here does not reach clans that are
// already stored.
constexpr MadeUpClan kMadeUpClans[] = {
    {"IRON LINEMEN", "Hold the line, every down.", "E", 3, 12, 0},
    {"BLITZ BROTHERS", "We come from the edge.", "E", 7, 8, 0},
    {"GRIDIRON GHOSTS", "You never see us coming.", "E", 1, 15, 0},
    {"SUNDAY LEGENDS", "Play hard, rest on Monday.", "A", 5, 20, 1000},
    {"RED ZONE RAIDERS", "Six points or nothing.", "E", 9, 5, 0},
    {"FOURTH AND LONG", "We go for it.", "A", 2, 10, 0},
    {"THE PLAYBOOK", "Invitation only.", "I", 4, 6, 0},
    {"HAIL MARY CLUB", "Throw it deep.", "E", 6, 3, 0},
};

constexpr const char* kMadeUpNames[] = {"Blake", "Jordan", "Casey", "Riley", "Morgan", "Avery",  "Quinn",
                                        "Rowan", "Parker", "Reese", "Emery", "Dakota", "Hayden", "Sawyer"};

// Everything but the times follows from the two indexes. For clan 1, member 0 the seed is 31: name
// 31 % 14 = 3 and number 10 + 403 % 89 = 57 give "Riley57", and the rate is 5 + 1147 % 40 = 32
// points a day.
Dictionary MadeUpMember(int clanIndex, int memberIndex, eRole role, double now) {
    const int seed = clanIndex * 31 + memberIndex * 7;
    const std::string name =
        std::string(kMadeUpNames[seed % std::size(kMadeUpNames)]) + std::to_string(10 + (seed * 13) % 89);
    // MemberScore works out the points from "rate", so no "score" is stored here. Member 0 joined
    // one day ago and each later one a day earlier; the largest clan has 20, so all of them joined
    // after the founding that AddMadeUpClans sets 30 days back.
    return {{"role", static_cast<int>(role)},
            {"rate", 5 + (seed * 37) % 40},
            {"join_ts", now - 86400.0 * (1 + memberIndex)},
            {"updated_ts", now - 3600.0 * (memberIndex % 5)},
            {"chatban_ts", 0},
            {"can_score", true},
            {"n", name},
            {"a", "avatar_0" + std::to_string(seed % 6)},
            {"level", 5 + seed % 40},
            {"team_power", 900 + (seed * 53) % 1600}};
}

void AddMadeUpClans(Request& request, const Dictionary& clans) {
    int index = 0;
    for (const MadeUpClan& made : kMadeUpClans) {
        // The prefix "mc" keeps these ids apart from those of founded clans, which are "c" and a
        // number.
        const std::string id = "mc" + std::to_string(++index);
        const Dictionary clan =
            NewClan(id, made.name, made.motto, made.joinCriteria, made.symbol, request.Now() - 30 * 86400.0);
        clan.Set("power_criteria", made.powerCriteria);
        const Dictionary members = clan.At("members").AsDictionary();
        for (int member = 0; member < made.members; ++member) {
            // In a clan of 12, member 0 is the owner, 1 and 2 are leaders, 3 to 5 members and 6 to
            // 11 rookies. In a clan of 5 the half is 2, so 3 and 4 are rookies at once.
            const eRole role = member == 0 ? OWNER : member < 3 ? LEADER : member < made.members / 2 ? MEMBER : ROOKIE;
            // The id carries the clan's id: AddToGamerCard and MadeUpGamerCard cut "mc1" back out
            // of "npc:mc1:0", so its form must change in all these places together.
            members.Set("npc:" + id + ":" + std::to_string(member), MadeUpMember(index, member, role, request.Now()));
        }
        // This must name member 0, who was given the role OWNER above: ownership is kept both here
        // and in the member's role.
        clan.Set("owner", "npc:" + id + ":0");
        const Dictionary helps = DictionaryIn(clan, "helps");
        // Starting at 1 leaves the owner out, and the minimum keeps a clan of fewer than three
        // from getting requests by members that it does not have.
        for (int member = 1; member < std::min(made.members, 3); ++member) {
            const std::string uid = id + ":help:" + std::to_string(member);
            helps.Set(uid, Dictionary{{"help_uid", uid},
                                      {"player_id", "npc:" + id + ":" + std::to_string(member)},
                                      {"helpers", List()},
                                      {"help_required", 5},
                                      {"help_collects", 0},
                                      {"expire_ts", request.Now() + 30 * 86400.0},
                                      {"ts", request.Now()},
                                      {"version", 0},
                                      {"request", Dictionary{{"type", "training"}}}});
        }
        clans.Set(id, clan);
    }
}

/// What the clan shows of a player, real or made up: "n", "a", "level" and "team_power".
Dictionary Looks(Request& request, const Dictionary& clan, const std::string& playerId) {
    // A made-up player has no documents of his own, so his looks are in his member record, and
    // only in that of his own clan.
    if (IsMadeUp(playerId)) {
        const Value& member = clan.At("members").AsDictionary().Get(playerId);
        if (member.IsDictionary()) return member.AsDictionary();
        return {};
    }
    // A real player's looks are read from his documents at each call and not copied into the clan,
    // so a new name or avatar shows without touching the clan. An id without a player gives an
    // empty dictionary.
    Documents* player = request.FindPlayer(playerId);
    if (!player) return {};
    const Dictionary profile = player->Document(kProfile);
    return {{"n", profile.Get("name")},
            {"a", profile.Get("avatar")},
            {"level", PlayerLevel(*player)},
            {"team_power", TeamPower(*player)}};
}

// Lists the highest role first. The sort works on a separate vector and leaves the stored order
// alone; being stable, it keeps members of equal role in the order of the dictionary.
List Members(Request& request, const Dictionary& clan) {
    std::vector<std::pair<std::string, Dictionary>> members;
    for (const auto& [id, member] : clan.At("members").AsDictionary()) members.emplace_back(id, member.AsDictionary());
    std::ranges::stable_sort(members, [](const auto& a, const auto& b) {
        return a.second.Get("role").ToInt() > b.second.Get("role").ToInt();
    });
    const List list;
    for (const auto& [id, member] : members) list.Add(ClientMember(request, clan, id));
    return list;
}

// The record holds only when the player applied; the time of expiry, seven days later, is worked
// out here for the client.
List Applications(Request& request, const Dictionary& clan) {
    const List list;
    for (const auto& [id, application] : clan.At("applications").AsDictionary()) {
        const Dictionary& asked = application.AsDictionary();
        const Dictionary looks = Looks(request, clan, id);
        list.Add(Dictionary{{"clan_id", clan.At("clan_id")},
                            {"player_id", id},
                            {"expire_time", asked.Get("ts").ToLong() + 7 * 86400},
                            {"name", looks.Get("n")},
                            {"avatar", looks.Get("a")},
                            {"level", looks.Get("level")},
                            {"team_power", looks.Get("team_power")},
                            {"block_ts", asked.Get("block_ts")},
                            {"data", Dictionary{{"msg", asked.Get("msg")}}}});
    }
    return list;
}

/// What the viewer may do to a member of his clan: rank above him, and be an officer.
void AddRights(const Dictionary& card, eRole viewer, eRole shown) {
    // NOT_MEMBER is -1 and would pass as lower than every role, hence its own test. Equal roles do
    // not outrank each other, so nobody gets rights over himself.
    const bool outranks = IsOfficer(viewer) && shown != NOT_MEMBER && shown < viewer;
    // A leader may promote a rookie (0 + 1 < 2) but not a member (1 + 1 < 2 fails), who would
    // become his equal. The owner may promote a leader too, which the sum alone would refuse (2 +
    // 1 < 3 fails).
    card.Set("can_promote", outranks && (shown + 1 < viewer || viewer == OWNER));
    // A rookie has no lower role to go to.
    card.Set("can_demote", outranks && shown > ROOKIE);
    card.Set("can_chat_ban", outranks);
    card.Set("can_kick", outranks);
}

// Looks for clans in which the viewer is an officer by their member lists, not by the clan id in
// his document. Disbanded clans and those that the shown player is already in are left out.
List InviteTargets(Request& request, const std::string& viewerId, const std::string& shownId) {
    const List targets;
    for (const auto& [id, clan] : AllClans(request)) {
        const Dictionary& record = clan.AsDictionary();
        const eRole viewer = RoleIn(record, viewerId);
        if (!IsOfficer(viewer) || record.Get("join_criteria").ToString() == "D" ||
            RoleIn(record, shownId) != NOT_MEMBER)
            continue;
        targets.Add(
            Dictionary{{"clan_id", id},
                       {"name", record.At("name")},
                       {"symbol", record.Get("symbol")},
                       {"rank", RankOf(request, record) + 1},
                       {"role", static_cast<int>(viewer)},
                       {"members", record.At("members").AsDictionary().Count()},
                       {"can_invite", true},
                       {"join_ts", record.At("members").AsDictionary().At(viewerId).AsDictionary().Get("join_ts")}});
    }
    return targets;
}

}  // namespace

// The caller still has to set "owner" and add the members. The three dictionaries are made here
// because other functions reach into them without a check, while "helps", "helmet" and "notices"
// come later and their readers allow for their absence. An "inactive_kick" of 0 keeps the
// inactivity rules from acting.
Dictionary NewClan(const std::string& id, const std::string& name, const std::string& motto,
                   const std::string& joinCriteria, int symbol, double now) {
    return {{"clan_id", id},
            {"name", name},
            {"motto", motto},
            {"symbol", symbol},
            {"join_criteria", joinCriteria},
            {"lang", "en"},
            {"lang_criteria", false},
            {"power_criteria", 0},
            {"level_criteria", 0},
            {"tier_criteria", 0},
            {"inactive_kick", 0.0},
            {"inactive_demote", 3.0},
            {"inactive_update", false},
            {"kick_reapply", true},
            {"leader_edit", false},
            {"owner_message", ""},
            {"owner", ""},
            {"created_ts", now},
            {"members", Dictionary()},
            {"applications", Dictionary()},
            {"blocked", Dictionary()}};
}

Dictionary AllClans(Request& request) {
    const Dictionary document = request.Shared().Document(kClans);
    // The key decides, not the number of clans, so the made-up clans are added once per document.
    if (!document.Has(kClans)) AddMadeUpClans(request, DictionaryIn(document, kClans));
    return document.At(kClans).AsDictionary();
}

std::optional<Dictionary> FindClan(Request& request, const std::string& clanId) {
    const Value& clan = AllClans(request).Get(clanId);
    // A disbanded clan stays stored with the letter "D" and is hidden here. Code that must tell a
    // disbanded clan from an unknown one reads AllClans instead, as JoinClan does.
    if (!clan.IsDictionary() || clan.AsDictionary().Get("join_criteria").ToString() == "D") return std::nullopt;
    return clan.AsDictionary();
}

int SymbolOf(Request& request) {
    // As many as the clan crests drawn by the league's generator.
    constexpr int kSymbols = 12;
    const int symbol = request.Int("symbol");
    // The number comes from the client, so both ends are checked: 0 to 11 pass, -1 and 12 are
    // declined.
    if (symbol < 0 || symbol >= kSymbols) Decline("INVALID");
    return symbol;
}

Dictionary ClanOrDecline(Request& request, const std::string& clanId, const std::string& status) {
    const auto clan = FindClan(request, clanId);
    // Decline does not return, and the dereference below relies on that.
    if (!clan) Decline(status);
    return *clan;
}

// A new clan passes an empty clanId, so that every existing clan is compared. An existing clan
// passes its own id and so does not collide with itself, for instance when only the case of its
// name changes.
std::string CheckName(Request& request, const std::string& name, const std::string& clanId) {
    if (!IsShownTextPermitted(name, kShortestName, TextLimit(request, "clan_name_limit"))) return "NAME_NOT_PERMITTED";
    // Names are compared without regard to case: "Iron Linemen" is taken while "IRON LINEMEN"
    // exists. A disbanded clan gives its name free.
    for (const auto& [id, clan] : AllClans(request))
        if (id != clanId && clan.AsDictionary().Get("join_criteria").ToString() != "D" &&
            Engine::ToLower(clan.AsDictionary().Get("name").ToString()) == Engine::ToLower(name))
            return "NOT_AVAILABLE";
    return "SUCCESS";
}

std::string JoinLetterOf(const std::string& name) {
    using KW::Server::ClanData;
    // Only these three ways are tried, and any other name ends in Reject. The letter is looked up
    // by the enumerator's value, so JOIN_CRITERIA_SHORT has to follow the order of the enum.
    for (const auto criteria : {ClanData::eJoinCriteria::EVERYONE, ClanData::eJoinCriteria::INVITE_ONLY,
                                ClanData::eJoinCriteria::APPLICATION})
        if (Engine::EnumName(criteria) == name) return ClanData::JOIN_CRITERIA_SHORT.at(static_cast<size_t>(criteria));
    Reject("A clan cannot be joined by " + name);
}

size_t TextLimit(Request& request, const std::string& key) {
    // A negative limit becomes 0 before the cast; cast as it is, -1 would turn into the largest
    // size_t and so into no limit at all.
    return static_cast<size_t>(std::max(request.Params("clans").At(key).ToInt(), 0));
}

bool IsPermittedMotto(Request& request, const std::string& motto) {
    // An empty motto passes here, since the text check is asked for at least one character.
    return motto.empty() || IsShownTextPermitted(motto, 1, TextLimit(request, "clan_motto_limit"));
}

// The prefix is four characters long, which the functions that cut the clan id out of such an id
// count on.
bool IsMadeUp(const std::string& playerId) { return playerId.starts_with("npc:"); }

std::string ClanIdOf(Documents& player) { return player.Document(kPlayerClan).Get("clan_id").ToString(); }

eRole RoleIn(const Dictionary& clan, const std::string& playerId) {
    // RecruitingClan asks with an empty viewer id, which stands for nobody.
    if (playerId.empty()) return NOT_MEMBER;
    const Value& member = clan.At("members").AsDictionary().Get(playerId);
    return member.IsDictionary() ? static_cast<eRole>(member.AsDictionary().At("role").ToInt()) : NOT_MEMBER;
}

bool IsOfficer(eRole role) { return role == LEADER || role == OWNER; }

bool IsMemberOf(Request& request, const std::string& clanId, const std::string& playerId) {
    const auto clan = FindClan(request, clanId);
    return clan && RoleIn(*clan, playerId) != NOT_MEMBER;
}

// The player has to be out of his former clan before this call. His document holds a single clan
// id, and overwriting it would lose the link to a clan that still lists him.
void AddMember(Request& request, const Dictionary& clan, const std::string& playerId, eRole role) {
    // Replaces an earlier record if there is one, so points and joining time start afresh. There
    // is no "rate", which makes MemberScore read the counted "score".
    clan.At("members").AsDictionary().Set(playerId, Dictionary{{"role", static_cast<int>(role)},
                                                               {"score", 0},
                                                               {"join_ts", request.Now()},
                                                               {"updated_ts", request.Now()},
                                                               {"chatban_ts", 0},
                                                               {"can_score", true}});
    clan.At("applications").AsDictionary().Remove(playerId);
    if (Documents* player = request.FindPlayer(playerId))
        player->Document(kPlayerClan).Set("clan_id", clan.At("clan_id"));
}

void RemoveMember(Request& request, const Dictionary& clan, const std::string& playerId) {
    const std::string& clanId = clan.At("clan_id").AsText();
    const Dictionary members = clan.At("members").AsDictionary();
    // He goes out before the search for an heir, so a leaving owner cannot inherit his own clan.
    members.Remove(playerId);
    if (Documents* player = request.FindPlayer(playerId)) {
        // The id is cleared only while it names this clan; if the player's document already names
        // another, that link must stay.
        if (ClanIdOf(*player) == clanId) player->Document(kPlayerClan).Remove("clan_id");
        RemoveFromRoom(request, ChatRoomOf(clanId), playerId);
        RemoveFromRoom(request, NotificationRoomOf(clanId), playerId);
    }
    if (clan.At("owner").AsText() != playerId) return;

    std::string heir;
    std::pair<int, double> best{-1, 0};
    for (const auto& [id, member] : members) {
        const Dictionary& record = member.AsDictionary();
        // Pairs compare by role first and then by the negated joining time, so the earlier of two
        // equals wins: leaders who joined at 50 and at 100 give (2, -50) and (2, -100), and the
        // first is larger. Without a leader a member or rookie inherits, and made-up players count
        // as well.
        const std::pair<int, double> rank{record.At("role").ToInt(), -record.At("join_ts").ToDouble()};
        if (rank > best) best = rank, heir = id;
    }
    if (heir.empty()) {
        // The record is marked and not erased, so callers can still build their messages from it
        // after the last member has gone.
        clan.Set("join_criteria", "D");
        return;
    }
    // The owner's id and his role change together, as rights are read from the role and the shown
    // owner from this id.
    clan.Set("owner", heir);
    members.At(heir).AsDictionary().Set("role", static_cast<int>(OWNER));
}

Dictionary ClientMember(Request& request, const Dictionary& clan, const std::string& playerId) {
    const Dictionary looks = Looks(request, clan, playerId);
    const Dictionary result{{"clan_id", clan.At("clan_id")},
                            {"player_id", playerId},
                            {"n", looks.Get("n")},
                            {"a", looks.Get("a")},
                            {"team_power", looks.Get("team_power")}};
    const Value& member = clan.At("members").AsDictionary().Get(playerId);
    // For a player outside the clan the result keeps his looks but has an empty clan id and no
    // role, which is how the client is told that he is in no clan.
    if (!member.IsDictionary()) {
        result.Set("clan_id", "");
        return result;
    }
    for (const char* key : {"role", "join_ts", "updated_ts", "chatban_ts", "can_score"})
        result.Set(key, member.AsDictionary().Get(key));
    // Worked out instead of copied, because a made-up member has a rate and no stored score.
    result.Set("score", MemberScore(request, member.AsDictionary()));
    return result;
}

// The block fields, "invite_status" and "invites" depend on the viewer, so a result made for one
// player must not be sent to another: an officer's holds the applications.
Dictionary ClientClan(Request& request, const Dictionary& clan, const std::string& viewerId) {
    const Dictionary result;
    for (const char* key : {"clan_id", "name", "motto", "symbol", "leader_edit", "lang", "owner_message",
                            "lang_criteria", "power_criteria", "level_criteria", "tier_criteria", "inactive_kick",
                            "inactive_demote", "inactive_update", "kick_reapply", "join_criteria"})
        result.Set(key, clan.Get(key));
    const std::string& ownerId = clan.At("owner").AsText();
    const Dictionary owner = Looks(request, clan, ownerId);
    result.Set("owner", Dictionary{{"player_id", ownerId},
                                   {"name", owner.Get("n")},
                                   {"avatar", owner.Get("a")},
                                   {"level", owner.Get("level")}});
    result.Set("score", ClanScore(request, clan));
    result.Set("rank", RankOf(request, clan) + 1);  // a place, as the screens show it
    result.Set("num_members", clan.At("members").AsDictionary().Count());
    // A clan without a helmet still sends the field, with an empty name.
    result.Set("helmet_info", clan.Has("helmet") ? clan.At("helmet") : Value(Dictionary{{"HelmetName", ""}}));

    const Value& blocked = clan.At("blocked").AsDictionary().Get(viewerId);
    result.Set("is_blocked", blocked.IsDictionary());
    result.Set("can_reapply", blocked.IsDictionary() && blocked.AsDictionary().Get("can_reapply").ToBool());
    result.Set("invite_status", clan.At("applications").AsDictionary().Has(viewerId) ? "PENDING" : "");
    result.Set("members", Members(request, clan));
    result.Set("invites", IsOfficer(RoleIn(clan, viewerId)) ? Applications(request, clan) : List());
    return result;
}

Dictionary RecruitingClan(Request& request, const Dictionary& clan) {
    // The empty viewer is no officer, so no applications get in, and the list of keys below leaves
    // the members out too.
    const Dictionary full = ClientClan(request, clan, "");
    const Dictionary result;
    for (const char* key :
         {"clan_id", "name", "motto", "symbol", "lang", "score", "num_members", "rank", "owner", "join_criteria"})
        result.Set(key, full.Get(key));
    return result;
}

void SendClan(Request& request, const Dictionary& clan) {
    const std::string& me = request.Player().Id();
    request.Command("setClanData", ClientClan(request, clan, me));
    // When the player only looks at another clan, the member record that his client has of his own
    // clan is left alone.
    if (RoleIn(clan, me) != NOT_MEMBER) request.Command("setClanMemberData", ClientMember(request, clan, me));
}

void SendOwnClan(Request& request) {
    const std::string clanId = ClanIdOf(request.Player());
    const auto clan = clanId.empty() ? std::nullopt : FindClan(request, clanId);
    // The stored id alone is not enough: the clan must still exist and still list the player.
    if (clan && RoleIn(*clan, request.Player().Id()) != NOT_MEMBER) {
        SendClan(request, *clan);
        return SendHelps(request, *clan);
    }
    // Reached with no clan id or an outdated one, which is dropped here. The empty member record
    // and help list then replace what the client showed of the former clan.
    request.Player().Document(kPlayerClan).Remove("clan_id");
    request.Command("setClanMemberData", {{"clan_id", ""}, {"player_id", request.Player().Id()}});
    request.Command("setAllClanHelps", {{"helps", List()}});
}

List HelpsOf(const Dictionary& clan) {
    const List helps;
    // A founded clan has no "helps" until something first asks for them.
    if (clan.Has("helps"))
        for (const auto& [uid, help] : clan.At("helps").AsDictionary()) helps.Add(help);
    return helps;
}

void SendHelps(Request& request, const Dictionary& clan) {
    request.Command("setAllClanHelps", {{"helps", HelpsOf(clan)}});
}

void PushClan(Request& request, const Dictionary& clan, const std::vector<std::string>& others) {
    std::vector<std::string> players = others;
    // A player who is both in `others` and a member, such as an applicant just taken in, is added
    // once and so gets one push.
    for (const auto& [id, member] : clan.At("members").AsDictionary())
        if (!IsMadeUp(id) && std::ranges::find(players, id) == players.end()) players.push_back(id);
    for (const std::string& id : players) {
        // The player who asks is answered by commands in his own reply, such as those of SendClan.
        if (id == request.Player().Id()) continue;
        // Built anew for each player, since the view depends on who reads it.
        request.Push(id, "setClanData", ClientClan(request, clan, id));
        if (RoleIn(clan, id) != NOT_MEMBER) request.Push(id, "setClanMemberData", ClientMember(request, clan, id));
    }
}

// Call this after RemoveMember, or the clan that is pushed would still list the player.
void PushRemoval(Request& request, const Dictionary& clan, const std::string& playerId) {
    request.Push(playerId, "setClanData", ClientClan(request, clan, playerId));
    request.Push(playerId, "setClanMemberData", {{"clan_id", ""}, {"player_id", playerId}});
}

void Notify(Request& request, const Dictionary& clan, const std::string& type, const Dictionary& fields) {
    // Copied, because the fields set below would otherwise be written into the caller's
    // dictionary.
    const Dictionary message = fields.Copy();
    message.Set("type", type);
    message.Set("player_id", request.Player().Id());
    message.Set("name", NameOf(request, clan, request.Player().Id()));
    // Notices are numbered within their clan: with no counter yet the first gets 0 and leaves 1
    // for the next.
    message.Set("n", static_cast<int64_t>(clan.Get("notices").ToLong()));
    clan.Set("notices", clan.Get("notices").ToLong() + 1);
    PostToRoom(request, NotificationRoomOf(clan.At("clan_id").AsText()), message);
}

void AddToGamerCard(Request& request, const Dictionary& card, const std::string& playerId) {
    const std::string& viewerId = request.Player().Id();
    std::string clanId;
    if (IsMadeUp(playerId)) {
        // In "npc:mc1:0" the last colon is at position 7, so three characters from position 4 give
        // "mc1".
        clanId = playerId.substr(4, playerId.rfind(':') - 4);
    } else if (Documents* player = request.FindPlayer(playerId)) {
        clanId = ClanIdOf(*player);
    }
    const auto clan = clanId.empty() ? std::nullopt : FindClan(request, clanId);
    const eRole shown = clan ? RoleIn(*clan, playerId) : NOT_MEMBER;
    card.Set("in_clan", shown != NOT_MEMBER);
    // Nobody can invite himself, so a player's own card gets an empty list.
    card.Set("invites", viewerId == playerId ? List() : InviteTargets(request, viewerId, playerId));
    // Even without a clan the four rights are set, all to false, so the card has these fields
    // either way.
    if (shown == NOT_MEMBER) return AddRights(card, NOT_MEMBER, NOT_MEMBER);

    const Dictionary member = clan->At("members").AsDictionary().At(playerId).AsDictionary();
    card.Set("clan_id", clanId);
    card.Set("clan_name", clan->At("name"));
    card.Set("clan_symbol", clan->Get("symbol"));
    card.Set("clan_role", static_cast<int>(shown));
    for (const char* key : {"join_ts", "chatban_ts", "can_score"}) card.Set(key, member.Get(key));
    card.Set("last_active", member.Get("updated_ts"));
    card.Set("clan_leader", NameOf(request, *clan, clan->At("owner").AsText()));
    AddRights(card, RoleIn(*clan, viewerId), shown);
}

std::optional<Dictionary> MadeUpGamerCard(Request& request, const std::string& playerId) {
    if (!IsMadeUp(playerId)) return std::nullopt;
    const auto clan = FindClan(request, playerId.substr(4, playerId.rfind(':') - 4));
    // A made-up player who is no longer in his clan, or whose clan was disbanded, has no card.
    if (!clan || RoleIn(*clan, playerId) == NOT_MEMBER) return std::nullopt;
    const Dictionary looks = Looks(request, *clan, playerId);
    return Dictionary{{"player_id", playerId},
                      {"name", looks.Get("n")},
                      {"avatar", looks.Get("a")},
                      {"level", looks.Get("level")},
                      {"team_power", looks.Get("team_power")}};
}

std::string NameOf(Request& request, const Dictionary& clan, const std::string& playerId) {
    return Looks(request, clan, playerId).Get("n").ToString();
}

// Monday, 5 January 1970 at midnight is 345600 and gives season 0. The floor matters for earlier
// times: one second before gives -1, where the cast alone would cut it to 0.
int64_t SeasonOf(double now) { return static_cast<int64_t>(std::floor((now - kFirstMonday) / kSeasonSeconds)); }

// The end is also the first moment of the next season: SeasonEnd(0) is 345600 + 604800 = 950400,
// and SeasonOf(950400) is 1.
double SeasonEnd(int64_t season) { return kFirstMonday + static_cast<double>(season + 1) * kSeasonSeconds; }

int64_t LeagueSeason(Request& request) {
    const Value& season = request.Shared().Document(kLeague).Get("season");
    // A stored season wins over the calendar; the clock decides only while none is stored.
    return season.IsNull() ? SeasonOf(request.Now()) : season.ToLong();
}

int MemberScore(Request& request, const Dictionary& member) {
    if (!member.Has("rate")) return member.Get("score").ToInt();
    const int64_t season = LeagueSeason(request);
    // The season starts where the one before it ended. Time after its own end does not count, so
    // these scores stand still when the week is over but the stored season has not moved on.
    const double played = std::min(request.Now(), SeasonEnd(season)) - SeasonEnd(season - 1);
    // A rate of 32 gives 80 points after two and a half days; fractions are cut off. The maximum
    // keeps a season that has not begun at 0 points.
    return static_cast<int>(member.At("rate").ToDouble() * std::max(0.0, played) / 86400);
}

int ClanScore(Request& request, const Dictionary& clan) {
    int score = 0;
    for (const auto& [id, member] : clan.At("members").AsDictionary())
        score += MemberScore(request, member.AsDictionary());
    return score;
}

int RankOf(Request& request, const Dictionary& clan) {
    // Each call adds up the members of every clan that exists, so its cost grows with all of them
    // and not just with this clan.
    const int score = ClanScore(request, clan);
    const std::string& id = clan.At("clan_id").AsText();
    int rank = 0;
    for (const auto& [otherId, other] : AllClans(request))
        if (otherId != id && other.AsDictionary().Get("join_criteria").ToString() != "D") {
            const int otherScore = ClanScore(request, other.AsDictionary());
            // On equal scores the smaller id goes first, so no two clans share a place. Ids
            // compare as text: "c10" comes before "c2".
            if (otherScore > score || (otherScore == score && otherId < id)) ++rank;
        }
    return rank;
}

// The chat room guards of the clan feature match these two prefixes and cut them off again, so
// both sides must change together.
std::string ChatRoomOf(const std::string& clanId) { return "clan:" + clanId; }
std::string NotificationRoomOf(const std::string& clanId) { return "clan_notif:" + clanId; }

}  // namespace Brim::LocalServer::Clans
