#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/passes/RewardRoadPass.h"

namespace KW::Frontend {
class UIDataDictionary;
class UIBasePopulator;
}  // namespace KW::Frontend

namespace Engine {
class Transform;
}

namespace Brim {

class IPassPanelOwner;

/// One pass as a scrolling list of its tiers, last tier first: where the player is on it, the next milestone when it is
/// out of sight, and the bonus for points past the road's end. The tiers' own widgets collect them.
class PassScreenRewards : public Engine::Component {
public:
    static void Describe(Engine::Type<PassScreenRewards>& type);

    /// Subscribe and unsubscribe the markers to the list's scrolling; the owning screen calls them.
    void OnScreenActivated();
    void OnScreenDisabled();
    void OnScreenClose();

    void OnOffscreenMilestoneButton();
    void OnOffscreenActiveTierButton();
    void OnCollectBonusRewardButton();
    void OnBonusRewardPreviewButton();

    /// A tier beyond the last one in view that advertises a milestone.
    bool ShouldHighlightReward(const PassTier& tier, int lastVisibleIndex) const;

protected:
    /// The panel may sit on a tab that has never been shown, so it finds its parts when first used.
    void Bind();
    void Refresh(Engine::Ref<RewardRoadPass> pass, bool hasUncollectedBonusReward);
    Engine::Handle<KW::Frontend::UIDataDictionary> Variables() const { return m_dd; }

    virtual bool ShouldShowCollect(bool showCollect) const = 0;
    virtual int GetShowProgressIndex(int index) const = 0;
    virtual bool IsShowActiveTierOffscreen(int activeTier) const;
    virtual int GetActiveTierScrollIndex() const;
    virtual void SetForeground() {}
    virtual void SetBackground() {}
    virtual bool TryGetBonusReward(int& points, RewardsDefinition& rewards) = 0;
    virtual int GetAvailableBonusPoints() const = 0;
    virtual bool IsPremiumEnabled() const = 0;
    virtual bool IsPremiumUser() const = 0;

    Engine::Handle<IPassPanelOwner> m_owner;
    Engine::Ref<RewardRoadPass> m_pass;

private:
    Engine::Routine Populate();
    void RefreshRewardBonus(bool hasUncollectedBonusReward);
    void MarkProgressTier();
    void OnItemVisibilityChanged(Engine::Handle<Engine::Transform>, Engine::Value);
    void OnScrolled(Engine::Vector2) { UpdateMarkers(); }
    void UpdateMarkers();
    /// Floats the milestone's reward over its button while the milestone is out of view.
    void PinMilestoneReward(const Engine::Ref<PassTier>& milestone);
    bool VisibleTiersHoldMilestone() const;
    void ScrollToPosition(int position);
    Engine::Routine ScrollToElement(int position);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
    std::vector<int> m_activeRewardIndices;
    Engine::Ref<PassTier> m_currentMilestone;
    Engine::Ref<PassTier> m_pinnedMilestone;
    Engine::Handle<Engine::Transform> m_milestoneRewardSpot;  ///< Where that reward floats; none for no float.
    int m_lastMilestoneIndex = -1;
    std::optional<int> m_scrollIndex;
    Engine::RoutineHandle m_populateRoutine;
    Engine::RoutineHandle m_scrollRoutine;
    float m_scrollSpeed = 4;  ///< List widths a second.
};

/// The current program's pass: the free road, the premium road once bought, and the bonus.
class ProgramScreenRewards final : public PassScreenRewards {
public:
    static void Describe(Engine::Type<ProgramScreenRewards>& type);

    void Refresh();
    /// The pass's first-time presentation, which its lesson asks for.
    void ShowFirstTimeAnim();
    void OnPurchaseBattlePassButton();
    void OnBattlePassInfoButton();

private:
    bool ShouldShowCollect(bool showCollect) const override { return !showCollect; }
    int GetShowProgressIndex(int index) const override { return std::max(index - 2, 0); }
    void SetForeground() override;
    void SetBackground() override;
    bool TryGetBonusReward(int& points, RewardsDefinition& rewards) override;
    int GetAvailableBonusPoints() const override;
    bool IsPremiumEnabled() const override;
    bool IsPremiumUser() const override;
};

/// The new players' pass: a free road only.
class FtueScreenRewards final : public PassScreenRewards {
public:
    static void Describe(Engine::Type<FtueScreenRewards>& type);

    void Refresh();

    /// While its lesson explains the pass, the list opens on the final reward.
    bool ForceFocusOnFinalReward = false;

private:
    bool ShouldShowCollect(bool showCollect) const override { return showCollect; }
    int GetShowProgressIndex(int index) const override { return index; }
    bool IsShowActiveTierOffscreen(int activeTier) const override;
    int GetActiveTierScrollIndex() const override;
    bool TryGetBonusReward(int& points, RewardsDefinition& rewards) override;
    int GetAvailableBonusPoints() const override { return -1; }
    bool IsPremiumEnabled() const override { return false; }
    bool IsPremiumUser() const override { return false; }
};

}  // namespace Brim
