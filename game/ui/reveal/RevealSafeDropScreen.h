#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/ResourceType.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class StateMachine;
}  // namespace Engine

namespace Brim {

/// One crate for a range of amounts of a resource: from MinRequired up to the next entry's.
struct RevealSafeDropAmountParam {
    ENGINE_ENUM(eCrateSize, Small, Medium, Large);

    static void Describe(Engine::Type<RevealSafeDropAmountParam>& type);

    std::string m_itemModelPath;  ///< Of the model that comes out of the crate.
    int MinRequired = 0;
    std::string OverflowSoundId;
    eCrateSize CrateSize = eCrateSize::Small;
};

/// The crates of one resource.
struct RevealSafeDropParam {
    static void Describe(Engine::Type<RevealSafeDropParam>& type);

    eResourceType ResourceType = eResourceType::credits;
    std::vector<RevealSafeDropAmountParam> AmountParams;
};

/// Shows a bought bundle of a resource as a crate that drops and bursts open, in a scene of its own drawn into a
/// picture; the crate's size and sound follow the amount. At the end it fades to black and hands over to the rewards
/// screen.
class RevealSafeDropScreen final : public Engine::Component,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IScreenDisabledHandler {
public:
    static constexpr const char* SCREEN_NAME = "RevealSafeDropScreen";

    static void Describe(Engine::Type<RevealSafeDropScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    /// The reveal scene's last act.
    void OnRevealComplete();

    /// The entry for the item's amount of its resource, or else of credits; none when neither has one that fits.
    std::optional<RevealSafeDropAmountParam> GetRevealItemParam(const RewardsDefinition::Item& item) const;

    std::vector<RevealSafeDropParam> m_revealItemParams;

private:
    Engine::Routine ScreenActivated();
    Engine::Routine FadeScreen(Engine::Color startColor, Engine::Color endColor, float duration);
    void InstantiateRevealAnimation();
    void DisplayRewardScreen();
    Engine::Routine DisplayRewardScreenAfterFade();

    Engine::Handle<Engine::RawImage> m_revealRenderImage;
    Engine::Handle<Engine::Transform> m_revealParent;
    Engine::Ref<Engine::SceneObject> m_revealPrefab;
    Engine::Handle<Engine::Image> m_fadeImage;
    float m_fadeInDuration = 0.3f;   ///< Seconds.
    float m_fadeOutDuration = 0.4f;  ///< Seconds.

    Engine::Handle<Engine::SceneObject> m_reveal;
    Engine::Handle<Engine::StateMachine> m_revealFSM;
    Engine::Ref<Engine::SceneObject> m_lastPrefab;
    Engine::Ref<Engine::RenderTexture> m_renderTexture;
    RewardsDefinition m_reward;
};

}  // namespace Brim
