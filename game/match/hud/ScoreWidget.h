#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The score bar. In a match of banked points it leaves the numbers to its UnbankedPointsWidgets.
class ScoreWidget final : public Engine::Component {
public:
    void Init();
    void UpdateUi();
    /// Dims the scores for as long as a kick at goal is in the air.
    void FadeScoreAlpha();
    void SetStringVariable(const std::string& variableName, const std::string& value);
    void SetFloatVariable(const std::string& variableName, float value);

private:
    /// The HUD may call before the widget has woken.
    KW::Frontend::UIDataDictionary& Variables() const;
    Engine::Routine FadeScores();

    Engine::RoutineHandle m_fadeRoutine;
    bool m_isPvp = false;
};

}  // namespace Brim
