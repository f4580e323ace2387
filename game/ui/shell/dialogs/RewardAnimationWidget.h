#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// On the root of each asset in Frontend/RewardAnimations/, which deactivates itself when it has played.
class RewardItemAnimation {
public:
    virtual void Init(const RewardsDefinition::Item& item) = 0;

protected:
    ~RewardItemAnimation() = default;
};

/// Presents rewards one by one, and then all together. Its "state" is Busy, AnimatingRewards or Overview.
class RewardAnimationWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<RewardAnimationWidget>& type);

    /// Forgets the rewards, and waits.
    void Init();
    /// Starts the sequence afresh, now or when the widget is next enabled.
    void Init(const RewardsDefinition& rewards);
    /// Starts nothing: the items are for a sequence that is waiting, or for the next enabling.
    void Init(const std::vector<RewardsDefinition::Item>& items) { m_rewardItems = items; }

    void SkipReveal() { m_skip = true; }
    void OnFinishClicked();

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    void Restart();
    void Stop();
    Engine::Routine PresentRewards();
    Engine::Routine Animate(RewardsDefinition::Item item);
    void DestroyAnimation();
    void SetState(const char* state) const;

    std::optional<std::vector<RewardsDefinition::Item>> m_rewardItems;
    bool m_skip = false;
    Engine::Handle<Engine::SceneObject> m_animation;
};

}  // namespace Brim
