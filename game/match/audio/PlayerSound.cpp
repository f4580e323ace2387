/*
 * Subscribes to four events of the player on the same object and plays a sound for each. The
 * sprint is the one with state: OnBoostRun starts the loop and marks it as this player's, and
 * EndSprint, reached from the routine or from disabling, stops it.
 */
#include "game/match/audio/PlayerSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/stadium/CrowdManager.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Audio::SoundManager2D;

constexpr const char* kSprintLoop = "SprintLoop";
/// Metres from the ball over which a grunt loses a whole unit of volume.
constexpr float kGruntFalloff = 50;

}  // namespace

ENGINE_REGISTER(PlayerSound);

void PlayerSound::Start() {
    m_player = GetComponent<Player>();
    m_player->m_onDive.Add(this, &PlayerSound::OnTackled);
    m_player->m_onJuke.Add(this, &PlayerSound::OnJuke);
    m_player->m_onBoostRun.Add(this, &PlayerSound::OnBoostRun);
    m_player->m_onGrabChange.Add(this, &PlayerSound::OnGrab);
}

void PlayerSound::OnTackled(float speed, Vector3 dir, eDive diveType, eSpecialPlayerType) {
    // Played for a special knock-down whether or not this player has the ball; what follows is for
    // a tackled ball holder.
    if (IsSpecialKnockDown(diveType)) SoundManager2D::Play("Pow");
    if (diveType != eDive::Tackled || Game::Instance()->BallHolder() != m_player) return;
    SoundManager2D::Play(m_player->Role == eRole::qb ? "Sacked" : "Tackled");
    SoundManager2D::Play("BallHit");
    if (const auto crowd = CrowdManager::Instance()) crowd->OnTackled(diveType, m_player);
}

void PlayerSound::OnJuke(bool) { SoundManager2D::Play("Juke"); }

void PlayerSound::OnBoostRun() {
    const auto sounds = SoundManager2D::Instance();
    // The loop is shared by all players, so a second sprinter gets neither sound while it is
    // playing.
    if (!sounds || sounds->IsPlaying(kSprintLoop) || m_player->Stamina <= 0) return;
    sounds->PlaySound("SprintActivate");
    sounds->PlaySound(kSprintLoop, false, true);
    m_isSprinting = true;
    StartRoutine(OnBoostLoop());
}

Routine PlayerSound::OnBoostLoop() {
    while (m_player->IsBoosted()) co_await NextFrame();
    EndSprint();
}

void PlayerSound::EndSprint() {
    // The exchange clears the mark as it reads it, so a second call does nothing, and a player who
    // did not start the loop cannot cut off another's.
    if (std::exchange(m_isSprinting, false) && SoundManager2D::Instance())
        SoundManager2D::Instance()->StopSound(kSprintLoop);
}

void PlayerSound::OnGrab(bool startingGrab) {
    const auto sounds = SoundManager2D::Instance();
    if (!sounds || !startingGrab || !m_player->IsPlayerTeam()) return;
    if (const auto grunt = sounds->PlaySound("Grunt", false, false, true)) {
        const float distance = Distance(m_player->Position(), Game::Instance()->m_ball->Position());
        // A grunt 10 metres from the ball loses 10 / 50 = 0.2 of its volume.
        grunt->SetVolume(grunt->Volume() - distance / kGruntFalloff);
    }
}

}  // namespace Brim
