#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/binding/TextListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/ui/social/Surveys.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class InboxItem;

/// The player's server mail in two tabs, one mail at a time in the content panel, and the two settings of clan
/// invitations. What the panel offers follows from the mail's screen id: a gift, an invitation, a link, a survey or a
/// plain message.
class InboxScreen final : public Engine::Component,
                          public KW::Frontend::IScreenActivatedHandler,
                          public KW::Frontend::IScreenDisabledHandler,
                          public KW::Frontend::IFocusHandler {
public:
    ENGINE_ENUM(eMessageState, NoMessages, ViewingMessage, HasMessages, MessageDeleted);

    static constexpr std::array<const char*, 2> INBOX_LOCATIONS{"inbox", "invites"};

    static void Describe(Engine::Type<InboxScreen>& type);
    /// A mail's link opens only on the web or in the store; the engine's opener checks it again.
    static bool IsLinkAllowed(const std::string& url);
    /// Opens a mail's link when it is allowed, and otherwise tells the player that it cannot be opened. True when
    /// it was opened.
    static bool OpenLink(const std::string& url);

    void OnTabClicked(int tab);
    void OnMessageClicked(const Engine::Handle<InboxItem>& item);
    void SetSelected(const Engine::Handle<InboxItem>& caller);
    void CollectRewards();
    void DeleteMessage(bool localOnly);
    void OnInviteJoinClicked();
    void OnInviteRejectClicked();
    void OnLinkClicked();
    /// Opens the page of a mail that has one of its own.
    void OnOpenPageClicked();
    void OnToggleInvitesAllowed();
    void OnToggleInviteNotif();

    void SelectOption(const Engine::Handle<KW::Frontend::UIDataDictionary>& item);
    void SendSurveyResults();
    void CollectUnfilledSurvey();

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    /// Back from a mail's own page, the shown mail may have been read and its rewards collected meanwhile.
    void OnFocus(bool isInitialFocus) override;

    const Engine::Ref<KW::Server::Mailbox::Mail>& CurrentMail() const { return m_currentMail; }

private:
    using Mail = KW::Server::Mailbox::Mail;
    using MailList = KW::Server::Mailbox::MailList;

    void Awake() override;
    void BuildInbox();
    void LoadTab(const std::string& location);
    void ForgetShownMail();
    void PublishUnread();
    void DeleteConfirmed(bool localOnly);
    void ShowInvitation(const std::string& clanId, const std::string& clanName);
    void JoinInvitedClan(const std::string& clanId);
    void PublishOptions();
    MailList& OpenList() { return m_mail[m_location]; }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_contentDD;
    Engine::Handle<KW::Server::Mailbox> m_mailbox;
    std::map<std::string, MailList> m_mail;
    std::string m_location = INBOX_LOCATIONS[0];
    Engine::Ref<Mail> m_currentMail;
    Engine::Handle<InboxItem> m_currentInboxItem;
    Survey m_survey;
    std::map<std::string, Survey> m_unsentSurveys;  ///< By mail; they share their options with `m_survey`.
    std::set<std::string> m_collecting;             ///< The mails whose gifts the server has yet to answer for.
    bool m_invitesAllowed = true;
    bool m_invitesNotif = true;
};

/// One mail of the inbox's list.
class InboxItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eMessageState, Unread, Selected, Read);

    static void Describe(Engine::Type<InboxItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void SetSelected(bool selected);
    /// After the mail's read flag has changed.
    void Refresh();

    Engine::Ref<KW::Server::Mailbox::Mail> Mail;

private:
    void OnClicked();
    void PublishState();

    bool m_selected = false;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// Shows a number of seconds since 1970 (UTC) as a date.
class DD_SetDateFromTimestamp final : public KW::Frontend::TextListener {
public:
    ENGINE_ENUM(eDateMode, ShortDate, NumericalDayStringMonth);

    static void Describe(Engine::Type<DD_SetDateFromTimestamp>& type);
    /// "12/28/2026", or "28th December".
    static std::string Format(double seconds, eDateMode mode);

private:
    void OnVariableUpdated(const Engine::Value& val) override;

    eDateMode m_dateMode = eDateMode::ShortDate;
};

}  // namespace Brim
