/*
 * Holds the match together: it sets up the state and its helpers, then advances everything from
 * the fixed update. StartGame loads the rules and copies in the opening state, after which each
 * step applies the UI's choices and either runs the simulation or moves players, ball, script and
 * clock in turn. Choices arrive through UiChoice and so take effect at the start of a step, not in
 * the middle of one. Script events pass through to the rules bridge, which answers for what a down
 * or a start leads to.
 */
#include "game/match/flow/Game.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/flow/CompressedMatchLog.h"
#include "game/match/flow/RulesBridge.h"
#include "game/match/players/Player.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/rules/PointHistory.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerOverlapResolver.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

ENGINE_REGISTER(Game);

void Game::Describe(Engine::Type<Game>& type) {
    type.Field("m_ball", &Game::m_ball)
        .Field("m_friendlyPlayerParent", &Game::m_friendlyPlayerParent)
        .Field("m_opponentPlayerParent", &Game::m_opponentPlayerParent)
        .Field("m_fieldCamera", &Game::m_fieldCamera)
        .Field("m_asyncOpponent", &Game::m_asyncOpponent)
        .Field("m_throwDifficulty", &Game::m_throwDifficulty)
        .Field("m_reactionDifficulty", &Game::m_reactionDifficulty)
        .Field("m_coverDifficulty", &Game::m_coverDifficulty)
        .Field("m_catchDifficulty", &Game::m_catchDifficulty)
        .Field("m_statDifficulty", &Game::m_statDifficulty)
        .Field("m_kickoffDifficulty", &Game::m_kickoffDifficulty)
        .Field("m_tackleDifficulty", &Game::m_tackleDifficulty)
        .Field("m_kickAngle", &Game::m_kickAngle)
        .Field("m_gravity", &Game::m_gravity);
}

void Game::Awake() {
    SingletonComponent::Awake();
    m_strategy = GetComponent<PlayerStrategy>();
    m_catchManager = GetComponent<Brim::CatchManager>();
    m_simulation = GetComponent<GameSimulation>();
    m_overlapResolver = GetComponent<Brim::PlayerOverlapResolver>();
    // The log is added here in code, whereas the components above are looked up on the object and
    // must already be there.
    m_matchLog = GetSceneObject()->AddComponent<CompressedMatchLog>();
    m_pointHistory = Engine::Make<Brim::PointHistory>();
    m_rules = Engine::Make<RulesBridge>(this);

    // Players in the scene are only placeholders: the play manager brings on the real ones.
    for (const auto& parent : {m_friendlyPlayerParent, m_opponentPlayerParent}) {
        for (const auto& placeholder : parent->GetComponentsInChildren<Player>())
            placeholder->GetSceneObject()->Destroy();
    }
}

void Game::Start() {
    m_field = Field::Instance();
    // The ball stays hidden until something in the match brings it on.
    m_ball->GetSceneObject()->SetActive(false);
    StartRoutine(RetireFieldCamera());
}

Engine::Routine Game::RetireFieldCamera() {
    co_await Engine::WaitSeconds(1);
    // Checked after the wait, since the camera may be unset or gone by then.
    if (m_fieldCamera) m_fieldCamera->SetActive(false);
}

void Game::StartGame(const InGameState& state) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const GameplayConfiguration& config = *setup.GameplayConfig;
    // The rules are loaded before anything else, as the Start event at the end of this method runs
    // on them.
    m_rules->Load(setup.GameScriptId);
    m_simulation->Init(m_state);
    PlayManager::Instance()->Init();
    m_ball->Init();
    m_catchManager->Init();
    m_gravity = config.m_gravity;
    m_newPlaySeconds = config.m_timeSettings.m_newPlaySeconds;
    m_inPlayTimeScale = config.m_timeSettings.m_inPlayTimeScale;
    m_prepTimeScale = config.m_timeSettings.m_prepTimeScale;

    m_state.CopyFrom(state);
    // Has to follow the copy, because TimeRemaining reads the new state. The argument is true when
    // that state comes with no time on its clock.
    StartQuarter(TimeRemaining() == 0);
    ResultsData.reset();
    ReceivedInitialKickoff = true;
    // Both sides play to the same target, the one that the setup gives for the opponent.
    TargetPlayerScore = TargetOpponentScore = setup.TargetOpponentScore;

    const auto* lesson = dynamic_cast<const InGameModeSetup::TutorialInGameState*>(&state);
    // Only a lesson that opens in Prep brings its own plays, and for it refreshing is turned off
    // and both plays are applied here. A lesson that opens in another state is treated like an
    // ordinary match.
    m_refreshPlays = !lesson || state.PlayState != ePlayState::Prep;
    if (!m_refreshPlays) {
        ApplyPlay(lesson->m_offensivePlay);
        ApplyPlay(lesson->m_defensivePlay);
    }
    // Comes last, so that the script's Start event finds the state, the targets and a lesson's
    // plays in place.
    ProcessScript(eScriptEvent::Start);
}

// Each choice is cleared before it is applied, so one that is made while another is being handled
// is taken in the same step instead of being wiped. Net variables are received after that and
// before the script runs its Update.
void Game::FixedUpdate() {
    while (UiChoice != eUiChoice::None) ApplyUiChoice(std::exchange(UiChoice, eUiChoice::None));
    m_rules->ReceiveNetVariableSync();

    if (m_playState == ePlayState::EndOfGame) {
        // Once the game has ended, play no longer advances; a realtime match still keeps its clock
        // in step while the results wait to be submitted.
        if (IsRealtime()) m_state.SyncRealTime();
        CheckForSubmitResults();
    } else if (IsSimulation()) {
        UpdateSimulation();
    } else {
        UpdateHandoff();
        // Cleared before the players update, so danger has to be raised anew in each step and does
        // not linger.
        IsDanger = false;
        UpdatePlayers();
        UpdateBall();
        // The script runs after players and ball have moved, so it judges this step's positions,
        // and before the clock is updated. Listeners to the post-update event come last and see
        // the finished step.
        ProcessScript(eScriptEvent::Update);
        UpdateClock();
        m_onPostUpdate.Raise();
    }
}

void Game::ApplyUiChoice(eUiChoice choice) {
    switch (choice) {
        case eUiChoice::None: return;
        // The player's own choice may skip a running simulation; the automatic one below goes
        // straight to ending the down.
        case eUiChoice::EndDown: return CanSkipSimulationState() ? SkipSimulationState() : EndDown();
        case eUiChoice::EndDownAuto: return EndDown();
        // The timeout has to end before the punt is simulated.
        case eUiChoice::Punt: EndTimeout(); return StartSimulationPunt();
        case eUiChoice::FieldGoal: return SetupFieldGoal();
        case eUiChoice::OnePointConversion: return OnePointConversion();
        case eUiChoice::TwoPointConversion: return TwoPointConversion();
        case eUiChoice::FourthDown: return SetupNextDown();
        case eUiChoice::StartGame: return StartGame(InGameModeSetup::Current().m_gameplayMods.StartGameState);
        case eUiChoice::SetTutorialState: return StartGame(InGameModeSetup::Current().TutorialState);
        // No yards left to gain means a new set of downs: 0 or -3 gives a first down, 4 gives the
        // next down.
        case eUiChoice::ContinueDown: return YardsLeft() <= 0 ? SetupFirstDown() : SetupNextDown();
        case eUiChoice::Timeout: return CallTimeout();
    }
}

void Game::EndDown() {
    // The override is taken out before it is called, so it serves for one down only and may itself
    // install another for the next. When it returns true, the usual ending is left out.
    if (const Engine::Callback<> replacement = std::exchange(m_overrideEndDown, nullptr); replacement()) return;
    // A debug state forces a particular outcome; otherwise the script decides what follows the
    // down.
    switch (m_debugState) {
        case eDebugState::FirstDown: m_state.ScrimmageYards = 0; return SetupFirstDown();
        case eDebugState::Conversions: return ChangeState(ePlayState::ConversionChoice);
        case eDebugState::KickOff: return SetupKickoff();
        default: return ProcessScript(eScriptEvent::EndDown);
    }
}

float Game::ScrimmageMetres() const { return ScrimmageYards() * m_field->YardsToMetres(); }

float Game::TargetMetres() const { return TargetYards() * m_field->YardsToMetres(); }

Engine::Handle<Player> Game::GetPlayer(eRole role) const {
    // The first player with the role is returned, and a null handle if nobody has it, so callers
    // must check.
    const auto found = std::ranges::find_if(m_players, [role](const auto& player) { return player->Role == role; });
    return found == m_players.end() ? nullptr : *found;
}

bool Game::AnyPlayersOverlap(Engine::Vector3 center, float radius, const Player* omit) const {
    return std::ranges::any_of(m_players, [&](const Engine::Handle<Player>& handle) {
        const Player& player = *handle;
        // Squares are compared, which spares a root: with a radius of 2 the limit is 4. A player
        // exactly on the edge does not count.
        return &player != omit && Engine::SqrLength(player.GetTransform()->Position() - center) < radius * radius;
    });
}

void Game::SetMoveDir(Engine::Vector3 direction) {
    MoveDir = direction;
    // Marks the direction as given by hand, even when it is zero.
    IsManualMoving = true;
}

void Game::ProcessScript(eScriptEvent event) { m_rules->ProcessScript(event); }

void Game::ProcessScript(const std::string& customEventName) { m_rules->ProcessScript(customEventName); }

void Game::SyncNetVariable(std::string name, std::string stringValue, float floatValue) {
    m_rules->SyncNetVariable({std::move(name), std::move(stringValue), floatValue});
}

}  // namespace Brim
