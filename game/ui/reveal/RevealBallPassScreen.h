#pragma once

#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/ui/reveal/RevealItems.h"

namespace Engine {
class HorizontalLayoutGroup;
class RawImage;
class RectTransform;
class RenderTexture;
class Scene;
class ScrollView;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PackData;
class RevealBallPassSceneController;

/// Reveals a ball-pass or generic pack in front of its 3D scene, which the reveal flow loads once the screen is up. The
/// player taps the row's cards one by one, or reveals them all; a pack of five or more scrolls the row, and the scene's
/// camera with it. At the end the new cards may go into the lineup or be sold, and collecting closes the reveal.
class RevealBallPassScreen final : public Engine::Component,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IFocusHandler,
                                   public KW::Frontend::IScreenDisabledHandler,
                                   public IRevealRewardPlayers,
                                   public IRevealCardPresser {
public:
    ENGINE_ENUM(eAnimationState, Explosion, BallPass, BallLanding, ShowCards);
    ENGINE_ENUM(eScrollState, ScrollRect, CardGroup);

    static void Describe(Engine::Type<RevealBallPassScreen>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;

    eAnimationState AnimationState() const { return m_animationState; }
    void SetAnimationState(eAnimationState state);
    bool IsGeneric() const;

    void OnCardPressed(const Engine::Handle<PackRevealItemParent>& item) override;
    void OnRevealAll();
    void OnCollectClicked();
    void RefreshPlayers() override;
    /// Only while the screen is active: says why, and leaves the reveal once the player has read it.
    void CancelPackReveal(eBuyPackStatus status, const std::string& errorMessage);

    /// The slots of the row, in reward order.
    const std::vector<Engine::Handle<PackRevealItemParent>>& LoadedCards() const { return m_loadedCards; }
    const Engine::Handle<RevealBallPassSceneController>& SceneController() const { return m_sceneController; }

    float m_initialCardRevealTime = 5;     ///< Seconds before the first card reveals itself.
    float m_subsequentCardRevealTime = 2;  ///< Seconds before each later card does, in a long pack.
    float m_scrollTime = 0.5f;             ///< Seconds of scrolling a card.
    float m_maxScrollTime = 2;             ///< Seconds, for any one scroll.
    float m_scrollRevealAllTimer = 2;      ///< Seconds a card still hidden when all are revealed at once.
    float m_waitAfterRevealTime = 2;       ///< Seconds after a reveal before a long pack scrolls on.
    float m_minimumExplosionTime = 0.1f;   ///< Seconds.
    float m_minimumBallPassTime = 4;       ///< Seconds.
    float m_minimumBallLandingTime = 1;    ///< Seconds.
    Engine::Curve m_scrollingCurve;

private:
    void Awake() override;
    void Update() override;

    Engine::Routine Activate();
    void OnSceneLoaded(const Engine::Handle<Engine::Scene>& scene);
    void CreateRenderTexture();
    Engine::Routine MinimumTimeWait(float minimumTime);
    Engine::Routine AnimationFlow();
    Engine::Routine BallPassTransition();
    Engine::Routine LandingTransition();
    Engine::Routine PackRevealSequence(RewardsDefinition reward);
    Engine::Routine BuildRow(RewardsDefinition reward);
    Engine::Routine RevealGenericCards();
    Engine::Routine ScrollToCard(int index, float time);
    void RestartScroll(int index, float time);
    void RestartAutoReveal(bool isFirstCard);
    Engine::Routine AutoReveal(bool isFirstCard);
    Engine::Routine OpenCard(Engine::Handle<PackRevealItemParent> item);
    Engine::Routine RevealAll();
    Engine::Routine OnCardRevealsFinished();
    void RevealSlot(PackRevealItemParent& slot) const;
    void UpdateRevealedCount() const;
    int IndexOf(const Engine::Handle<PackRevealItemParent>& item) const;
    Engine::Handle<PackRevealItemParent> NextUnrevealed() const;
    void OnScrolled(Engine::Vector2 position);
    Engine::Handle<class BallPassEffectsScreen> Effects() const;
    void PlaySound(const std::string& sound) const;

    // Scene references.
    Engine::Handle<PackRevealItemParent> m_revealItemParentTemplate;
    Engine::Handle<Engine::RectTransform> m_content;
    Engine::Handle<Engine::HorizontalLayoutGroup> m_cardLayoutGroup;
    Engine::Handle<Engine::RawImage> m_cardEffectRawImage;
    Engine::Handle<Engine::ScrollView> m_scrollRect;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::vector<Engine::Handle<PackRevealItemParent>> m_loadedCards;
    Engine::Ref<Engine::RenderTexture> m_renderTexture;
    Engine::Handle<RevealBallPassSceneController> m_sceneController;
    bool m_isScreenActive = false;
    bool m_canTransition = false;
    RewardsDefinition m_reward;
    Engine::Ref<PackData> m_packData;
    eAnimationState m_animationState = eAnimationState::Explosion;
    Engine::RoutineHandle m_autoReveal;
    Engine::RoutineHandle m_scroll;
    Engine::Vector3 m_cardGroupLastPosition{0};
    eScrollState m_scrollState = eScrollState::CardGroup;
};

}  // namespace Brim
