/*
 * Builds the mail update request, naming mail by tag, and applies the same read or delete change
 * to the local mailbox.
 */
#include "game/playerdata/mail/MailRequests.h"

#include "framework/core/ListExtensions.h"
#include "framework/server/ServerGameParams.h"

namespace KW::Server {

void UpdateMailLogic::GetData(DictWriter& writer) {
    writer.Serialise("tags", ListExtensions::ConvertList(m_mail, &Mailbox::Mail::GetTag));
    writer.Serialise("delete_mail", m_deleteMail);
    ServerGameParams::Instance()->SerialiseDataVersions("data_versions", writer);
}

void UpdateMailLogic::Apply() {
    // Deleting also marks the mail read, so one branch is enough.
    if (m_deleteMail)
        Mailbox::Instance()->DeleteMail(m_mail);
    else
        Mailbox::Instance()->SetMailRead(m_mail);
}

}  // namespace KW::Server
