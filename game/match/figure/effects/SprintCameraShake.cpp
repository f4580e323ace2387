/*
 * Pushes one camera shake for each sprint of a player whose card the client tweaks list. The boost
 * event starts it and enables the component; Update then watches the boost and, when it ends,
 * clears the flag and disables the component, which allows the next shake.
 */
#include "game/match/figure/effects/SprintCameraShake.h"

#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/cameras/CameraEffects.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

constexpr const char* SHAKE_CAMERA = "SprintShake";

}  // namespace

bool ShakesCameraWhenSprinting(const Player& player) {
    return std::ranges::count(ClientTweakParams::Instance()->m_ingameTweaks.m_sprintShakePlayerDefs,
                              player.Stats->m_defId) > 0;
}

ENGINE_REGISTER(SprintCameraShake);

void SprintCameraShake::Awake() {
    m_player = GetComponent<Player>();
    m_player->m_onBoostRun.Add(this, &SprintCameraShake::OnBoostRun);
    // Enabled, and so updated in each frame, only while a shake lasts.
    SetEnabled(false);
}

void SprintCameraShake::Update() {
    m_shakeActive = m_player->IsBoosted();
    if (!m_shakeActive) SetEnabled(false);
}

void SprintCameraShake::OnBoostRun() {
    // A boost event that comes while the sprint still lasts is ignored.
    if (m_shakeActive || !ShakesCameraWhenSprinting(*m_player)) return;
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    cameras->GetCamera(SHAKE_CAMERA)->GetComponent<ShakeCamera>()->ScaleFactor =
        ClientTweakParams::Instance()->m_ingameTweaks.m_sprintShakeScale;
    // Taken off before it is pushed, so that a shake left from an earlier sprint does not stay
    // beside the new one.
    cameras->RemoveCameraEffect(SHAKE_CAMERA);
    cameras->PushCameraEffect(SHAKE_CAMERA);
    m_shakeActive = true;
    SetEnabled(true);
}

}  // namespace Brim
