// Finding, founding, joining and leaving clans, applications and invitations.

#include "engine/core/Text.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/clans/ClanData.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/clans/ClanStore.h"
#include "localserver/features/modes/TieredLeague.h"

namespace Brim::LocalServer {
namespace {

using namespace Clans;
using KW::Server::ClanData;

constexpr size_t kLongestMessage = 200;  ///< Characters of an application's message.
// Limits the name search, and the recruiting list over both of its passes together.
constexpr int kMostFound = 20;
constexpr double kRecruitingSeconds = 300;
// The mail that tells of a refused application lasts as long.
constexpr double kInvitationSeconds = 7 * 86400;
/// Clans are shared by every player, and one player founding them one after another would leave no room for others.
constexpr double kSecondsBetweenFoundings = 86400;

bool IsFull(const Dictionary& clan) {
    // Made-up members take up places like real ones.
    return clan.At("members").AsDictionary().Count() >= ClanParams::Instance()->m_clanSizeLimit;
}

/// Whether a player whom the clan has put out may not come back of his own accord: he may only when his kick allowed
/// it and the clan still lets the players it kicked apply again.
bool IsKeptOut(const Dictionary& clan, const std::string& playerId) {
    const Value& blocked = clan.At("blocked").AsDictionary().Get(playerId);
    // Example: a player kicked with "can_reapply" set is kept out as soon as the clan turns
    // "kick_reapply" off, and let in again when it is turned back on. A player without an entry is
    // never kept out.
    return blocked.IsDictionary() &&
           !(blocked.AsDictionary().Get("can_reapply").ToBool() && clan.Get("kick_reapply").ToBool());
}

/// Why the player may not join of his own accord; empty when he may.
std::string Unmet(Request& request, const Dictionary& clan) {
    // The first rule that fails gives the answer, so the order of the checks decides which reason
    // the player is told.
    Documents& player = request.Player();
    if (IsKeptOut(clan, player.Id())) return "NO_REAPPLY";
    // The language counts only when the profile names one; a player without it passes.
    if (clan.Get("lang_criteria").ToBool() && player.Document(kProfile).Has("lang") &&
        player.Document(kProfile).Get("lang") != clan.Get("lang"))
        return "INVALID_LANGUAGE";
    // A clan asks for a level as the coaches read it on their profiles.
    if (ShownLevel(PlayerLevel(player)) < clan.Get("level_criteria").ToInt()) return "LOW_LEVEL";
    if (TeamPower(player) < clan.Get("power_criteria").ToInt()) return "LOW_POWER";
    // The defaults of NewClan are 0 for level, power and tier, so a clan that has set nothing asks
    // for nothing.
    if (player.Document(kTieredLeague).Get("tier").ToInt() < clan.Get("tier_criteria").ToInt()) return "LOW_LEAGUE";
    if (IsFull(clan)) return "TOO_MANY_PLAYERS";
    return {};
}

/// Leaves the clan that the player is in, if any, telling its members.
void LeaveCurrentClan(Request& request) {
    const std::string clanId = ClanIdOf(request.Player());
    const auto clan = clanId.empty() ? std::nullopt : FindClan(request, clanId);
    if (!clan || RoleIn(*clan, request.Player().Id()) == NOT_MEMBER) return;
    // Posted while he is still a member and in the clan's rooms, which RemoveMember takes him out
    // of.
    Notify(request, *clan, "leave");
    RemoveMember(request, *clan, request.Player().Id());
    // The push comes after the removal, so the others get the clan without him, under a new owner
    // if he owned it. PushClan skips the player who asks, hence his own command below.
    PushClan(request, *clan);
    request.Command("setClanData", ClientClan(request, *clan, request.Player().Id()));
}

void Join(Request& request, const Dictionary& clan) {
    // This has to come before AddMember, which writes the new clan's id into the player's
    // document. In the other order LeaveCurrentClan would read that id and take him straight out
    // of the clan he has just joined.
    LeaveCurrentClan(request);
    AddMember(request, clan, request.Player().Id(), ROOKIE);
    Notify(request, clan, "join");
    SendClan(request, clan);
    // Replaces the help requests of the former clan on his client.
    SendHelps(request, clan);
    PushClan(request, clan);
}

void SendClanById(Request& request) {
    // Reads AllClans and not FindClan, so a disbanded clan is still sent, with "D" as its way to
    // join. For an unknown id no command is sent.
    const Value& clan = AllClans(request).Get(request.Text("clan_id"));
    if (clan.IsDictionary())
        request.Command("setClanData", ClientClan(request, clan.AsDictionary(), request.Player().Id()));
}

void FindClanByName(Request& request) {
    // The search ignores case and outer spaces and matches any part of a name: " line " finds
    // "IRON LINEMEN". A blank text gives an empty list, where it would otherwise match every clan.
    const std::string wanted = Engine::ToLower(Engine::Trim(request.Text("clan_name")));
    const List found;
    if (!wanted.empty())
        for (const auto& [id, clan] : AllClans(request)) {
            const Dictionary& record = clan.AsDictionary();
            // The first matches in the order of the dictionary fill the list; they are not sorted
            // by how well they fit.
            if (found.Count() < kMostFound && record.Get("join_criteria").ToString() != "D" &&
                Engine::ToLower(record.Get("name").ToString()).find(wanted) != std::string::npos)
                found.Add(RecruitingClan(request, record));
        }
    request.Reply({{"clans", found}});
}

/// Open clans with room first, then those that take applications; never the player's own.
void GetRecruitingClans(Request& request) {
    const std::string own = ClanIdOf(request.Player());
    const List clans;
    // Two passes give the order, and the limit runs across both, so clans that take applications
    // appear only when the open ones leave room. Clans by invitation only have no pass.
    for (const char* criteria : {"E", "A"})
        for (const auto& [id, clan] : AllClans(request)) {
            const Dictionary& record = clan.AsDictionary();
            if (clans.Count() < kMostFound && id != own && record.Get("join_criteria").ToString() == criteria &&
                !IsFull(record))
                clans.Add(RecruitingClan(request, record));
        }
    request.Command("setRecruitingClans", {{"expire_ts", request.Now() + kRecruitingSeconds}, {"clans", clans}});
}

void CreateClan(Request& request) {
    const std::string name = Engine::Trim(request.Text("name"));
    const std::string motto = Engine::Trim(request.Text("motto"));
    const std::string joinCriteria = JoinLetterOf(request.Text("join_criteria"));
    // The empty id has the name compared with every clan. The client knows a taken name under
    // another status here, hence the translation.
    if (const std::string status = CheckName(request, name, ""); status != "SUCCESS")
        Decline(status == "NOT_AVAILABLE" ? "NAME_NOT_AVAILABLE" : status);
    if (!IsPermittedMotto(request, motto)) Decline("MOTTO_NOT_PERMITTED");
    const int symbol = SymbolOf(request);
    const auto language = request.Field<std::string>("lang_code", "en");
    if (language.size() > kLongestLanguageCode) Decline("INVALID");
    // The time of founding lies beside the clan id in the player's document. RemoveMember removes
    // only the id, so leaving or disbanding the new clan does not shorten the wait.
    const Dictionary own = request.Player().Document(kPlayerClan);
    if (own.Has("founded_ts") && request.Now() - own.Get("founded_ts").ToDouble() < kSecondsBetweenFoundings)
        Decline("INVALID");
    // Set after all the checks, so a declined request does not start the day's wait.
    own.Set("founded_ts", request.Now());

    const Dictionary clans = AllClans(request);
    const Dictionary document = request.Shared().Document("clans");
    // The counter lies beside the clans in the same document and only goes up, so the first clan
    // founded is "c1" and the id of a disbanded clan is not given out again.
    const int64_t number = document.Get("next_id").ToLong() + 1;
    document.Set("next_id", number);
    const std::string id = "c" + std::to_string(number);

    const Dictionary clan = NewClan(id, name, motto, joinCriteria, symbol, request.Now());
    clan.Set("lang", language);
    // The owner's id is set here and his role by AddMember below; both are needed.
    clan.Set("owner", request.Player().Id());
    clans.Set(id, clan);
    // As in Join, the former clan must be left before AddMember overwrites the player's clan id.
    LeaveCurrentClan(request);
    AddMember(request, clan, request.Player().Id(), OWNER);
    SendClan(request, clan);
    // The help requests that the player saw were those of the clan he has left.
    SendHelps(request, clan);
    request.Reply({{"status", "SUCCESS"}, {"clan_id", id}});
}

void JoinClan(Request& request) {
    const std::string clanId = request.Text("clan_id");
    // Read without FindClan, so that a disbanded clan gets its own answer and not that of an
    // unknown one.
    const Value& stored = AllClans(request).Get(clanId);
    if (!stored.IsDictionary()) Decline("INVALID_JOIN");
    const Dictionary clan = stored.AsDictionary();
    if (clan.Get("join_criteria").ToString() == "D") Decline("DISBANDED");
    if (RoleIn(clan, request.Player().Id()) != NOT_MEMBER) Decline("ALREADY_IN_CLAN");

    if (request.Field<bool>("invited")) {
        // The client's word that it was invited does not count; the mail with this clan's tag must
        // be there.
        if (!TakeMail(request, request.Player(), kInviteTagPrefix + clanId)) Decline("INVALID_JOIN");
        const Value& blocked = clan.At("blocked").AsDictionary().Get(request.Player().Id());
        // An invitation passes over the clan's way to join and its language, level, power and tier
        // rules. Two bars remain: a kick that forbade coming back, and a full clan.
        if (blocked.IsDictionary() && !blocked.AsDictionary().Get("can_reapply").ToBool()) Decline("PLAYER_IS_BANNED");
        if (IsFull(clan)) Decline("TOO_MANY_PLAYERS");
    } else {
        // Without an invitation only an open clan can be joined directly; the others go through
        // RequestClanInvite or an invitation.
        if (clan.Get("join_criteria").ToString() != "E") Decline("INVALID_JOIN");
        if (const std::string unmet = Unmet(request, clan); !unmet.empty()) Decline(unmet);
    }
    // Once he is let in, the entry from an earlier kick is dropped, so it no longer counts if he
    // leaves and wants to come back.
    clan.At("blocked").AsDictionary().Remove(request.Player().Id());
    Join(request, clan);
    request.Reply({{"status", "SUCCESS"}});
}

void LeaveClan(Request& request) {
    const std::string clanId = request.Text("clan_id");
    const auto clan = FindClan(request, clanId);
    if (!clan) Decline("INVALID_CLAN");
    if (RoleIn(*clan, request.Player().Id()) == NOT_MEMBER) Decline("INVALID_PLAYER");
    LeaveCurrentClan(request);
    // By now the clan id is gone from his document, so this sends the empty member record and the
    // empty help list, which LeaveCurrentClan does not.
    SendOwnClan(request);
    request.Reply({{"status", "SUCCESS"}});
}

/// A clan of made-up players takes an applicant who meets its rules at once, and turns down one who does not.
void AnswerForMadeUpOfficers(Request& request, const Dictionary& clan) {
    // Join removes the application by way of AddMember; only the refusal has to do it here.
    if (Unmet(request, clan).empty()) return Join(request, clan);
    clan.At("applications").AsDictionary().Remove(request.Player().Id());
    // The time in the tag keeps the mails of several refusals by the same clan apart.
    PostMail(request, {.tag = "clan_refused:" + clan.At("clan_id").AsText() + ":" +
                              std::to_string(static_cast<int64_t>(request.Now())),
                       .screen = "inbox_message",
                       .data = {{"title", "TEXT_Mail_ClanRefused_Title"},
                                {"message", "TEXT_Mail_ClanRefused_Message"},
                                {"name", clan.At("name")}},
                       .lifetime = kInvitationSeconds});
    // With the application gone, "invite_status" goes back from "PENDING" to empty on the client.
    request.Command("setClanData", ClientClan(request, clan, request.Player().Id()));
}

void RequestClanInvite(Request& request) {
    const Dictionary clan = ClanOrDecline(request, request.Text("clan_id"), "CLAN_INVITE_ONLY");
    const std::string& me = request.Player().Id();
    if (RoleIn(clan, me) != NOT_MEMBER) Decline("ALREADY_IN_CLAN");
    // Clans of the letter "E" take applications as well; only those by invitation refuse them.
    if (clan.Get("join_criteria").ToString() == "I") Decline("CLAN_INVITE_ONLY");
    if (IsKeptOut(clan, me)) Decline("CLAN_INVITE_ONLY");
    // Having got past IsKeptOut he may still have an entry from a kick; its time goes into the
    // application as "block_ts", where the officers can see it, and 0 means there is none.
    const Value& blocked = clan.At("blocked").AsDictionary().Get(me);

    // Applications are kept by player id, so applying again replaces the earlier message and time
    // and does not add a second entry.
    clan.At("applications")
        .AsDictionary()
        .Set(me, Dictionary{{"ts", request.Now()},
                            {"msg", Engine::FirstCharacters(request.Text("msg"), kLongestMessage)},
                            {"block_ts", blocked.IsDictionary() ? blocked.AsDictionary().Get("ts") : Value(0)}});
    request.Reply({{"status", "SUCCESS"}});
    // Whoever owns the clan decides who answers: with a made-up owner the server does so at once,
    // otherwise the application waits for the officers.
    if (IsMadeUp(clan.At("owner").AsText())) return AnswerForMadeUpOfficers(request, clan);
    Notify(request, clan, "application");
    request.Command("setClanData", ClientClan(request, clan, me));
    PushClan(request, clan);
}

void RespondClanInvite(Request& request) {
    const Dictionary clan = ClanOrDecline(request, request.Text("clan_id"), "INVALID_CLAN");
    if (!IsOfficer(RoleIn(clan, request.Player().Id()))) Decline("INVALID_PERMISSIONS");
    const std::string applicant = request.Text("requesting_player_id");
    const Dictionary applications = clan.At("applications").AsDictionary();
    // When two officers answer the same application, the second finds it gone and is declined
    // here.
    if (!applications.Has(applicant)) Decline("NOT_FOUND");
    Documents* player = request.FindPlayer(applicant);
    if (!player) Decline("NOT_FOUND");

    // The application is used up whatever the answer. If the clan is full, an acceptance has the
    // same effect as a refusal.
    applications.Remove(applicant);
    // The clan's level, power, tier and language rules are not checked here: the officer's
    // decision stands in for them.
    if (request.Field<bool>("accepted") && !IsFull(clan)) {
        // The applicant may be in another clan by now. He is taken out of it before AddMember
        // points his document at this one, and its members get the clan without him.
        const std::string formerId = ClanIdOf(*player);
        if (const auto former = formerId.empty() ? std::nullopt : FindClan(request, formerId)) {
            RemoveMember(request, *former, applicant);
            PushClan(request, *former, {applicant});
        }
        AddMember(request, clan, applicant, ROOKIE);
        Notify(request, clan, "join", {{"target_id", applicant}, {"target_name", NameOf(request, clan, applicant)}});
    }
    SendClan(request, clan);
    // The applicant is named so that he is told of a refusal too, when he is not among the
    // members.
    PushClan(request, clan, {applicant});
}

void InvitePlayerToClan(Request& request) {
    const Dictionary clan = ClanOrDecline(request, request.Text("clan_id"), "INVALID_PERMISSIONS");
    if (!IsOfficer(RoleIn(clan, request.Player().Id()))) Decline("INVALID_PERMISSIONS");
    const std::string inviteeId = request.Text("invite_id");
    Documents* invitee = request.FindPlayer(inviteeId);
    if (!invitee || RoleIn(clan, inviteeId) != NOT_MEMBER) Decline("INVITES_DISALLOWED");
    const Value& allowed = invitee->Document("settings").Get("invites_allowed");
    // Only an explicit false closes a player to invitations; a setting that was never made leaves
    // him open.
    if (allowed.IsBool() && !allowed.ToBool()) Decline("INVITES_DISALLOWED");

    const std::string tag = kInviteTagPrefix + clan.At("clan_id").AsText();
    const std::string inviterName = NameOf(request, clan, request.Player().Id());
    // Takes an earlier invitation from this clan away first, so he holds one at a time and its
    // seven days start again. JoinClan looks for the same tag.
    TakeMail(request, *invitee, tag);
    // The message names who invites and to which clan; a label fills the text's places from the list.
    PostMail(request, *invitee,
             {.tag = tag,
              .screen = "clan_invite",
              .locations = {"inbox", "invites"},
              .data = {{"title", "TEXT_Mail_ClanInvite_Title"},
                       {"message", List{"TEXT_Mail_ClanInvite_Message", inviterName, clan.At("name")}},
                       {"clan_id", clan.At("clan_id")},
                       {"name", clan.At("name")},
                       {"motto", clan.Get("motto")},
                       {"symbol", clan.Get("symbol")},
                       {"inviter_id", request.Player().Id()},
                       {"inviter_name", inviterName}},
              .lifetime = kInvitationSeconds});
    request.Reply({{"status", "SUCCESS"}});
}

/// A member helps another member of his own clan with what he asked for, once, while help is still needed.
void HelpClanMember(Request& request) {
    const std::string& me = request.Player().Id();
    const auto clan = FindClan(request, request.Text("clan_id"));
    // The clan named in the request must be the one in the player's own document, and must list
    // him.
    if (!clan || ClanIdOf(request.Player()) != clan->At("clan_id").AsText() || RoleIn(*clan, me) == NOT_MEMBER)
        Decline("INVALID_PLAYER");
    const Value& stored = DictionaryIn(*clan, "helps").Get(request.Text("help_uid"));
    if (!stored.IsDictionary()) Decline("NOT_FOUND");
    const Dictionary help = stored.AsDictionary();
    const List helpers = ListIn(help, "helpers");
    // Helpers are stored as numbers while player ids are texts, so the id is converted once. It
    // has to be numeric, as std::stoll throws otherwise.
    const int64_t helper = std::stoll(me);
    // Each part closes one way to count wrongly: a request of another member, one's own, an
    // expired one, one with enough helpers (with five required the sixth is declined), and a
    // second help by the same player.
    if (help.At("player_id").AsText() != request.Text("member_id") || help.At("player_id").AsText() == me ||
        help.Get("expire_ts").ToDouble() <= request.Now() || helpers.Count() >= help.Get("help_required").ToInt() ||
        std::ranges::any_of(helpers, [&](const Value& earlier) { return earlier.ToLong() == helper; }))
        Decline("INVALID");

    helpers.Add(helper);
    help.Set("help_collects", help.Get("help_collects").ToInt() + 1);
    help.Set("version", help.Get("version").ToInt() + 1);
    help.Set("ts", request.Now());
    // Only the changed request is sent, not the clan: to the helper as a command and to the others
    // as a push.
    request.Command("setClanHelp", help);
    for (const auto& [id, member] : clan->At("members").AsDictionary())
        if (id != me) request.Push(id, "setClanHelp", help);
}

/// With the clan's inactivity rules on, a leader away for "inactive_demote" days becomes a member, and a member away
/// for "inactive_kick" days leaves; the owner stays.
void ApplyInactivityRules(Request& request, const Dictionary& clan) {
    const double kickDays = clan.Get("inactive_kick").ToDouble();
    // The kick limit is also the switch for both rules: at its default of 0 no leader is demoted
    // either.
    if (!clan.Get("inactive_update").ToBool() || kickDays <= 0) return;
    const double demoteDays = clan.Get("inactive_demote").ToDouble();
    // Collected here and removed after the loop, because RemoveMember changes the dictionary that
    // the loop walks through.
    std::vector<std::string> leaving;
    for (const auto& [id, value] : clan.At("members").AsDictionary()) {
        const Dictionary member = value.AsDictionary();
        const double awayDays = (request.Now() - member.Get("updated_ts").ToDouble()) / 86400;
        if (IsMadeUp(id) || id == clan.At("owner").AsText() || member.Get("updated_ts").ToDouble() <= 0) continue;
        // The kick is tested first, so a leader past both limits leaves. With 3 days for demotion
        // and 7 for the kick, a leader away for 4 days becomes a member and one away for 8 is out.
        if (awayDays >= kickDays) {
            leaving.push_back(id);
        } else if (demoteDays > 0 && awayDays >= demoteDays && member.Get("role").ToInt() == LEADER) {
            member.Set("role", static_cast<int>(MEMBER));
        }
    }
    for (const std::string& id : leaving) {
        // The notice goes out before the removal; PushRemoval comes after it, so the clan that he
        // gets no longer lists him.
        Notify(request, clan, "inactive_kick", {{"target_id", id}, {"target_name", NameOf(request, clan, id)}});
        RemoveMember(request, clan, id);
        PushRemoval(request, clan, id);
    }
}

void MarkActive(Request& request) {
    const std::string clanId = ClanIdOf(request.Player());
    const auto clan = clanId.empty() ? std::nullopt : FindClan(request, clanId);
    if (!clan) return;
    const Value& member = clan->At("members").AsDictionary().Get(request.Player().Id());
    // Stamped before the rules run, so a player who comes back after a long time counts as active
    // and is not put out by his own return.
    if (member.IsDictionary()) member.AsDictionary().Set("updated_ts", request.Now());
    // One member's login or request for his clan applies the rules to the whole clan.
    ApplyInactivityRules(request, *clan);
}

void SendOwnClanAsActive(Request& request) {
    // Goes first, so the clan that is sent has the new time and no longer shows members put out
    // for inactivity.
    MarkActive(request);
    SendOwnClan(request);
}

/// Members' chat and the clan's notices are for its members only; a chat ban keeps a member out of the chat.
bool AdmitsToChat(Request& request, const std::string& room) {
    const auto clan = FindClan(request, room.substr(std::string_view("clan:").size()));
    if (!clan) return false;
    const Value& member = clan->At("members").AsDictionary().Get(request.Player().Id());
    // "chatban_ts" is when the ban ends: the 0 of a new member is long past, and a time still to
    // come keeps him out until then.
    return member.IsDictionary() && member.AsDictionary().Get("chatban_ts").ToDouble() <= request.Now();
}

bool AdmitsToNotices(Request& request, const std::string& room) {
    // A chat ban is not looked at here, so a banned member still gets the clan's notices.
    return IsMemberOf(request, room.substr(std::string_view("clan_notif:").size()), request.Player().Id());
}

// The two room prefixes do not overlap, as "clan_notif:" has no colon after "clan", so each room
// meets one of these guards.
const Feature kClans = Feature("clans")
                           .OnLogin(SendOwnClanAsActive)
                           .Handle("getPlayerClanData", SendOwnClanAsActive)
                           .Handle("getClanData", SendClanById)
                           .Handle("getClanCard", SendClanById)
                           .Handle("findClanByName", FindClanByName)
                           .Handle("getRecruitingClans", GetRecruitingClans)
                           .Handle("createClan", CreateClan)
                           .Handle("joinClan", JoinClan)
                           .Handle("leaveClan", LeaveClan)
                           .Handle("requestClanInvite", RequestClanInvite)
                           .Handle("respondClanInvite", RespondClanInvite)
                           .Handle("invitePlayerToClan", InvitePlayerToClan)
                           .Handle("helpClanMember", HelpClanMember)
                           .GuardChatRooms("clan:", AdmitsToChat)
                           .GuardChatRooms("clan_notif:", AdmitsToNotices);

}  // namespace
}  // namespace Brim::LocalServer
