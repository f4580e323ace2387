/*
 * Turns a player's events into particle effects that are made once, in Awake, and then only played
 * and stopped. Grapples and tackles act directly on their events, while skids and exhaustion are
 * judged after each move, in OnPostMove. To spare idle players, that listener removes itself when
 * there is nothing to judge, and whatever may change this calls ListenToMoves again. A second
 * listener, OnPreUpdate, lasts only while the exhaustion has particles to keep on the body.
 */
#include "game/match/figure/effects/PlayerVFX.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/match/Ground.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {

using namespace Engine;

namespace {

void SetPlaying(ParticleSystem& effect, bool isWanted) {
    // An effect already in the wanted state is left alone, so this can be called after every move
    // without restarting it. Emission is what is compared: an effect that has stopped but still
    // shows its last particles can be started again.
    if (isWanted == effect.IsEmitting()) return;
    if (isWanted) {
        effect.Play();
    } else {
        effect.Stop();
    }
}

bool IsScore(ePlayState state) {
    return state == ePlayState::Touchdown || state == ePlayState::TwoPointConversionSuccess ||
           state == ePlayState::OvertimeSuccess;
}

}  // namespace

void PlayerVFX::Describe(Type<PlayerVFX>& type) {
    type.Field("m_skidRPrefab", &PlayerVFX::m_skidRPrefab)
        .Field("m_skidLPrefab", &PlayerVFX::m_skidLPrefab)
        .Field("m_grapplingPrefab", &PlayerVFX::m_grapplingPrefab)
        .Field("m_staminaPrefab", &PlayerVFX::m_staminaPrefab)
        .Field("m_collisionPrefab", &PlayerVFX::m_collisionPrefab)
        .Field("m_skeleRootPosition", &PlayerVFX::m_skeleRootPosition)
        .Field("m_groundOffset", &PlayerVFX::m_groundOffset)
        .Field("m_signatureGlow", &PlayerVFX::m_signatureGlow);
}

ENGINE_REGISTER(PlayerVFX);

void PlayerVFX::Awake() {
    m_player = GetComponent<Player>();
    m_player->m_onResetPlayer.Add(this, &PlayerVFX::OnResetPlayer);
    m_player->m_onGrabChange.Add(this, [this](bool isGrappling) { SetPlaying(*m_onGrappling, isGrappling); });
    m_player->m_onDive.Add(this, &PlayerVFX::OnDive);
    m_player->m_onPostThrown.Add(this, &PlayerVFX::CheckSignatureSeries);
    // What spends his breath: the carrier's running, and the specials, which tell of themselves first.
    m_player->m_onBallOwnershipChange.Add(this, [this](bool hasBall) {
        if (hasBall) ListenToMoves();
    });
    m_player->m_onBoostRun.Add(this, &PlayerVFX::ListenToMoves);
    m_player->m_onJuke.Add(this, [this](bool) { ListenToMoves(); });
    // Listens from the outset, so that the first move judges his state; the listener then drops
    // itself if he has no ball and is not out of breath.
    ListenToMoves();

    m_skidOnTurnR = Instantiate(m_skidRPrefab, GetTransform());
    m_skidOnTurnL = Instantiate(m_skidLPrefab, GetTransform());
    m_onGrappling = Instantiate(m_grapplingPrefab, GetTransform());
    m_onStaminaDepletion = Instantiate(m_staminaPrefab, GetTransform());
    m_onCollision = Instantiate(m_collisionPrefab, GetTransform());
    StopAll();
}

void PlayerVFX::Start() { Game::Instance()->m_onPlayStateChanged.Add(this, &PlayerVFX::OnPlayStateChanged); }

void PlayerVFX::PlaySwitchedEffects() {
    if (ShowSkid) m_skidOnTurnR->Play();
    if (ShowSkid) m_skidOnTurnL->Play();
    if (ShowGrapple) m_onGrappling->Play();
    if (ShowStamina) m_onStaminaDepletion->Play();
    if (ShowCollision) m_onCollision->Play();
    FollowWhilePlaying(*m_onStaminaDepletion);
    // An exhaustion started by hand needs the move listener too: it stops the effect after the
    // next move if he has stamina left.
    if (m_onStaminaDepletion->IsEmitting()) ListenToMoves();
}

void PlayerVFX::StopAll() {
    for (const Particles& effect : {m_skidOnTurnR, m_skidOnTurnL, m_onGrappling, m_onStaminaDepletion, m_onCollision})
        effect->Stop();
}

void PlayerVFX::OnResetPlayer(bool, bool) {
    StopAll();
    // The figure may have stood for another card in the last play.
    CheckSignatureSeries();
}

/// The exhaustion plays only once this has started it, and then follows his body until its last particle has gone.
void PlayerVFX::FollowWhilePlaying(ParticleSystem& effect) {
    // The flag keeps the listener from being added twice. An effect that is not playing is
    // refused, as OnPreUpdate would only remove itself again.
    if (m_followsBody || !effect.IsPlaying()) return;
    m_followsBody = true;
    // After the animation's, which takes the body's root motion first.
    m_player->m_onPreUpdate.Add(this, &PlayerVFX::OnPreUpdate);
}

void PlayerVFX::ListenToMoves() {
    // Many events call this, often while it is already listening; the exchange lets only the first
    // of them subscribe.
    if (std::exchange(m_listensToMoves, true)) return;
    m_player->m_onPostMove.Add(this, &PlayerVFX::OnPostMove);
}

void PlayerVFX::OnPreUpdate() {
    if (!m_onStaminaDepletion->IsPlaying()) {
        // Cleared along with the removal, or FollowWhilePlaying would take the listener to be
        // still there and the next exhaustion would not follow him.
        m_followsBody = false;
        return m_player->m_onPreUpdate.Remove(this, &PlayerVFX::OnPreUpdate);
    }
    m_onStaminaDepletion->GetTransform()->SetPosition(Flat(m_skeleRootPosition->Position()) +
                                                      Axis::Up * m_groundOffset);
}

void PlayerVFX::OnPostMove() {
    const Player& player = *m_player;
    if (player.HasBall) OnDirectionUpdated();
    ParticleSystem& exhaustion = *m_onStaminaDepletion;
    // Has to come before FollowWhilePlaying, which ignores an effect that is not yet playing. At a
    // stamina of 0 the effect runs until he recovers or a score is made; after a score he is still
    // listened to, since his stamina is not above 0.
    SetPlaying(exhaustion, player.Stamina <= 0 && !IsScore(Game::Instance()->PlayState()));
    FollowWhilePlaying(exhaustion);
    // Nothing here changes for a player without the ball who has his breath, until he gains it or spends it.
    if (!player.HasBall && player.Stamina > 0 && !exhaustion.IsEmitting()) {
        m_listensToMoves = false;
        m_player->m_onPostMove.Remove(this, &PlayerVFX::OnPostMove);
    }
}

void PlayerVFX::OnDive(float, Vector3, eDive dive, eSpecialPlayerType) {
    ListenToMoves();
    // Every dive may spend breath, but only being tackled shows the collision.
    if (dive != eDive::Tackled) return;
    CheckSignatureSeries();
    m_onCollision->Play();
}

void PlayerVFX::OnPlayStateChanged(ePlayState, ePlayState newState) {
    // Stops it at the score itself, without waiting for the next move; OnPostMove then keeps it
    // off while that state lasts.
    if (IsScore(newState)) m_onStaminaDepletion->Stop();
}

// Compares his facing with the oldest one of the last half second. If he faced 0 degrees at 10.0 s
// and faces 60 at 10.4 s, the difference of 60 exceeds 45 and a skid plays. By 10.6 s the first
// snapshot is 0.6 s old and is dropped, so a slow turn through the same angle leaves no skid.
void PlayerVFX::OnDirectionUpdated() {
    const float now = Time::LevelNow();
    const Vector3 forward = m_player->Forward();
    m_timeDirectionSnapshots.push_back({forward, now});
    // The snapshot just added has an age of 0 and survives this, so front() below has an entry
    // even after a long spell without the ball.
    std::erase_if(m_timeDirectionSnapshots,
                  [now](const TimeDirectionSnapshot& snapshot) { return now - snapshot.m_time > MAXIMUM_AGE; });

    const float angle = SignedAngle(forward, m_timeDirectionSnapshots.front().m_dir, Axis::Up);
    if (std::abs(angle) <= SHARP_TURN_MINIMUM_ANGLE) {
        SetPlaying(*m_skidOnTurnR, false);
        // A turn of exactly 45 degrees still counts as none. Beyond it, a new skid waits until
        // neither side is playing, so one turn does not set off both.
        SetPlaying(*m_skidOnTurnL, false);
    } else if (!m_skidOnTurnR->IsPlaying() && !m_skidOnTurnL->IsPlaying()) {
        (angle > 0 ? m_skidOnTurnR : m_skidOnTurnL)->Play();
    }
}

// Asked again at each reset, throw and tackle, since the card behind the figure can change while
// the figure stays.
void PlayerVFX::CheckSignatureSeries() {
    m_signatureGlow->SetEnabled(m_player->SpecialPlayerType() == eSpecialPlayerType::Signature);
}

}  // namespace Brim
