// What a clan's officers may do to its members, its settings and its chat. The server alone decides who may.

#include "engine/core/Text.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/clans/ClanData.h"
#include "localserver/Feature.h"
#include "localserver/features/Chat.h"
#include "localserver/features/Mail.h"
#include "localserver/features/clans/ClanStore.h"

namespace Brim::LocalServer {
namespace {

using namespace Clans;
using KW::Server::ClanData;

constexpr size_t kLongestMessage = 200;  ///< Characters of a kick's or ban's message.
// A hundred years of 365 days, so that a lasting ban is stored as an end time like the shorter
// ones.
constexpr double kForeverSeconds = 100.0 * 365 * 86400;
constexpr double kKickMailSeconds = 7 * 86400;

/// An officer's action on another member: both are members, and the officer ranks above the other.
struct Moderation {
    Dictionary clan;
    eRole actor = NOT_MEMBER;
    eRole target = NOT_MEMBER;
    std::string targetId;
};

// Loads the clan and both roles for promoting, demoting, kicking and banning, and declines unless
// the action is allowed. The target's id is read from the field named by targetKey, since each
// request calls it differently. Callers may rely on the target being a member other than the
// player himself.
Moderation Moderate(Request& request, const std::string& targetKey) {
    const auto clan = FindClan(request, request.Text("clan_id"));
    if (!clan) Decline("INVALID_PLAYER");
    Moderation moderation{*clan, RoleIn(*clan, request.Player().Id()), NOT_MEMBER, request.Text(targetKey)};
    if (moderation.actor == NOT_MEMBER) Decline("INVALID_PLAYER");
    moderation.target = RoleIn(*clan, moderation.targetId);
    if (moderation.target == NOT_MEMBER || moderation.targetId == request.Player().Id())
        Decline("INVALID_PLAYER_TARGET");
    // Equal ranks may not act on each other: a leader cannot touch another leader, and nobody can
    // touch the owner.
    if (!IsOfficer(moderation.actor) || moderation.target >= moderation.actor) Decline("INVALID_PERMISSIONS");
    return moderation;
}

// Moderate has found the target among the members, so his entry exists. Callers write through the
// result, so it has to stand for the clan's own record and not for a copy.
Dictionary MemberRecord(const Moderation& moderation) {
    return moderation.clan.At("members").AsDictionary().At(moderation.targetId).AsDictionary();
}

// Call this last, once the change is stored: it sends out the clan as it then stands and replies
// with success. The target's id and name are added to the fields that the caller gives.
void Announce(Request& request, const Moderation& moderation, const std::string& type, Dictionary fields = {}) {
    fields.Set("target_id", moderation.targetId);
    fields.Set("target_name", NameOf(request, moderation.clan, moderation.targetId));
    Notify(request, moderation.clan, type, fields);
    SendClan(request, moderation.clan);
    PushClan(request, moderation.clan);
    request.Reply({{"status", "SUCCESS"}});
}

void SetRole(const Moderation& moderation, int role) { MemberRecord(moderation).Set("role", role); }

/// A leader raises rookies to members; the owner raises anyone to leader, and hands the clan over by raising a member
/// to owner.
void PromotePlayer(Request& request) {
    const Moderation moderation = Moderate(request, "promote_id");
    const int role = request.Int("role");
    // A promotion must go strictly upwards and end at owner at the highest.
    if (role <= moderation.target || role > OWNER) Decline("INVALID_PLAYER_TARGET");
    // Anyone but the owner can only give a role below his own, so a leader cannot make a rookie a
    // leader. The owner is exempt, which is what lets him give his own role away.
    if (role >= moderation.actor && moderation.actor != OWNER) Decline("INVALID_PERMISSIONS");
    SetRole(moderation, role);
    // Handing over takes three writes: the target's role above, the clan's "owner" field, and the
    // former owner's step down to leader. Without the last one the clan would have two members
    // with the owner's role.
    if (role == OWNER) {
        moderation.clan.Set("owner", moderation.targetId);
        moderation.clan.At("members").AsDictionary().At(request.Player().Id()).AsDictionary().Set("role", LEADER);
    }
    Announce(request, moderation, "promote", {{"role", role}});
}

void DemotePlayer(Request& request) {
    const Moderation moderation = Moderate(request, "demote_id");
    const int role = request.Int("role");
    // The new role must lie below the present one, so a rookie cannot be demoted further. It needs
    // no comparison with the officer's role, because Moderate has put the target below him
    // already.
    if (role >= moderation.target || role < ROOKIE) Decline("INVALID_PLAYER_TARGET");
    SetRole(moderation, role);
    Announce(request, moderation, "demote", {{"role", role}});
}

void KickPlayer(Request& request) {
    const Moderation moderation = Moderate(request, "kick_id");
    const std::string message = Engine::FirstCharacters(request.Text("kick_msg"), kLongestMessage);
    const bool reapply = request.Field<bool>("kick_reapply");
    // The entry is keyed by the player's id, so a later kick replaces the time, reason and
    // permission to reapply of an earlier one.
    moderation.clan.At("blocked").AsDictionary().Set(
        moderation.targetId,
        Dictionary{{"ts", request.Now()}, {"can_reapply", reapply}, {"reason", request.Text("kick_reason")}});
    // The notice takes the target's name while the clan still lists him, so it comes before
    // RemoveMember. Announce does not fit here, as it would look the name up after the removal.
    Notify(
        request, moderation.clan, "kick",
        {{"target_id", moderation.targetId}, {"target_name", NameOf(request, moderation.clan, moderation.targetId)}});
    RemoveMember(request, moderation.clan, moderation.targetId);

    // A member without stored documents gets neither the mail nor the push, but is still removed
    // from the clan.
    if (Documents* kicked = request.FindPlayer(moderation.targetId)) {
        // The tag joins the clan's id and the second of the kick, so being kicked again later by
        // the same clan gives a different tag.
        PostMail(request, *kicked,
                 {.tag = "clan_kicked:" + moderation.clan.At("clan_id").AsText() + ":" +
                         std::to_string(static_cast<int64_t>(request.Now())),
                  .screen = "inbox_message",
                  .data = {{"title", "TEXT_Mail_ClanKicked_Title"},
                           {"name", moderation.clan.At("name")},
                           {"message", message}},
                  .lifetime = kKickMailSeconds});
        PushRemoval(request, moderation.clan, moderation.targetId);
    }
    SendClan(request, moderation.clan);
    PushClan(request, moderation.clan);
    request.Reply({{"status", "SUCCESS"}});
}

// The letter's position among the options picks the duration, so both lists must keep the same
// order, and the options may not outnumber the durations. The third option, for example, lasts
// 604800 seconds.
double BanSeconds(const std::string& letter) {
    constexpr double kSeconds[] = {3600, 86400, 7 * 86400, kForeverSeconds};
    const auto& options = ClanData::CHAT_BAN_OPTIONS;
    const auto found = std::ranges::find(options, letter);
    if (found == options.end()) Reject("Unknown ban time " + letter);
    return kSeconds[found - options.begin()];
}

/// A banned member is put out of the chat at once, and kept out until the ban ends; he still sees the clan's notices.
void ChatBanPlayer(Request& request) {
    const Moderation moderation = Moderate(request, "ban_id");
    const std::string banTime = request.Text("ban_time");
    // An empty ban time lifts the ban by storing 0. Otherwise the end is an absolute time: a ban
    // of 3600 seconds given at 10000 ends at 13600.
    const double until = banTime.empty() ? 0 : request.Now() + BanSeconds(banTime);
    MemberRecord(moderation).Set("chatban_ts", until);
    if (until > 0) RemoveFromRoom(request, ChatRoomOf(moderation.clan.At("clan_id").AsText()), moderation.targetId);
    // The end time is kept twice, in the clan's member record and in the player's own permissions.
    // Both are written for a ban and for its lifting, so that they agree.
    if (Documents* banned = request.FindPlayer(moderation.targetId)) {
        banned->Document("permissions").Set("chat_messages", until);
        request.Push(moderation.targetId, "onPermissionChanged", {{"lock_type", "chat_messages"}, {"lock_ts", until}});
    }
    Announce(request, moderation, until > 0 ? "chat_ban" : "chat_unban",
             {{"message", Engine::FirstCharacters(request.Text("ban_msg"), kLongestMessage)}});
}

/// Marks the message deleted for everyone: its sender or an officer of the clan may, while a member.
void DeleteChatMessage(Request& request) {
    const std::string room = request.Text("room_id");
    if (!room.starts_with("clan:")) Reject("Only clan messages are deleted", FORBIDDEN);
    // What follows the prefix is the clan's id: "clan:abc" looks up "abc".
    const auto clan = FindClan(request, room.substr(std::string_view("clan:").size()));
    // Despite its name, this field carries the id of the player who wrote the message. The message
    // itself is found by sender, time and number together.
    const std::string sender = request.Text("msg_id");
    // A clan that is not found counts as no membership, so the check below also guarantees that
    // the clan exists for the rest of the function.
    const eRole role = clan ? RoleIn(*clan, request.Player().Id()) : NOT_MEMBER;
    if (role == NOT_MEMBER || (sender != request.Player().Id() && !IsOfficer(role)))
        Reject("The player may not delete this message", FORBIDDEN);

    for (const Value& item : RoomHistory(request, room)) {
        const Dictionary& message = item.AsDictionary();
        if (message.Get("player_id").ToString() != sender ||
            message.Get("ts").ToLong() != request.Field<int64_t>("msg_ts") ||
            message.Get("n").ToLong() != request.Field<int64_t>("msg_n"))
            continue;
        // The entry stays in the history with its text replaced, and the changed entry is what the
        // members receive. The player who asked gets it as a command in his reply, the others as a
        // push.
        message.Set("message", "TEXT_MessageDeleted");
        message.Set("deleted", true);
        for (const auto& [id, member] : clan->At("members").AsDictionary())
            if (id != request.Player().Id()) request.Push(id, "setClanMessage", message);
        request.Command("setClanMessage", message);
        return;
    }
}

// Settings.

bool IsEditor(const Dictionary& clan, eRole role) {
    return role == OWNER || (role == LEADER && clan.Get("leader_edit").ToBool());
}

// Stores the name as soon as it passes the check, so callers only have to deal with the status.
// Any status but "SUCCESS" leaves the old name in place.
std::string NameStatus(Request& request, const Dictionary& clan, const std::string& name) {
    const std::string status = CheckName(request, name, clan.At("clan_id").AsText());
    if (status == "SUCCESS") clan.Set("name", name);
    return status;
}

std::string MottoStatus(Request& request, const Dictionary& clan, const std::string& motto) {
    if (!IsPermittedMotto(request, motto)) return "MOTTO_NOT_PERMITTED";
    clan.Set("motto", motto);
    return "SUCCESS";
}

template <class T, class Options>
bool IsAmong(T value, const Options& options) {
    return std::ranges::find(options, value) != options.end();
}

/// One setting of the settings dialog: its request field, the key of its answer, and whether a value may be stored.
struct Setting {
    // Serves both as the request's field and as the key in the clan's record, so the two must be
    // spelled alike.
    const char* key;
    const char* statusKey;
    bool ownerOnly;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must judge
    // by the value alone.
    bool (*isValid)(const Value&);
};

// SetClanSettings walks this table, so a new setting of this kind needs only a new row.
const Setting kSettings[] = {
    {"leader_edit", "EDIT", true, [](const Value& v) { return v.IsBool(); }},
    {"lang_criteria", "LANG", false, [](const Value& v) { return v.IsBool(); }},
    {"join_criteria", "JOIN", false,
     [](const Value& v) { return v.IsText() && IsAmong(v.AsText(), std::array<std::string, 3>{"E", "I", "A"}); }},
    {"power_criteria", "POWER", false,
     [](const Value& v) {
         // Zero is accepted besides the listed options.
         return v.IsInteger() && (v.ToInt() == 0 || IsAmong(v.ToInt(), ClanData::POWER_CRITERIA_OPTIONS));
     }},
    {"level_criteria", "LEVEL", false,
     [](const Value& v) { return v.IsInteger() && IsAmong(v.ToInt(), ClanData::LEVEL_CRITERIA_OPTIONS); }},
    {"tier_criteria", "TIER", false,
     [](const Value& v) { return v.IsInteger() && IsAmong(v.ToInt(), ClanData::TIER_CRITERIA_OPTIONS); }},
    {"inactive_kick", "KICK", false,
     [](const Value& v) {
         // The number has to equal one of the configured options exactly, as nothing is rounded to
         // the nearest.
         return v.IsNumber() && IsAmong(v.ToFloat(), ClanParams::Instance()->m_inactiveKickOptions);
     }},
    {"inactive_demote", "DEMOTE", false,
     [](const Value& v) {
         return v.IsNumber() && IsAmong(v.ToFloat(), ClanParams::Instance()->m_inactiveDemoteOptions);
     }},
    {"kick_reapply", "REAPPLY", false, [](const Value& v) { return v.IsBool(); }},
};

/// The settings dialog's: only what is sent changes, and each setting has its own answer.
void SetClanSettings(Request& request) {
    const auto clan = FindClan(request, request.Text("clan_id"));
    const eRole role = clan ? RoleIn(*clan, request.Player().Id()) : NOT_MEMBER;
    if (!clan || !IsEditor(*clan, role)) Decline("INVALID_PERMISSIONS");

    const Dictionary statuses;
    for (const Setting& setting : kSettings) {
        const Value& value = request.Fields().Get(setting.key);
        // A field that was not sent keeps its stored value and gets no status in the answer.
        if (value.IsNull()) continue;
        const bool allowed = !setting.ownerOnly || role == OWNER;
        // A refused setting does not hold up the others. If a leader sends true for both
        // "leader_edit" and "kick_reapply", the answer is "INVALID" for EDIT and "SUCCESS" for
        // REAPPLY, and only the second is stored.
        statuses.Set(setting.statusKey, allowed && setting.isValid(value) ? "SUCCESS" : "INVALID");
        if (allowed && setting.isValid(value)) clan->Set(setting.key, value);
    }
    // Derived from "inactive_kick", so it must follow the loop that may have just changed it: 0
    // turns it off, and any option above 0 turns it on.
    clan->Set("inactive_update", clan->Get("inactive_kick").ToFloat() > 0);
    if (request.Fields().Has("name"))
        statuses.Set("NAME", NameStatus(request, *clan, Engine::Trim(request.Text("name"))));
    if (request.Fields().Has("motto"))
        statuses.Set("MOTTO", MottoStatus(request, *clan, Engine::Trim(request.Text("motto"))));

    Notify(request, *clan, "settings");
    SendClan(request, *clan);
    PushClan(request, *clan);
    request.Reply({{"status", statuses}});
}

/// The older form, with the name, motto, join criteria and symbol at once.
void ClanSettings(Request& request) {
    // The clan comes from the player's own record here, not from a field of the request as in
    // SetClanSettings.
    const auto clan = FindClan(request, ClanIdOf(request.Player()));
    if (!clan || !IsEditor(*clan, RoleIn(*clan, request.Player().Id()))) Decline("INVALID");
    const std::string joinCriteria = JoinLetterOf(request.Text("join_criteria"));

    const std::string name = Engine::Trim(request.Text("name"));
    // This form sends the name even when it is unchanged, so only a different one is checked and
    // stored. A name that is taken gets its own status in the answer, and other failures pass
    // through as they are.
    if (name != clan->At("name").AsText())
        if (const std::string status = NameStatus(request, *clan, name); status != "SUCCESS")
            Decline(status == "NOT_AVAILABLE" ? "NAME_NOT_AVAILABLE" : status);
    if (const std::string status = MottoStatus(request, *clan, Engine::Trim(request.Text("motto")));
        status != "SUCCESS")
        Decline(status);
    if (request.Text("lang_code").size() > kLongestLanguageCode) Decline("INVALID");
    clan->Set("join_criteria", joinCriteria);
    clan->Set("symbol", SymbolOf(request));
    clan->Set("lang", request.Text("lang_code"));

    Notify(request, *clan, "settings");
    SendClan(request, *clan);
    PushClan(request, *clan);
    request.Reply({{"status", "SUCCESS"}});
}

// Each handler checks the player's rights itself: the first four through Moderate, the deletion by
// role or authorship, and the two settings forms through IsEditor. A handler added here needs such
// a check of its own.
const Feature kClanAdmin = Feature("clan_admin")
                               .Handle("promotePlayerInClan", PromotePlayer)
                               .Handle("demotePlayerInClan", DemotePlayer)
                               .Handle("kickPlayerFromClan", KickPlayer)
                               .Handle("chatBanPlayerInClan", ChatBanPlayer)
                               .Handle("chatMessageDelete", DeleteChatMessage)
                               .Handle("setClanSettings", SetClanSettings)
                               .Handle("clanSettings", ClanSettings);

}  // namespace
}  // namespace Brim::LocalServer
