/*
 * Draws the player's XP road, collects its rewards and animates XP gains and level-ups. The panel
 * trims the road's nodes to a window, populates the list and, a frame later, uses the items'
 * positions to place the bar, the indicator and the scroll. Collecting submits a transaction whose
 * callback hands the rewards to the level-up screen and rebuilds the panel. The update widget
 * listens to the same road data and plays XP not yet shown. The level-up screen can also be fed by
 * a mail, which changes when it animates and how it closes.
 */
#include "game/ui/shell/hub/XPRewardRoad.h"

#include <algorithm>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/playerdata/requests/LevelUpLogic.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using RoadNode = XPRewardRoadParams::RoadNode;

namespace {

int RoundHalfEven(float value) { return RoundToInt(value); }

/// One node of the road.
class XPRewardRoadItem final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    // Works from the node's own index on the whole road, not from its row, so the panel may drop
    // leading nodes without upsetting the states. With 4 rewards collected and 2 to collect, nodes
    // 0 to 3 are "Collected", 4 and 5 "ReadyToCollect" and the later ones "Future". "Next" appears
    // when nothing waits to be collected: node 4 in that case.
    void OnInitItem(int, const Value& data) override {
        const auto* node = data.Unbox<RoadNode>();
        if (!node) return;
        const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
        const int onboarded = XPRewardRoadParams::Instance()->m_onboardedIndex;
        const int collected = road.RewardsCollected();
        const int index = node->m_index;
        const char* state = index < collected                           ? "Collected"
                            : index < collected + road.RewardsToCollect ? "ReadyToCollect"
                            : index > collected                         ? "Future"
                                                                        : "Next";
        // The level is the one that the node leads to: at level 10 with 4 collected, node 4 gives
        // 11 before ShownLevel. Numbering restarts after the onboarding nodes, so with 3 of those,
        // node 5 has reward_index 2. Of several reward items, the first is shown.
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"xp", node->m_totalXP},
             {"reward", node->m_rewards.m_items.empty() ? Value() : Value::From(node->m_rewards.m_items.front())},
             {"level", ShownLevel(PlayerData::Instance()->Level() + index - collected + 1)},
             {"reward_index", index >= onboarded ? index - onboarded : index},
             {"is_tutorial", index < onboarded},
             {"state", state}});
    }
};
ENGINE_REGISTER(XPRewardRoadItem);

}  // namespace

ENGINE_REGISTER(XPRewardRoadBar);
ENGINE_REGISTER(XPRewardRoadPanel);
ENGINE_REGISTER(LevelUpScreen);

void XPRewardRoadBar::Describe(Type<XPRewardRoadBar>& type) {
    type.Field("m_fill", &XPRewardRoadBar::m_fill)
        .Field("m_ghostFill", &XPRewardRoadBar::m_ghostFill)
        .Field("m_ghostLength", &XPRewardRoadBar::m_ghostLength);
}

void XPRewardRoadBar::Init(int currentIndex, float progress, const Handle<RectTransform>& firstReward,
                           const Handle<RectTransform>& secondReward, const Handle<RectTransform>& lastReward) {
    // A layout still waiting for its frame would apply the older progress and items, so it is
    // dropped first.
    StopAllRoutines();
    StartRoutine(LayOut(currentIndex, progress, firstReward, secondReward, lastReward));
}

// Takes the handles by value, because the routine goes on after its caller has returned and
// references could dangle.
Routine XPRewardRoadBar::LayOut(int currentIndex, float progress, Handle<RectTransform> firstReward,
                                Handle<RectTransform> secondReward, Handle<RectTransform> lastReward) {
    // The items have their places once the frame has been laid out.
    co_await EndOfFrame();
    // A short or partly built list gives null items, and an item may be gone by the time the frame
    // ends.
    if (!firstReward || !secondReward || !lastReward) co_return;
    const Handle<RectTransform> bar = GetComponent<RectTransform>();
    const float first = firstReward->LocalPosition().x;
    const float scale = bar->LocalScale().x != 0 ? bar->LocalScale().x : 1;
    const float spacing = (secondReward->LocalPosition().x - first) / scale;
    const Vector3 position = bar->LocalPosition();
    // The bar starts one spacing before the first node, which gives that node a stretch to fill as
    // well. With nodes at 100 and 300 and a scale of 1, the spacing is 200 and the bar starts at
    // -100.
    bar->SetLocalPosition({first - spacing, position.y, position.z});
    bar->SetSizeWithCurrentAnchors(0, spacing + (lastReward->LocalPosition().x - first));
    // Counted in whole spacings from the bar's start. In that example, index 2 with progress 0.5
    // gives 500, which from -100 reaches 400: halfway between the nodes at 300 and 500. This
    // relies on evenly spaced nodes.
    const float filled = spacing * (progress + static_cast<float>(currentIndex));
    if (m_fill) {
        m_fill->SetLocalPosition({});
        m_fill->SetSizeWithCurrentAnchors(0, filled);
    }
    if (m_ghostFill) {
        m_ghostFill->SetLocalPosition({});
        m_ghostFill->SetSizeWithCurrentAnchors(0, filled + m_ghostLength);
    }
}

void XPRewardRoadPanel::Describe(Type<XPRewardRoadPanel>& type) {
    type.Field("m_xpIndicator", &XPRewardRoadPanel::m_xpIndicator)
        .Field("m_roadBar", &XPRewardRoadPanel::m_roadBar)
        .Field("m_scroll", &XPRewardRoadPanel::m_scroll)
        .Handler("OnCollectClicked", &XPRewardRoadPanel::OnCollectClicked)
        .Handler("OnGotoNextReward", &XPRewardRoadPanel::OnGotoNextReward);
}

// Returns null for an index outside the list, so callers can pass neighbours such as index + 1
// unchecked but must test the result. Both counts limit the range, as the populator's may differ
// from the number of nodes given to it.
Handle<RectTransform> XPRewardRoadPanel::ItemAt(int index) const {
    if (!m_populator || index < 0 || index >= std::min(m_nodeCount, m_populator->GetItemCount())) return nullptr;
    const Handle<SceneObject> item = m_populator->GetItem(index);
    return item ? item->GetComponent<RectTransform>() : nullptr;
}

// Rebuilds the whole panel and can be run again, as it is after each collection. It leaves the
// panel untouched if the dictionary, the populator, the road or the player's data is missing.
void XPRewardRoadPanel::Init() {
    m_dd = GetComponent<UIDataDictionary>();
    m_populator = GetComponentInChildren<KW::Frontend::UIBasePopulator>(true);
    const XPRewardRoadParams& params = *XPRewardRoadParams::Instance();
    if (!PlayerData::Instance()) return;
    const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
    if (!m_dd || !m_populator || params.m_road.empty() || !PlayerData::Instance()) return;
    const int level = PlayerData::Instance()->Level();
    const int collected = road.RewardsCollected();
    const int toCollect = road.RewardsToCollect;
    const int onboarded = params.m_onboardedIndex;
    const bool trim = level != collected && collected >= onboarded;

    // Takes the cost of the rewards waiting to be collected off the XP, which leaves the part that
    // counts towards the node after them. With 250 XP and two waiting nodes of 100 each, 50
    // remains.
    int xpInLevel = road.XP();
    for (int index = collected; index < collected + toCollect && index < std::ssize(params.m_road); ++index)
        xpInLevel -= params.m_road[index].m_xp;
    // Once the waiting rewards reach the end of the road there is no node after them, so the last
    // one supplies the threshold.
    const int nextIndex = std::min<int>(collected + toCollect, static_cast<int>(params.m_road.size()) - 1);
    m_dd->SetVariables({{"level", ShownLevel(level)},
                        {"collect_level", ShownLevel(level + toCollect)},
                        {"total_xp", xpInLevel},
                        {"next_xp_threshold", params.m_road[nextIndex].m_xp},
                        {"has_rewards", toCollect > 0},
                        {"collected_rewards", trim ? collected - onboarded : collected},
                        {"is_tutorial", false},
                        {"num_tutorial_rewards", onboarded},
                        {"timer_active", params.m_finishTs > 0},
                        {"finish_ts", params.m_finishTs}});

    // From here on an index into the trimmed list: whatever is erased from the front must also
    // come off this number. With 12 collected, 1 waiting and 3 onboarding nodes trimmed, 13
    // becomes 10; the window below erases 5 more and leaves 5, which is still road node 13.
    m_rewardItemIndex = collected + toCollect;
    std::vector<RoadNode> nodes = params.m_road;
    if (trim) {
        nodes.erase(nodes.begin(), nodes.begin() + std::min<int>(onboarded, static_cast<int>(nodes.size())));
        m_rewardItemIndex -= onboarded;
    }
    // The road shows a few collected nodes before the next, not all of them.
    const int keep = std::max(toCollect + 1, 5);
    // The window always has room for the waiting rewards and at least one node before them, so a
    // large number of waiting rewards widens it instead of being cut off.
    if (keep < m_rewardItemIndex) {
        nodes.erase(nodes.begin(),
                    nodes.begin() + std::min<int>(m_rewardItemIndex - keep, static_cast<int>(nodes.size())));
        m_rewardItemIndex = keep;
    }
    m_nodeCount = static_cast<int>(nodes.size());
    List items;
    for (const RoadNode& node : nodes) items.Add(Value::From(node));
    m_populator->Populate(items, [](const Value& data) {
        const auto* node = data.Unbox<RoadNode>();
        return node && node->m_isMilestone ? std::string("large") : std::string("small");
    });
    // A placement still waiting from an earlier Init would apply its old index to the new items.
    m_place.Stop();
    if (m_nodeCount > 0) m_place = StartRoutine(PlaceOnRoad(m_rewardItemIndex, xpInLevel, nodes));
}

// Receives its own copy of the nodes, since the list in Init is gone when the routine resumes. An
// index equal to the number of nodes or above means that no node is left to work towards.
Routine XPRewardRoadPanel::PlaceOnRoad(int index, int xpInLevel, std::vector<RoadNode> nodes) {
    // The items have their places once the frame has been laid out.
    co_await EndOfFrame();
    const auto first = ItemAt(0), second = ItemAt(std::min(1, m_nodeCount - 1)), last = ItemAt(m_nodeCount - 1);
    if (index < m_nodeCount) {
        ScrollTo(index);
        const int threshold = nodes[index].m_xp;
        const float progress = threshold > 0 ? float(xpInLevel) / float(threshold) : 0;
        if (m_roadBar) m_roadBar->Init(index, progress, first, second, last);
        const auto item = ItemAt(index);
        if (!item) co_return;
        // The indicator moves between the previous node and this one. The first two nodes mirror
        // the gap that follows them instead: with node 0 at 100 and node 1 at 300, the previous
        // place is -100, and progress 0.25 puts the indicator at -50. Without a neighbour it sits
        // on the node itself.
        const float current = item->LocalPosition().x;
        float previous = current;
        if (index >= 2) {
            if (const auto before = ItemAt(index - 1)) previous = before->LocalPosition().x;
        } else if (const auto after = ItemAt(index + 1)) {
            previous = current - (after->LocalPosition().x - current);
        }
        SetIndicator(previous + progress * (current - previous), true);
    } else {
        // Past the end, the view rests on the last node and the indicator is hidden there, where
        // QuickScroll can still measure it. An index of m_nodeCount with no progress fills the bar
        // up to the last node.
        ScrollTo(m_nodeCount - 1);
        if (last) SetIndicator(last->LocalPosition().x, false);
        if (m_roadBar) m_roadBar->Init(std::min(index, m_nodeCount), 0, first, second, last);
        // OnGotoNextReward scrolls to this index; one past the end would find no item and do
        // nothing.
        m_rewardItemIndex = m_nodeCount - 1;
    }
}

void XPRewardRoadPanel::SetIndicator(float x, bool active) {
    if (!m_xpIndicator) return;
    const Vector3 position = m_xpIndicator->LocalPosition();
    m_xpIndicator->SetLocalPosition({x, position.y, position.z});
    m_xpIndicator->GetSceneObject()->SetActive(active);
    // QuickScroll never ends by itself, so the old loop must stop before a new one starts, or each
    // placement would add another.
    m_quickScroll.Stop();
    m_quickScroll = StartRoutine(QuickScroll());
}

// Checks each frame, since the player can scroll at any time. An arrow shows when the indicator
// lies wholly outside the view; while any part of it overlaps, both flags are false, and they are
// never true together.
Routine XPRewardRoadPanel::QuickScroll() {
    while (true) {
        if (m_scroll && m_xpIndicator && m_dd) {
            const Rect view = m_scroll->ViewRect().ScreenRect(nullptr);
            const Rect indicator = m_xpIndicator->ScreenRect(nullptr);
            const bool left = view.x > indicator.Max().x;
            const bool right = !left && indicator.x > view.Max().x;
            m_dd->SetVariables({{"show_next_reward_left", left}, {"show_next_reward_right", right}});
        }
        co_await NextFrame();
    }
}

void XPRewardRoadPanel::OnGotoNextReward() { ScrollTo(m_rewardItemIndex); }

void XPRewardRoadPanel::ScrollTo(int index) {
    const auto item = ItemAt(index);
    if (!m_scroll || !m_scroll->content || !item) return;
    // The item in the middle of the view, as far as the ends of the road allow.
    const Rect content = m_scroll->content->GetRect();
    const float view = m_scroll->ViewRect().GetRect().width;
    // Subtracting the rect's left edge turns the item's position into a distance from the start of
    // the content. With content 2000 wide, a view of 500 and an item at distance 1000, the scroll
    // is (1000 - 250) / 1500 = 0.5. Content that fits the view stays at 0, which also avoids
    // dividing by zero.
    const float x = item->LocalPosition().x - content.x;
    m_scroll->SetHorizontalNormalizedPosition(
        content.width > view ? std::clamp((x - view / 2) / (content.width - view), 0.0f, 1.0f) : 0.0f);
}

void XPRewardRoadPanel::OnCollectClicked() {
    const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
    if (road.RewardsToCollect <= 0) return;
    Make<LevelUpXPRoadLogic>(road.GetNextRewardThreshold(), road.RewardsCollected(), road.RewardsToCollect,
                             XPRewardRoadParams::Instance()->GetGameDataVersion())
        ->Submit({this, &XPRewardRoadPanel::OnRewardsCollected});
    BusyDialog::Show("TEXT_Busy");
}

// The level-up screen gets its rewards before the flow event goes out, so that its values and its
// mode are set if the event brings it up. Init comes last and redraws the road from the player's
// current counts.
void XPRewardRoadPanel::OnRewardsCollected(const Ref<KW::Server::TransactionLogic>& logic) {
    BusyDialog::Close();
    if (const auto screen =
            KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<LevelUpScreen>("LevelUpScreen"))
        screen->Init(logic.As<LevelUpXPRoadLogic>()->Rewards);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
    Init();
}

ENGINE_REGISTER(XPRewardRoadUpdateWidget);

void XPRewardRoadUpdateWidget::Describe(Type<XPRewardRoadUpdateWidget>& type) {
    type.Field("m_startDelay", &XPRewardRoadUpdateWidget::m_startDelay)
        .Field("m_disableDelay", &XPRewardRoadUpdateWidget::m_disableDelay)
        .Field("m_timeToLerp", &XPRewardRoadUpdateWidget::m_timeToLerp)
        .Handler("OnOpenRoadClicked", &XPRewardRoadUpdateWidget::OnOpenRoadClicked);
}

void XPRewardRoadUpdateWidget::Awake() {
    m_parentLayer = GetComponentInParent<KW::Frontend::FELayer>();
    m_dd = GetComponent<UIDataDictionary>();
    m_dd->SetVariable("is_active", false);
}

// Removing before adding keeps a single subscription however often the widget is enabled. The
// direct call picks up XP gained while it was disabled.
void XPRewardRoadUpdateWidget::OnEnable() {
    if (!PlayerData::Instance()) return;
    auto& updated = PlayerData::GetXPRoadData()->m_updatedEvents;
    updated.Remove(this, &XPRewardRoadUpdateWidget::OnRoadDataUpdated);
    updated.Add(this, &XPRewardRoadUpdateWidget::OnRoadDataUpdated);
    m_dd->SetVariable("is_active", false);
    OnRoadDataUpdated();
}

void XPRewardRoadUpdateWidget::OnDisable() {
    if (PlayerData::Instance())
        PlayerData::GetXPRoadData()->m_updatedEvents.Remove(this, &XPRewardRoadUpdateWidget::OnRoadDataUpdated);
}

int XPRewardRoadUpdateWidget::GetUncollectedXP() const { return PlayerData::GetXPRoadData()->UncollectedXP(); }

void XPRewardRoadUpdateWidget::OnRoadDataUpdated() {
    if (!PlayerData::Instance()) return;
    const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
    if (XPRewardRoadParams::Instance()->m_enabled) m_show.Stop();
    if (!IsActiveAndEnabled()) return;
    // XP not yet shown or a waiting reward starts the animation, except at the maximum level.
    // Otherwise the values are written straight away, without making the widget active.
    if ((road.UncollectedXP() > 0 || road.RewardsToCollect > 0) && !road.IsMaxLevel()) {
        m_show = StartRoutine(Show());
        return;
    }
    SetDataDictionary(road.XP());
}

// Takes the XP as a parameter so that Show can begin from the amount before the gain. The reward
// index is held to the last node: with 10 nodes and 10 collected, node 9 is still used.
void XPRewardRoadUpdateWidget::SetDataDictionary(int xp) {
    const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
    const auto& nodes = XPRewardRoadParams::Instance()->m_road;
    const int threshold = road.GetNextRewardThreshold();
    const RoadNode* next =
        nodes.empty() ? nullptr : &nodes[std::min<std::size_t>(road.RewardsCollected(), nodes.size() - 1)];
    m_dd->SetVariables({{"level", ShownLevel(PlayerData::Instance()->Level())},
                        {"progress", threshold > 0 ? float(xp) / float(threshold) : 0.0f},
                        {"progressstring", Format("{0}/{1}", xp, threshold)},
                        {"reward", next ? Value::From(next->m_rewards) : Value()},
                        {"is_level_up", road.RewardsToCollect > 0}});
}

Routine XPRewardRoadUpdateWidget::Show() {
    while (KW::Frontend::FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
    const auto threshold = static_cast<float>(road.GetNextRewardThreshold());
    const int end = road.XP();
    // Runs from the XP before the gain to the present XP. With 80 XP, 30 of it not yet shown, and
    // a threshold of 200, the bar goes from 0.25 to 0.4 and the text from "50/200" to "80/200".
    const int start = end - road.UncollectedXP();
    SetDataDictionary(start);
    co_await WaitSeconds(m_startDelay);
    // Leaving here keeps the uncollected XP, so a later update or enabling can still play the
    // gain.
    if (m_parentLayer && !m_parentLayer->HasFocus()) co_return;
    m_dd->SetVariable("is_active", true);
    for (float t = 0;;) {
        t += Time::DeltaTime() / m_timeToLerp;
        // Clamped because the last step usually overshoots 1; the final frame then shows exactly
        // the end value before the loop breaks.
        const float value = float(start) + float(end - start) * std::clamp(t, 0.0f, 1.0f);
        m_dd->SetVariables({{"progress", threshold > 0 ? value / threshold : 0.0f},
                            {"progressstring", Format("{0}/{1}", RoundHalfEven(value), RoundHalfEven(threshold))}});
        if (t >= 1) break;
        co_await NextFrame();
    }
    m_dd->SetVariable("xp", road.XP());
    // Cleared after the animation has run through, so one that is cut short does not lose the
    // gain.
    road.ClearUncollectedXP();
    // With a reward waiting the widget stays up; otherwise it goes away after the delay.
    if (road.RewardsToCollect > 0) co_return;
    co_await WaitSeconds(m_disableDelay);
    m_dd->SetVariable("is_active", false);
}

void XPRewardRoadUpdateWidget::OnOpenRoadClicked() {
    const auto menu = QuickNav::Instance();
    if (menu && menu->IsButtonEnabled()) menu->OnXPRoadClicked();
}

void LevelUpScreen::Describe(Type<LevelUpScreen>& type) {
    type.Field("m_startDelay", &LevelUpScreen::m_startDelay)
        .Field("m_timeToLerp", &LevelUpScreen::m_timeToLerp)
        .Handler("OnCollectClicked", &LevelUpScreen::OnCollectClicked);
}

void LevelUpScreen::Init(const RewardsDefinition& rewards) {
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"new_level", ShownLevel(PlayerData::Instance()->Level())}, {"rewards", Value::From(rewards)}});
    // Selects the road's way of working: the animation plays at each activation, and collecting
    // ends the flow's state instead of removing a mail.
    m_usesNewFlow = true;
}

// Fills the screen from a mail. The mail's own entries are written after new_level and may replace
// it, while the rewards come last and win over an entry of the same name. UpdateVariables follows
// once all of them are in place.
void LevelUpScreen::InitMailData(const Ref<KW::Server::Mailbox::Mail>& mail) {
    m_usesNewFlow = false;
    const Handle<UIDataDictionary> dd = GetComponent<UIDataDictionary>();
    // The level that the mail is about, which its data may give as "level"; else the one that the player has reached.
    const Engine::Value& level = mail->Data().Get("level");
    dd->SetVariable("new_level", level.IsNull() ? Value(ShownLevel(PlayerData::Instance()->Level())) : level, false);
    for (const auto& [key, value] : mail->Data()) dd->SetVariable(key, value, false);
    dd->SetVariable("rewards", mail->Rewards(), false);
    dd->UpdateVariables();
    // The mailbox gives the mail before it pushes the screen; then the animation waits for the screen to show.
    m_isAnimationDue = !IsActiveAndEnabled();
    if (m_isAnimationDue) return;
    StopAllRoutines();
    StartRoutine(AnimateXP());
}

// For a mail, the exchange uses up the pending flag, so coming back to the screen does not replay
// the animation. On the road's flow the flag is not consulted.
void LevelUpScreen::OnScreenActivated() {
    if (!m_usesNewFlow && !std::exchange(m_isAnimationDue, false)) return;
    StopAllRoutines();
    StartRoutine(AnimateXP());
}

// The way out must match the way in: the road's flow waits for an event, while a mail's screen is
// removed by the mailbox, if that is on the active screen.
void LevelUpScreen::OnCollectClicked() {
    if (m_usesNewFlow) {
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DONE");
        return;
    }
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    if (const auto mailbox = screens->GetComponentOnActiveScreen<KW::Frontend::MailboxScreen>())
        mailbox->RemoveCurrentMailScreen();
}

// Replays the level just gained, from an empty bar to a full one. For level 7 with a threshold of
// 300 it shows level 6 and "0/300", then "150/300" halfway. It reads new_level from the
// dictionary, so Init or InitMailData must have run before.
Routine LevelUpScreen::AnimateXP() {
    const Handle<UIDataDictionary> dd = GetComponent<UIDataDictionary>();
    // The level reached: the player's own, after a collection on the road; a mail's may name an earlier one.
    const int level = dd->GetInt("new_level");
    const auto threshold = static_cast<float>(PlayerData::GetXPRoadData()->GetLastRewardThreshold());
    dd->SetVariables({{"level", level - 1},
                      {"is_lerp_finished", false},
                      {"progress", 0.0f},
                      {"progressstring", Format("0/{0}", RoundHalfEven(threshold))}});
    co_await WaitSeconds(m_startDelay);
    for (float t = 0;;) {
        t += Time::DeltaTime() / m_timeToLerp;
        dd->SetVariables({{"progress", t},
                          {"progressstring", Format("{0}/{1}", RoundHalfEven(threshold * std::clamp(t, 0.0f, 1.0f)),
                                                    RoundHalfEven(threshold))}});
        if (t >= 1) break;
        co_await NextFrame();
    }
    // The new level appears together with the finished flag, once the bar is full.
    dd->SetVariables({{"is_lerp_finished", true}, {"level", level}});
}

}  // namespace Brim
