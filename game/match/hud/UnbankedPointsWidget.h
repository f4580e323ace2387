#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "game/match/rules/PointHistory.h"

namespace Engine {
class Animator;
class AnimatorController;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Plays one side's entries in the ledger, one animation each, and tells the ledger how far it has got. The result
/// waits for that, so these widgets pace the end of a match of banked points.
class UnbankedPointsWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<UnbankedPointsWidget>& type);

    /// After the score was set by hand: every shown widget starts again from the match's numbers, past the entries
    /// that are waiting, which the new numbers already hold.
    static void RedrawAll();

private:
    using eType = PointHistory::eType;

    static std::string GetTextId(const std::string& eventText);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    const std::vector<PointHistory::Event>& Events() const;
    int GameBankedPoints() const;
    int GameUnbankedPoints() const;
    void SetSideVariable(const char* name, const Engine::Value& value) const;

    bool ShowsNothing(const PointHistory::Event& event) const;
    PointHistory::Event TakeEvent();
    void Show(const PointHistory::Event& event);
    void CheckCount(bool& mayReport, const char* message, int shown, int actual);
    void LogHistory() const;

    // The clips call these at the moment that the numbers should change.
    void OnAddUnbankedPoints() { SetSideVariable("_unbanked_points", m_unbankedPoints); }
    void OnBankPoints();
    void OnResetUnbankedPoints();

    bool m_isPlayer = false;
    Engine::Ref<Engine::AnimatorController> m_skipUpdateController;  ///< Faster, and optional.

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<Engine::Animator> m_animator;
    size_t m_pointEventIndex = 0;
    int m_unbankedPoints = 0;
    int m_bankedPoints = 0;
    bool m_logBankedError = true;
    bool m_logUnbankedError = true;
    bool m_showPlayerCards = false;
};

}  // namespace Brim
