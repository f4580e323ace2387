/*
 * Two graph actions that let the mode-select panels show their waiting rewards one after another.
 * The first walks a fixed order (primary program, pass, quick match, league, small programs) and
 * sends one event per entry, so the graph has to enter its state again for the next panel. What
 * has already had a turn lives in a graph variable, not in the action. For a program, the first
 * action also stores the animation's object in a variable, which the second needs set before it
 * runs.
 */
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/graph/StateMachine.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/ui/shell/modeselect/ModePanels.h"
#include "game/ui/shell/modeselect/ModeSelectScreen.h"
#include "game/ui/shell/modeselect/ProgramAttention.h"
#include "game/ui/shell/modeselect/ProgramPanels.h"

namespace Brim {
namespace {

using namespace Engine;

/// Each time that its state is entered, sends the event for the next mode-select panel with rewards waiting. It
/// finishes when there is none left. The graph's "debug_play_all" makes every panel play.
class DisplayStaggeredRewardsAvailable final : public GraphAction {
public:
    static void Describe(Type<DisplayStaggeredRewardsAvailable>& type) {
        using Self = DisplayStaggeredRewardsAvailable;
        // The two text fields hold the names of graph variables, not their values, and the code
        // looks the values up by name when it runs.
        type.Field("m_seenRewards", &Self::m_seenRewards)
            .Names("variable")
            .Field("m_activeProgramFsm", &Self::m_activeProgramFsm)
            .Names("variable")
            .Field("m_primaryProgramPanel", &Self::m_primaryProgramPanel)
            .Field("m_smallProgramsPopulator", &Self::m_smallProgramsPopulator);
    }

private:
    // Each branch that plays returns at once, without calling Finish.
    void OnEnter() override {
        m_debugPlayAll = Variables().Get("debug_play_all").ToBool();
        if (m_primaryProgramPanel && TakesTurn(*m_primaryProgramPanel)) return Play(*m_primaryProgramPanel);
        // The turn is taken before the unlock check, so a locked pass uses up its turn and is not
        // asked again in this round.
        if (TakesTurn("PowerPass", PassHasRewards()) && IsPassUnlocked()) return SendEvent("ON_POWER_PASS");
        if (TakesTurn("QuickPlay", QuickMatchHasRewards())) return Play<ModeSelectQuickMatchPanel>("ON_QUICK_PLAY");
        if (TakesTurn("League", PlayerData::GetTieredLeagueData()->HasRewards()))
            return Play<ModeSelectLeaguePanel>("ON_LEAGUE");
        // The loop stops at the first panel that plays. The panels behind it have not taken their
        // turn yet, so the next entry finds them.
        if (m_smallProgramsPopulator) {
            for (const auto& panel :
                 m_smallProgramsPopulator->GetComponentsInChildren<ModeSelectSecondaryProgramPanel>()) {
                if (TakesTurn(*panel)) return Play(*panel);
            }
        }
        Finish();
    }

    static bool IsPassUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::PowerPass); }
    static bool PassHasRewards() { return PlayerData::GetSeasonalProgramData()->HasUncollectedReward(); }
    static bool QuickMatchHasRewards() {
        return PlayerData::GetQuickMatchData()->GetState() == PlayerQuickMatchData::eQuickMatchState::HasRewards;
    }

    /// A category has one turn, whether or not it plays.
    bool TakesTurn(const std::string& category, bool hasRewards) const {
        const std::string seen = Variables().Get(m_seenRewards).ToString();
        // The brackets keep one category from matching inside a longer name. After the pass and
        // quick match the text reads "[PowerPass][QuickPlay]".
        const std::string entry = "[" + category + "]";
        if (seen.find(entry) != std::string::npos) return false;
        Variables().Set(m_seenRewards, seen + entry);
        // The debug flag stands in for the rewards only. The unlock checks made by the callers
        // still apply.
        return hasRewards || m_debugPlayAll;
    }

    // The program id serves as the category, so two panels of the same program share one turn.
    bool TakesTurn(const ProgramPanel& panel) const {
        return TakesTurn(panel.ProgramId(), HasProgramRewards(panel.ProgramId())) &&
               PlayerData::Instance()->IsProgramFeatureUnlocked();
    }

    // The variable is set before the event goes out, so that whatever the event starts finds this
    // panel's animation there.
    void Play(const IProgramRewardsAnimator& panel) const {
        Variables().Set(m_activeProgramFsm, panel.RewardsAnimation()->GetSceneObject());
        SendEvent("ON_PROGRAM");
    }

    template <class Panel>
    void Play(const std::string& event) const {
        // In a debug run the panel may have no rewards, so it is first put into its rewards state.
        // If the panel is not found, the event is still sent.
        if (m_debugPlayAll) {
            const auto screen = Owner()->GetComponentInParent<ModeSelectScreen>();
            if (const auto panel = screen->GetComponentInChildren<Panel>(true)) panel->DebugSetRewardsState();
        }
        SendEvent(event);
    }

    std::string m_seenRewards;       ///< A text variable, which the graph empties to start again.
    std::string m_activeProgramFsm;  ///< An object variable, for the animation that "ON_PROGRAM" is about.
    Handle<ModeSelectProgramPanel> m_primaryProgramPanel;
    Handle<KW::Frontend::UIBasePopulator> m_smallProgramsPopulator;
    // Read afresh from the graph on each entry.
    bool m_debugPlayAll = false;
};
ENGINE_REGISTER(DisplayStaggeredRewardsAvailable);

/// Plays the reward animation whose object the action above chose: its graph takes "ON_PLAY".
class PlayRewardsAnimation final : public GraphAction {
public:
    static void Describe(Type<PlayRewardsAnimation>& type) {
        type.Field("m_animation", &PlayRewardsAnimation::m_animation).Names("variable");
    }

private:
    void OnEnter() override {
        const auto object = Variables().Get(m_animation).AsHandle<SceneObject>();
        // With no object, or one without a state machine, nothing plays and the graph still moves
        // on.
        if (const auto animation = object ? object->GetComponent<StateMachine>() : nullptr)
            animation->SendEvent("ON_PLAY");
        // Finishes right after sending the event and does not wait for the animation to end.
        Finish();
    }

    std::string m_animation;  ///< An object variable.
};
ENGINE_REGISTER(PlayRewardsAnimation);

}  // namespace
}  // namespace Brim
