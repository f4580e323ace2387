/*
 * Forces the players' level of detail when the match passes between ordinary play and its scoring
 * scenes. Awake picks one level for each of the two from the device's performance class, and from
 * Start on the game's play state event drives the rest.
 */
#include "game/match/figure/PlayerLodManager.h"

#include "engine/core/Type.h"
#include "framework/core/device/DeviceSettings.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {

ENGINE_REGISTER(PlayerLodManager);

void PlayerLodManager::Awake() {
    const KW::eDevicePerformance performance = KW::DeviceSettings::CurrentPerformance();
    const bool isFast = performance == KW::eDevicePerformance::HIGH || performance == KW::eDevicePerformance::BEST;
    m_gameplayLod = isFast ? 2 : 3;
    m_cutsceneLod = isFast ? 0 : 1;
}

void PlayerLodManager::Start() {
    Game::Instance()->m_onPlayStateChanged.Add(this, &PlayerLodManager::OnPlayStateChanged);
}

void PlayerLodManager::OnPlayStateChanged(ePlayState, ePlayState newState) {
    const bool isCutscene = newState == ePlayState::Touchdown || newState == ePlayState::ConversionChoice ||
                            newState == ePlayState::TwoPointConversionSuccess;
    const eState state = isCutscene ? eState::Cutscenes : eState::Gameplay;
    // The first change gets through whatever it is, since m_state starts as None. Touchdown
    // followed by ConversionChoice stops here, so the ball holder is not looked up again between
    // them.
    if (std::exchange(m_state, state) == state) return;

    const Game& game = *Game::Instance();
    for (const PlayerHandle& player : game.Players())
        player->ForceLOD(isCutscene && player == game.BallHolder() ? m_cutsceneLod : m_gameplayLod);
}

}  // namespace Brim
