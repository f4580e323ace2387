#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/ui/reveal/RevealItems.h"

namespace Engine {
class Camera;
class ContentSizeFitter;
class LinearLayoutGroup;
class RawImage;
class RectTransform;
class RenderTexture;
class ScrollView;
class StateMachine;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Opens a football, crate, sticker or box pack in its 3D part, drawn through the pack camera, and then reveals what
/// it held card by card: each card's effect plays through the card camera until the player taps it, or it reveals
/// itself after a while. The row slides on to the next card, and at the end the new cards may go into the lineup or
/// be sold; collecting saves the lineup and closes the reveal.
class RevealFootballPackScreen final : public Engine::Component,
                                       public KW::Frontend::IScreenActivatedHandler,
                                       public KW::Frontend::IFocusHandler,
                                       public KW::Frontend::IScreenDisabledHandler,
                                       public IRevealRewardPlayers,
                                       public IRevealCardPresser {
public:
    static void Describe(Engine::Type<RevealFootballPackScreen>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;

    void OnCardPressed(const Engine::Handle<PackRevealItemParent>& item) override;
    void OnCardPressDown(const Engine::Handle<PackRevealItemParent>& item);
    void OnCardPressUp(const Engine::Handle<PackRevealItemParent>& item);
    /// The card effect has played its intro, and waits for a tap.
    void OnCardIntroAnimationComplete();
    /// The card effect has come to the moment that shows the reward.
    void OnCardRevealItem();
    void OnRevealAll();
    void OnCollectClicked();
    void RefreshPlayers() override;
    /// Says why, and leaves the reveal once the player has read it; at once without a message.
    void CancelPackReveal(eBuyPackStatus status, const std::string& errorMessage);

    /// Every card has been revealed.
    bool Finished = false;
    /// A moment after that, the collect button may be pointed at.
    bool CanCollect = false;

    /// The slots of the row, in reward order.
    const std::vector<Engine::Handle<PackRevealItemParent>>& LoadedCards() const { return m_loadedCards; }

    float m_cardRevealTime = 7;              ///< Seconds without a tap before a card reveals itself.
    float m_postCardWaitDuration = 1;        ///< Seconds after a card has revealed.
    float m_postCardCameraMoveDuration = 2;  ///< Seconds the row takes to slide to the next card.
    float m_cardScaleOnPress = 1;
    float m_collectDelayTime = 1;  ///< Real seconds after the end before collecting is pointed at.

private:
    void Awake() override;
    void Update() override;

    Engine::Routine MainReveal();
    Engine::Routine IntroSound();
    Engine::Routine WaitForTextures();
    Engine::Routine CardSequence();
    Engine::Routine OpenPack();
    Engine::Routine WaitForRevealToSettle(int index);
    Engine::Routine ResetRowLayout();
    Engine::Routine SlideRowTo(float index);
    Engine::Routine EnableCollect();
    void PlaceRowAt(float index);
    float RowTargetX(float index) const;
    void BuildRow(const RewardsDefinition& reward);
    void ShowCardEffect(int index);
    void DestroyCardEffect();
    void FinishCardAnimations();
    void SendToListeners(const std::string& event) const;
    void StopPackSounds() const;
    Engine::Handle<PackRevealItemParent> NextUnrevealed() const;
    void RevealSlot(PackRevealItemParent& slot) const;

    // Scene references.
    Engine::Handle<Engine::RawImage> m_packRevealRawImage;
    Engine::Handle<Engine::Camera> m_packCamera;
    Engine::Handle<Engine::StateMachine> m_packFSM;
    std::vector<Engine::Handle<Engine::StateMachine>> m_onPackLoadedListenerFSMs;
    Engine::Handle<PackRevealItemParent> m_packRevealItemParent;
    Engine::Handle<Engine::RectTransform> m_content;
    Engine::Handle<Engine::LinearLayoutGroup> m_layoutGroup;
    Engine::Handle<Engine::ContentSizeFitter> m_sizeFitter;
    Engine::Handle<Engine::ScrollView> m_scrollRect;
    Engine::Handle<Engine::RawImage> m_cardEffectRawImage;
    Engine::Handle<Engine::Transform> m_cardEffectParent;
    Engine::Handle<Engine::Camera> m_cardCamera;
    Engine::Handle<Engine::SceneObject> m_cardRevealFlash;
    Engine::Handle<Engine::Transform> m_cardLayoutParent;
    Engine::Handle<Engine::SceneObject> m_cardLayer3D;
    Engine::Ref<Engine::SceneObject> m_defaultCardEffect;  ///< For a reward whose item brings no effect of its own.
    std::string m_packIntroSoundId;
    std::string m_packOpenSoundId;
    std::string m_packRumbleSoundId;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::vector<Engine::Handle<PackRevealItemParent>> m_loadedCards;
    Engine::Ref<Engine::RenderTexture> m_packTexture;
    Engine::Ref<Engine::RenderTexture> m_cardTexture;
    Engine::Handle<Engine::SceneObject> m_cardEffect;
    Engine::Handle<Engine::StateMachine> m_cardFSM;
    Engine::RoutineHandle m_mainReveal;
    Engine::RoutineHandle m_introSound;
    RewardsDefinition m_reward;
    float m_autoRevealTimer = 0;  ///< Seconds.
    bool m_isReadyToReveal = false;
};

}  // namespace Brim
