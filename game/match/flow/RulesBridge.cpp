/*
 * Connects the rules script to the match. An event enters through `ProcessScript`, the script runs
 * on the game's state, and each action it yields comes back through `m_scriptCallback` to
 * `RunAction`, which calls the game or falls through to the shared actions of `ScriptHost`.
 * Variables that the run changed are then sent to the other side of a live match. Variables that
 * arrive from there wait in a queue until `ReceiveNetVariableSync` passes them to the script,
 * which may name a further event to run. `Load` has to come before any of this has an effect.
 */
#include "game/match/flow/RulesBridge.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/app/GameManager.h"
#include "game/app/live/PhotonManager.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/PauseDialog.h"
#include "game/match/players/Player.h"
#include "game/match/results/ResultsScreen.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/DefensivePlay.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {
namespace {

using Engine::ToInt;
using KW::Debug::LogErrorCat;

// Turns an absent player into null stats, so that focusing on nobody clears the focus and doesn't
// keep the previous player.
Engine::Ref<PlayerStats> StatsOf(const Engine::Handle<Player>& player) { return player ? player->Stats : nullptr; }

// Only a play in the current offer can be applied, and the first one with a matching name is
// taken. An unknown name is logged and leaves the game's play as it was. `side` serves the log
// message alone.
template <class Play>
void ApplyOfferedPlay(Game& game, const std::vector<Engine::Ref<Play>>& offer, const std::string& name,
                      const char* side) {
    if (const Engine::Ref<Play> play = KW::ListExtensions::FirstOrDefault(offer, &Play::m_name, name))
        return game.ApplyPlay(play);
    LogErrorCat(side, " Play ", name, " not found");
}

// Skips entries that aren't numbers, so later ones move up: "1,x,3" gives a list of two, with 3 at
// index 1.
std::vector<float> ParseList(const std::string& name, const std::string& text) {
    std::vector<float> list;
    for (const std::string& piece : Engine::Split(text, ',')) {
        if (const std::optional<float> number = Engine::ParseFloat(piece)) {
            list.push_back(*number);
        } else {
            LogErrorCat("Invalid float value in list for script variable ", name, ": ", piece);
        }
    }
    return list;
}

// The script's own declaration decides the type, not the look of the text: "7" stays text for a
// string variable. Names are looked up as a number, then a string, then a list.
void SetVariableFromText(Script& script, const std::string& name, const std::string& text) {
    if (float* number = script.FindFloat(name)) {
        const std::optional<float> parsed = Engine::ParseFloat(text);
        // Returning before the assignment keeps the variable's former value when the text can't be
        // read.
        if (!parsed) return LogErrorCat("Invalid float value for script variable ", name, ": ", text);
        *number = *parsed;
    } else if (std::string* string = script.FindString(name)) {
        *string = text;
    } else if (std::vector<float>* list = script.FindFloatList(name)) {
        *list = ParseList(name, text);
    } else {
        LogErrorCat("Script variable ", name, " not found");
    }
}

}  // namespace

void RulesBridge::OnCreated() { m_scriptCallback = {this, &RulesBridge::RunAction}; }

// Writes straight into the script that is passed in, and runs no event for the change. Mods are
// applied in the order listed, so the last of several for one variable stands.
void RulesBridge::ApplyScriptMods(Script& script, GameplayMods::eModType modType) {
    for (const std::string& value : InGameModeSetup::Current().m_gameplayMods.ValuesOf(modType)) {
        const std::vector<std::string> parts = Engine::Split(value, ':');
        // "PLAYS_REMAINING:3" splits into a name and a value. Text with a further colon, such as
        // "A:1:2", has three parts and is refused, so a string set this way can't contain one.
        if (parts.size() == 2) {
            SetVariableFromText(script, parts[0], parts[1]);
        } else {
            LogErrorCat("Invalid script variable format: ", value);
        }
    }
}

void RulesBridge::Load(const std::string& scriptId) { m_script = Script::Load(scriptId); }

void RulesBridge::ProcessScript(eScriptEvent event) {
    if (!m_script) return;
    // `Run` calls back into `RunAction` for the script's actions, so the game may be in another
    // state by the time it returns.
    m_script->Run(event, m_game->State(), m_scriptCallback);
    // Comes after the run, so that the changes made by this event go out with it.
    SendNetVariableSync();
}

void RulesBridge::ProcessScript(const std::string& customEventName) {
    if (!m_script) return;
    m_script->Run(customEventName, m_game->State(), m_scriptCallback);
    SendNetVariableSync();
}

void RulesBridge::RunDebugCommand(const std::string& commandName) {
    // Nothing would carry what a command changed to the other side of a live match, which would then play on from
    // another score and clock; so the match's own script lists its commands but runs none of them.
    KW::Debug::LogWarning("The match's own script runs no developer's command: " + commandName);
}

// Relies on its callers to have checked `m_script`.
void RulesBridge::SendNetVariableSync() {
    if (!m_script->HasNetSync()) return;
    const auto live = PhotonManager::Instance();
    const auto local = live ? live->GetLocalPlayer() : Engine::Handle<PhotonPlayerInfo>();
    // Leaves before the first `CheckForNetSync`, so without a local player no change is taken from
    // the script.
    if (!local) return;
    while (const auto sync = m_script->CheckForNetSync())
        local->RPC_SyncNetVariable(sync->m_name, sync->m_string, sync->m_number);
}

void RulesBridge::ClearPlaysRemaining() {
    // Does nothing when no script is loaded, or when the script has no number of that name.
    if (float* plays = m_script ? m_script->FindFloat("PLAYS_REMAINING") : nullptr) *plays = 0;
}

void RulesBridge::ReceiveNetVariableSync() {
    if (m_netVariableSyncs.empty()) return;
    if (!m_script) return KW::Debug::LogError("Null script in ReceiveNetVariableSync");
    // The queue is emptied before the loop starts. An event run below may cause more variables to
    // be queued; they wait for the next call and can't disturb this iteration. With a null script
    // the queue is kept, as the return above comes first.
    for (const SyncedVariable& sync : std::exchange(m_netVariableSyncs, {})) {
        const std::string flowEvent = m_script->NetSyncVariable(sync.m_name, sync.m_string, sync.m_number);
        // An empty name means that the variable has no event to run. Otherwise the event goes the
        // usual way, and so can send changes of its own.
        if (!flowEvent.empty()) ProcessScript(flowEvent);
    }
}

// Operands are read by position, and each action fixes which of them are text and which are
// numbers. Numbers reach the script's side as floats, hence `ToInt` wherever the game wants a
// whole one.
void RulesBridge::RunAction(Script& script, const ScriptAction& action, ScriptOperands operands) {
    using enum eScriptAction;
    Game& game = *m_game;
    // The explicit return type matters: without it the lambda would return a copy of the string.
    const auto text = [&](int index) -> const std::string& { return operands[index].m_string; };
    const auto number = [&](int index) { return operands[index].m_number; };

    switch (action.m_action) {
        case ChangeState: return game.ChangeState(static_cast<ePlayState>(ToInt(number(0))));
        // Writes the state directly, without going through `ChangeState`.
        case RestoreLastPlayState: game.State().PlayState = game.LastPlayState(); return;
        case EndDown: return game.EndDown();
        case SetupDown: return game.SetupDown();
        case SetupGoal: return game.SetupFieldGoal();
        case SetupKickoff: return game.SetupKickoff();
        case FlipPlayDirection: game.PlayDirection.z = -game.PlayDirection.z; return;
        case ApplyOffensivePlay:
            return ApplyOfferedPlay(game, PlayManager::Instance()->OffensivePlays(), text(0), "Offensive");
        case ApplyDefensivePlay:
            return ApplyOfferedPlay(game, PlayManager::Instance()->DefensivePlays(), text(0), "Defensive");
        case StartSimulation: return StartSimulatedPhase(text(0));
        case NextSimulationState: return ProcessNextSimulationState();
        case TouchdownCelebration: return CelebrateTouchdown();
        case UpdateScrimmageToBall: return SpotBall(ToInt(number(0)));
        case BankPoints: return Bank(operands);
        case StartAiPlayer: return game.m_asyncOpponent->StartGame(text(0));
        // The result goes back into the script, to the target that the action names, where later
        // steps can read it.
        case GenerateBiasedRandom: return script.SetTarget(action, DrawBiasedPercentage());
        case ApplyGameplayMods:
            // The mods change the game's state first, and then the script's variables.
            InGameModeSetup::Current().m_gameplayMods.Apply(game.State(), false);
            return ApplyScriptMods(script, GameplayMods::eModType::script_variable);
        case FocusBallHolder: m_focusPlayer = StatsOf(game.BallHolder()); return;
        case FocusTackler: m_focusPlayer = StatsOf(game.TackleSource); return;
        case FocusCatchBlocker: m_focusPlayer = StatsOf(game.CatchManager().Swatter()); return;
        case UpdateCrashDataInt: return GameManager::UpdateCrashData(text(0), ToInt(number(1)));
        case UpdateCrashDataFloat: return GameManager::UpdateCrashData(text(0), number(1));
        case UpdateCrashDataString: return GameManager::UpdateCrashData(text(0), text(1));
        case SetPauseString: return PauseDialog::Instance()->SetStringVariable(text(0), text(1));
        case SetPauseFloat: return PauseDialog::Instance()->SetFloatVariable(text(0), number(1));
        case SetResultsString: return ResultsScreen::Instance()->SetStringVariable(text(0), text(1));
        case SetResultsFloat: return ResultsScreen::Instance()->SetFloatVariable(text(0), number(1));
        default:
            // The points are passed by reference, so shared actions add to or wipe the player's
            // unbanked total in the game's state itself.
            return RunSharedAction(script, action.m_action, operands, game.State().UnbankedPlayerPoints, GameTime());
    }
}

void RulesBridge::StartSimulatedPhase(const std::string& target) {
    Game& game = *m_game;
    if (target == "Kickoff") return game.StartSimulationKickOff();
    if (target == "InterceptionTouchdown") return game.StartSimulationInterceptionTouchdown();
    if (target == "Overtime") return game.StartSimulationOvertime();
    if (target == "Handover") return game.StartSimulationHandover();
    if (target == "Punt") return game.StartSimulationPunt();
    if (target != "Continue") return LogErrorCat("Unknown simulation target ", target);
    // Carries on from the state and spot the game already holds; the last argument tells whether a
    // quarter has just ended.
    game.StartSimulation(game.NewSimulationState, game.ScrimmageYards(), game.PlayState() == ePlayState::EndOfQuarter);
}

void RulesBridge::ProcessNextSimulationState() {
    // Both start with definite values, so nothing indeterminate can be passed on to the game.
    ePlayState state{};
    int scrimmage = 0;
    m_game->Simulation().GetNextState(state, scrimmage);
    m_game->ProcessNewSimulationState(state, scrimmage);
}

void RulesBridge::CelebrateTouchdown() {
    // Needs a ball holder, as the handle is dereferenced unchecked.
    Player& holder = *m_game->BallHolder();
    holder.WillCelebrateTouchdown();
    // A diving holder is only marked as about to celebrate; the celebration isn't started here in
    // mid-dive.
    if (!holder.IsDiving()) holder.TouchdownCelebration(true);
}

void RulesBridge::SpotBall(int maxScrimmage) {
    // A carrier who is knocked backwards keeps the ground that he had made.
    if (const Player* holder = m_game->BallHolder().Get(); holder && holder->IsKnockedDown()) {
        // `PlayDirection` is the way the player's team attacks, so it is reversed for a carrier of
        // the other side.
        const Engine::Vector3 forward = holder->IsPlayerTeam() ? m_game->PlayDirection : -m_game->PlayDirection;
        // Negative means that he went down against his own direction. A purely sideways fall gives
        // 0 and is spotted at the ball.
        if (glm::dot(holder->DiveDirection, forward) < 0)
            return m_game->UpdateScrimmageTo(holder->BallDiveStartPos, maxScrimmage);
    }
    m_game->UpdateScrimmageToBall(maxScrimmage);
}

// Adds the operand to the unbanked points and moves the sum to the score. With 6 unbanked and an
// operand of 1, the score rises by 7 while the ledger's bank event carries the 1. A sum below 1
// stays unbanked, and nothing is recorded.
void RulesBridge::Bank(ScriptOperands operands) {
    int& unbanked = m_game->State().UnbankedPlayerPoints;
    unbanked += ToInt(operands[0].m_number);
    if (unbanked < 1) return;
    // The total is already zero when `IncrementPlayerScore` begins, so the same points can't be
    // banked twice.
    m_game->IncrementPlayerScore(std::exchange(unbanked, 0));
    RecordBank(operands, GameTime());
}

float RulesBridge::DrawBiasedPercentage() {
    // Gives a whole number from 0 to 100. An even draw of 0.5 becomes 75 at a bias of 1, since 2 *
    // 0.5 - 0.5 * 0.5 = 0.75, and 25 at a bias of -1.
    return static_cast<float>(Engine::RoundToInt(BiasDraw(GameRandom::Value(), PowerBias()) * 100));
}

// The stamp for ledger events follows the clock's direction: time left when it counts down, time
// played when it counts up.
float RulesBridge::GameTime() const {
    return m_game->ClockCountsDown ? m_game->TimeRemaining() : m_game->State().TimeElapsed();
}

}  // namespace Brim
