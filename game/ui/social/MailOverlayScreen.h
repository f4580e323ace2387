#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/ui/social/MailboxScreen.h"
#include "game/ui/social/Surveys.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Shows one given mail over the screen below, sorted by the keys of its data: a survey, a link or a gift. The mailbox
/// screen hands it its mail when a mail names it as its screen.
class MailOverlayScreen final : public Engine::Component,
                                public KW::Frontend::IScreenActivatedHandler,
                                public KW::Frontend::IMailboxDataHandler {
public:
    static void Describe(Engine::Type<MailOverlayScreen>& type);

    void SetMail(const Engine::Ref<KW::Server::Mailbox::Mail>& mail) { m_mail = mail; }
    void SelectOption(int index);
    void SendSurveyResults();
    void OnLinkClicked();
    void ReturnToInbox(bool deleteMail);

    void OnScreenActivated() override;
    void InitMailData(const Engine::Ref<KW::Server::Mailbox::Mail>& mail) override { SetMail(mail); }

private:
    void Awake() override;
    void PublishOptions();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<KW::Server::Mailbox::Mail> m_mail;
    Survey m_survey;
};

}  // namespace Brim
