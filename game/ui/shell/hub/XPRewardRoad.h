#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/ui/social/MailboxScreen.h"

namespace Engine {
class RectTransform;
class ScrollView;
}  // namespace Engine
namespace KW::Frontend {
class FELayer;
class UIBasePopulator;
class UIDataDictionary;
}  // namespace KW::Frontend
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

/// The bar behind the road's nodes: its fill runs to the player's experience, and a ghost a little beyond.
class XPRewardRoadBar final : public Engine::Component {
public:
    static void Describe(Engine::Type<XPRewardRoadBar>& type);

    /// Lays the bar out under the nodes once they have their places, at the end of the frame.
    void Init(int currentIndex, float progress, const Engine::Handle<Engine::RectTransform>& firstReward,
              const Engine::Handle<Engine::RectTransform>& secondReward,
              const Engine::Handle<Engine::RectTransform>& lastReward);

private:
    Engine::Routine LayOut(int currentIndex, float progress, Engine::Handle<Engine::RectTransform> firstReward,
                           Engine::Handle<Engine::RectTransform> secondReward,
                           Engine::Handle<Engine::RectTransform> lastReward);

    Engine::Handle<Engine::RectTransform> m_fill;
    Engine::Handle<Engine::RectTransform> m_ghostFill;
    float m_ghostLength = 15;
};

/// The XP road: its nodes in a scrolled row, the marker of the player's experience on it, and the button that
/// collects every node that the experience has reached.
class XPRewardRoadPanel final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<XPRewardRoadPanel>& type);

    /// Shown afresh each time, also when its tab comes up after the screen.
    void OnScreenActivated() override {
        if (IsActiveAndEnabled()) Init();
    }

    void Init();
    void OnCollectClicked();
    void OnGotoNextReward();
    void SetIndicator(float x, bool active);

    int RewardItemIndex() const { return m_rewardItemIndex; }

private:
    void OnEnable() override { Init(); }
    void OnRewardsCollected(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    Engine::Handle<Engine::RectTransform> ItemAt(int index) const;
    void ScrollTo(int index);
    Engine::Routine PlaceOnRoad(int index, int xpInLevel, std::vector<XPRewardRoadParams::RoadNode> nodes);
    Engine::Routine QuickScroll();

    Engine::Handle<Engine::RectTransform> m_xpIndicator;
    Engine::Handle<XPRewardRoadBar> m_roadBar;
    Engine::Handle<Engine::ScrollView> m_scroll;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
    int m_rewardItemIndex = 0;
    int m_nodeCount = 0;
    Engine::RoutineHandle m_quickScroll;
    Engine::RoutineHandle m_place;
};

/// The player's progress towards the next node of the road, on other screens: it runs the bar up to what the player
/// has now, and opens the road.
class XPRewardRoadUpdateWidget final : public Engine::Component, public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<XPRewardRoadUpdateWidget>& type);

    void OnOpenRoadClicked();
    int GetUncollectedXP() const;
    void SetDataDictionary(int xp);

    void OnFocus(bool) override { OnRoadDataUpdated(); }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRoadDataUpdated();
    Engine::Routine Show();

    float m_startDelay = 1;  ///< Seconds, and the next two too.
    float m_disableDelay = 5;
    float m_timeToLerp = 1;
    Engine::Handle<KW::Frontend::FELayer> m_parentLayer;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_show;
};

/// Celebrates the levels that a collection on the road reached, with their rewards; or a level-up that came by mail,
/// whose rewards the mailbox hands over as the player collects.
class LevelUpScreen final : public Engine::Component,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IMailboxDataHandler {
public:
    static void Describe(Engine::Type<LevelUpScreen>& type);

    /// The animation starts when the screen shows.
    void Init(const RewardsDefinition& rewards);
    /// The animation starts at once.
    void InitMailData(const Engine::Ref<KW::Server::Mailbox::Mail>& mail) override;
    bool IsClosedByMailbox() const override { return true; }
    void OnCollectClicked();

    void OnScreenActivated() override;

private:
    Engine::Routine AnimateXP();

    float m_startDelay = 1;  ///< Seconds, and the next too.
    float m_timeToLerp = 2;
    bool m_usesNewFlow = false;  ///< Shown by the road, rather than by a mail.
    bool m_isAnimationDue = false;
};

}  // namespace Brim
