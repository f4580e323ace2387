/*
 * Plays out the simulation's defence test as an animated wheel. Activation shows the starting
 * shares and sends `ON_RUN`; the graph then calls handlers that count up both powers, shift the
 * chances and roll, with `ON_NEXT` marking the end of a count-up or a roll. The test itself lives
 * in the game's simulation, and the screen only reads it or asks it to recalculate.
 * `m_oldPercents` must be filled by `KeepShares` before outcomes are shown, since each share is
 * drawn between its old and present value. `ExitScreen` finally passes the result to the game.
 */
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/ui/RectTransform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/GameSimulation.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using Engine::Routine;

// Looked up afresh on each call, so no reference to the test is stored in the screen.
DefenceTest& Test() { return Game::Instance()->Simulation().DefenceTest(); }

// Clamped because the last frame overshoots the duration. A duration of 0 counts as finished,
// which also avoids dividing by it.
float Progress(float t, float duration) { return duration > 0 ? Engine::Clamp01(t / duration) : 1; }

/// The option under the pointer of a wheel that has turned this far.
int OptionAt(float position, int totalChance) {
    const std::vector<DefenceTest::Option>& options = Test().Options();
    // Whole turns drop out here, and the lower bound of 1 keeps `fmod` away from a zero divisor.
    // With chances 3, 5 and 2, position 14 leaves 4; taking off the first 3 leaves 1, which falls
    // in the second option, index 1.
    float left = std::fmod(position, static_cast<float>(std::max(totalChance, 1)));
    // The search stops at the last option even if rounding leaves something over. A position
    // exactly on a line belongs to the option before it.
    int index = 0;
    while (index + 1 < std::ssize(options) && options[index].m_chance < left) left -= options[index++].m_chance;
    return index;
}

}  // namespace

/// Shows the simulation's defence test and hands its result to the match. Its graph calls the steps in turn.
class DefenceTestScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<DefenceTestScreen>& type);

    void OnScreenActivated() override;

private:
    // Clicks count in `WaitForTap` alone. `Tapped` then holds until the state is next set.
    enum class eTapState { None, WaitForTap, Tapped };

    void Awake() override { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

    void ShowPlayerTeam(float duration) { StartRoutine(CountUp("friendly_power", Test().FriendlyPower(), duration)); }
    void ShowOpponentTeam(float duration) { StartRoutine(CountUp("opponent_power", Test().OpponentPower(), duration)); }
    void ShowPowerDelta(float duration) { StartRoutine(ShiftChances(duration)); }
    void SkipIntroAnimations();
    void DoRoll(float duration) { StartRoutine(Roll(duration)); }
    void OnScreenClicked();
    void ExitScreen();

    Routine CountUp(std::string variable, int power, float duration);
    Routine ShiftChances(float duration);
    Routine Roll(float duration);

    /// The shares that a shift of the chances starts from.
    void KeepShares();
    void ApplyPowerDelta();
    void SetTapState(eTapState state);
    void ShowPlayers(std::string_view side, const DefenceTest::Players& players);
    /// `shift` runs from the even chances, at 0, to the present ones.
    void ShowOutcomes(float shift, int selected = -1);
    /// Sets the chances and the option picked out on rows that stand for the same options already; false when there
    /// are none such.
    bool ShowOnRows(float shift, int selected);
    void ShowResult(int index);

    Engine::Handle<Engine::StateMachine> m_fsm;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eTapState m_tapState = eTapState::None;
    // May be null; each change then goes out as a new list.
    Engine::Handle<KW::Frontend::UIBasePopulator> m_outcomeRows;
    std::vector<float> m_oldPercents;  ///< The options' shares as they stood before the last shift.
    /// The list of outcomes given to the rows, kept up to date as they change, and the options that it was made for.
    Engine::List m_outcomes;
    // Kept in the options' order, because the comparison with them is made place by place.
    std::vector<std::pair<eDefenceOutcome, eDefenceAlignment>> m_rowResults;
};
ENGINE_REGISTER(DefenceTestScreen);

// The two fields are described so that they can be set from outside, while `m_dd` is fetched in
// `Awake`. The durations come in as handler arguments.
void DefenceTestScreen::Describe(Engine::Type<DefenceTestScreen>& type) {
    type.Field("m_fsm", &DefenceTestScreen::m_fsm)
        .Field("m_outcomeRows", &DefenceTestScreen::m_outcomeRows)
        .Handler("ShowPlayerTeam", &DefenceTestScreen::ShowPlayerTeam)
        .Handler("ShowOpponentTeam", &DefenceTestScreen::ShowOpponentTeam)
        .Handler("ShowPowerDelta", &DefenceTestScreen::ShowPowerDelta)
        .Handler("SkipIntroAnimations", &DefenceTestScreen::SkipIntroAnimations)
        .Handler("DoRoll", &DefenceTestScreen::DoRoll)
        .Handler("OnScreenClicked", &DefenceTestScreen::OnScreenClicked)
        .Handler("ExitScreen", &DefenceTestScreen::ExitScreen);
}

void DefenceTestScreen::OnScreenActivated() {
    const DefenceTest& test = Test();
    // Has to precede `ShowOutcomes`, which reads the old shares with `at` and would throw on an
    // empty vector.
    KeepShares();
    SetTapState(eTapState::None);
    // Forgets the former test's rows, so that a test with options gets a freshly built list even
    // when its outcomes are the same.
    m_rowResults.clear();
    m_dd->SetVariable("intro_message", test.ChooseTitle());
    m_dd->SetVariable("num_outcomes", static_cast<int>(test.Options().size()));
    // No option is picked out yet; -1 matches no index, like the default of `selected`.
    m_dd->SetVariable("result_index", -1);
    for (const char* variable : {"friendly_power", "opponent_power", "power_delta"}) m_dd->SetVariable(variable, 0);
    ShowPlayers("friendly", test.FriendlyPlayers());
    ShowPlayers("opponent", test.OpponentPlayers());
    ShowOutcomes(0);
    // Sent last, so the graph's first step finds every variable set.
    m_fsm->SendEvent("ON_RUN");
}

void DefenceTestScreen::SkipIntroAnimations() {
    // A count-up that ran on would send its ON_NEXT into the roll.
    StopAllRoutines();
    m_dd->SetVariable("friendly_power", Test().FriendlyPower());
    m_dd->SetVariable("opponent_power", Test().OpponentPower());
    // Recalculates the chances in case the shift hadn't begun. Showing them at 1 then gives the
    // present shares, whatever the old ones were.
    ApplyPowerDelta();
    ShowOutcomes(1);
}

void DefenceTestScreen::OnScreenClicked() {
    // A click before the roll asks for one, or a second click after it, has no effect.
    if (m_tapState == eTapState::WaitForTap) SetTapState(eTapState::Tapped);
}

void DefenceTestScreen::ExitScreen() {
    Game& game = *Game::Instance();
    // The match may have been forfeited meanwhile.
    if (game.PlayState() == ePlayState::DefenceTest) {
        const DefenceTest::Result result = Test().GetResult(game.State());
        game.DefenceTestResult(result.targetState, result.commentary.key, result.commentary.focusPlayer,
                               result.scrimmage, result.timeSpent, result.yards);
    }
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DEFENCE_COMPLETE");
}

// Takes the name by value, since the coroutine lives on after the call that started it has
// returned.
Routine DefenceTestScreen::CountUp(std::string variable, int power, float duration) {
    float t = 0;
    // The body runs at least once, so even a duration of 0 shows the full power. The last pass has
    // a progress of 1 and so lands on the exact number.
    do {
        t += Engine::Time::DeltaTime();
        m_dd->SetVariable(variable, Engine::ToInt(power * Progress(t, duration)));
        co_await Engine::NextFrame();
    } while (t < duration);
    m_fsm->SendEvent("ON_NEXT");
}

Routine DefenceTestScreen::ShiftChances(float duration) {
    // The old shares must be kept before `ApplyPowerDelta` replaces them, or there would be
    // nothing to shift from. Unlike `CountUp`, this routine sends no event when it ends.
    KeepShares();
    ApplyPowerDelta();
    float t = 0;
    do {
        t += Engine::Time::DeltaTime();
        ShowOutcomes(Progress(t, duration));
        co_await Engine::NextFrame();
    } while (t < duration);
}

Routine DefenceTestScreen::Roll(float duration) {
    // The result is settled before the wheel moves. A tap affects how long it turns, not where it
    // stops.
    const DefenceTest::Roll roll = Test().CalculateRoll();
    const eDefenceStopType stop = InGameModeSetup::Current().GameplayConfig->m_simulationSettings.m_defenceTestStopType;
    // A `Timed` roll never waits, and so ignores clicks.
    if (stop != eDefenceStopType::Timed) SetTapState(eTapState::WaitForTap);

    float t = 0;
    do {
        t += Engine::Time::DeltaTime();
        // Jumps to the end of the roll. With any other stop type a tap merely ends the waiting,
        // and the wheel runs on to its target from where it is.
        if (m_tapState == eTapState::Tapped && stop == eDefenceStopType::TapInstant) t = duration;
        const float position = roll.targetRoll * Progress(t, duration);
        const bool isWaiting = m_tapState == eTapState::WaitForTap;
        // Takes back the time of one full turn, so the wheel keeps spinning until the tap without
        // a visible jump. With a duration of 4, a target of 50 and a total of 10, a turn lasts 0.8
        // seconds: at 0.96 the position is 12, and at 0.16 it is 2, the same point on the wheel.
        // The target can't be 0 here, as the position has passed the total.
        if (isWaiting && position > roll.totalChance) t -= duration * roll.totalChance / roll.targetRoll;
        // A target on the line between two options must still show the one that was rolled.
        ShowResult(t >= duration && !isWaiting ? Test().RollIndex() : OptionAt(position, roll.totalChance));
        co_await Engine::NextFrame();
    } while (t < duration || m_tapState == eTapState::WaitForTap);
    m_fsm->SendEvent("ON_NEXT");
}

void DefenceTestScreen::KeepShares() {
    m_oldPercents.clear();
    for (const DefenceTest::Option& option : Test().Options()) m_oldPercents.push_back(option.m_percent);
}

// The test recalculates its chances before the options are read again. Callers that animate the
// change must have called `KeepShares` first.
void DefenceTestScreen::ApplyPowerDelta() {
    DefenceTest& test = Test();
    test.UpdateChances();
    test.PopulateChance();
    m_dd->SetVariable("power_delta", test.FriendlyPower() - test.OpponentPower());
}

void DefenceTestScreen::SetTapState(eTapState state) {
    m_tapState = state;
    m_dd->SetVariable("show_tap_prompt", state == eTapState::WaitForTap);
}

void DefenceTestScreen::ShowPlayers(std::string_view side, const DefenceTest::Players& players) {
    const std::string countName = Engine::Format("num_{0}_players", side);
    const int count = static_cast<int>(players.size());
    // Covers the places filled last time as well. If five players were shown before and there are
    // three now, places 3 and 4 get an empty value; the old count must therefore be read before it
    // is overwritten below.
    const int places = std::max(count, m_dd->GetInt(countName));
    for (int i = 0; i < places; ++i)
        m_dd->SetVariable(Engine::Format("{0}_player_{1}", side, i),
                          i < count ? Engine::Value(players[i]) : Engine::Value());
    m_dd->SetVariable(countName, count);
}

// An old share of 25 and a present one of 40 show as 32.5 at a shift of 0.5.
void DefenceTestScreen::ShowOutcomes(float shift, int selected) {
    // Through the shift and the roll only the chances and the option picked out move: the list is made once.
    if (ShowOnRows(shift, selected)) return;
    const std::vector<DefenceTest::Option>& options = Test().Options();
    m_outcomes = Engine::List();
    // Rebuilt together with the list, so that the next call can tell whether the rows still stand
    // for these options.
    m_rowResults.clear();
    for (int i = 0; i < std::ssize(options); ++i) {
        m_outcomes.Add(Engine::Dictionary{{"type", options[i].m_result.m_outcome},
                                          {"alignment", options[i].m_result.m_alignment},
                                          {"chance", Engine::Lerp(m_oldPercents.at(i), options[i].m_percent, shift)},
                                          {"is_selected", i == selected}});
        m_rowResults.emplace_back(options[i].m_result.m_outcome, options[i].m_result.m_alignment);
    }
    m_dd->SetVariable("outcomes", m_outcomes);
}

bool DefenceTestScreen::ShowOnRows(float shift, int selected) {
    const std::vector<DefenceTest::Option>& options = Test().Options();
    const auto sameResult = [](const DefenceTest::Option& option, const auto& shown) {
        return std::pair(option.m_result.m_outcome, option.m_result.m_alignment) == shown;
    };
    // Rows that are missing, hidden or made for other options can't be reused. Each way of
    // returning false comes before the first write, so the caller never rebuilds over a half-made
    // update.
    if (!m_outcomeRows || !m_outcomeRows->GetSceneObject()->ActiveInHierarchy() ||
        !std::ranges::equal(options, m_rowResults, sameResult))
        return false;
    std::vector<Engine::Handle<KW::Frontend::UIDataDictionary>> rows;
    m_outcomeRows->IterateActiveItems([&](int index, const Engine::Handle<Engine::RectTransform>& row) {
        // Accepts rows only in unbroken order from 0, so that `rows[i]` belongs to option `i`. A
        // gap leaves the count short, and the check below then refuses the rows.
        if (index == std::ssize(rows)) rows.push_back(row->GetComponent<KW::Frontend::UIDataDictionary>());
    });
    if (rows.size() != options.size() || std::ranges::count(rows, nullptr) > 0) return false;
    for (int i = 0; i < std::ssize(options); ++i) {
        // The list that the rows were made from says what they show too, should they be made again.
        const Engine::Dictionary& outcome = m_outcomes.At(i).AsDictionary();
        const Engine::Value chance = Engine::Lerp(m_oldPercents.at(i), options[i].m_percent, shift);
        const Engine::Value isSelected = i == selected;
        outcome.Set("chance", chance);
        outcome.Set("is_selected", isSelected);
        rows[i]->SetVariableIfChanged("chance", chance);
        rows[i]->SetVariableIfChanged("is_selected", isSelected);
    }
    return true;
}

void DefenceTestScreen::ShowResult(int index) {
    const DefenceResult& result = Test().Options().at(index).m_result;
    // The chances have finished shifting by the time of the roll, so they are shown at their
    // present values.
    ShowOutcomes(1, index);
    // Called on every frame of the roll, while the option changes far less often; unchanged values
    // aren't set again.
    m_dd->SetVariableIfChanged("result_index", index);
    m_dd->SetVariableIfChanged("result_type", result.m_outcome);
    m_dd->SetVariableIfChanged("result_alignment", result.m_alignment);
}

}  // namespace Brim
