#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"

namespace Engine {
class RectTransform;
}

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class LerpingScrollRect;

/// One stadium's card in the carousel: what it costs, its trophies and rewards, and its play and collect buttons.
class StadiumsModeNodeItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<StadiumsModeNodeItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnPlayClicked();
    void OnCollectRewardsClicked();
    /// A tap on the card brings it to the middle of the carousel.
    void OnCardClicked() const;
    /// The dictionary of the card's trophy bar group, wherever it sits in the card.
    Engine::Handle<KW::Frontend::UIDataDictionary> ProgressGroupDictionary() const;

    std::string m_stadiumId;
    Engine::Ref<PlayerStadiumsModeData::StadiumData> m_stadiumData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<Engine::Transform> m_scalePivotTransform;
    /// Run by the play button instead of starting a match, while set.
    std::function<void()> OverridePlayAction;

private:
    void Awake() override;
    void OnDisable() override;
    Engine::Routine CollectCompletionRewards();

    bool m_isBusy = false;  ///< A collection is in flight.
};

/// The ladder of stadiums as a row of cards that snaps one into the centre, on the hub. It marks the player's current
/// stadium, plays unlocks, points back to the current stadium from afar, and says how many trophies the next one needs.
class StadiumsModeScreen final : public Engine::Component,
                                 public KW::Frontend::IScreenActivatedHandler,
                                 public KW::Frontend::IScreenDisabledHandler,
                                 public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<StadiumsModeScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool initial) override;

    void OnPreviousClicked();
    void OnNextClicked();
    /// 1 is previous, -1 next.
    void SwipeSelector(int direction);
    void OnStadiumItemClicked(const std::string& stadiumId);
    void OnStadiumPromptClicked();

    Engine::Handle<StadiumsModeNodeItem> GetStadiumNodeItem(const std::string& stadiumId) const;
    void UnlockStadiums();
    void UnlockSpecificStadium(const std::string& stadiumId);
    void FocusStadiumImmediate(const std::string& stadiumId);
    /// The post-match sequence holds the carousel on the stadium while it plays.
    void BeginRewardsFocus(const std::string& stadiumId);
    void EndRewardsFocus() { m_focusLockedByRewards = false; }
    bool IsFocusLockedByRewards() const { return m_focusLockedByRewards; }

private:
    void Update() override;

    bool IsInView() const;
    static void TrackVisit(bool isEntering);
    void ShowTitle() const;
    void OnCameIntoView();
    void CreateStadiumItems();
    Engine::Routine PadContent();
    void RefreshUI();
    void SetCardVariables(int index, const StadiumsModeParams::StadiumsModeDefinition& definition,
                          PlayerStadiumsModeData::StadiumData& record, bool canAfford);
    Engine::Value UnlockedState(const StadiumsModeParams::StadiumsModeDefinition& definition,
                                const PlayerStadiumsModeData::StadiumData& record) const;
    Engine::Routine RefreshFuelCost(float waitTime);
    void UpdateScaling(int focusedItem);
    int GetDefaultFocusedStadiumIndex() const;
    int IndexOf(const std::string& stadiumId) const;
    void ScrollTo(int index);
    Engine::Routine AnimatedScroll();
    Engine::Routine SnapTo(int index);
    Engine::Routine ImmediateScroll();
    Engine::Routine InitialScroll();
    Engine::Routine WaitForStadiumData();
    void BuildCarousel();
    void OnNewItemClosestToCenter(int index);
    void UpdateGameHubTrophyUnlockAmount();
    void UpdateStadiumPrompts();
    void ResetPrompts();
    Engine::Routine FinishUnlock(std::string stadiumId);

    // Settings.
    Engine::Handle<Engine::SceneObject> stadiumButtonPrefab;
    Engine::Handle<Engine::RectTransform> stadiumButtonsContainer;
    Engine::Handle<LerpingScrollRect> scrollRect;
    Engine::Handle<KW::Frontend::UIDataDictionary> gamehub_dd;
    float scrollDuration = 0.3f;  ///< Seconds.
    float centerScale = 1;
    float sideScale = 0.88f;
    Engine::Curve scrollCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);

    // State.
    std::vector<StadiumsModeParams::StadiumsModeDefinition> m_stadiumDefinitions;
    std::vector<Engine::Handle<Engine::SceneObject>> instantiatedStadiumItems;
    std::vector<Engine::Handle<StadiumsModeNodeItem>> stadiumNodeItems;
    int viewingIndex = 0;
    int playerCurrentStadiumIndex = -1;
    bool isScrolling = false;
    bool m_showTrophiesForNextStadium = false;
    bool m_focusLockedByRewards = false;
    bool m_inView = false;  ///< The carousel showed at the last frame.
    Engine::RoutineHandle m_initialScrollCoroutine;
    Engine::RoutineHandle m_refreshFuelCo;
};

}  // namespace Brim
