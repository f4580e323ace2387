#pragma once

#include <string>
#include <vector>

#include "engine/render/TextureFormat.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
class Camera;
class Material;
class RenderTexture;
class StateMachine;
class Texture;
}  // namespace Engine

namespace Brim {

/// The colour format of the pictures that the reveals' cameras draw: half floats where the device can draw into them.
Engine::eTextureFormat GetRenderTextureFormat();

/// The pack ball, dressed in the pack's skin.
class DuelryPackBall final : public Engine::Component {
public:
    static void Describe(Engine::Type<DuelryPackBall>& type);
    /// The material goes on at once; its texture follows when the texture manager has it.
    void SetSkin(const std::string& skinName);

private:
    Engine::Ref<Engine::Material> m_material;
    Engine::Ref<Engine::Texture> m_defaultTex;
};

/// The 3D half of the ball-pass reveal: the ball's flight and the pack's opening, played by the pack's state machine,
/// and a scene card for each reward, which dissolves when its reward is revealed. A camera rig follows the row that
/// the reveal screen scrolls.
class RevealBallPassSceneController final : public Engine::Component {
public:
    static constexpr int MAX_CARDS_ON_SCREEN = 4;
    static constexpr const char* CARD_REVEAL_ANIM_NAME = "CardDisolve";

    static void Describe(Engine::Type<RevealBallPassSceneController>& type);

    void PrepareCardRevealAnimation(bool isGeneric);
    void InitCardRevealAnimation(int cardCount);
    void InitCameraScrolling(float initOffset);
    void UpdateCameraPosition(Engine::Vector2 anchoredPosition);
    Engine::Routine WaitForPackOpenAnimation();
    /// Copies the first scene card along the row for each reward beyond the cards that the scene holds.
    void InstantiateCardsOffscreen();
    Engine::Routine RevealCardSequence(int cardIndex);
    Engine::Routine RevealMultipleCardSequence(std::vector<int> cardIndices);
    bool AreAllCardsRevealed() const { return m_cardCount == m_cardRevealedCount; }
    void SetPackSkin(const std::string& skin);
    void AssignRenderTextureToCardCamera(const Engine::Ref<Engine::RenderTexture>& texture);

    int CardCount() const { return m_cardCount; }
    int CardRevealedCount() const { return m_cardRevealedCount; }
    const Engine::Handle<Engine::Transform>& CardParent() const { return m_cardParent; }

private:
    /// Plays the card's dissolve and shows what it turns into. False when there is no such card.
    bool StartDissolve(int cardIndex) const;
    bool IsDissolving(int cardIndex) const;

    Engine::Handle<Engine::Transform> m_cameraParent;
    float m_cameraMoveMultiplier = 1;
    Engine::Handle<DuelryPackBall> m_packBall;
    Engine::Handle<Engine::StateMachine> m_packFSM;
    Engine::Handle<Engine::Camera> m_cardCamera;
    Engine::Handle<Engine::Transform> m_cardParent;
    Engine::Vector3 m_cardSpacing{0};
    int m_cardCount = 0;
    int m_cardRevealedCount = 0;
    float m_initScrollOffset = 0;
};

/// The particle stages of the reveal, played by its own state machine.
class BallPassEffectsScreen final : public Engine::Component {
public:
    static void Describe(Engine::Type<BallPassEffectsScreen>& type);

    void OnExplosion();
    void OnBallLoop() { Send("ON_STAGE_2"); }
    void OnLandingEffects() { Send("ON_STAGE_3"); }
    void OnCardRevealsFinished() { Send("ON_STAGE_4"); }

private:
    void Send(const std::string& event) const;
    Engine::Routine WaitForExplosion();

    Engine::Handle<Engine::StateMachine> m_effectsFSM;
};

}  // namespace Brim
