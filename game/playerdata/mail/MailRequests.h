/*
 * Defines the two requests behind the mailbox: one asks for the mail, the other reports mail as
 * read or deleted and takes back the rewards.
 */
#pragma once

#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/requests/StatusLogic.h"

namespace KW::Server {

// Reads no mail from a reply itself; the mailbox takes its list from the SetMail command.
class FetchMailLogic : public NoStatusLogic {
public:
    std::string GetHandlerID() const override { return "fetchMail"; }
};

ENGINE_ENUM(eUpdateMailResult, UNKNOWN = -1, SUCCESS, NO_MAIL, NOT_FOUND);

/// Marks mail read, or deletes it and so collects its rewards. The mailbox changes at once.
class UpdateMailLogic : public StatusLogic<eUpdateMailResult> {
public:
    UpdateMailLogic(Mailbox::MailList mail, bool deleteMail) : m_mail(std::move(mail)), m_deleteMail(deleteMail) {}
    UpdateMailLogic(const Engine::Ref<Mailbox::Mail>& mail, bool deleteMail)
        : UpdateMailLogic(Mailbox::MailList{mail}, deleteMail) {}

    std::string GetHandlerID() const override { return "updateMail"; }
    const Mailbox::MailList& Mail() const { return m_mail; }

    // Filled by ReadReply, so it is of use only once the reply is in.
    Engine::Dictionary RewardedItems;

private:
    void GetData(DictWriter& writer) override;
    void Apply() override;
    void ReadReply(DictReader& reader) override { reader.Serialise("rewarded_items", RewardedItems); }

    Mailbox::MailList m_mail;
    bool m_deleteMail;
};

}  // namespace KW::Server
