/*
 * Shows a single mail on a screen of its own, with its survey, link or gift. The mail must be set
 * before activation, which publishes it and reads the survey; presses on options then change that
 * survey and publish it again. ReturnToInbox reports the mail to the server, lets go of it and
 * leaves the screen.
 */
#include "game/ui/social/MailOverlayScreen.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/ui/social/InboxScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(MailOverlayScreen);

void MailOverlayScreen::Describe(Type<MailOverlayScreen>& type) {
    type.Handler("SelectOption", &MailOverlayScreen::SelectOption)
        .Handler("SendSurveyResults", &MailOverlayScreen::SendSurveyResults)
        .Handler("OnLinkClicked", &MailOverlayScreen::OnLinkClicked)
        .Handler("ReturnToInbox", &MailOverlayScreen::ReturnToInbox);
}

void MailOverlayScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void MailOverlayScreen::OnScreenActivated() {
    if (!m_mail) return;
    KW::Frontend::SetMailVariables(*m_dd, *m_mail);
    m_dd->SetVariable("rewards", m_mail->Rewards(), false);
    const Dictionary& data = m_mail->Data();
    m_survey = {};
    if (data.Has("survey_id")) {
        m_survey = Survey::Read(data);
        m_dd->SetVariables({{"type", "SURVEY"}, {"is_option_selected", false}}, false);
    } else {
        // A link comes before rewards: a mail with both shows as "LINK".
        m_dd->SetVariable("type", data.Has("url") ? "LINK" : m_mail->HasRewards() ? "GIFT" : "", false);
    }
    m_dd->SetVariable("options", m_survey.m_optionsData, false);
    m_dd->UpdateVariables();
}

void MailOverlayScreen::SelectOption(int index) {
    SurveyOptions& options = m_survey.m_optionsData;
    if (index < 0 || index >= std::ssize(options)) return;
    // With one answer allowed, the others are cleared before the pressed option is turned on. An
    // option already selected skips this and is turned off, which leaves none selected.
    if (!m_survey.m_allowMultipleAnswers && !options[index]->GetSelected())
        for (const auto& option : options) option->SetSelected(false);
    options[index]->ToggleSelected();
    PublishOptions();
}

void MailOverlayScreen::PublishOptions() {
    m_dd->SetVariables({{"options", m_survey.m_optionsData}, {"is_option_selected", m_survey.AnySelected()}});
}

void MailOverlayScreen::SendSurveyResults() {
    m_survey.LogResponse(0);
    m_dd->SetVariable("type", "GIFT");
}

void MailOverlayScreen::OnLinkClicked() {
    if (m_mail && m_mail->Data().Has("url")) InboxScreen::OpenLink(m_mail->Data().At("url").ToString());
}

void MailOverlayScreen::ReturnToInbox(bool deleteMail) {
    // A mail already read and not to be deleted needs no request. An unread survey mail is deleted
    // even when deleteMail is false.
    if (m_mail && (!m_mail->IsRead() || deleteMail))
        Make<KW::Server::UpdateMailLogic>(m_mail, deleteMail || !m_survey.m_surveyId.empty())->Submit();
    // Without a mail, a later activation returns at once, until another is set.
    m_mail = nullptr;
    // Shown by the mailbox screen, it gives way to the next mail; shown on its own, it goes back.
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    if (const auto mailbox = screens ? screens->GetComponentOnActiveScreen<KW::Frontend::MailboxScreen>() : nullptr)
        return mailbox->RemoveCurrentMailScreen();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
