/*
 * Steps through the aftermath of a stadium match as one coroutine fed by the record that
 * StadiumPostMatchManager holds. Activation finds a pending record, blocks input and starts the
 * sequence, which focuses the carousel, shows cash, moves the trophy bar, shows the crate and then
 * unlocks a stadium. What the sequence borrows is noted in members as it is taken, so that Release
 * can hand it back both at the normal end and when the screen is disabled midway.
 * PostMatchStadiumCrate turns the crate's id into the type and tier that its data dictionary
 * displays.
 */
#include "game/ui/modes/stadiums/StadiumPostMatchUI.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"
#include "game/ui/modes/stadiums/StadiumsModeScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

// Looked up at each use rather than stored, and every caller handles an empty result.
Handle<StadiumsModeScreen> Carousel(const Component& from) {
    return from.GetComponentInParent<StadiumsModeScreen>(true);
}

// The object's own dictionary wins over one found among its children. An empty object gives an
// empty handle, so callers test only the result.
Handle<UIDataDictionary> DictionaryOf(const Handle<SceneObject>& object) {
    if (!object) return {};
    const auto own = object->GetComponent<UIDataDictionary>();
    return own ? own : object->GetComponentInChildren<UIDataDictionary>(true);
}

// A reference to the manager's live record, not a copy: each call sees what the manager has
// written or cleared since the last one.
StadiumMatchPostGameData& Record() { return StadiumPostMatchManager::Instance()->PostGameData(); }

}  // namespace

ENGINE_REGISTER(StadiumPostMatchUI);
ENGINE_REGISTER(PostMatchStadiumCrate);

void StadiumPostMatchUI::Describe(Type<StadiumPostMatchUI>& type) {
    type.Field("m_coinsContainer", &StadiumPostMatchUI::m_coinsContainer)
        .Field("m_crateContainer", &StadiumPostMatchUI::m_crateContainer)
        .Field("m_coinShowDelay", &StadiumPostMatchUI::m_coinShowDelay)
        .Field("m_trophyUpdateDelay", &StadiumPostMatchUI::m_trophyUpdateDelay)
        .Field("m_postTrophyDelay", &StadiumPostMatchUI::m_postTrophyDelay)
        .Field("m_crateShowDelay", &StadiumPostMatchUI::m_crateShowDelay)
        .Field("m_preUnlockDelay", &StadiumPostMatchUI::m_preUnlockDelay)
        .Field("m_scrollToNewStadiumDuration", &StadiumPostMatchUI::m_scrollToNewStadiumDuration)
        .Field("m_unlockAnimationDelay", &StadiumPostMatchUI::m_unlockAnimationDelay);
}

void StadiumPostMatchUI::OnScreenActivated() {
    HideRewards();
    const auto manager = StadiumPostMatchManager::Instance();
    if (manager->HasPendingPostMatch()) ShowPostMatchRewards(&manager->PostGameData());
}

void StadiumPostMatchUI::ShowPostMatchRewards(StadiumMatchPostGameData* postMatchData) {
    if (!postMatchData || !postMatchData->HasPendingPostMatch) return;
    // Only the flag drops here. The sequence still reads the other fields from the manager's
    // record, so they must stay until it ends.
    postMatchData->HasPendingPostMatch = false;
    // The old sequence is stopped before anything is hidden or started, otherwise two could drive
    // the same containers. The exchange also leaves the member empty.
    std::exchange(m_currentRewardSequence, {}).Stop();
    HideRewards();
    BlockInput();
    m_currentRewardSequence = StartRoutine(RewardSequence());
}

void StadiumPostMatchUI::OnScreenDisabled() {
    std::exchange(m_currentRewardSequence, {}).Stop();
    HideRewards();
    Release();
    // A record that has been shown is done with, even if its sequence was cut short.
    const auto manager = StadiumPostMatchManager::Instance();
    if (manager->PostGameData().HasBeenShown) manager->ClearPostMatchData();
}

void StadiumPostMatchUI::HideRewards() {
    if (m_coinsContainer) m_coinsContainer->SetActive(false);
    if (m_crateContainer) m_crateContainer->SetActive(false);
}

void StadiumPostMatchUI::BlockInput() {
    // A sequence that starts over another keeps what the first found: input is blocked already.
    if (m_isBlockingInput) return;
    if (!m_eventSystem) m_eventSystem = EventSystem::Current();
    if (!m_eventSystem) return;
    // The state found is remembered, so that Release does not enable an event system that was
    // already disabled beforehand.
    m_wasEventSystemEnabled = m_eventSystem->IsEnabled();
    m_eventSystem->SetEnabled(false);
    m_isBlockingInput = true;
}

// Each part is guarded by its own marker, which is reset as it is used. A second call, such as the
// screen being disabled after the sequence has finished, therefore changes nothing.
void StadiumPostMatchUI::Release() {
    if (m_isBlockingInput && m_eventSystem) m_eventSystem->SetEnabled(m_wasEventSystemEnabled);
    m_isBlockingInput = false;
    if (std::exchange(m_forcedTimeScale, false)) Time::SetTimeScale(m_previousTimeScale);
    if (!m_focusedStadium.empty()) {
        if (const auto carousel = Carousel(*this)) carousel->EndRewardsFocus();
        m_focusedStadium.clear();
    }
}

Routine StadiumPostMatchUI::RewardSequence() {
    // A copy, because the coroutine is suspended many times and the manager's record can change or
    // be cleared in between.
    const StadiumMatchPostGameData record = Record();
    if (const auto carousel = Carousel(*this); carousel && !record.StadiumId.empty()) {
        carousel->BeginRewardsFocus(record.StadiumId);
        // Noted as soon as the focus begins, so that a stop during the next wait still ends it
        // through Release.
        m_focusedStadium = record.StadiumId;
        co_await NextFrame();
    }
    m_previousTimeScale = Time::TimeScale();
    // A stopped time scale is raised to 1 for the length of the sequence. The waits here run in
    // real time regardless, but anything moving on scaled time would stand still.
    if (m_previousTimeScale <= 0) {
        Time::SetTimeScale(1);
        m_forcedTimeScale = true;
    }
    // Without a win or cash, both the container and its wait are skipped, so the trophies come
    // sooner.
    if (record.Won && record.CashWon > 0 && m_coinsContainer) {
        if (const auto dd = DictionaryOf(m_coinsContainer)) dd->SetVariable("cash_won", record.CashWon);
        m_coinsContainer->SetActive(true);
        co_await WaitRealSeconds(m_coinShowDelay);
    }
    co_await WaitRealSeconds(m_trophyUpdateDelay);
    TriggerTrophyUpdate(record.StadiumId, record.TrophyChange);
    co_await WaitRealSeconds(m_postTrophyDelay);
    if (record.HasCrateReward && m_crateContainer) {
        m_crateContainer->SetActive(true);
        if (const auto dd = DictionaryOf(m_crateContainer)) dd->SetVariable("def_id", record.CrateId);
        if (const auto crate = m_crateContainer->GetComponentInChildren<PostMatchStadiumCrate>(true))
            crate->SetCrateId(record.CrateId);
        co_await WaitRealSeconds(m_crateShowDelay);
    }
    // The post-trophy delay serves a second time here. With the default delays, a match with cash
    // and a crate reaches this line's end after 0.5 + 1 + 0.5 + 0.5 + 0.5 = 3 seconds, and an
    // unlock adds 1 + 1 + 0.5 more.
    co_await WaitRealSeconds(m_postTrophyDelay);
    // The unlock is decided by the record as it stands now: the manager may have named it since.
    const std::string unlocked = Record().NewlyUnlockedStadiumId;
    if (!unlocked.empty()) {
        co_await WaitRealSeconds(m_preUnlockDelay);
        co_await ShowNewlyUnlockedStadium(unlocked);
    }
    HideRewards();
    Release();
    StadiumPostMatchManager::Instance()->ClearPostMatchData();
    m_currentRewardSequence = {};
}

void StadiumPostMatchUI::TriggerTrophyUpdate(const std::string& stadiumId, int trophyChange) {
    const auto carousel = Carousel(*this);
    if (trophyChange == 0 || !carousel || !PlayerData::Instance() || stadiumId.empty()) return;
    const auto item = carousel->GetStadiumNodeItem(stadiumId);
    const auto* definition = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(stadiumId);
    const auto stadium = PlayerData::GetStadiumsModeData()->GetStadiumData(stadiumId);
    if (!item || !item->m_dd || !definition || !stadium) return;
    const int trophies = stadium->Trophies;
    const int cap = definition->m_trophyCap;
    // The stored count already includes the match, so the earlier one is found by taking the
    // change away. With 120 trophies, a change of 30 and a cap of 200, the bar goes from 90/200 =
    // 0.45 to 0.6. A cap below 1 gives 0 and avoids the division.
    const float now = cap >= 1 ? std::clamp(float(trophies) / float(cap), 0.0f, 1.0f) : 0.0f;
    const float before =
        cap >= 1 ? std::clamp(float(std::max(0, trophies - trophyChange)) / float(cap), 0.0f, 1.0f) : 0.0f;
    item->m_dd->SetVariables({{"current_trophies", std::to_string(trophies) + "/" + std::to_string(cap)},
                              {"trophy_progress_sampled", before},
                              {"trophy_progress", now}});
    // Set last, once the old and new progress are both in place.
    if (const auto dd = item->ProgressGroupDictionary()) dd->SetVariable("update_status", true);
}

// The id is taken by value because a coroutine can outlive the string its caller passed.
Routine StadiumPostMatchUI::ShowNewlyUnlockedStadium(std::string newStadiumId) {
    const auto carousel = Carousel(*this);
    if (!carousel) co_return;
    carousel->OnStadiumItemClicked(newStadiumId);
    co_await WaitRealSeconds(m_scrollToNewStadiumDuration);
    // Searched for again, since the carousel may have gone during the scroll.
    if (const auto stillThere = Carousel(*this)) stillThere->UnlockSpecificStadium(newStadiumId);
    co_await WaitRealSeconds(m_unlockAnimationDelay);
}

void PostMatchStadiumCrate::Describe(Type<PostMatchStadiumCrate>& type) {
    type.Field("m_dd", &PostMatchStadiumCrate::m_dd);
}

void PostMatchStadiumCrate::Awake() {
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
}

void PostMatchStadiumCrate::Start() {
    // Blanks the crate only while no id has been given, so an id set before Start is not wiped.
    if (m_dd && m_crateId.empty()) m_dd->SetVariables({{"crate_type", ""}, {"crate_tier", ""}});
}

void PostMatchStadiumCrate::SetCrateId(const std::string& crateId) {
    m_crateId = crateId;
    // Fetched here too, because SetCrateId may be called before Awake has run.
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    if (!m_dd) return Log::Error("[PostMatchStadiumCrate] UIDataDictionary not set!", this);
    m_dd->SetVariables({{"crate_type", CrateType(crateId)}, {"crate_tier", CrateTier(crateId)}});
}

// Ignores case and returns the first match in list order: "Crate_GOLD_Tier_3" gives "gold".
std::string PostMatchStadiumCrate::CrateType(const std::string& crateId) {
    const std::string id = ToLower(crateId);
    for (const char* metal : {"silver", "gold", "platinum"})
        if (id.find(metal) != std::string::npos) return metal;
    return {};
}

std::string PostMatchStadiumCrate::CrateTier(const std::string& crateId) {
    const std::string id = ToLower(crateId);
    const size_t at = id.find("tier_");
    if (at == std::string::npos) return {};
    std::string digits;
    // Starts past the five characters of "tier_" and stops at the first non-digit:
    // "gold_tier_12_a" gives "12", "tier_x" gives an empty string. The cast is needed because
    // std::isdigit is undefined for negative char values.
    for (size_t i = at + 5; i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])); ++i) digits += id[i];
    return digits;
}

}  // namespace Brim
