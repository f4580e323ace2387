/*
 * Draws the crate slots from the player's crate list and keeps them in step with the server.
 * Activation subscribes to the stadium update event and then refreshes, or first waits behind a
 * busy dialog until stadium data is there. RefreshUI asks the server and redraws, while an update
 * event goes straight to RefreshSlots, which rewrites the dictionaries and restarts the wait for
 * an unlocking crate. Disabling the screen unsubscribes and stops the routines.
 */
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/ui/modes/crates/CrateActions.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

constexpr double kRecheckSeconds = 5;

// An empty stadium list counts as data that has not arrived yet. The instance is tested first, so
// the data is not asked for without it.
bool HasStadiums() { return PlayerData::Instance() && !PlayerData::GetStadiumsModeData()->Stadiums.empty(); }

}  // namespace

ENGINE_REGISTER(PlayerStadiumsModeCrates);

void PlayerStadiumsModeCrates::Describe(Type<PlayerStadiumsModeCrates>& type) {
    type.Field("m_crates_dd", &PlayerStadiumsModeCrates::m_crates_dd);
}

void PlayerStadiumsModeCrates::OnScreenActivated() {
    auto& updated = PlayerData::GetStadiumsModeData()->StadiumsUpdatedEvents;
    // Removing first keeps a second activation from adding a second subscription, which would
    // redraw twice for one update.
    updated.Remove(this, &PlayerStadiumsModeCrates::RefreshSlots);
    updated.Add(this, &PlayerStadiumsModeCrates::RefreshSlots);
    if (HasStadiums()) return RefreshUI();
    BusyDialog::Show("TEXT_Loading", true, true);
    StartRoutine(WaitForStadiums());
}

Routine PlayerStadiumsModeCrates::WaitForStadiums() {
    co_await WaitUntil([] { return HasStadiums(); });
    BusyDialog::Close();
    RefreshUI();
}

void PlayerStadiumsModeCrates::OnFocus(bool initial) {
    if (!initial) RefreshUI();
}

void PlayerStadiumsModeCrates::OnScreenDisabled() {
    if (PlayerData::Instance())
        PlayerData::GetStadiumsModeData()->StadiumsUpdatedEvents.Remove(this, &PlayerStadiumsModeCrates::RefreshSlots);
    StopAllRoutines();
    m_unlockCheck = {};
}

void PlayerStadiumsModeCrates::SetForceSkipUnlockIsFree(bool isFree) {
    // The flag is kept as well as written, because WriteSlot sets the variable again on later
    // redraws.
    m_forceSkipUnlockIsFree = isFree;
    for (const auto& dd : m_crates_dd)
        if (dd) dd->SetVariable("skip_unlock_is_free", isFree);
}

void PlayerStadiumsModeCrates::RefreshUI() {
    CrateActions::CheckUnlocking();
    RefreshSlots();
}

void PlayerStadiumsModeCrates::RefreshSlots() {
    if (!PlayerData::Instance()) return;
    const auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    // Runs over the slots and not the crates, so slots past the end of the list are written too
    // and turn "FREE".
    for (int index = 0; index < std::ssize(m_crates_dd); ++index)
        if (m_crates_dd[index]) WriteSlot(*m_crates_dd[index], index);
    RememberSeenCrates();

    // The old routine holds the finish time it was started with, so it is stopped before one with
    // the current time replaces it.
    std::exchange(m_unlockCheck, {}).Stop();
    for (const auto& crate : crates)
        if (crate && crate->State == "unlocking") m_unlockCheck = StartRoutine(CheckWhenUnlocked(crate->OpenFinishTs));
}

void PlayerStadiumsModeCrates::WriteSlot(UIDataDictionary& dd, int index) const {
    const auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    dd.SetVariables({{"index", index}, {"number", index + 1}});
    // A free slot gets its index, number and state and nothing more; the crate variables are not
    // touched on this path.
    if (index >= std::ssize(crates) || !crates[index]) return dd.SetVariable("state", "FREE");
    const auto& crate = *crates[index];
    // The duration is OpenTs times 3600, so an OpenTs of 3 is written as 10800.
    dd.SetVariables({{"id", crate.Id},
                     {"icon", crate.IconName()},
                     {"state", ToUpper(crate.State)},
                     {"open_ts", crate.OpenFinishTs},
                     {"open_duration", crate.OpenTs * 60 * 60},
                     {"cost_type", crate.CostType},
                     {"crate_type", crate.CrateType},
                     {"cost_amount", crate.CostAmount},
                     {"skip_unlock_is_free", m_forceSkipUnlockIsFree},
                     {"item_info", crate.ItemInfo}});
}

void PlayerStadiumsModeCrates::RememberSeenCrates() const {
    std::vector<std::string> ids;
    for (const auto& crate : PlayerData::GetStadiumsModeData()->Crates)
        if (crate) ids.push_back(crate->Id);
    // Replaces the whole list, so ids of crates that have left the slots drop out.
    KW::PerPlayerPrefs::SetStringList(SeenKey, ids);
}

Routine PlayerStadiumsModeCrates::CheckWhenUnlocked(double finishTs) {
    // The synced clock stands still while it resyncs, so a fixed wait could end early.
    while (KW::SyncedTime::GetCurrentTimeInSeconds() < finishTs) co_await NextFrame();
    // The server's update ends this routine; a server whose clock lags a little is asked again.
    while (true) {
        CrateActions::CheckUnlocking();
        co_await WaitRealSeconds(kRecheckSeconds);
    }
}

}  // namespace Brim
