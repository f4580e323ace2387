/*
 * Turns a held touch into a running direction for the game. Update() starts a move when a touch
 * lands and ends it on release, and in between Steer() reads the touch's offset from the pad. Play
 * state changes only update which kind of play the UI prefers.
 */
#include "game/match/controls/MoveControlArea.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/flow/Game.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {

ENGINE_REGISTER(MoveControlArea);

void MoveControlArea::Describe(Engine::Type<MoveControlArea>& type) {
    type.Base<ControlPad>()
        .Field("m_thumb", &MoveControlArea::m_thumb)
        .Field("m_maxThumbDistance", &MoveControlArea::m_maxThumbDistance);
}

void MoveControlArea::OnEnable() {
    const auto game = Game::Instance();
    if (!game) return;
    SetMoving(false);
    // The event reports later changes only, so the present state is passed in by hand.
    OnPlayStateChanged(game->LastPlayState(), game->PlayState());
    game->m_onPlayStateChanged.Add(this, &MoveControlArea::OnPlayStateChanged);
}

void MoveControlArea::OnDisable() {
    const auto game = Game::Instance();
    if (!game) return;
    game->CancelManualMove();
    game->m_onPlayStateChanged.Remove(this);
}

void MoveControlArea::OnPlayStateChanged(ePlayState, ePlayState newState) {
    const bool isSetPlay = newState == ePlayState::Prep || newState == ePlayState::Snap;
    m_dd->SetVariable("is_run_preferred", !isSetPlay || PlayManager::Instance()->LastOffensive->IsRunningPlay);
}

void MoveControlArea::Update() {
    // During Prep a move neither starts, steers nor ends; a release is noticed once that state is
    // over.
    if (Game::Instance()->PlayState() == ePlayState::Prep) return;
    if (m_isMoving ? !Touch().IsDown : Touch().IsDown && RunningEnabled) SetMoving(!m_isMoving);
    if (m_isMoving) Steer();
}

void MoveControlArea::SetMoving(bool isMoving) {
    m_isMoving = isMoving;
    m_dd->SetVariable("is_active", isMoving);
    if (isMoving) return MovePadTo(Touch().StartPosition);
    Game::Instance()->CancelManualMove();
    MovePadHome();
    if (m_thumb) m_thumb->SetPosition({PadPosition(), 0});
}

void MoveControlArea::Steer() {
    const Engine::Vector2 push = Touch().Position - PadPosition();
    const float travel = m_maxThumbDistance * PadScale();
    if (m_thumb) m_thumb->SetPosition({PadPosition() + Engine::ClampLength(push, travel), 0});
    // The dead zone scales with the pad: a travel of 25 at scale 2 is 50, so pushes up to 5 give
    // no new direction.
    if (Engine::Length(push) <= travel * DEADZONE_PERCENTAGE) return;

    Game& game = *Game::Instance();
    // Only the direction counts, not the length of the push. With a PlayDirection.z of -1, an
    // upward push becomes (0, 0, -1).
    game.SetMoveDir(Engine::Normalized(Engine::Vector3(push.x, 0, push.y)) * game.PlayDirection.z);
}

}  // namespace Brim
