/*
 * Decides whether the lineup button's pip is lit, by asking the team data whether the default team
 * can be improved. The answer is worked out afresh when the screen activates, when focus changes
 * and when a tutorial lesson ends; between these the pip keeps its state. An active tutorial keeps
 * it dark.
 */
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;

/// Lights a pip on the lineup's button while some card of the roster would make the main lineup stronger.
class ShowRosterCTA final : public Component,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IFocusHandler,
                            public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Type<ShowRosterCTA>& type) { type.Field("m_betterPip", &ShowRosterCTA::m_betterPip); }

    void Show(bool show) const {
        if (m_betterPip) m_betterPip->SetActive(show);
    }

    void OnScreenActivated() override {
        if (const auto tutorial = TutorialManager::Instance()) tutorial->LessonEnded.Add(this, &ShowRosterCTA::Decide);
        Decide();
    }

    // Gaining and losing focus are treated alike, since either may follow a change to the roster
    // or the lineup.
    void OnFocus(bool) override { Decide(); }

    void OnScreenDisabled() override {
        if (const auto tutorial = TutorialManager::Instance())
            tutorial->LessonEnded.Remove(this, &ShowRosterCTA::Decide);
    }

private:
    void Decide() {
        const auto tutorial = TutorialManager::Instance();
        // Asked even during a tutorial, so the member holds the plain answer and the tutorial
        // affects just what is shown.
        m_lineupImprovement = PlayerData::GetTeamData()->CanLineupBeImproved(PlayerTeamData::DEFAULT_TEAM_ID);
        Show(!(tutorial && tutorial->IsActive()) && m_lineupImprovement);
    }

    Handle<SceneObject> m_betterPip;
    bool m_lineupImprovement = false;
};
ENGINE_REGISTER(ShowRosterCTA);

}  // namespace
}  // namespace Brim
