/*
 * Runs the 3D side of the reveal: it skins the ball, steps the pack through its opening, dissolves
 * scene cards and slides the camera rig along with the row. The controller drives the pack's state
 * machine with events and learns of its progress by polling its variables. InitCardRevealAnimation
 * has to set the card count before InstantiateCardsOffscreen uses it, and that method measures the
 * spacing from which UpdateCameraPosition takes its direction. The single and the grouped reveal
 * both update the count that AreAllCardsRevealed compares.
 */
#include "game/ui/reveal/RevealBallPassScene.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "framework/presentation/textures/TextureManager.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::TextureManager;

namespace {

/// Longest that the pack waits for its textures before it opens anyway.
constexpr float kTextureWaitSeconds = 7;

/// Turns its object towards a target. The ball-pass camera rig looks at the pack until the row starts to scroll.
class LookAtConstraint final : public Component {
public:
    static void Describe(Type<LookAtConstraint>& type) { type.Field("target", &LookAtConstraint::target); }

    Handle<Transform> target;

private:
    void LateUpdate() override {
        if (!target) return;
        const Vector3 toTarget = target->Position() - GetTransform()->Position();
        // A target at the same spot gives no direction to look in, so the object keeps the
        // rotation it has.
        if (Length(toTarget) > 1e-5f) GetTransform()->SetRotation(LookRotation(toTarget, Axis::Up));
    }
};

Handle<ClipPlayer> CardAnimation(const Handle<Transform>& card) {
    return card ? card->GetComponent<ClipPlayer>() : nullptr;
}

}  // namespace

eTextureFormat GetRenderTextureFormat() {
    return RenderTexture::Supports(eTextureFormat::RGBAHalf) ? eTextureFormat::RGBAHalf : eTextureFormat::RGBA32;
}

ENGINE_REGISTER(DuelryPackBall);
ENGINE_REGISTER(RevealBallPassSceneController);
ENGINE_REGISTER(BallPassEffectsScreen);
ENGINE_REGISTER(LookAtConstraint);

void DuelryPackBall::Describe(Type<DuelryPackBall>& type) {
    type.Field("m_material", &DuelryPackBall::m_material).Field("m_defaultTex", &DuelryPackBall::m_defaultTex);
}

void DuelryPackBall::SetSkin(const std::string& skinName) {
    const auto onLoaded = [this](const Ref<TextureManager::ManagedTexture>& loaded) {
        const Ref<Texture> texture = loaded ? loaded->Texture : nullptr;
        // A failed load and a result without a texture both put m_defaultTex on, so the ball
        // doesn't keep the last skin's picture.
        if (m_material) m_material->SetMainTexture(texture ? texture : m_defaultTex);
    };
    TextureManager::Instance()->Load("Packs/Images/" + skinName + "_d", {}, false, {this, onLoaded});
    // The children share the one m_material, so the single SetMainTexture call in the callback
    // changes them together. Only direct children are visited; a renderer deeper down keeps its
    // own material.
    for (int child = 0; child < GetTransform()->ChildCount(); ++child) {
        if (const auto renderer = GetTransform()->GetChild(child)->GetComponent<Renderer>())
            renderer->SetSharedMaterial(m_material);
    }
}

void RevealBallPassSceneController::Describe(Type<RevealBallPassSceneController>& type) {
    type.Field("m_cameraParent", &RevealBallPassSceneController::m_cameraParent)
        .Field("m_cameraMoveMultiplier", &RevealBallPassSceneController::m_cameraMoveMultiplier)
        .Field("m_packBall", &RevealBallPassSceneController::m_packBall)
        .Field("m_packFSM", &RevealBallPassSceneController::m_packFSM)
        .Field("m_cardCamera", &RevealBallPassSceneController::m_cardCamera)
        .Field("m_cardParent", &RevealBallPassSceneController::m_cardParent);
}

void RevealBallPassSceneController::PrepareCardRevealAnimation(bool isGeneric) {
    m_packFSM->SendEvent(isGeneric ? "ON_GENERIC" : "ON_PACK");
}

void RevealBallPassSceneController::InitCardRevealAnimation(int cardCount) {
    m_cardCount = cardCount;
    m_cardRevealedCount = 0;
    // Only the animation name is clamped: 6 rewards play "Cards4" and 0 play "Cards1", while
    // m_cardCount keeps the real number for the copies and the completion check.
    m_packFSM->Variables().Set("card_animation", Format("Cards{0}", std::clamp(cardCount, 1, MAX_CARDS_ON_SCREEN)));
}

void RevealBallPassSceneController::InitCameraScrolling(float initOffset) {
    m_initScrollOffset = initOffset;
    for (const Handle<LookAtConstraint>& constraint : m_cameraParent->GetComponentsInChildren<LookAtConstraint>(true))
        constraint->SetEnabled(false);
}

// The rig moves against the row: with a start offset of 0, a multiplier of 0.01 and the row
// scrolled to x = -300, it sits 3 units along the card direction. Until the spacing is measured
// the direction is zero and the rig goes to its local origin.
void RevealBallPassSceneController::UpdateCameraPosition(Vector2 anchoredPosition) {
    const Vector3 direction = Length(m_cardSpacing) > 1e-5f ? m_cardSpacing / Length(m_cardSpacing) : Vector3(0);
    m_cameraParent->SetLocalPosition(direction * ((m_initScrollOffset - anchoredPosition.x) * m_cameraMoveMultiplier));
}

Routine RevealBallPassSceneController::WaitForPackOpenAnimation() {
    while (!m_packFSM->Variables().Get("is_intro_animation_done").ToBool()) co_await NextFrame();
    // The limit counts from the end of the intro, so a long intro takes nothing from the time for
    // the textures.
    const float deadline = Time::Now() + kTextureWaitSeconds;
    while (TextureManager::Instance()->IsBusy() && Time::Now() < deadline) co_await NextFrame();
    // Sent whether the textures arrived or the time ran out, so a slow load can't hold the pack
    // shut.
    m_packFSM->SendEvent("ON_PACK_LOADED");
    while (!m_packFSM->Variables().Get("is_open_animation_done").ToBool()) co_await NextFrame();
}

void RevealBallPassSceneController::InstantiateCardsOffscreen() {
    const int builtIn = m_cameraParent->ChildCount();
    // Fewer than two give no step to measure, and exactly one would divide by zero below.
    if (builtIn < 2 || m_cardParent->ChildCount() < builtIn) return;
    const Handle<Transform> first = m_cardParent->GetChild(0);
    m_cardSpacing = (m_cardParent->GetChild(builtIn - 1)->Position() - first->Position()) / float(builtIn - 1);
    if (m_cardCount <= MAX_CARDS_ON_SCREEN) return;
    // The screen centres its longer row, so the row of cards moves back by half of what it gains.
    m_cardParent->SetPosition(m_cardParent->Position() -
                              m_cardSpacing * (static_cast<float>(m_cardCount - MAX_CARDS_ON_SCREEN) / 2));
    // The first card's position is read after the row has moved, so the copies line up with the
    // shifted cards. With 6 rewards, indices 4 and 5 are added as "Card05" and "Card06".
    for (int index = MAX_CARDS_ON_SCREEN; index < m_cardCount; ++index) {
        const Handle<SceneObject> card =
            Instantiate(first->GetSceneObject(), m_cardParent,
                        Placement{first->Position() + m_cardSpacing * float(index), first->Rotation()});
        card->SetName(Format("Card{0:00}", index + 1));
    }
}

bool RevealBallPassSceneController::StartDissolve(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= m_cardParent->ChildCount()) return false;
    const Handle<Transform> card = m_cardParent->GetChild(cardIndex);
    if (const auto animation = CardAnimation(card)) animation->Play(CARD_REVEAL_ANIM_NAME);
    if (card->ChildCount() > 1) card->GetChild(1)->GetSceneObject()->SetActive(true);
    return true;
}

bool RevealBallPassSceneController::IsDissolving(int cardIndex) const {
    if (cardIndex < 0 || cardIndex >= m_cardParent->ChildCount()) return false;
    const auto animation = CardAnimation(m_cardParent->GetChild(cardIndex));
    return animation && animation->IsPlaying(CARD_REVEAL_ANIM_NAME);
}

Routine RevealBallPassSceneController::RevealCardSequence(int cardIndex) {
    if (StartDissolve(cardIndex)) {
        while (IsDissolving(cardIndex)) co_await NextFrame();
    }
    // Counted even when the scene has no card at this index; otherwise AreAllCardsRevealed would
    // stay false after the last reward.
    ++m_cardRevealedCount;
}

Routine RevealBallPassSceneController::RevealMultipleCardSequence(std::vector<int> cardIndices) {
    for (const int index : cardIndices) StartDissolve(index);
    while (std::ranges::any_of(cardIndices, [this](int index) { return IsDissolving(index); })) co_await NextFrame();
    // Set outright, not added to, because the indices passed in may leave out cards that were
    // opened earlier.
    m_cardRevealedCount = m_cardCount;
}

void RevealBallPassSceneController::SetPackSkin(const std::string& skin) { m_packBall->SetSkin(skin); }

void RevealBallPassSceneController::AssignRenderTextureToCardCamera(const Ref<RenderTexture>& texture) {
    m_cardCamera->targetTexture = texture;
}

void BallPassEffectsScreen::Describe(Type<BallPassEffectsScreen>& type) {
    type.Field("m_effectsFSM", &BallPassEffectsScreen::m_effectsFSM);
}

void BallPassEffectsScreen::OnExplosion() { StartRoutine(WaitForExplosion()); }

// Unlike the later stages, this one waits for the state machine to be active before it sends its
// event.
Routine BallPassEffectsScreen::WaitForExplosion() {
    while (!m_effectsFSM || !m_effectsFSM->IsActiveAndEnabled()) co_await NextFrame();
    Send("ON_STAGE_1");
}

void BallPassEffectsScreen::Send(const std::string& event) const {
    if (m_effectsFSM) m_effectsFSM->SendEvent(event);
}

}  // namespace Brim
