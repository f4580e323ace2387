/*
 * Runs a calendar of daily rewards: shows the days, collects the next one and asks for a new
 * calendar when the old one has run out. Refresh turns the player's RewardCalender into dictionary
 * variables. Collect and ResetCalender send the requests, and OnRequestDone releases the screen
 * and refreshes it when one returns. Both share g_requests->waiting, which keeps a second request
 * from starting, even after the screen has closed and opened again. While the screen is open,
 * Update watches for the moment to refresh or reset. CheckCalenderReward is a separate graph step
 * that only checks whether a reward is waiting.
 */
#include "game/ui/shell/dialogs/RewardCalenderScreen.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/programs/RewardCalenderParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;

namespace {

/// Outlives the screen's openings: a request that is still in flight shows when the screen opens again.
struct CalendarRequests {
    // Set before a request is submitted and cleared in OnRequestDone. OnBack is ignored while it
    // is set.
    bool waiting = false;
    /// No automatic reset before this synced time, because the last one came back as it went.
    double noResetBefore = 0;
};
Global<CalendarRequests> g_requests;

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

/// What a reset would replace: the same afterwards means that the server saw no reason to.
struct CalendarMark {
    // Copies the values instead of referring to the calendar, so they can still be compared after
    // the calendar has been updated.
    explicit CalendarMark(const RewardCalender& calendar)
        : index(calendar.m_calenderIndex),
          collected(calendar.m_lastCollectedReward),
          start(calendar.m_calenderStartTS) {}
    bool operator==(const CalendarMark&) const = default;

    int index;
    int collected;
    double start;
};

float EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5, and 0.75 gives about 0.84.
    return t * t * (3 - 2 * t);
}

}  // namespace

ENGINE_REGISTER(RewardCalenderScreen);

void RewardCalenderScreen::Describe(Type<RewardCalenderScreen>& type) {
    type.Field("m_scrollViewOnLaterDays", &RewardCalenderScreen::m_scrollViewOnLaterDays)
        .Field("m_scrollSeconds", &RewardCalenderScreen::m_scrollSeconds)
        .Handler("Collect", &RewardCalenderScreen::Collect)
        .Handler("OnBack", &RewardCalenderScreen::OnBack);
}

void RewardCalenderScreen::Awake() {
    m_screen = GetComponent<KW::Frontend::FEScreen>();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
}

void RewardCalenderScreen::OnScreenActivated() {
    // Set before the test for a waiting request, so that OnRequestDone refreshes the screen when
    // that request returns.
    m_screenActive = true;
    m_dd->SetVariable("show_day_label", RewardCalenderParams::Instance()->m_dayLabelEnabled);
    if (g_requests->waiting) return m_dd->SetVariable("state", "UPDATING");
    Refresh();
    // Comes after Refresh, whose own "state" would otherwise overwrite the "UPDATING" set by the
    // reset.
    if (PlayerData::GetRewardCalender()->ShouldReset()) ResetCalender();
    m_scroll.Stop();
    // Refresh has to run first, because ScrollIn reads m_isFtue and the length of daily_rewards.
    // An earlier scroll is stopped so that two do not move the same view.
    m_scroll = StartRoutine(ScrollIn(PlayerData::GetRewardCalender()->GetNextCollectableReward()));
}

void RewardCalenderScreen::OnScreenDisabled() {
    // Leaving the screen also asks for a due reset. m_screenActive limits this to a screen that
    // was really open, and PlayerData may already be gone by now.
    if (m_screenActive && PlayerData::Instance() && PlayerData::GetRewardCalender()->ShouldReset() &&
        !g_requests->waiting)
        ResetCalender();
    m_screenActive = false;
}

void RewardCalenderScreen::Refresh() {
    const RewardCalender& calendar = *PlayerData::GetRewardCalender();
    const Ref<RewardCalenderParams::Calendar> config = calendar.GetCalender();
    // Without any days, days.back() and the clamp to count - 1 below would have nothing to work
    // on.
    if (!config || config->m_rewards.empty()) {
        m_rewardAvailable = false;
        return m_dd->SetVariables({{"state", "WAITING"}, {"total_reward_count", 0}, {"daily_rewards", List()}});
    }
    const auto& days = config->m_rewards;
    const int count = static_cast<int>(days.size());
    m_isFtue = config->IsFtue();
    List shown;
    // An FTUE calendar leaves its last day out of the list and shows it only as the top reward: 7
    // days give 6 entries, while total_reward_count stays 7.
    for (int index = 0; index < count - (m_isFtue ? 1 : 0); ++index) shown.Add(Value::From(days[index]));

    const int next = calendar.GetNextCollectableReward();
    m_rewardAvailable = calendar.IsARewardAvailable();
    const int maxDuration = RewardCalenderParams::Instance()->m_calenderMaxDuration;
    const RewardsDefinition::Item& top = days.back().m_reward;
    const Dictionary values{{"is_ftue", m_isFtue},
                            {"total_reward_count", count},
                            {"daily_rewards", shown},
                            {"top_reward", Value::From(RewardsDefinition{.m_items = {top}})},
                            {"top_reward_desc", top.GetShortDescription()},
                            {"next_available_reward_ts", calendar.GetNextCollectionTS()},
                            {"next_available_reward", next},
                            {"is_calender_button_locked", m_rewardAvailable},
                            {"has_calender_duration", maxDuration != 0 || next == count}};
    if (next == 0) {
        values.Set("state", "NOT_STARTED");
        // Before the first reward is collected this is m_calenderMaxDuration itself, whereas the
        // other branches give a point in time.
        values.Set("finish_ts", maxDuration);
    } else if (next >= count) {
        values.Set("state", "WAITING");
        values.Set("finish_ts", maxDuration != 0 ? calendar.m_calenderEndTS : calendar.GetNextCollectionTS());
    } else {
        values.Set("state", m_rewardAvailable ? "AVAILABLE" : "WAITING");
        values.Set("finish_ts", calendar.m_calenderEndTS);
    }
    // The index of the day to highlight. Of 7 days with next at 3, it is 3 when that reward is
    // available and 2 when it is not. The clamp turns -1 into 0 before the first day, and next at
    // 7 gives 6.
    values.Set("day", std::clamp(next + (m_rewardAvailable ? 1 : 0) - 1, 0, count - 1));
    m_dd->SetVariables(values);
}

void RewardCalenderScreen::Collect() {
    RewardCalender& calendar = *PlayerData::GetRewardCalender();
    // An expired reward or calendar is not collected; the message explains why, and closing it
    // with its button starts a reset.
    switch (calendar.GetResetState()) {
        case RewardCalender::eResetState::RewardExpired: return ShowExpiry("TEXT_CalendarRewardExpiredMessage");
        case RewardCalender::eResetState::CalenderExpired: return ShowExpiry("TEXT_CalendarExpiredMessage");
        case RewardCalender::eResetState::Active: break;
    }
    // Update does nothing while this is true, so clearing it lets the screen watch for the next
    // reward.
    m_rewardAvailable = false;
    m_dd->SetVariable("is_calender_button_locked", false);
    if (!calendar.CanCollect() || g_requests->waiting) return;

    const Ref<RewardCalenderParams::Calendar> config = calendar.GetCalender();
    const int day = calendar.GetNextCollectableReward();
    // The button can be pressed after the last day, while the screen waits for the next calendar.
    const auto found = config ? std::ranges::find(config->m_rewards, day, &RewardCalenderParams::DailyReward::m_id)
                              : std::vector<RewardCalenderParams::DailyReward>::const_iterator();
    if (!config || found == config->m_rewards.end()) return Refresh();

    m_dd->SetVariable("state", "UPDATING");
    const auto request =
        Make<GenericServerTransactionLogic>("collectCalenderReward", GenericServerTransactionLogic::ORDER_DEPENDENT);
    // Sends the day, its time and its reward as the local calendar has them at this moment.
    request->AddData("expected_reward_id", day);
    request->AddData("expected_reward_ts", calendar.GetNextCollectionTS());
    request->AddData("expected_reward", *found);
    g_requests->waiting = true;
    // The rewards screen is prepared before the flow moves to it, and gets its contents when the
    // reply arrives.
    RewardsScreen::InitScreen();
    m_screen->SendFlowEvent("ON_REWARDS");
    request->Submit({this, [this](const Ref<KW::Server::TransactionLogic>& done) {
                         const auto& result = done.As<GenericServerTransactionLogic>()->GetResult();
                         // Without a result an empty definition is passed, so the rewards screen
                         // is still given something to end its wait.
                         RewardsScreen::ShowRewards(result ? KW::DictReader(*result).Read<RewardsDefinition>("rewards")
                                                           : RewardsDefinition());
                         OnRequestDone();
                     }});
    // The local calendar moves on without waiting for the reply. This has to come after the
    // AddData calls, which describe the day being collected.
    ++calendar.m_lastCollectedReward;
}

void RewardCalenderScreen::ShowExpiry(const char* message) {
    MessageDialog::Show(message, "TEXT_Ok", {this, [this] { ResetCalender(); }});
}

void RewardCalenderScreen::ResetCalender() {
    // Opening or leaving the screen, Update and the expiry message can all lead here, and the
    // first one wins.
    if (g_requests->waiting) return;
    if (m_dd) m_dd->SetVariable("state", "UPDATING");
    g_requests->waiting = true;
    const CalendarMark before(*PlayerData::GetRewardCalender());
    Make<GenericServerTransactionLogic>("resetRewardCalender", GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit({this, [this, before] {
                      // An unchanged calendar holds Update back for kResetBackOff seconds, as it
                      // would otherwise ask again on the next frame. Only Update keeps to this
                      // pause; the other callers do not test it.
                      if (CalendarMark(*PlayerData::GetRewardCalender()) == before)
                          g_requests->noResetBefore = Now() + kResetBackOff;
                      OnRequestDone();
                  }});
}

void RewardCalenderScreen::OnRequestDone() {
    g_requests->waiting = false;
    // A closed screen is left alone, since OnScreenActivated refreshes it at the next opening.
    if (m_screenActive) Refresh();
}

void RewardCalenderScreen::Update() {
    if (!m_screenActive || g_requests->waiting || m_rewardAvailable || !PlayerData::Instance()) return;
    const RewardCalender& calendar = *PlayerData::GetRewardCalender();
    if (!calendar.CanCollect()) return;
    // Refresh takes over the new availability, so the test at the top normally stops this from
    // running again on the next frame.
    if (calendar.IsARewardAvailable()) return Refresh();
    // An end time of 0 counts as ended, so a calendar without one also leads to a reset.
    const bool ended = calendar.m_calenderEndTS == 0 || Now() > calendar.m_calenderEndTS;
    if (ended && Now() >= g_requests->noResetBefore) ResetCalender();
}

void RewardCalenderScreen::OnBack() {
    if (!g_requests->waiting) m_screen->SendFlowEvent("ON_BACK");
}

Routine RewardCalenderScreen::ScrollIn(int day) {
    if (m_isFtue) co_return;
    co_await EndOfFrame();
    const Handle<ScrollView> scroll = GetComponentInChildren<ScrollView>();
    if (!scroll) co_return;
    scroll->StopMovement();
    // At least 1, so that a list of one entry does not divide by zero. With 7 entries last is 6:
    // day 3 gives 0.5, and day 7, past the end, is held at 1.
    const int last = std::max(1, static_cast<int>(m_dd->GetVariable("daily_rewards").AsList().Count()) - 1);
    const float current = static_cast<float>(std::min(day, last)) / static_cast<float>(last);
    // From day 1 on the view jumps straight to the current day, unless m_scrollViewOnLaterDays
    // asks for the animation every time.
    if (day >= 1 && !m_scrollViewOnLaterDays) {
        scroll->SetHorizontalNormalizedPosition(current);
        co_return;
    }
    // The list opens on the top reward and eases back to today's.
    scroll->SetHorizontalNormalizedPosition(1);
    while (KW::Frontend::FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    for (float t = 0; t < m_scrollSeconds; t += Time::DeltaTime()) {
        // If the view is already moving by itself, as after a swipe, the animation gives way to
        // it.
        if (scroll->velocity != Vector2()) co_return;
        // Runs from 1 to current. With current at 0.5, half the time gives 1 - 0.5 * 0.5 = 0.75.
        scroll->SetHorizontalNormalizedPosition(1 + (current - 1) * EaseInOut(t / m_scrollSeconds));
        co_await NextFrame();
    }
    // The loop ends without reaching the exact target, so it is set here. With m_scrollSeconds at
    // 0 the loop is skipped, along with its division, and this line does all the work.
    scroll->SetHorizontalNormalizedPosition(current);
}

}  // namespace Brim

namespace Brim {
namespace {

/// Greets a returning player with the calendar when a day's reward waits, by the graph's own event; never during a
/// lesson. It finishes either way.
class CheckCalenderReward final : public GraphAction {
public:
    static void Describe(Type<CheckCalenderReward>& type) {
        type.Field("m_canCollectEvent", &CheckCalenderReward::m_canCollectEvent);
    }

private:
    void OnEnter() override {
        const auto tutorial = TutorialManager::Instance();
        const RewardCalender& calendar = *PlayerData::GetRewardCalender();
        // A missing tutorial manager counts as no lesson. The test reads the calendar already held
        // in PlayerData and sends no request.
        if ((!tutorial || !tutorial->IsActive()) && calendar.IsEnabled() && calendar.IsARewardAvailable())
            SendEvent(m_canCollectEvent);
        Finish();
    }

    std::string m_canCollectEvent;
};
ENGINE_REGISTER(CheckCalenderReward);

}  // namespace
}  // namespace Brim
