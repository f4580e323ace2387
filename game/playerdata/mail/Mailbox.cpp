/*
 * Keeps the player's mail as the server last sent it, with local read marks laid over it. Server
 * commands refresh, delete or mark the mail, while queries filter it by location, tag, read state
 * or expiry. The read marks live in a set of UIDs apart from the list, so that they outlast a full
 * refresh. The commands reach the mailbox only once OnCreated has registered them.
 */
#include "game/playerdata/mail/Mailbox.h"

#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/mail/MailRequests.h"

namespace KW::Server {

using Engine::Ref;
using ListExtensions::FirstOrDefault;

namespace {

Engine::Global<Engine::Handle<Mailbox>> g_instance;

}  // namespace

void Mailbox::Mail::Serialise(DictSerialiser& s) {
    s.Serialise("screen_id", m_screen);
    s.Serialise("locations", m_locations);
    s.Serialise("tag", m_tag);
    s.Serialise("read", m_isRead);
    s.Serialise("ts", m_createdTime);
    s.Serialise("expire_ts", m_expireTime);
    s.Serialise("data", m_data);
    s.Serialise("rewards", m_rewards);
}

// A tag sent at time 50 and again at 90 gives two UIDs, so having read the first leaves the second
// unread.
std::string Mailbox::Mail::UID() const { return m_tag + ":" + Engine::NumberToString(m_createdTime); }

bool Mailbox::Mail::ContainsLocation(std::string_view location) const {
    return std::ranges::count(m_locations, location) > 0;
}

Engine::Handle<Mailbox> Mailbox::Instance() { return *g_instance; }

void Mailbox::OnCreated() {
    *g_instance = this;
    ServerTransactionController::RegisterClientCommand("SetMail", {this, &Mailbox::OnSetMail});
    ServerTransactionController::RegisterClientCommand("DeleteMail", {this, &Mailbox::OnDeleteMail});
    ServerTransactionController::RegisterClientCommand("SetMailRead", {this, &Mailbox::OnSetMailRead});
    ServerTransactionController::RegisterClientCommand("FetchMail", {this, &Mailbox::FetchMail});
}

// Only sends the request; OnSetMail fills the list.
void Mailbox::FetchMail() { Engine::Make<FetchMailLogic>()->Submit(); }

// Forgets the read marks too, so mail that comes back later is read only if the server says so.
// Listeners are not told.
void Mailbox::ClearMail() {
    m_mail.clear();
    m_readMail.clear();
    m_lastUpdateTime = -1;
}

// The flag serves the queries, and the stored UID lets OnSetMail set the flag again after a
// refresh.
void Mailbox::SetMailRead(const Ref<Mail>& mail) {
    mail->SetRead();
    m_readMail.insert(mail->UID());
}

void Mailbox::SetMailRead(const MailList& list) {
    for (const Ref<Mail>& mail : list) SetMailRead(mail);
}

void Mailbox::DeleteMail(MailList list) {
    for (const Ref<Mail>& mail : list) {
        // Matched by UID, because the caller may hold an object from before the last refresh.
        const Ref<Mail> stored = FirstOrDefault(m_mail, &Mail::UID, mail->UID());
        if (!stored) continue;
        // The mark stays after the mail has gone, so if a refresh brings the mail back, it comes
        // back read.
        SetMailRead(stored);
        std::erase(m_mail, stored);
    }
}

Mailbox::MailList Mailbox::Candidates(bool ignoreRead) const {
    MailList list = m_mail;
    if (ignoreRead) std::erase_if(list, [](const Ref<Mail>& mail) { return mail->IsRead(); });
    return list;
}

Mailbox::MailList Mailbox::GetMail(std::string_view location, bool ignoreRead) const {
    MailList list;
    GetMail(location, ignoreRead, list);
    return list;
}

void Mailbox::GetMail(std::string_view location, bool ignoreRead, MailList& appendTo) const {
    // Read once, so that the whole pass judges expiry against the same moment.
    const double now = SyncedTime::GetCurrentTimeInSeconds();
    for (const Ref<Mail>& mail : Candidates(ignoreRead))
        if (mail->ContainsLocation(location) && now < mail->GetExpireTime()) appendTo.push_back(mail);
}

int Mailbox::GetNumMail(std::string_view location, bool ignoreRead) const {
    return static_cast<int>(GetMail(location, ignoreRead).size());
}

// Tests neither expiry nor read state. Mail placed at two of the given locations is listed twice
// in a row and counts as 2 in GetNumMail.
Mailbox::MailList Mailbox::GetMail(const std::vector<std::string>& locations) const {
    MailList list;
    for (const Ref<Mail>& mail : m_mail)
        for (const std::string& location : locations)
            if (mail->ContainsLocation(location)) list.push_back(mail);
    return list;
}

int Mailbox::GetNumMail(const std::vector<std::string>& locations, bool ignoreRead) const {
    const MailList list = GetMail(locations);
    return ignoreRead ? GetUnrealMailCount(list) : static_cast<int>(list.size());
}

// Expiry is not tested, so HasMail can be true at a location where GetNumMail gives 0.
Ref<Mailbox::Mail> Mailbox::GetFirstMailAtLocation(std::string_view location, bool ignoreRead) const {
    return FirstOrDefault(Candidates(ignoreRead),
                          [&](const Ref<Mail>& mail) { return mail->ContainsLocation(location); });
}

// Counts the unread entries; mail listed twice counts twice.
int Mailbox::GetUnrealMailCount(const MailList& list) {
    return static_cast<int>(std::ranges::count(list, false, &Mail::IsRead));
}

Ref<Mailbox::Mail> Mailbox::GetMailWithTag(std::string_view tag, bool ignoreRead) const {
    return FirstOrDefault(Candidates(ignoreRead), &Mail::GetTag, tag);
}

// The check against the list lets calls with overlapping prefixes build up one list.
void Mailbox::AddMailWithTagPrefix(MailList& list, std::string_view prefix, bool ignoreRead) const {
    for (const Ref<Mail>& mail : Candidates(ignoreRead))
        if (mail->GetTag().starts_with(prefix) && std::ranges::count(list, mail) == 0) list.push_back(mail);
}

bool Mailbox::HasMailWithTagPrefix(std::string_view prefix, bool ignoreRead) const {
    MailList list;
    AddMailWithTagPrefix(list, prefix, ignoreRead);
    return !list.empty();
}

// Keeps the mailbox's order, not that of the tags, and takes every mail that shares a tag.
Mailbox::MailList Mailbox::GetMailWithTags(const std::vector<std::string>& tags) const {
    MailList list = m_mail;
    std::erase_if(list, [&](const Ref<Mail>& mail) { return std::ranges::count(tags, mail->GetTag()) == 0; });
    return list;
}

void Mailbox::OnSetMail(const std::string& json) {
    DictReader(json).Serialise("mail", m_mail);
    // The server may still send mail as unread that was read here, so the local marks are put
    // back.
    for (const Ref<Mail>& mail : m_mail)
        if (m_readMail.contains(mail->UID())) mail->SetRead();
    m_lastUpdateTime = SyncedTime::GetCurrentTimeInSeconds();
    // Raised last, so that listeners see the restored marks and the new time.
    m_mailUpdated.Raise();
}

void Mailbox::OnDeleteMail(const std::string& json) {
    for (const Ref<Mail>& mail : GetMailWithTags(DictReader(json).Read<std::vector<std::string>>("tags"))) {
        // Unlike DeleteMail, this drops the read mark, as the server itself has removed the mail.
        m_readMail.erase(mail->UID());
        std::erase(m_mail, mail);
    }
}

void Mailbox::OnSetMailRead(const std::string& json) {
    DictReader reader(json);
    SetMailRead(GetMailWithTags(reader.Read<std::vector<std::string>>("tags")));
    // The index is optional, and one outside the list is ignored: with three mails, 0 to 2 count.
    const int index = reader.Read("index", -1);
    if (index >= 0 && index < std::ssize(m_mail)) SetMailRead(m_mail[index]);
}

}  // namespace KW::Server
