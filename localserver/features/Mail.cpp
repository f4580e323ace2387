// A player's mail: messages, gifts and surveys, read and collected once.
#include "localserver/features/Mail.h"

#include <algorithm>

#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {

namespace {

constexpr const char* kMail = "mail";  ///< Under "mail", the list as the client reads it.

// The returned List is a handle on the stored one: callers add, erase and mark entries through it
// and write nothing back.
List MailOf(Documents& player) { return ListIn(player.Document(kMail), "mail"); }
List MailOf(Request& request) { return MailOf(request.Player()); }

// An entry without "expire_ts" never lapses. The bound is inclusive: mail posted at 1000 with the
// default lifetime of 2,592,000 seconds gets 2,593,000 and has lapsed once the clock reads exactly
// that.
bool HasExpired(const Request& request, const Value& entry) {
    const Value& expiry = entry.AsDictionary().Get("expire_ts");
    return !expiry.IsNull() && expiry.ToDouble() <= request.Now();
}

/// Mail past its expiry is gone for good: it is neither sent nor kept, so that nothing counts it once it has lapsed.
List UnexpiredMailOf(Request& request, Documents& player) {
    const List mail = MailOf(player);
    std::erase_if(mail.Items(), [&](const Value& entry) { return HasExpired(request, entry); });
    return mail;
}

void SendMail(Request& request) {
    // Mostly nothing has lapsed since the mail was stored, and it is sent as it stands, without being opened.
    const Value& stored = request.Player().Peek(kMail).Get("mail");
    // An empty list passes this test too and is sent as it is.
    if (stored.IsList() &&
        std::ranges::none_of(stored.AsList(), [&](const Value& entry) { return HasExpired(request, entry); }))
        return request.Command("SetMail", {{"mail", stored}});
    // Reached when no list is stored yet or at least one entry has lapsed; only then is the
    // mailbox opened and pruned.
    request.Command("SetMail", {{"mail", UnexpiredMailOf(request, request.Player())}});
}

// The player who asks gets the list as a command of this request, anyone else by a push. The test
// compares the objects' addresses, not the ids.
void SendMailOf(Request& request, Documents& player) {
    if (&player == &request.Player()) return SendMail(request);
    request.Push(player.Id(), "SetMail", {{"mail", UnexpiredMailOf(request, player)}});
}

/// Marks the named mail read, or deletes it. Either gives a mail's rewards the first time.
void UpdateMail(Request& request) {
    const auto tags = request.Field<std::vector<std::string>>("tags");
    const bool remove = request.Field<bool>("delete_mail");
    if (tags.empty()) return request.Reply({{"status", "NO_MAIL"}, {"rewarded_items", Dictionary()}});

    const List mail = MailOf(request);
    RewardsDefinition rewarded;
    bool allFound = true;
    for (const std::string& tag : tags) {
        auto& items = mail.Items();
        const auto found = std::ranges::find_if(
            items, [&](const Value& entry) { return entry.AsDictionary().Get("tag").ToString() == tag; });
        // An unknown tag does not stop the rest. With tags "a" and "b" where only "a" exists, "a"
        // is still read and rewarded, yet the status is NOT_FOUND.
        if (found == items.end()) {
            allFound = false;
            continue;
        }
        // This copy shares its contents with the stored entry, so setting "read" on it marks the
        // mail in the list. It also keeps `rewards` valid.
        const Dictionary entry = found->AsDictionary();
        const Value& rewards = entry.Get("rewards");
        // The "read" flag is what stops a second payout, also when one request names the same tag
        // twice.
        if (!entry.Get("read").ToBool() && rewards.Kind() == Value::eKind::Dictionary) {
            RewardsDefinition gift;
            ReadInto(gift, rewards.AsDictionary());
            // The reply lists the items that Grant returns, not those written in the mail.
            const RewardsDefinition granted = Grant(request, gift);
            rewarded.m_items.insert(rewarded.m_items.end(), granted.m_items.begin(), granted.m_items.end());
        }
        entry.Set("read", true);
        // Erasing invalidates `found`, so it comes last; the next tag searches afresh.
        if (remove) items.erase(found);
    }
    request.Reply({{"status", allFound ? "SUCCESS" : "NOT_FOUND"}, {"rewarded_items", ToDictionary(rewarded)}});
}

/// The player turns a clan's invitation down: it leaves the inbox for good.
void RejectClanInvite(Request& request) {
    const std::string clanId = request.Text("clan_id");
    // Every invitation from this clan goes, not just the first. The kind of "data" is checked
    // before it is opened as a dictionary.
    std::erase_if(MailOf(request).Items(), [&](const Value& entry) {
        const Dictionary& mail = entry.AsDictionary();
        const Value& data = mail.Get("data");
        return mail.Get("screen_id").ToString() == "clan_invite" && data.Kind() == Value::eKind::Dictionary &&
               data.AsDictionary().Get("clan_id").ToString() == clanId;
    });
}

const Feature kMailbox = Feature("mail")
                             .OnLogin(SendMail, FIRST)
                             .Handle("fetchMail", SendMail)
                             .Handle("updateMail", UpdateMail)
                             .Handle("rejectClanInvite", RejectClanInvite);

}  // namespace

void PostMail(Request& request, const OutgoingMail& mail) { PostMail(request, request.Player(), mail); }

void PostMail(Request& request, Documents& player, const OutgoingMail& mail) {
    const List list = MailOf(player);
    // A mail that was read but not deleted still holds its tag, so posting it again adds and sends
    // nothing.
    for (const Value& entry : list)
        if (entry.AsDictionary().Get("tag").ToString() == mail.tag) return;
    const List locations;
    for (const std::string& location : mail.locations) locations.Add(location);
    list.Add(Dictionary{{"screen_id", mail.screen},
                        {"locations", locations},
                        {"tag", mail.tag},
                        {"read", false},
                        {"ts", request.Now()},
                        {"expire_ts", request.Now() + mail.lifetime},
                        {"data", mail.data},
                        {"rewards", mail.rewards}});
    // The client gets the whole list, not just the new mail, and lapsed entries are dropped on the
    // way.
    SendMailOf(request, player);
}

bool TakeMail(Request& request, Documents& player, const std::string& tag) {
    const bool found = std::erase_if(MailOf(player).Items(), [&](const Value& entry) {
                           return entry.AsDictionary().Get("tag").ToString() == tag;
                       }) > 0;
    // The list is sent again only if something was removed.
    if (found) SendMailOf(request, player);
    return found;
}

bool HasUnreadMail(Request& request, const std::string& tag) {
    for (const Value& entry : MailOf(request)) {
        const Dictionary& mail = entry.AsDictionary();
        // The first mail with the tag decides, which is enough because PostMail never stores a tag
        // twice. A missing mail and a read one both give false.
        if (mail.Get("tag").ToString() == tag) return !mail.Get("read").ToBool();
    }
    return false;
}

}  // namespace Brim::LocalServer
