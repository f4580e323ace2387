/*
 * Keeps the player's mail screen in step with the mailbox. Activation copies each location's mail
 * into a sorted list and publishes the counts, and a mailbox update while the screen is active
 * does the same again. A click on a row goes up to the screen, which remembers the mail and its
 * row, fills the content panel from them and so sets what the panel's buttons act on. Requests
 * answer later through callbacks, when another mail may be on show, so those that touch the panel
 * first compare their mail with the current one.
 */
#include "game/ui/social/InboxScreen.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/social/MailboxScreen.h"
#include "game/ui/social/clans/ClanJoining.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::eJoinClanResult;
using KW::Server::eUpdateMailResult;
using KW::Server::UpdateMailLogic;
namespace Localization = KW::Frontend::Localization;

namespace {

// Read with a default of 1, so the notifications count as on until the player first switches them
// off.
constexpr const char* kInviteNotifPref = "clan_invites_notif";

/// The panel's "type" for a mail, by its screen id.
std::string TypeOf(const KW::Server::Mailbox::Mail& mail) {
    // The fixed ids are tested before the registered screens, so they keep their type even if a
    // screen were registered under the same name. A page without rewards stays "PAGE" however
    // often it is read.
    const std::string& screen = mail.ScreenId();
    if (screen == "inbox_survey") return "SURVEY";
    if (screen == "clan_invite") return "INVITE";
    if (screen == "inbox_link") return "LINK";
    if (screen == "inbox_gift") return mail.IsRead() ? "COLLECTED_GIFT" : "GIFT";
    // A page whose rewards were handed over as it closed is done with, like a collected gift.
    if (KW::Frontend::FEScreenManager::Instance()->IsScreenRegistered(screen))
        return mail.HasRewards() && mail.IsRead() ? "COLLECTED_GIFT" : "PAGE";
    return "MESSAGE";
}

// A missing key and a value that is not text both give an empty string, so callers have a single
// case to test.
std::string TextIn(const Dictionary& data, std::string_view key) {
    return data.Has(key) && data.At(key).Kind() == Value::eKind::Text ? data.At(key).AsText() : std::string();
}

}  // namespace

ENGINE_REGISTER(InboxScreen);
ENGINE_REGISTER(InboxItem);

void InboxScreen::Describe(Type<InboxScreen>& type) {
    type.Handler("OnTabClicked", &InboxScreen::OnTabClicked)
        .Handler("CollectRewards", &InboxScreen::CollectRewards)
        .Handler("DeleteMessage", &InboxScreen::DeleteMessage)
        .Handler("OnInviteJoinClicked", &InboxScreen::OnInviteJoinClicked)
        .Handler("OnInviteRejectClicked", &InboxScreen::OnInviteRejectClicked)
        .Handler("OnLinkClicked", &InboxScreen::OnLinkClicked)
        .Handler("OnOpenPageClicked", &InboxScreen::OnOpenPageClicked)
        .Handler("OnToggleInvitesAllowed", &InboxScreen::OnToggleInvitesAllowed)
        .Handler("OnToggleInviteNotif", &InboxScreen::OnToggleInviteNotif)
        .Handler("SendSurveyResults", &InboxScreen::SendSurveyResults)
        .Handler("CollectUnfilledSurvey", &InboxScreen::CollectUnfilledSurvey);
}

// The component's own dictionary carries the list, the counts and the settings; the one on the
// child "MailContent" carries the mail on show. Later methods use both without a test, so both
// must be there.
void InboxScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_contentDD = KW::SceneObjectUtils::GetChildComponent<UIDataDictionary>(GetSceneObject(), "MailContent");
}

void InboxScreen::OnScreenActivated() {
    m_mailbox = PlayerData::GetMailbox();
    BuildInbox();
    // Removing first keeps a single subscription even when the screen is activated twice without
    // being disabled between, so one update builds the lists once.
    m_mailbox->m_mailUpdated.Remove(this, &InboxScreen::BuildInbox);
    m_mailbox->m_mailUpdated.Add(this, &InboxScreen::BuildInbox);

    m_invitesAllowed = PlayerData::Instance()->InvitesAllowed();
    m_invitesNotif = KW::PerPlayerPrefs::GetInt(kInviteNotifPref, 1) > 0;
    m_dd->SetVariables({{"invites_allowed", m_invitesAllowed},
                        {"invites_notif", m_invitesNotif},
                        {"invite_settings_transaction_active", false}});
}

void InboxScreen::OnScreenDisabled() {
    // The shown mail is dropped and the state put back to that of the list, so the next showing
    // does not start in ViewingMessage with no mail behind it. The lists and the unsent survey
    // answers are kept.
    ForgetShownMail();
    m_dd->SetVariable("message_state",
                      EnumName(OpenList().empty() ? eMessageState::NoMessages : eMessageState::HasMessages));
    // The mailbox is set on activation, so it is still null if the screen is disabled before that.
    if (m_mailbox) m_mailbox->m_mailUpdated.Remove(this, &InboxScreen::BuildInbox);
}

void InboxScreen::OnFocus(bool isInitialFocus) {
    if (isInitialFocus || !m_currentInboxItem || !m_currentMail) return;
    m_currentInboxItem->Refresh();
    // Going through the click again works out the panel's type anew: a page whose rewards were
    // collected turns from "PAGE" to "COLLECTED_GIFT".
    OnMessageClicked(m_currentInboxItem);
    // The click publishes the count only when it marks the mail as read itself. A mail already
    // read on its own page would otherwise still be counted.
    PublishUnread();
}

void InboxScreen::BuildInbox() {
    std::string firstUnread;
    for (const char* location : INBOX_LOCATIONS) {
        MailList list = m_mailbox->GetMail(location, false);
        // Newest first; mails created at the same time keep the order in which the mailbox gave
        // them.
        std::ranges::stable_sort(list, std::greater<>(), &Mail::GetCreatedTime);
        const int unread = KW::Server::Mailbox::GetUnrealMailCount(list);
        // The first location with unread mail wins, in the order of INBOX_LOCATIONS. With 0 unread
        // in "inbox" and 2 in "invites" the second tab opens; with unread mail in both, or in
        // neither, "inbox" does.
        if (unread > 0 && firstUnread.empty()) firstUnread = location;
        m_dd->SetVariables({{std::string("unopened_mail_") + location, unread},
                            {std::string("total_mail_") + location, std::ssize(list)}});
        // The list is moved away last, because the counts above still read it.
        m_mail[location] = std::move(list);
    }
    // A rebuild always ends in loading a tab, so an update of the mailbox also closes the mail on
    // show and may change the tab.
    LoadTab(firstUnread.empty() ? INBOX_LOCATIONS[0] : firstUnread);
}

void InboxScreen::OnTabClicked(int tab) {
    if (tab < 0 || tab >= std::ssize(INBOX_LOCATIONS)) return;
    LoadTab(INBOX_LOCATIONS[tab]);
}

void InboxScreen::LoadTab(const std::string& location) {
    // The old row is deselected before the list is replaced. The location must be set before
    // OpenList, which looks the list up by it.
    ForgetShownMail();
    m_location = location;
    const MailList& list = OpenList();
    m_dd->SetVariables(
        {{"mail", list},
         {"message_state", EnumName(list.empty() ? eMessageState::NoMessages : eMessageState::HasMessages)},
         {"location", m_location},
         {"reset_scroll", true}});
}

// Leaves "message_state" alone: each caller publishes the state that fits its case afterwards.
void InboxScreen::ForgetShownMail() {
    if (m_currentInboxItem) m_currentInboxItem->SetSelected(false);
    m_currentInboxItem = nullptr;
    m_currentMail = nullptr;
}

// A null caller matches no row and so deselects them all, which is how a deletion uses it.
void InboxScreen::SetSelected(const Handle<InboxItem>& caller) {
    for (const Handle<InboxItem>& item : GetComponentsInChildren<InboxItem>()) item->SetSelected(item == caller);
}

// Covers the open tab only; the other tab's count stands until the next BuildInbox.
void InboxScreen::PublishUnread() {
    m_dd->SetVariable("unopened_mail_" + m_location, KW::Server::Mailbox::GetUnrealMailCount(OpenList()));
}

void InboxScreen::OnMessageClicked(const Handle<InboxItem>& item) {
    m_currentInboxItem = item;
    // The mail is held by its own reference beside the row, since a row can be recycled for
    // another mail while this one stays on show.
    m_currentMail = item->Mail;
    SetSelected(item);
    m_dd->SetVariable("message_state", EnumName(eMessageState::ViewingMessage));

    const Mail& mail = *m_currentMail;
    const Dictionary& data = mail.Data();
    // This call and those after it pass false to hold the update back; UpdateVariables then shows
    // the new mail in one step, with nothing left over from the one before.
    m_contentDD->SetVariables({{"title", data.Get("title")},
                               {"message", data.Get("message")},
                               {"created_ts", mail.GetCreatedTime()},
                               // A gift on its way reads as collected before the server has answered.
                               {"type", m_collecting.contains(mail.UID()) ? "PROCESSING" : TypeOf(mail)}},
                              false);
    // Emptied first, so that a mail without a survey publishes no options and none selected.
    m_survey = {};
    // Answers not yet sent wait for the player's return from another message or tab.
    if (mail.ScreenId() == "inbox_survey")
        m_survey = m_unsentSurveys.try_emplace(mail.UID(), Survey::Read(data)).first->second;
    m_contentDD->SetVariables({{"options", m_survey.m_optionsData}, {"is_option_selected", m_survey.AnySelected()}},
                              false);
    m_dd->SetVariable("are_options_selected", m_survey.AnySelected());
    if (mail.ScreenId() == "inbox_link") {
        // A label that is missing or not text is replaced by a stock one.
        const std::string label = TextIn(data, "link_label");
        m_contentDD->SetVariable("link_label", label.empty() ? "TEXT_GoToLink" : label, false);
    }
    m_contentDD->SetVariable("rewards", mail.Rewards(), false);
    m_contentDD->UpdateVariables();

    // Viewing is enough to mark a mail without rewards as read. One with rewards stays unread,
    // because for a gift the read flag stands for collected; setting it here would make TypeOf
    // answer "COLLECTED_GIFT" before anything was collected.
    if (!mail.IsRead() && !mail.HasRewards()) {
        Make<UpdateMailLogic>(m_currentMail, false)->Submit();
        item->Refresh();
        PublishUnread();
    }
}

void InboxScreen::OnOpenPageClicked() {
    if (!m_currentMail) return;
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    const auto page = screens->FindScreen(m_currentMail->ScreenId(), false);
    if (!page) return;
    const std::string stack = GetComponent<KW::Frontend::FEScreen>()->StackName();
    // A page that the mailbox closes is shown through a run of the mailbox of its one mail, which says "ON_DONE".
    const auto handler = page->GetComponentInChildren<KW::Frontend::IMailboxDataHandler>(true);
    if (page->GetComponentInChildren<KW::Frontend::RemoveCurrentMailOnClick>(true) ||
        (handler && handler->IsClosedByMailbox())) {
        KW::Frontend::MailboxScreen::InitScreen(m_currentMail, false);
        return screens->PushScreen("MailboxScreen", stack);
    }
    // The page gets its mail before it is pushed, so the mail is in hand when the page is shown.
    if (handler) handler->InitMailData(m_currentMail);
    screens->PushScreen(m_currentMail->ScreenId(), stack);
}

void InboxScreen::CollectRewards() {
    // The insertion fails when the mail's id is already in the set, so a second press during the
    // request sends nothing. The entry also lets OnMessageClicked show "PROCESSING" when the
    // player comes back to the mail.
    if (!m_currentMail || !m_collecting.insert(m_currentMail->UID()).second) return;
    m_contentDD->SetVariable("type", "PROCESSING");
    const auto request = Make<UpdateMailLogic>(m_currentMail, false);
    request->Submit({this, [this, request] {
                         // Erased first and for every result, so that a failed collection can be
                         // tried again. The id comes from the request, as the current mail may be
                         // another one by now.
                         m_collecting.erase(request->Mail().front()->UID());
                         if (request->GetResult() == eUpdateMailResult::SUCCESS) {
                             // If the player collects gift A and opens mail B before the answer
                             // comes, the panel belongs to B and must keep its type.
                             if (m_currentMail && request->Mail().front() == m_currentMail) {
                                 if (m_currentInboxItem) m_currentInboxItem->Refresh();
                                 m_contentDD->SetVariable("type", "COLLECTED_GIFT");
                             }
                         } else if (request->GetResult() == eUpdateMailResult::NOT_FOUND) {
                             // The server does not have the mail, so the local mailbox is behind
                             // and is fetched again.
                             m_mailbox->FetchMail();
                         } else if (m_currentMail && request->Mail().front() == m_currentMail) {
                             // Nothing was collected: the gift waits to be collected again.
                             m_contentDD->SetVariable("type", "GIFT");
                         }
                         PublishUnread();
                     }});
}

void InboxScreen::DeleteMessage(bool localOnly) {
    if (!m_currentMail) return;
    // Only uncollected rewards call for a question: a collected gift or a plain message goes at
    // once, an unread gift after a "yes".
    if (!m_currentMail->HasRewards() || m_currentMail->IsRead()) return DeleteConfirmed(localOnly);
    ConfirmationDialog::Show("TEXT_SurveyDeleteConfirmation", "TEXT_Yes", "TEXT_No",
                             {this, [this, localOnly](bool yes) {
                                  if (yes) DeleteConfirmed(localOnly);
                              }});
}

void InboxScreen::DeleteConfirmed(bool localOnly) {
    // Tested again because a mailbox update may have closed the mail while the dialog was open.
    if (!m_currentMail) return;
    // A reference of its own keeps the mail in hand, should the current one be cleared during the
    // calls below.
    const Ref<Mail> mail = m_currentMail;
    // Taken out of the screen's own list, so the list published at the end lacks it without
    // waiting for the server.
    std::erase(OpenList(), mail);
    if (localOnly) {
        m_mailbox->DeleteMail({mail});
    } else {
        const auto request = Make<UpdateMailLogic>(mail, true);
        request->Submit({this, [this, request] {
                             if (request->GetResult() == eUpdateMailResult::NOT_FOUND) m_mailbox->FetchMail();
                         }});
    }
    ForgetShownMail();
    // ForgetShownMail reaches only the remembered row; this clears the mark on every row.
    SetSelected(nullptr);
    // The last mail of the tab leaves NoMessages; with others remaining the state is
    // MessageDeleted.
    const MailList& list = OpenList();
    m_dd->SetVariables(
        {{"message_state", EnumName(list.empty() ? eMessageState::NoMessages : eMessageState::MessageDeleted)},
         {"unopened_mail_" + m_location, KW::Server::Mailbox::GetUnrealMailCount(list)},
         {"total_mail_" + m_location, m_mailbox->GetNumMail(m_location, false)},
         {"mail", list}});
}

void InboxScreen::OnInviteJoinClicked() {
    if (!m_currentMail) return;
    // Filled in by the check below with the number that the refusal shows. This check comes before
    // the one for the clan, so a player still locked out keeps the invitation.
    int trophies = 0;
    if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Clan, trophies))
        return MessageDialog::Show(Localization::Format("TEXT_ClanLockedNeedXTrophies", trophies), "TEXT_Ok");
    const Dictionary& data = m_currentMail->Data();
    if (!data.Has("clan_id")) {
        MessageDialog::Show("TEXT_ClanJoinMessage_DISBANDED", "TEXT_OK");
        return DeleteMessage(false);
    }
    // The id and the name are copied for the callback, which may run after the mail has been
    // closed or deleted.
    const std::string clanId = data.At("clan_id").ToString();
    const std::string clanName = TextIn(data, "name");
    const auto league = PlayerData::GetClanLeagueData();
    // The league data is asked for first, because the dialog counts down to the end of its season.
    league->TryUpdateClanLeagueData({this, [this, clanId, clanName] { ShowInvitation(clanId, clanName); }}, clanId);
}

void InboxScreen::ShowInvitation(const std::string& clanId, const std::string& clanName) {
    // A table that still has not come leaves the countdown at the present moment.
    const auto table = PlayerData::GetClanLeagueData()->GetClanLeagueData(clanId);
    const double seasonEnd = table ? table->FinishTime() : 0;
    // A "no" does nothing, so the invitation stays in the list.
    const Callback<bool> answered{this, [this, clanId](bool accepted) {
                                      if (accepted) JoinInvitedClan(clanId);
                                  }};
    const auto clans = KW::Server::PlayerClanData::Instance();
    if (clans->IsPlayerInClan()) {
        MessageTimerDialog::Show(
            "TEXT_PleaseConfirm",
            Localization::Format("TEXT_LeaveAndJoinNewWarning", clans->GetPlayerClan()->m_name, clanName),
            "TEXT_ClanPointsDisclaimer_TimerTitle", seasonEnd, answered, "TEXT_Yes", "TEXT_No", true);
    } else {
        MessageTimerDialog::Show("TEXT_ClanPointsDisclaimer_Title", "TEXT_ClanPointsDisclaimer_Message",
                                 "TEXT_ClanPointsDisclaimer_TimerTitle", seasonEnd, answered, "TEXT_OK", "TEXT_Cancel",
                                 true);
    }
}

void InboxScreen::JoinInvitedClan(const std::string& clanId) {
    const auto request = Make<KW::Server::JoinClanLogic>(clanId, true);
    request->Submit({this, [request] {
                         // The busy dialog closes whatever the result, before a refusal is shown.
                         BusyDialog::Close();
                         if (request->GetResult() == eJoinClanResult::SUCCESS) {
                             if (const auto milestones = AeoEvents::Instance()) milestones->OnJoinedGuild();
                             return;
                         }
                         ClanJoining::ShowRefusal(request->GetResult(), false);
                     }});
    BusyDialog::Show("TEXT_JoiningClan");
    // The invitation goes from the local mailbox without waiting for the answer, and no delete
    // request is sent beside the join.
    DeleteMessage(true);
}

void InboxScreen::OnInviteRejectClicked() {
    if (!m_currentMail) return;
    const Dictionary& data = m_currentMail->Data();
    // Without a clan there is nothing to reject, so the mail is simply deleted, on the server too.
    if (!data.Has("clan_id")) return DeleteMessage(false);
    const std::string clanId = data.At("clan_id").ToString();
    const auto request = Make<KW::Server::GenericServerTransactionLogic>(
        "rejectClanInvite", Dictionary{{"clan_id", clanId}}, KW::Server::TransactionLogic::ORDER_DEPENDENT);
    // Closing the dialog needs nothing of the screen, so this callback is not bound to it as the
    // others are.
    request->Submit(Callback<Ref<KW::Server::TransactionLogic>>::Unowned([] { BusyDialog::Close(); }));
    if (const auto clan = KW::Server::PlayerClanData::Instance()->TryGetClanData(clanId)) clan->SetOutOfDate();
    BusyDialog::Show("TEXT_JoiningClan");
    DeleteMessage(true);
}

void InboxScreen::OnLinkClicked() {
    if (!m_currentMail) return;
    // A mail without a text "url" passes an empty string, which has no scheme and is refused. Only
    // links that were opened are logged.
    if (!OpenLink(TextIn(m_currentMail->Data(), "url"))) return;
    KW::CoreAnalytics::Log("link_clicked", {{"message_id", m_currentMail->UID()}});
}

bool InboxScreen::OpenLink(const std::string& url) {
    if (!IsLinkAllowed(url)) {
        MessageDialog::Show("TEXT_Inbox_LinkRefused", "TEXT_OK");
        return false;
    }
    KW::HttpUtils::OpenWebPage(url);
    return true;
}

bool InboxScreen::IsLinkAllowed(const std::string& url) {
    // All that stands before the first colon is the scheme, compared in lower case: "HTTPS:"
    // passes, while "file:", a text without a colon and a scheme with a space before it do not.
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = Engine::ToLower(url.substr(0, colon));
    return scheme == "https" || scheme == "http" || scheme == "market";
}

void InboxScreen::OnToggleInvitesAllowed() {
    m_invitesAllowed = !m_invitesAllowed;
    // The new setting shows at once, and the flag marks the request as under way until its
    // callback clears it, whatever the result.
    m_dd->SetVariables({{"invites_allowed", m_invitesAllowed}, {"invite_settings_transaction_active", true}});
    PlayerData::Instance()->SetInvitesAllowed(m_invitesAllowed);
    const auto request = Make<KW::Server::GenericServerTransactionLogic>(
        "setPlayerSettings", Dictionary{{"invites_allowed", m_invitesAllowed}},
        KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->Submit({this, [this] { m_dd->SetVariable("invite_settings_transaction_active", false); }});
}

void InboxScreen::OnToggleInviteNotif() {
    m_invitesNotif = !m_invitesNotif;
    // Stored as a preference with no server request, so there is no transaction flag to raise.
    KW::PerPlayerPrefs::SetInt(kInviteNotifPref, m_invitesNotif ? 1 : 0);
    m_dd->SetVariable("invites_notif", m_invitesNotif);
}

void InboxScreen::SelectOption(const Handle<UIDataDictionary>& item) {
    SurveyOptions& options = m_survey.m_optionsData;
    if (options.empty() || !item) return;
    const int index = item->GetVariable("index", 0).ToInt();
    if (index < 0 || index >= std::ssize(options)) return;
    // With several answers allowed, a press turns the row's published state around. Otherwise the
    // pressed option is selected and the rest cleared: of options 0 to 2, pressing 1 leaves only
    // 1, and pressing it again changes nothing. The range test and the first branch go by
    // position, the second by Index, so the two must agree.
    if (m_survey.m_allowMultipleAnswers) {
        options[index]->SetSelected(!item->GetBool("selected"));
    } else {
        for (const auto& option : options) option->SetSelected(option->Index == index);
    }
    PublishOptions();
}

void InboxScreen::PublishOptions() {
    // Each row publishes its own option again when the list is set.
    m_contentDD->SetVariable("options", m_survey.m_optionsData);
    m_dd->SetVariable("are_options_selected", m_survey.AnySelected());
}

void InboxScreen::SendSurveyResults() {
    m_survey.LogResponse(-1);
    // Once sent, the answers need not wait for the player's return any more.
    if (m_currentMail) m_unsentSurveys.erase(m_currentMail->UID());
    m_contentDD->SetVariable("type", "GIFT");
}

// Collects nothing; it only tells the player that the survey is still to be filled in.
void InboxScreen::CollectUnfilledSurvey() { MessageDialog::Show("TEXT_UnfilledSurveyMessage", "TEXT_OK"); }

ENGINE_REGISTER(DD_SetDateFromTimestamp);

void DD_SetDateFromTimestamp::Describe(Type<DD_SetDateFromTimestamp>& type) {
    type.Base<KW::Frontend::TextListener>().Field("m_dateMode", &DD_SetDateFromTimestamp::m_dateMode);
}

std::string DD_SetDateFromTimestamp::Format(double seconds, eDateMode mode) {
    // Fractions of a second are dropped and the time rounded down to its day in UTC. 90000 seconds
    // is one day and one hour, so it gives "1/2/1970" or "2nd January"; -1 falls on the last day
    // of 1969.
    const auto day = std::chrono::floor<std::chrono::days>(
        std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(seconds))));
    const std::chrono::year_month_day date(day);
    const unsigned dayOfMonth = static_cast<unsigned>(date.day());
    const unsigned month = static_cast<unsigned>(date.month());
    if (mode == eDateMode::ShortDate)
        return std::to_string(month) + "/" + std::to_string(dayOfMonth) + "/" + std::to_string(int(date.year()));
    static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
    // The days 11, 12 and 13 are not in the tests below and so keep "th".
    const char* suffix = "th";
    if (dayOfMonth == 1 || dayOfMonth == 21 || dayOfMonth == 31) suffix = "st";
    if (dayOfMonth == 2 || dayOfMonth == 22) suffix = "nd";
    if (dayOfMonth == 3 || dayOfMonth == 23) suffix = "rd";
    // Months count from 1 and the table from 0, so December, 12, is entry 11. This form leaves out
    // the year.
    return std::to_string(dayOfMonth) + suffix + " " + kMonths.at(month - 1);
}

void DD_SetDateFromTimestamp::OnVariableUpdated(const Value& val) { SetText(Format(val.ToDouble(), m_dateMode)); }

void InboxItem::Describe(Type<InboxItem>& type) { type.Handler("OnClicked", &InboxItem::OnClicked); }

void InboxItem::OnInitItem(int, const Value& data) {
    Mail = data.To<Ref<KW::Server::Mailbox::Mail>>();
    m_dd = GetComponent<UIDataDictionary>();
    const Dictionary& mailData = Mail->Data();
    // Without an icon of its own a mail uses its screen id as the icon's name.
    const std::string icon = TextIn(mailData, "icon");
    // A title held as a list is passed on as it is; any other is formatted as text first.
    const Value title = mailData.Get("title");
    m_dd->SetVariables(
        {{"created_ts", Mail->GetCreatedTime()},
         {"expire_ts", Mail->GetExpireTime()},
         {"type", "DEFAULT"},
         {"icon", icon.empty() ? Mail->ScreenId() : icon},
         {"title", title.Kind() == Value::eKind::List ? title : Value(Localization::Format(title.ToString(), true))},
         {"message", mailData.Get("message")}},
        false);
    // A recycled row may have stood for the mail on show, or may now stand for it.
    const auto screen = GetComponentInParent<InboxScreen>();
    // Set directly, not through SetSelected, because Refresh publishes the state in any case.
    m_selected = screen && screen->CurrentMail() == Mail;
    Refresh();
    m_dd->UpdateVariables();
}

void InboxItem::SetSelected(bool selected) {
    m_selected = selected;
    PublishState();
}

void InboxItem::Refresh() {
    // An unread mail with rewards counts as uncollected; once read, it is neither new nor
    // uncollected.
    m_dd->SetVariables(
        {{"is_new", !Mail->IsRead()}, {"has_uncollected_reward", Mail->HasRewards() && !Mail->IsRead()}});
    PublishState();
}

void InboxItem::PublishState() {
    // The screen selects and deselects all its rows, which may include one that has not been given
    // a mail yet.
    if (!m_dd || !Mail) return;
    // Selection hides the read state; once deselected, the row shows Read or Unread again. A
    // selected row takes no clicks.
    const eMessageState state = m_selected       ? eMessageState::Selected
                                : Mail->IsRead() ? eMessageState::Read
                                                 : eMessageState::Unread;
    m_dd->SetVariables({{"state", EnumName(state)}, {"is_button_interactive", !m_selected}});
}

void InboxItem::OnClicked() {
    // The row finds its screen among its parents; outside an InboxScreen a click does nothing.
    if (const auto screen = GetComponentInParent<InboxScreen>()) screen->OnMessageClicked(Handle<InboxItem>(this));
}

}  // namespace Brim
