/*
 * Starts the game and takes it through match setup to kick-off with nobody at the controls. One
 * routine awaits the boot, StartMatch and AfterKickOff in turn, so each stage begins only when the
 * one before has ended. StartMatch sends flow events with pauses between them, and keeps the two
 * clubs it draws in members, because it needs them again after the match has loaded.
 */
#include "game/devtools/boots/AutomatedTestBoot.h"

#include "game/devtools/boots/BootInPlace.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/app/GameManager.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/requests/MatchLogic.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr double SettlingTime = 2;  ///< Seconds.

void Send(const char* event) { KW::Frontend::FEFlowController::Instance()->SendFlowEvent(event); }

}  // namespace

void AutomatedTestBoot::Start() { StartRoutine(Run()); }

Routine AutomatedTestBoot::Run() {
    co_await BootInPlace(GetSceneObject()->GetScene()->Name());
    co_await StartMatch();
    co_await AfterKickOff();
}

Routine AutomatedTestBoot::StartMatch() {
    co_await WaitSeconds(SettlingTime);
    Send("ON_MODE_SELECT");
    // The free agents' value may come up, and both clubs may be the same.
    Random& random = Random::Shared();
    m_home = static_cast<BrimStructure::eTeam>(random.Range(0, BrimStructure::kNumClubs + 1));
    m_away = static_cast<BrimStructure::eTeam>(random.Range(0, BrimStructure::kNumClubs + 1));
    co_await WaitSeconds(SettlingTime);

    InGameModeSetup& setup = InGameModeSetup::Current();
    setup.InitMatch(eGameMode::NONE, m_home, m_away, "1UP", "2UP", 100, 100, true);
    Make<StartMatchLogic>()->Submit();
    // Into the match from whatever feature is open, as a mode's own screens go.
    KW::Frontend::FEFlowController::Instance()->PopAllDynamicFlowFsm();
    Send("ON_GAME");
    // The manager is fetched again on each check, as it may not exist yet. The state alone is not
    // enough: loading must have ended too.
    co_await WaitUntil([] {
        const auto manager = GameManager::Instance();
        return manager && manager->GameState() == eGameState::InGame && !manager->IsLoading();
    });
    co_await WaitSeconds(SettlingTime);

    // Hands over the same two clubs that InitMatch was given.
    setup.DebugSetTeams(m_home, m_away);
    setup.OverrideKits(TeamParams::eKitType::home, TeamParams::eKitType::away);
    // Each group of roles is generated twice, with only the first flag differing between the
    // calls.
    for (const std::vector<eRole>& roles : InGameModeSetup::ROLES_GROUPS) {
        setup.GenerateTeam(roles, true, 0, 0, false);
        setup.GenerateTeam(roles, false, 0, 0, false);
    }
    Send("ON_START");
    // The choice is set right after ON_START, and the kick-off waits a further two seconds.
    Game::Instance()->UiChoice = Game::eUiChoice::StartGame;
    co_await WaitSeconds(SettlingTime);
    Game::Instance()->StartKickOff();
}

}  // namespace Brim
