/*
 * Turns the data of a survey mail into options that can be chosen, and the choice into one
 * analytics event. The rows share the option objects with the survey, so what is selected on an
 * option is what Answers and HighestIndex later see. A tapped row changes nothing itself but
 * passes the tap to the screen around it.
 */
#include "game/ui/social/Surveys.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/MailOverlayScreen.h"

namespace Brim {

using namespace Engine;

Survey Survey::Read(const Dictionary& data) {
    Survey survey;
    KW::DictReader reader(data);
    std::vector<std::string> texts;
    reader.Serialise("options", texts);
    // An option's index is its place in "options", counted from 0, and this is the number that
    // gets logged.
    for (int index = 0; index < std::ssize(texts); ++index)
        survey.m_optionsData.push_back(Make<SurveyOption>(texts[index], index));
    reader.Serialise("survey_id", survey.m_surveyId);
    reader.Serialise("multi_options", survey.m_allowMultipleAnswers);
    return survey;
}

// Follows the order of the options, not the order of the taps.
std::string Survey::Answers() const {
    std::string answers;
    for (const auto& option : m_optionsData) {
        if (!option->GetSelected()) continue;
        if (!answers.empty()) answers += ',';
        answers += std::to_string(option->Index);
    }
    return answers;
}

int Survey::HighestIndex(int none) const {
    // Starts below every valid index, so that choosing the first option, index 0, still counts as
    // an answer.
    int highest = -1;
    for (const auto& option : m_optionsData)
        if (option->GetSelected()) highest = std::max(highest, option->Index);
    return highest < 0 ? none : highest;
}

bool Survey::AnySelected() const { return std::ranges::any_of(m_optionsData, &SurveyOption::GetSelected); }

// With options 0 and 2 chosen it logs answers "0,2" and index 2; with none chosen, answers are
// empty and the index is `noneIndex`.
void Survey::LogResponse(int noneIndex) const {
    KW::CoreAnalytics::Log("survey_response",
                           {{"survey_id", m_surveyId}, {"answers", Answers()}, {"index", HighestIndex(noneIndex)}});
}

ENGINE_REGISTER(SurveyWidget);

void SurveyWidget::Describe(Type<SurveyWidget>& type) { type.Handler("OnClicked", &SurveyWidget::OnClicked); }

void SurveyWidget::OnInitItem(int, const Value& data) {
    m_option = data.To<Ref<SurveyOption>>();
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"text", m_option->Text}, {"selected", m_option->GetSelected()}, {"index", m_option->Index}});
}

void SurveyWidget::OnClicked() {
    if (!m_option) return;
    // The inbox is looked for first and gets the row's dictionary, while the overlay gets the
    // option's index.
    if (const auto inbox = GetComponentInParent<InboxScreen>())
        return inbox->SelectOption(GetComponent<KW::Frontend::UIDataDictionary>());
    if (const auto overlay = GetComponentInParent<MailOverlayScreen>()) overlay->SelectOption(m_option->Index);
}

}  // namespace Brim
