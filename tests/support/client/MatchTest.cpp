/*
 * Takes the booted game into a match that the server has set up, and drives it from there.
 * StartMatch has to come before the calls that use Match(). It also begins the record in m_states,
 * which lets a wait notice a state that came and went between two frames.
 */
#include "tests/support/client/MatchTest.h"

#include "game/harness/Autoplay.h"

namespace Tests {

using namespace Brim;

MatchTest::MatchTest() {
    RequestQuickMatch();
    Settle();
    if (!MatchSetup().AreTeamsPopulated()) throw std::runtime_error("The server did not set the match up");
}

void MatchTest::StartMatch() {
    // Straight to the match, whichever menu is open.
    Flow().PopAllDynamicFlowFsm();
    if (!StepUntil([] { return static_cast<bool>(Game::Instance()); })) throw std::runtime_error("No match was loaded");
    // Without an opening shot, the match starts in the frame that loads it.
    if (Match().PlayState() != ePlayState::None) m_states.push_back(Match().PlayState());
    Match().m_onPlayStateChanged.Add(&m_owner, [this](ePlayState, ePlayState state) { m_states.push_back(state); });
    if (!StepUntil([this] { return !m_states.empty() && TopScreen() == "GameScreen"; }))
        throw std::runtime_error("The match did not start");
    SettleScreens();
}

// A time of 0 cannot be asked for, as it stands for the default of 60.
void MatchTest::SetDown(Game::DebugPlayValues values) {
    if (values.time == 0) values.time = 60;
    Match().SetDebugPlayValues(values);
}

void MatchTest::Choose(Game::eUiChoice choice) {
    Match().UiChoice = choice;
    EXPECT_TRUE(StepUntil([] { return Match().UiChoice == Game::eUiChoice::None; }));
}

bool MatchTest::StepUntilState(ePlayState state, double seconds) {
    // Only states recorded after this call count: with five already in the list, the search starts
    // at the sixth.
    const size_t seen = m_states.size();
    return StepUntil(
        [&] { return Match().PlayState() == state || std::count(m_states.begin() + seen, m_states.end(), state); },
        seconds);
}

bool MatchTest::FinishPlay() {
    return StepUntil([] { return !Match().IsPlayActive(); });
}

}  // namespace Tests
