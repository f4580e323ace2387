/*
 * Runs a ball carrier's sprint effects off one yes or no, worked out anew in each frame by
 * ShouldBeActive. Switch acts only when that answer changes: it fetches or stops a pooled trail
 * and turns the two foot particle objects on or off. While the footsteps' switch is on, each
 * foot's height is also followed from frame to frame, to puff as it leaves the ground. The
 * component disables itself when there is nothing to watch, and gaining the ball enables it again.
 */
#include "game/match/figure/effects/FootstepTrail.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/pools/SceneObjectPoolController.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "game/match/Ground.h"
#include "game/match/ball/SpecialVisuals.h"
#include "game/match/figure/effects/SprintCameraShake.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using namespace Engine;

namespace {

Global<FootstepTrail::Switches> g_switches;

// Serves twice: as the band above a foot's lowest height that counts as being down, and as the
// greatest height at which a puff is placed.
constexpr float GROUND_MARGIN = 0.1f;
constexpr float MIN_FOOTSTEP_PACE = 0.5f;  // Of his running speed.
constexpr const char* LEGENDS_TRAIL = "trail_legends";

}  // namespace

void FootstepTrail::Describe(Type<FootstepTrail>& type) {
    type.Field("m_particlesLeftFootPrefab", &FootstepTrail::m_particlesLeftFootPrefab)
        .Field("m_particlesRightFootPrefab", &FootstepTrail::m_particlesRightFootPrefab)
        .Field("m_trailLegendsScreenEffect", &FootstepTrail::m_trailLegendsScreenEffect);
}

ENGINE_REGISTER(FootstepTrail);

FootstepTrail::Switches& FootstepTrail::Shared() { return *g_switches; }

void FootstepTrail::Awake() {
    m_player = GetComponent<Player>();
    m_player->m_onBallOwnershipChange.Add(this, [this](bool hasBall) {
        if (hasBall) SetEnabled(true);
    });
    m_left = MakeFoot("L_ball", m_particlesLeftFootPrefab);
    m_right = MakeFoot("R_ball", m_particlesRightFootPrefab);
}

FootstepTrail::Foot FootstepTrail::MakeFoot(const char* bone, const Particles& prefab) {
    return {KW::SceneObjectUtils::FindChildTransform(GetTransform(), bone, true), Instantiate(prefab, GetTransform())};
}

void FootstepTrail::Update() {
    if (Shared().IsFootstepEnabled) {
        UpdateFoot(m_left);
        UpdateFoot(m_right);
    }

    const bool isActive = ShouldBeActive();
    // The new answer is stored and the former one compared in one step, so Switch runs once for
    // each change. A developers' switch that is turned in mid-sprint therefore shows in the trail
    // only from the next change.
    if (std::exchange(m_isActive, isActive) != isActive) Switch(isActive);
    // Nothing here changes again before he has the ball, unless his feet are followed: until then it is disabled,
    // and so not updated in every frame.
    if (!isActive && !m_player->HasBall && !Shared().IsFootstepEnabled) SetEnabled(false);
}

void FootstepTrail::OnDisable() {
    // His figure may go back to its pool in mid-sprint, when a play is applied, and come out again for another player:
    // all is switched off now, so that his next sprint switches it on again.
    if (std::exchange(m_isActive, false)) Switch(false);
}

// The footsteps' switch has to be on already, or Update would disable the idle trails again.
void FootstepTrail::FollowAllFeet() {
    for (const Handle<FootstepTrail>& trail : SceneObject::FindAll<FootstepTrail>(true)) trail->SetEnabled(true);
}

// With the trail switched off, even a sprint that begins takes the stopping path. A stopped trail
// stays in m_trail, so the next sprint of the same style plays it again without going to the pool.
void FootstepTrail::Switch(bool isActive) {
    SetFootstepsActive(isActive && Shared().IsFootstepEnabled);
    if (isActive && Shared().IsTrailEnabled) return StartTrail();
    if (m_trail) m_trail->Stop();
    if (m_trailLegendsScreenEffect) m_trailLegendsScreenEffect->Stop();
}

void FootstepTrail::UpdateFoot(Foot& foot) {
    const Player& player = *m_player;
    const Vector3 pos = foot.m_transform->Position();
    if (pos.y <= foot.m_lastPos.y) {
        if (pos.y > foot.m_minHeight) foot.m_primed = true;
    } else if (foot.m_primed && foot.m_lastPos.y < foot.m_minHeight &&
               foot.m_particles->GetSceneObject()->ActiveSelf() &&
               Length(player.Velocity) > MIN_FOOTSTEP_PACE * player.Stats->RunSpeed() && !player.IsDiving()) {
        Puff(foot);
        foot.m_primed = false;
    }
    // Stored only after the tests, since both they and Puff need the position of the frame before,
    // which at the first rise is the lowest point of the step.
    foot.m_lastPos = pos;
    // The limit only ever sinks. It starts far too high to prime anything, and the first frame
    // brings it down to the foot's own height plus the margin.
    foot.m_minHeight = std::min(foot.m_minHeight, pos.y + GROUND_MARGIN);
}

// Places the puff where the foot was last down, with its height held between 0 and the margin:
// 0.14 becomes 0.1, and -0.02 becomes 0. The foot's own system is given the figure's yaw and the
// other systems below it the opposite, so 30 gives them -30.
void FootstepTrail::Puff(const Foot& foot) {
    const float yaw = GetTransform()->EulerAngles().y;
    foot.m_particles->GetTransform()->SetPosition(Flat(foot.m_lastPos) +
                                                  Axis::Up * Clamp(foot.m_lastPos.y, 0, GROUND_MARGIN));
    for (const Particles& system : foot.m_particles->GetComponentsInChildren<ParticleSystem>())
        system->startYaw = system == foot.m_particles ? yaw : -yaw;
    foot.m_particles->Play();
    m_isLeftFoot = !m_isLeftFoot;
}

bool FootstepTrail::ShouldBeActive() const {
    const Player& player = *m_player;
    if (!player.HasBall) return false;
    const Game& game = *Game::Instance();
    // A scorer keeps his trail after the touchdown for as long as he is still moving.
    const bool isRunningIn = game.PlayState() == ePlayState::Touchdown && !IsZero(player.Velocity);
    return (player.IsBoosted() || game.ShowParticles) && (game.IsPlayActive() || isRunningIn);
}

void FootstepTrail::SetFootstepsActive(bool isActive) {
    for (const Foot* foot : {&m_left, &m_right}) {
        if (!foot->m_particles) continue;  // Gone with the match's scene.
        // UpdateFoot reads this active flag, so a foot that is switched off is still followed but
        // does not puff.
        foot->m_particles->GetSceneObject()->SetActive(isActive);
        foot->m_particles->Clear();
    }
}

void FootstepTrail::StartTrail() {
    const std::string id = TrailId();
    if (id == LEGENDS_TRAIL && m_trailLegendsScreenEffect) m_trailLegendsScreenEffect->Play();
    // A change of style gives the old trail back first, which empties m_trail and so makes the
    // block below fetch the new one. If the pool yields nothing, m_trail stays empty and the next
    // sprint tries again.
    if (std::exchange(m_lastTrailType, id) != id) ReleaseParticles();
    if (!m_trail) {
        const Handle<SceneObject> trail = KW::SceneObjectPoolController::Instance()->Instantiate(id, {}, NoRotation);
        if (!trail) return;
        trail->GetTransform()->SetParent(GetTransform(), false);
        m_trail = trail->GetComponent<ParticleSystem>();
    }
    m_trail->Play();
}

// The tweaks' list comes before the card's type. A type whose visuals do not enable footsteps
// counts as None and gets the plain trail.
const char* FootstepTrail::TrailId() const {
    if (ShakesCameraWhenSprinting(*m_player)) return "trail_kelvash";
    const eSpecialPlayerType type = m_player->SpecialPlayerType();
    switch (VisualsOf(type).m_enableFootsteps ? type : eSpecialPlayerType::None) {
        case eSpecialPlayerType::Luminous: return "trail_lum";
        case eSpecialPlayerType::SnowMen: return "trail_winter";
        case eSpecialPlayerType::Orvane: return "trail_orvane";
        case eSpecialPlayerType::Legends: return LEGENDS_TRAIL;
        case eSpecialPlayerType::Signature: return "trail_signature";
        default: return "trail";
    }
}

// The member is emptied before the trail is handed back, so a second call does nothing and the
// next StartTrail fetches a fresh one.
void FootstepTrail::ReleaseParticles() {
    const Particles trail = std::exchange(m_trail, nullptr);
    if (!trail) return;
    trail->Stop();
    KW::SceneObjectPoolController::Instance()->Destroy(trail->GetSceneObject());
}

}  // namespace Brim
