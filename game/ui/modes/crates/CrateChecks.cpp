/*
 * Keeps the free crate panel and the crate slot indicator up to date by writing variables into
 * their UIDataDictionary. The free crate part works as a cycle: a screen visit, a scheduled job or
 * a finished reveal asks the server, and the answer sets the variables and books a job for the
 * next time. Collecting runs through collectFreeCrate, then getPackData, then the reveal, which is
 * given rewards that the first reply already contained. The slot part sends no requests; it
 * redraws on the player data's update event from the activation of its screen until that screen is
 * disabled.
 */
#include "game/ui/modes/crates/CrateChecks.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/ui/modes/crates/CrateActions.h"
#include "game/ui/modes/crates/CrateRewards.h"
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

namespace {

// Only the total behind the slash. The count in front is the length of the crate list, so two
// crates show as "2/4".
constexpr int kCrateSlots = 4;

Ref<GenericServerTransactionLogic> Request(const std::string& id, const Dictionary& data = {}) {
    return Make<GenericServerTransactionLogic>(id, data, GenericServerTransactionLogic::ORDER_DEPENDENT);
}

// Does not look at success, so a failed reply's result can still be read for its message. The
// pointer leads into the request and must not outlive the caller's reference to it.
const Dictionary* ResultOf(const Ref<TransactionLogic>& logic) {
    const auto request = logic.As<GenericServerTransactionLogic>();
    return request && request->GetResult() ? &*request->GetResult() : nullptr;
}

bool Succeeded(const Ref<TransactionLogic>& logic) { return logic && logic->HasSucceded(); }

void Say(const std::string& message) { MessageDialog::Show(message, "TEXT_OK"); }

}  // namespace

ENGINE_REGISTER(StadiumsModeFreeCrateCheck);

void StadiumsModeFreeCrateCheck::Describe(Type<StadiumsModeFreeCrateCheck>& type) {
    type.Field("ui_dd", &StadiumsModeFreeCrateCheck::ui_dd)
        .Handler("CollectFreeCrate", &StadiumsModeFreeCrateCheck::CollectFreeCrate);
}

void StadiumsModeFreeCrateCheck::Awake() {
    if (!ui_dd) Log::Error("StadiumsModeFreeCrateCheck: ui_dd is not assigned!", this);
}

void StadiumsModeFreeCrateCheck::OnDestroy() {
    // The job calls back into this component, so it has to go first. The scheduler itself may
    // already be gone, hence the test.
    if (const auto scheduler = KW::Server::LocalScheduler::Instance()) scheduler->RemoveJob(JobId);
}

void StadiumsModeFreeCrateCheck::OnScreenActivated() {
    if (PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Crates)) return CheckFreeCrate();
    if (ui_dd) ui_dd->SetVariable("free_chest_state", "Inactive");
}

void StadiumsModeFreeCrateCheck::CheckFreeCrate() {
    // Sets the flag and reads its old value in one step: a call made while a request is still out
    // returns here. OnChecked clears the flag.
    if (std::exchange(m_isCheckingFreeCrate, true)) return;
    Request("checkFreeCrate")->Submit({this, &StadiumsModeFreeCrateCheck::OnChecked});
}

void StadiumsModeFreeCrateCheck::OnChecked(const Ref<TransactionLogic>& logic) {
    const Dictionary* result = ResultOf(logic);
    // A success without a result is treated as a failure, since there is nothing to update the
    // panel from; only the log text differs.
    if (!Succeeded(logic) || !result) {
        Log::Error(Succeeded(logic) ? "Free crate check succeeded but no result data" : "Free crate check failed",
                   this);
        Say("TEXT_FailedFreeCrateCheck");
        // The panel stops waiting; the next visit to the screen asks again.
        if (ui_dd && ui_dd->GetVariable("free_chest_state").ToString() == "Checking")
            ui_dd->SetVariable("free_chest_state", "Collected");
    } else {
        const Value& id = result->Get("free_crate_id");
        UpdateUIVariables(result->Get("has_free_crate").ToBool(), result->Get("next_available_ts").ToLong(),
                          id.IsNull() ? std::string() : id.ToString());
    }
    // Cleared last on purpose of order: if the reply's next time has already passed,
    // UpdateUIVariables calls CheckFreeCrate, which finds the flag still set and returns. A reply
    // with an old time thus does not set off another request at once.
    m_isCheckingFreeCrate = false;
}

void StadiumsModeFreeCrateCheck::UpdateUIVariables(bool hasFreeCrate, std::int64_t nextTs, const std::string& crateId) {
    if (!ui_dd) return Log::Error("Cannot update UI variables - ui_dd is null", this);
    // State and count both follow from the same flag and are written in one call, so they agree
    // with each other.
    ui_dd->SetVariables({{"free_chest_ts", nextTs},
                         {"free_chest_state", hasFreeCrate ? "ReadyToCollect" : "Collected"},
                         {"free_chest_id", SanitiseCrateId(crateId)},
                         {"free_chest_count", hasFreeCrate ? 1 : 0}});
    // No job is needed while a crate waits to be collected, or when no next time is known.
    // OnCollected passes 0 for the latter.
    if (nextTs < 1 || hasFreeCrate) return;
    if (KW::SyncedTime::GetCurrentTimeInSeconds() >= static_cast<double>(nextTs)) return CheckFreeCrate();
    // This time is already booked. The first answer, say 5000, differs from the initial -1 by 5001
    // and is booked; a repeat of 5000 differs by 0 and stops here, while 5001 differs by 1 and is
    // booked anew.
    if (std::abs(static_cast<double>(nextTs) - m_lastScheduledCheckTs) <= 0.25) return;
    // Booked under the same JobId that OnDestroy removes.
    KW::Server::LocalScheduler::Instance()->AddJob(JobId, {}, static_cast<double>(nextTs),
                                                   {this, &StadiumsModeFreeCrateCheck::OnFreeCrateTimer});
    m_lastScheduledCheckTs = static_cast<double>(nextTs);
}

Routine StadiumsModeFreeCrateCheck::OnFreeCrateTimer() {
    // Only sends the request; the routine ends without waiting for the reply, which goes to
    // OnChecked.
    CheckFreeCrate();
    co_return;
}

std::string StadiumsModeFreeCrateCheck::SanitiseCrateId(const std::string& id) {
    if (id.empty()) return id;
    // A temporary CrateData is made just to ask for its icon name, so the free crate is named by
    // the same rule as the crates in the slots.
    return PlayerStadiumsModeData::CrateData(id).IconName();
}

void StadiumsModeFreeCrateCheck::CollectFreeCrate() {
    BusyDialog::Show("TEXT_Busy", false, false);
    Request("collectFreeCrate")->Submit({this, &StadiumsModeFreeCrateCheck::OnCollected});
}

void StadiumsModeFreeCrateCheck::OnCollected(const Ref<TransactionLogic>& logic) {
    // Closed before anything is tested, so that none of the returns below leaves the busy dialog
    // up.
    BusyDialog::Close();
    const Dictionary* result = ResultOf(logic);
    if (!Succeeded(logic)) {
        Log::Error("Free crate collection failed", this);
        // Here the server's message is shown as it stands, unlike the one at the end of this
        // method, which becomes part of a text key.
        return Say(result && result->Has("message") ? result->At("message").ToString() : "TEXT_FailedToCollectCrate");
    }
    if (!result) {
        Log::Error("Free crate collection succeeded but no result data", this);
        return Say("TEXT_UnableToCollectCrate");
    }
    const std::string status = result->Get("status").ToString();
    if (status == "success" && result->Has("rewards")) {
        const std::string crateId = result->Has("crate_id") ? result->At("crate_id").ToString() : "Free crate";
        // The crate is spent, so the panel changes at once. The 0 books no job; the real next time
        // comes with the check that follows a successful reveal.
        UpdateUIVariables(false, 0, {});
        // What the player gets is taken from this reply. The pack fetched next only serves the
        // reveal, so failing to load it loses no rewards.
        return FetchPackDataAndReveal(crateId, CrateRewards::ParseWithDirectRewards(result->At("rewards")));
    }
    // The one answer still expected is a refusal that says outright that no crate is waiting. A
    // missing flag, or a true one, does not fit that and is reported as unexpected.
    if (!result->Has("has_free_crate") || result->At("has_free_crate").ToBool()) {
        Log::Error("Unexpected response from collectFreeCrate: " + status, this);
        return Say("TEXT_UnexpectedResponseFromCollectFreeCrate");
    }
    // Too early: the reply tells when the next crate comes, and this books the check for it.
    UpdateUIVariables(false, result->Get("next_available_ts").ToLong(), {});
    // The message is the tail of a text key. Without one the key is "TEXT_FreeCrateNotReady".
    Say("TEXT_" + (result->Has("message") ? result->At("message").ToString() : std::string("FreeCrateNotReady")));
}

void StadiumsModeFreeCrateCheck::FetchPackDataAndReveal(const std::string& crateId, const RewardsDefinition& rewards) {
    BusyDialog::Show("TEXT_Loading", true, true);
    Request("getPackData", {{"def_id", crateId}})
        ->Submit({this, [this, crateId, rewards](const Ref<TransactionLogic>& logic) {
                      BusyDialog::Close();
                      Ref<PackData> pack = ReadCratePack(logic);
                      if (!pack) {
                          // The crate is the player's already: what it held is shown all the same, in a plain pack.
                          Say("TEXT_FailedToLoadCrateData");
                          pack = Make<PackData>();
                          pack->m_defId = crateId;
                          pack->m_name = "TEXT_Pack_CrateFree";
                      }
                      StartFreeCrateReveal(rewards, pack);
                  }});
}

void StadiumsModeFreeCrateCheck::StartFreeCrateReveal(const RewardsDefinition& rewards, const Ref<PackData>& pack) {
    const auto reveal = RevealController::Instance();
    // The crate has been collected by now, so the controller is built from finished rewards, where
    // CrateOpenRewardsController still has a request to send.
    if (!reveal->Init(Make<EmptyPurchaseRewardsController>(rewards), pack,
                      {this, &StadiumsModeFreeCrateCheck::OnFreeCrateRevealComplete}))
        return OnFreeCrateRevealComplete(false);
    reveal->Purchase(false, false, StackName());
}

void StadiumsModeFreeCrateCheck::OnFreeCrateRevealComplete(bool success) {
    // Asks again to learn the next time, which OnCollected left at 0.
    if (success) return CheckFreeCrate();
    Log::Error("Free crate reveal failed", this);
    Say("TEXT_FailedToRevealRewards");
}

std::string StadiumsModeFreeCrateCheck::StackName() const {
    const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true);
    return screen ? screen->StackName() : "stadiums";
}

ENGINE_REGISTER(StadiumsModeCrateSlotCheck);

void StadiumsModeCrateSlotCheck::Describe(Type<StadiumsModeCrateSlotCheck>& type) {
    type.Field("ui_dd", &StadiumsModeCrateSlotCheck::ui_dd);
}

void StadiumsModeCrateSlotCheck::Awake() {
    if (!ui_dd) Log::Error("StadiumsModeCrateSlotCheck: ui_dd is not assigned!", this);
}

void StadiumsModeCrateSlotCheck::OnScreenActivated() {
    if (PlayerData::Instance()) {
        auto& updated = PlayerData::GetStadiumsModeData()->StadiumsUpdatedEvents;
        // Removed before it is added, so that two activations without a disable between them do
        // not leave the handler subscribed twice.
        updated.Remove(this, &StadiumsModeCrateSlotCheck::UpdateCrateSlotInfo);
        updated.Add(this, &StadiumsModeCrateSlotCheck::UpdateCrateSlotInfo);
    }
    // The event only reports later changes, so the present state is drawn once here.
    UpdateCrateSlotInfo();
}

void StadiumsModeCrateSlotCheck::OnScreenDisabled() {
    if (PlayerData::Instance())
        PlayerData::GetStadiumsModeData()->StadiumsUpdatedEvents.Remove(
            this, &StadiumsModeCrateSlotCheck::UpdateCrateSlotInfo);
}

void StadiumsModeCrateSlotCheck::UpdateCrateSlotInfo() {
    if (!ui_dd) return Log::Error("Cannot update crate slot info - ui_dd is null", this);
    // Without player data there is no crate list to read, so the indicator shows "0/4" and an
    // empty slot.
    if (!PlayerData::Instance()) {
        return ui_dd->SetVariables({{"chests_slot_total", Format("0/{0}", kCrateSlots)},
                                    {"chests_slot_id", ""},
                                    {"chests_slot_state", "empty"}});
    }
    std::string icon, state;
    GetPipData(icon, state);
    ui_dd->SetVariables(
        {{"chests_slot_total", Format("{0}/{1}", std::ssize(PlayerData::GetStadiumsModeData()->Crates), kCrateSlots)},
         {"chests_slot_icon", icon},
         {"chests_slot_state", state}});
}

void StadiumsModeCrateSlotCheck::GetPipData(std::string& iconName, std::string& slotState) {
    std::vector<std::string> seen;
    // The ids of crates already seen, kept in the player's preferences. They are only read here,
    // so showing a crate as new does not mark it as seen.
    KW::PerPlayerPrefs::GetStringList(PlayerStadiumsModeCrates::SeenKey, seen);
    const auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    // Finds the first crate that passes the test, stepping over null entries so that the tests can
    // read the crate freely. Gives end() when none passes.
    const auto first = [&](auto test) {
        return std::ranges::find_if(crates, [&](const auto& c) { return c && test(*c); });
    };
    // The order of the rows is the priority, whatever the order of the slots. With a seen crate
    // unlocking in slot 0, a seen one unlocked in slot 1 and an unseen one in slot 2, slot 2 is
    // shown as "NewCrate"; once that is seen too, slot 1 wins as "WaitingForAction". The last row
    // catches seen crates in any other state.
    const std::pair<decltype(crates.begin()), const char*> choices[] = {
        {first([&](const auto& c) { return std::ranges::find(seen, c.Id) == seen.end(); }), "NewCrate"},
        {first([](const auto& c) { return c.State == "unlocked"; }), "WaitingForAction"},
        {first([](const auto& c) { return c.State == "unlocking"; }), "Unlocking"},
        {first([](const auto&) { return true; }), "WaitingForAction"},
    };
    for (const auto& [crate, state] : choices) {
        if (crate == crates.end()) continue;
        iconName = (*crate)->IconName();
        slotState = state;
        return;
    }
    // No crate at all: both outputs are emptied, so nothing that the caller passed in is left
    // over.
    iconName.clear();
    slotState.clear();
}

}  // namespace Brim
