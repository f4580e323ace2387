/*
 * Drives the opponent of a match as a coroutine that StartGame begins and Stop ends. In a scripted
 * match each turn copies the match state, runs the script on the copy, posts the opponent's points
 * back and then moves the opponent's own clock, waiting whenever that clock has run ahead of the
 * match. Against a live player no plays are scripted and the routine only waits for both sides to
 * finish. Either way IsAsyncOpponentPlaying tells the rest of the game whether the opponent is
 * still busy.
 */
#include "game/match/flow/AsyncOpponent.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/rules/PointHistory.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using Engine::ToInt;

/// Plays that take no time share a frame, so that the HUD shows them as one; but a script may never stop making them.
constexpr int kMaxPlaysPerFrame = 64;
constexpr int kDefaultPlayCount = 10;
constexpr int kDrawsPerRound = 10;

float FloatOr(const Script& script, const char* name, float fallback) {
    const float* value = script.FindFloat(name);
    return value ? *value : fallback;
}

/// What the player would have after as many drives as the opponent has had plays.
int ProjectPlayerScore(int playsMade) {
    const auto& events = Game::Instance()->PointHistory().PlayerEvents();
    if (playsMade <= 0 || events.empty()) return 0;
    int points = 0;
    for (const auto& event : events) points += event.m_points;
    const int drive = events.back().m_driveIndex;
    // The average per drive is scaled to the plays made, in whole points: 14 points by drive 2,
    // with 3 plays made, give 14 * 3 / 2 = 21. Multiplying first puts off the rounding to the last
    // step.
    return drive > 0 ? points * playsMade / drive : points;
}

void LogNoFocus(const char* whom) {
    KW::Debug::LogErrorCat("Trying to set focus player to ", whom, " for AI opponent");
}

}  // namespace

ENGINE_REGISTER(AsyncOpponent);

void AsyncOpponent::StartGame(const std::string& aiScriptId) {
    // Ends an earlier run first, so that two routines never play at once. It also clears the
    // playing flag, which then stays clear if the script does not load.
    Stop();
    m_script = Script::Load(aiScriptId);
    if (!m_script) return;
    Game::Instance()->IsAsyncOpponentPlaying = true;
    const auto live = PhotonManager::Instance();
    // A live match whose opponent has timed out, or that has no local network player, falls back
    // on the script.
    const bool isLive = InGameModeSetup::Current().IsPvp && !InGameModeSetup::Current().HasOpponentTimedOut && live &&
                        live->GetLocalPlayer();
    m_playerRoutine = StartRoutine(isLive ? WaitForLiveOpponent() : Play());
}

void AsyncOpponent::Stop() {
    m_playerRoutine.Stop();
    // A stopped routine does not reach the line at its end that clears this flag, so it is cleared
    // here too.
    Game::Instance()->IsAsyncOpponentPlaying = false;
}

void AsyncOpponent::RunDebugScriptCommand(const std::string& commandName) {
    if (m_script) RunScript(eScriptEvent::Debug, commandName);
}

Engine::Routine AsyncOpponent::Play() {
    StartScript();
    // The script ends the loop itself, by a ChangeState action that sets m_nextPlayState to
    // EndOfGame.
    for (int playsThisFrame = 0; m_nextPlayState != ePlayState::EndOfGame;) {
        RunScript(eScriptEvent::Update);
        // Read after the run, since the play itself may set it. A script without the variable
        // spends no time.
        const float timeSpent = FloatOr(*m_script, "TIME_SPENT", 0);
        m_aiTimeRemaining =
            m_countsDown ? std::max(m_aiTimeRemaining - timeSpent, 0.0f) : m_aiTimeRemaining + timeSpent;
        ++playsThisFrame;
        // Tested again each frame, so a pause or a clock that is ahead can hold the opponent for
        // as long as needed. The count starts over with the new frame, which by itself lifts the
        // limit on plays.
        while (IsPaused || IsAheadOfMatch() || playsThisFrame >= kMaxPlaysPerFrame) {
            co_await Engine::NextFrame();
            playsThisFrame = 0;
        }
    }
    Game::Instance()->IsAsyncOpponentPlaying = false;
}

Engine::Routine AsyncOpponent::WaitForLiveOpponent() {
    const auto live = PhotonManager::Instance();
    // The other side's points arrive by themselves; what is left is to wait for it to finish too.
    while (live && live->GetLocalPlayer() && !live->GetLocalPlayer()->HasFinished()) co_await Engine::NextFrame();
    if (live && live->GetLocalPlayer()) {
        // The time allowed counts from the local player's last change of state, not from the
        // moment the waiting began.
        const float deadline = live->GetLocalPlayer()->LastStateTime +
                               static_cast<float>(ClientTweakParams::Instance()->m_pvpTweaks.m_gameEndTimeout);
        for (;;) {
            // A lost connection or an opponent who is gone ends the wait at once, without using up
            // the time allowed.
            const auto opponent = live->GetOpponentPlayer(true);
            if (live->ConnectionState() != PhotonManager::eConnectionState::Ready || !opponent ||
                opponent->HasFinished())
                break;
            if (live->GetSimulationTime() > deadline) {
                KW::Debug::LogError("Opponent hasn't finished gameplay within timeout");
                break;
            }
            co_await Engine::NextFrame();
        }
    }
    Game::Instance()->IsAsyncOpponentPlaying = false;
}

void AsyncOpponent::StartScript() {
    m_localState.CopyFrom(Game::Instance()->State());
    m_script->Run(eScriptEvent::Start, m_localState, {this, &AsyncOpponent::RunAction});
    RulesBridge::ApplyScriptMods(*m_script, GameplayMods::eModType::ai_script_variable);
    // Set after the Start event, so the first Update runs in Prep even if that event asked for
    // another state.
    m_nextPlayState = ePlayState::Prep;
    m_aiTimeRemaining = std::max(m_localState.TimeRemaining(), 0.0f);
    // A match that starts with no time left has no clock to run down, so the opponent's time
    // counts up from zero instead.
    m_countsDown = m_aiTimeRemaining > 0;
    m_startTime = Engine::Time::LevelRealtime();
}

void AsyncOpponent::RunScript(eScriptEvent event, const std::string& debugEvent) {
    InGameState& match = Game::Instance()->State();
    // The copy is taken anew for each event, so the script sees the player's latest doings. The
    // opponent's own clock and play state must go in after it, or the copy would overwrite them.
    m_localState.CopyFrom(match);
    m_localState.SetTimeRemaining(m_aiTimeRemaining);
    m_localState.PlayState = m_nextPlayState;
    const RunActionDelegate onAction{this, &AsyncOpponent::RunAction};
    if (event == eScriptEvent::Debug)
        m_script->RunDebug(debugEvent, m_localState, onAction);
    else
        m_script->Run(event, m_localState, onAction);

    // Only the opponent's points go back to the match; whatever else the script changed in the
    // copy is lost at the next run. The score is set only when it differs.
    match.UnbankedOpponentPoints = m_localState.UnbankedOpponentPoints;
    if (match.OpponentScore() != m_localState.OpponentScore()) match.SetOpponentScore(m_localState.OpponentScore());
}

bool AsyncOpponent::IsAheadOfMatch() const {
    // Counting down, an opponent at 45 seconds waits while the match still shows 60. Counting up,
    // one that started at real time 100 and has used 30 seconds waits until 130.
    return m_countsDown ? Game::Instance()->TimeRemaining() > m_aiTimeRemaining
                        : Engine::Time::LevelRealtime() < m_startTime + m_aiTimeRemaining;
}

void AsyncOpponent::RunAction(Script& script, const ScriptAction& action, ScriptOperands operands) {
    using enum eScriptAction;
    int& unbanked = m_localState.UnbankedOpponentPoints;
    switch (action.m_action) {
        case ChangeState: m_nextPlayState = static_cast<ePlayState>(ToInt(operands[0].m_number)); return;
        case BankPoints:
            // Points of this action join those already pending, and all are banked together: 3
            // pending and 4 new add 7 to the score and leave none pending.
            unbanked += ToInt(operands[0].m_number);
            m_localState.SetOpponentScore(m_localState.OpponentScore() + std::exchange(unbanked, 0));
            return RecordBank(operands, m_aiTimeRemaining);
        case GenerateBiasedRandom: {
            const float bias = AsyncOpponent::GetDifficultyBias(script);
            return script.SetTarget(action, BiasDraw(NextStratifiedDraw(), bias));
        }
        case GetDifficultyBias: return script.SetTarget(action, AsyncOpponent::GetDifficultyBias(script));
        case FocusBallHolder: return LogNoFocus("ball holder");
        case FocusTackler: return LogNoFocus("tackle source");
        case FocusCatchBlocker: return LogNoFocus("catch blocker");
        default: return RunSharedAction(script, action.m_action, operands, unbanked, m_aiTimeRemaining);
    }
}

/// Every ten draws fall once in each tenth, so that luck evens out within a match.
float AsyncOpponent::NextStratifiedDraw() {
    // A round is dealt only when the last is used up. Tenths and offsets are shuffled apart, so
    // that one does not foretell the other: 0.3 with the offset (4 + 0.5) / 100 gives 0.345. Draws
    // run from about 0.005 to 0.995.
    if (m_randValues.empty()) {
        std::vector<float> offsets;
        for (int i = 0; i < kDrawsPerRound; ++i) {
            m_randValues.push_back(i / 10.0f);
            offsets.push_back((i + 0.5f) / 100);
        }
        const auto draw = [] { return GameRandom::Value(); };
        KW::ListExtensions::Reshuffle(m_randValues, draw);
        KW::ListExtensions::Reshuffle(offsets, draw);
        for (int i = 0; i < kDrawsPerRound; ++i) m_randValues[i] += offsets[i];
    }
    return KW::ListExtensions::PopFront(m_randValues);
}

float AsyncOpponent::GetDifficultyBias(const Script& script) const {
    const MatchDifficulty& difficulty = InGameModeSetup::Current().m_difficulty;
    if (!difficulty.HasAdjustedBias()) return PowerBias();

    const int playCount = ToInt(FloatOr(script, "PLAYS_REMAINING", kDefaultPlayCount));
    const int playsMade = ToInt(FloatOr(script, "PLAY_INDEX", 0)) - 1;
    // Progress runs from 0 at the first play to 1 at the last: PLAY_INDEX 4 of 10 plays gives 3 /
    // 9, about 0.33. A single play would divide by zero, so it counts as 0.
    const float progress = playCount == 1 ? 0 : Engine::Clamp01(static_cast<float>(playsMade) / (playCount - 1));
    return difficulty.GetAdjustedBias(ProjectPlayerScore(playsMade), Game::Instance()->OpponentScore(), progress);
}

void AsyncOpponent::OnApplicationPause(bool paused) {
    const double now = Engine::Time::LevelRealtime();
    if (paused) {
        // Noted whether or not the opponent is playing; that is checked on the return. Taking the
        // start time out then means that a second resume without a pause adds nothing.
        m_pauseStartTime = now;
    } else if (const std::optional<double> since = std::exchange(m_pauseStartTime, {});
               since && m_playerRoutine.IsRunning()) {
        m_totalPauseTime += static_cast<float>(now - *since);
    }
}

}  // namespace Brim
