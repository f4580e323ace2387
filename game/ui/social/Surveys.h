#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"

namespace Brim {

/// One answer of a survey mail.
class SurveyOption final : public Engine::Object {
public:
    SurveyOption(std::string text, int index) : Text(std::move(text)), Index(index) {}

    void ToggleSelected() { m_selected = !m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool GetSelected() const { return m_selected; }

    std::string Text;
    int Index;

private:
    bool m_selected = false;
};

using SurveyOptions = std::vector<Engine::Ref<SurveyOption>>;

/// What a survey mail asks, read from its data: "survey_id", "options" and "multi_options".
struct Survey {
    static Survey Read(const Engine::Dictionary& data);

    /// The indices of the chosen answers, in order, as "1,3"; empty when none is chosen.
    std::string Answers() const;
    /// The highest chosen index, or `none` when nothing is chosen.
    int HighestIndex(int none) const;
    bool AnySelected() const;
    /// Logs "survey_response"; `noneIndex` stands for no answer.
    void LogResponse(int noneIndex) const;

    std::string m_surveyId;
    bool m_allowMultipleAnswers = false;
    SurveyOptions m_optionsData;
};

/// A row of a survey's answers: "text", "selected" and "index". A tap chooses it on the screen that shows the survey.
class SurveyWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<SurveyWidget>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    void OnClicked();

    Engine::Ref<SurveyOption> m_option;
};

}  // namespace Brim
