/*
 * Collects a reason and a type for a report on one player and submits them. Init has to come
 * before the screen is activated, because OnScreenActivated copies the player's name into the
 * screen's variables. Activation also resets the input, so nothing carries over from an earlier
 * report.
 */
#include "game/ui/shell/dialogs/ReportDialog.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ProfileParams.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(ReportDialog);

void ReportDialog::Describe(Type<ReportDialog>& type) { type.Handler("OnSubmit", &ReportDialog::OnSubmit); }

ReportDialog::ReportDialog()
    : m_reportTypeStrings{{eReportType::SPAM, "TEXT_Spam"},
                          {eReportType::ABUSIVE, "TEXT_Abusive"},
                          {eReportType::SCAMMING, "TEXT_Scamming"},
                          {eReportType::OFFENSIVE_NAME, "TEXT_OffensiveName"}} {}

void ReportDialog::Init(const std::string& reportedPlayerId, const std::string& playerName) {
    m_reportedPlayerId = reportedPlayerId;
    m_playerName = playerName;
}

void ReportDialog::OnScreenActivated() {
    m_reasonField = GetComponentInChildren<InputField>(true);
    m_reasonTypeField = GetComponentInChildren<Dropdown>(true);
    if (m_reasonField) {
        // No longer than the server keeps.
        m_reasonField->characterLimit = ProfileParams::Instance()->m_reportReasonLimit;
        m_reasonField->SetText("");
    }
    if (m_reasonTypeField) {
        std::vector<std::string> options;
        // OnSubmit casts the chosen position straight to eReportType, so the order walked here has
        // to match the enum's values, counting up from 0.
        for (const auto& [type, key] : m_reportTypeStrings) options.push_back(KW::Frontend::Localization::Get(key));
        m_reasonTypeField->SetOptions(options);
        m_reasonTypeField->SetValueWithoutNotify(0);
    }
    // The report_sent variable is cleared here because a submit leaves it true.
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"player_name", m_playerName}, {"report_sent", false}});
}

void ReportDialog::OnSubmit() {
    const std::string text = m_reasonField ? m_reasonField->GetText() : "";
    // Trim serves this check alone: three spaces are refused, but a text with spaces around it is
    // sent with them. Without a reason field the text is empty, so the report stops here too.
    if (Trim(text).empty()) return MessageDialog::Show("TEXT_Report_NoMessage", "TEXT_OK");
    const int index = m_reasonTypeField ? m_reasonTypeField->GetValue() : 0;
    // With the four types the range is 0 to 3, so an index of -1 becomes 0 and 7 becomes 3.
    const auto type = static_cast<eReportType>(std::clamp(index, 0, int(m_reportTypeStrings.size()) - 1));
    Make<ReportPlayerLogic>(m_reportedPlayerId, text, type)->Submit();
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("report_sent", true);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK", "card_dialogs");
}

}  // namespace Brim
