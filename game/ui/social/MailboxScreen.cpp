/*
 * Shows the player's mail one page at a time and lists it in an inbox, with one file-wide queue
 * between whoever has mail to show and the screen that shows it. A flow step gathers mail by
 * location, or an inbox row offers its own, and InitScreen stores it before the mailbox screen is
 * opened. The screen takes one mail per update, fills that mail's page and pushes it. Once the
 * queue is empty, it reports the shown mail to the server in one request and sends "ON_DONE".
 */
#include "game/ui/social/MailboxScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FEFlowFsm.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/MailRequests.h"

namespace KW::Frontend {

using namespace Engine;
using Server::Mailbox;

namespace {

// The queue outlives the screen: whoever fills it pushes or reaches the screen next.
Mailbox::MailList& Queue() {
    static Mailbox::MailList g_mail = [] {
        Mailbox::MailList mail;
        mail.reserve(16);
        return mail;
    }();
    return g_mail;
}
// One flag for the whole queue, set along with it by InitScreen and read only in Finish.
bool g_deleteAfterRead = true;

}  // namespace

ENGINE_REGISTER(MailboxScreen);
ENGINE_REGISTER(MailboxList);
ENGINE_REGISTER(MailboxListItem);
ENGINE_REGISTER(RemoveCurrentMailOnClick);
ENGINE_REGISTER(MailDataDictionaryScreen);
ENGINE_REGISTER(CheckMailbox);

// Keys that the dictionary does not declare are skipped, so a mail may carry data that its page
// has no use for. Both callers call UpdateVariables themselves once they have set everything.
void SetMailVariables(UIDataDictionary& dictionary, const Mailbox::Mail& mail) {
    for (const auto& [key, value] : mail.Data())
        if (dictionary.Declares(key)) dictionary.SetVariable(key, value, false);
}

void MailboxScreen::Describe(Type<MailboxScreen>& type) {
    type.Field("m_loadingState", &MailboxScreen::m_loadingState);
}

// Replaces the queue rather than adding to it: mail still waiting from an earlier call is dropped,
// and the new flag counts for all that is shown next.
void MailboxScreen::InitScreen(const Mailbox::MailList& list, bool deleteAfterRead) {
    Queue().assign(list.begin(), list.end());
    g_deleteAfterRead = deleteAfterRead;
}

void MailboxScreen::InitScreen(const Ref<Mailbox::Mail>& mail, bool deleteAfterRead) {
    InitScreen(Mailbox::MailList{mail}, deleteAfterRead);
}

void MailboxScreen::OnScreenActivated() {
    m_read.clear();
    // Without this reset, a screen that has finished once would return from each update at once
    // when shown again.
    m_isFinished = false;
    m_screen = GetComponent<FEScreen>();
}

// Shows at most one mail per call. Nothing here checks whether the last page is still open, so the
// wait between two mails rests on updates not reaching this screen while a page covers it.
void MailboxScreen::OnScreenUpdate() {
    if (m_isFinished) return;
    if (Queue().empty()) return Finish();
    ShowNext();
}

void MailboxScreen::Finish() {
    // Nothing was shown if the queue was empty from the start or no page was found; then no
    // request is sent, but the screen still closes and sends "ON_DONE".
    if (!m_read.empty()) {
        Make<Server::UpdateMailLogic>(m_read, g_deleteAfterRead)->Submit();
        m_read.clear();
    }
    FEScreenManager::Instance()->RemoveScreen(GetSceneObject()->Name(), m_screen->StackName());
    // Keeps later updates from removing the screen and sending "ON_DONE" a second time.
    m_isFinished = true;
    FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

void MailboxScreen::ShowNext() {
    if (m_loadingState) m_loadingState->SetActive(true);
    // Holds its own reference, since the next line takes the mail out of the queue. As it is
    // already out, a mail without a page cannot come up again and the next update goes on to the
    // one after it.
    const Ref<Mailbox::Mail> mail = Queue().front();
    Queue().erase(Queue().begin());
    if (m_loadingState) m_loadingState->SetActive(false);

    m_currentScreenName = mail->ScreenId();
    const auto screens = FEScreenManager::Instance();
    // A gift has no page of its own, only a row in the inbox: here it reads on the plain page, rewards and all.
    if (!screens->IsScreenRegistered(m_currentScreenName)) m_currentScreenName = "MailAnnouncementScreen";
    const Handle<FEScreen> screen =
        screens->IsScreenRegistered(m_currentScreenName) ? screens->FindScreen(m_currentScreenName, false) : nullptr;
    if (!screen) {
        Log::Error("Couldn't find mail screen " + m_currentScreenName);
        return;
    }
    // The page gets its mail before it is pushed, so its data is in place when it appears.
    if (const auto handler = screen->GetComponentInChildren<IMailboxDataHandler>(true)) handler->InitMailData(mail);
    screens->PushScreen(m_currentScreenName, m_screen->StackName());
    // A mail counts as read once its page is pushed, not when the player closes it.
    m_read.push_back(mail);
}

// Clearing the name makes a second click harmless: it finds no name and returns. It is set again
// when ShowNext takes the next mail.
void MailboxScreen::RemoveCurrentMailScreen() {
    if (m_currentScreenName.empty()) return;
    FEScreenManager::Instance()->RemoveScreen(m_currentScreenName, m_screen ? m_screen->StackName() : std::string());
    m_currentScreenName.clear();
}

void MailboxList::Describe(Type<MailboxList>& type) {
    type.Field("m_tagPrefix", &MailboxList::m_tagPrefix).Field("m_ignoreRead", &MailboxList::m_ignoreRead);
}

void MailboxList::OnScreenActivated() {
    m_dictionary = GetComponent<UIDataDictionary>();
    const auto mailbox = Brim::PlayerData::GetMailbox();
    Mailbox::MailList list;
    list.reserve(16);
    for (const std::string& prefix : m_tagPrefix) mailbox->AddMailWithTagPrefix(list, prefix, m_ignoreRead);
    // Sorts by falling creation time, so mail created at 10, 30 and 20 is listed as 30, 20, 10.
    // Being stable, it leaves mail of the same time in the order in which it was gathered.
    std::ranges::stable_sort(list, std::greater<>(), &Mailbox::Mail::GetCreatedTime);
    m_dictionary->SetVariables(
        {{"state", list.empty() ? "NO_MAIL" : "HAS_MAIL"}, {"num", std::ssize(list)}, {"mail", list}}, false);
    m_dictionary->UpdateVariables();
}

void MailboxListItem::Describe(Type<MailboxListItem>& type) {
    type.Handler("OnDeleteClicked", &MailboxListItem::OnDeleteClicked)
        .Handler("OnViewMailClicked", &MailboxListItem::OnViewMailClicked);
}

void MailboxListItem::OnInitItem(int, const Value& data) {
    m_mail = data.To<Ref<Mailbox::Mail>>();
    m_dictionary = GetComponent<UIDataDictionary>();
    SetMailVariables(*m_dictionary, *m_mail);
    m_dictionary->UpdateVariables();
}

void MailboxListItem::OnDeleteClicked() {
    if (m_mail) Make<Server::UpdateMailLogic>(m_mail, true)->Submit();
}

void MailboxListItem::OnViewMailClicked() {
    if (!m_mail) return;
    // The queue has to be filled before the event goes out. With false, the mail is marked as read
    // afterwards but stays in the inbox.
    MailboxScreen::InitScreen(m_mail, false);
    FEFlowController::Instance()->SendFlowEvent("ON_SHOW_MAIL");
}

// Sends the same request as deleting does, with the delete flag off, and none at all for mail
// already read.
void MailboxListItem::SetRead() {
    if (m_mail && !m_mail->IsRead()) Make<Server::UpdateMailLogic>(m_mail, false)->Submit();
}

void RemoveCurrentMailOnClick::Describe(Type<RemoveCurrentMailOnClick>& type) {
    type.Handler("OnClick", &RemoveCurrentMailOnClick::OnClick);
}

void RemoveCurrentMailOnClick::OnEnable() {
    if (const auto screens = FEScreenManager::Instance())
        m_mailScreen = screens->GetComponentOnActiveScreen<MailboxScreen>();
}

void RemoveCurrentMailOnClick::OnClick() {
    // The mailbox screen may not have been the active one when the button was enabled, so a click
    // looks for it once more.
    if (!m_mailScreen) OnEnable();
    if (m_mailScreen) m_mailScreen->RemoveCurrentMailScreen();
}

void MailDataDictionaryScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void MailDataDictionaryScreen::InitMailData(const Ref<Mailbox::Mail>& mail) {
    SetMailVariables(*m_dd, *mail);
    // The rewards are not part of the mail's data, so SetMailVariables does not cover them.
    m_dd->SetVariable("rewards", mail->Rewards(), false);
    m_dd->UpdateVariables();
}

void CheckMailbox::Describe(Type<CheckMailbox>& type) {
    type.Field("m_location", &CheckMailbox::m_location)
        .Field("m_deleteAfterRead", &CheckMailbox::m_deleteAfterRead)
        .Field("m_ignoreRead", &CheckMailbox::m_ignoreRead);
}

void CheckMailbox::OnEnter() {
    // The list is a member and the step can be entered again, so mail from the last time has to go
    // first.
    m_mail.clear();
    const auto mailbox = Brim::PlayerData::GetMailbox();
    for (const std::string& location : m_location) mailbox->GetMail(location, m_ignoreRead, m_mail);
    if (m_mail.empty()) {
        SendEvent("ON_DONE");
    } else {
        MailboxScreen::InitScreen(m_mail, m_deleteAfterRead);
        const auto flow = Owner()->GetComponent<FEFlowFsm>();
        FEScreenManager::Instance()->PushScreen("MailboxScreen", flow ? flow->StackName() : std::string());
    }
    // The step ends at once and does not wait for the mail to be read; the mailbox screen sends
    // its own "ON_DONE" when it is through.
    Finish();
}

}  // namespace KW::Frontend
