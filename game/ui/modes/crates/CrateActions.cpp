/*
 * Turns each press of a crate slot's buttons into server requests, with the slot index as the link
 * to the crate list in the player data. Opening takes two requests. The first, getPackData,
 * fetches the pack that the reveal is set up with; the reveal is then given a
 * CrateOpenRewardsController, whose Purchase sends openCrate and hands the parsed rewards back
 * through its callbacks. A crate is therefore not opened until its pack has been read. Values that
 * a reply handler needs are copied before the request goes out, since the crate list may have
 * changed by the time the answer arrives.
 */
#include "game/ui/modes/crates/CrateActions.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/ui/modes/crates/CrateRewards.h"
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/PackStateData.h"

namespace Brim {

using namespace Engine;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

namespace {

// Only builds the request; nothing is sent until the caller submits it.
Ref<GenericServerTransactionLogic> CrateRequest(const std::string& id, int index) {
    return Make<GenericServerTransactionLogic>(id, Dictionary{{"crate_index", index}},
                                               GenericServerTransactionLogic::ORDER_DEPENDENT);
}

// Gives null for an index outside the list. With two crates, index 1 gives the second and index 2
// gives null, so callers test the result before they read it.
Ref<PlayerStadiumsModeData::CrateData> CrateAt(int index) {
    const auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    return index >= 0 && index < std::ssize(crates) ? crates[index] : nullptr;
}

/// Seconds that it would still take to open by waiting.
float SecondsToOpen(const PlayerStadiumsModeData::CrateData& crate) {
    // The wait has not begun, so this is its full length, which is held in hours: an OpenTs of 3
    // gives 10800 seconds.
    if (crate.State != "unlocking") return static_cast<float>(crate.OpenTs * 3600);
    // Measured on the synced clock. A finish at 1000 leaves 60 seconds at 940, and 0 at 1010
    // instead of a negative wait.
    return static_cast<float>(std::max(0.0, crate.OpenFinishTs - KW::SyncedTime::GetCurrentTimeInSeconds()));
}

/// The items of what a crate gave.
List RewardList(const Value& rewards) {
    // The items come either as a bare list or under "items" in a dictionary. Any other shape gives
    // an empty list.
    if (rewards.IsList()) return rewards.AsList();
    const Value items = rewards.IsDictionary() ? rewards.AsDictionary().Get("items") : Value();
    return items.IsList() ? items.AsList() : List();
}

}  // namespace

ENGINE_REGISTER(CrateActions);

void CrateActions::Describe(Type<CrateActions>& type) {
    type.Field("index", &CrateActions::m_index)
        .Handler("StartUnlockingCrate", &CrateActions::StartUnlockingCrate)
        .Handler("UnlockCrate", &CrateActions::UnlockCrate)
        .Handler("openCrate", &CrateActions::openCrate)
        .Handler("OnShowPackInfo", &CrateActions::OnShowPackInfo);
}

void CrateActions::StartUnlockingCrate() {
    PlayerData::GetStadiumsModeData()->StartUnlockingCrate(m_index);
    // Sent without a callback: this method does not wait for the answer.
    CrateRequest("startUnlockingCrate", m_index)->Submit();
}

void CrateActions::UnlockCrate() {
    const auto crates = GetComponentInParent<PlayerStadiumsModeCrates>(true);
    // Tested before the price is read, so a free skip goes ahead with no confirmation and no check
    // of the player's gems.
    if (crates && crates->ForceSkipUnlockIsFree()) return Unlock();
    const auto crate = CrateAt(m_index);
    if (!crate) return;
    ResourceCollection cost;
    cost.SetResource(eResourceType::gems, crate->CostAmount);
    // Nothing has been changed or sent at this point, so an answer of false needs no undoing.
    GameManager::CanAffordFlow("TEXT_ConfirmUnlockCrate", "TEXT_CantAffordCrateUnlock", cost, {this, [this](bool go) {
                                                                                                   if (go) Unlock();
                                                                                               }});
}

void CrateActions::Unlock() {
    const auto crate = CrateAt(m_index);
    const auto crates = GetComponentInParent<PlayerStadiumsModeCrates>(true);
    // Worked out again because the free path arrives here too: a free skip is reported as 0 gems,
    // a paid one at the crate's CostAmount.
    const int gems = !crate || (crates && crates->ForceSkipUnlockIsFree()) ? 0 : crate->CostAmount;
    const std::string crateId = crate ? crate->Id : std::string();
    // Read before the request: once the server has unlocked the crate, the wait that was skipped
    // can no longer be told from its data.
    const float remaining = crate ? SecondsToOpen(*crate) : 0;
    BusyDialog::Show("TEXT_Busy", false, false);
    CrateRequest("unlockCrate", m_index)->Submit({this, [crateId, gems, remaining](const Ref<TransactionLogic>& logic) {
                                                      // Closed before the outcome is tested, so that a
                                                      // failed request does not leave the busy dialog up.
                                                      // Only a success is counted as a speed-up.
                                                      BusyDialog::Close();
                                                      if (logic->HasSucceded())
                                                          StadiumAnalyticsIntegration::OnCrateSpeedUp(crateId, gems,
                                                                                                      remaining);
                                                  }});
}

void CrateActions::CheckUnlocking() {
    // Carries no crate index, so the choice of crate is left to the server. This also lets the
    // method be static and run without a slot.
    Make<GenericServerTransactionLogic>("checkUnlockingCrate", GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

void CrateActions::openCrate() {
    const auto crate = CrateAt(m_index);
    // A press on an empty slot, or on a crate that is still locked or unlocking, does nothing.
    if (!crate || crate->State != "unlocked") return;
    BusyDialog::Show("TEXT_Busy", false, false);
    // The crate's id doubles as the id of its pack definition. This request only reads; openCrate
    // follows from CrateOpenRewardsController::Purchase.
    Make<GenericServerTransactionLogic>("getPackData", Dictionary{{"def_id", crate->Id}},
                                        GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit({this, &CrateActions::OnPackData});
}

void CrateActions::OnPackData(const Ref<TransactionLogic>& logic) {
    BusyDialog::Close();
    // ReadCratePack has logged the exact reason when it returns null, so the player gets one
    // message for all of them.
    if (const auto pack = ReadCratePack(logic)) return StartCrateReveal(pack);
    MessageDialog::Show("TEXT_FailedToLoadCrateData", "TEXT_OK");
}

void CrateActions::StartCrateReveal(const Ref<PackData>& pack) {
    const auto reveal = RevealController::Instance();
    // Init must come before Purchase, as it supplies the rewards controller, the pack and the
    // completion callback. If it refuses, completion is called by hand with false, so that this
    // failure is logged and shown like a later one.
    if (!reveal->Init(Make<CrateOpenRewardsController>(m_index), pack, {this, &CrateActions::OnCrateRevealComplete}))
        return OnCrateRevealComplete(false);
    reveal->Purchase(false, false, StackName());
}

void CrateActions::OnCrateRevealComplete(bool success) {
    if (success) return;
    Log::Error(Format("Crate {0} reveal failed", m_index));
    MessageDialog::Show("TEXT_FailedToOpenCrate", "TEXT_OK");
}

void CrateActions::OnShowPackInfo() {
    const auto crate = CrateAt(m_index);
    if (!crate) return;
    const auto payload = Make<PackInfoStateData>(crate->Id, Location(), true);
    // No answer is needed from this flow, so the callback accepts whatever arguments it is given
    // and ignores them.
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload,
                                                            {this, [](auto...) {}});
}

std::string CrateActions::StackName() const {
    const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true);
    return screen ? screen->StackName() : "stadiums";
}

std::string CrateActions::Location() const {
    // The nearest screen takes precedence; the layer is looked up only when there is no screen.
    if (const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true)) return screen->GetSceneObject()->Name();
    const auto layer = GetComponentInParent<KW::Frontend::FELayer>(true);
    return layer ? layer->GetSceneObject()->Name() : std::string();
}

void CrateOpenRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail,
                                          const std::string&, const CancellationToken&) {
    // Looked up before the request, because an opened crate may be gone from the list when the
    // reply needs its id.
    const auto crate = CrateAt(m_crateIndex);
    CrateRequest("openCrate", m_crateIndex)
        ->Submit({this, [onSuccess, onFail, crateId = crate ? crate->Id : ""](const Ref<TransactionLogic>& logic) {
                      const auto request = logic.As<GenericServerTransactionLogic>();
                      // A reply without a result counts as a failure. One that succeeded but lacks
                      // "rewards" also ends in onFail, with a text of its own.
                      const bool succeeded = request && request->HasSucceded() && request->GetResult();
                      if (succeeded && request->GetResult()->Has("rewards")) {
                          // Analytics gets the items as the server sent them, so entries that
                          // CrateRewards::Parse skips are included.
                          StadiumAnalyticsIntegration::OnCrateOpened(crateId,
                                                                     RewardList(request->GetResult()->At("rewards")));
                          if (onSuccess) onSuccess(CrateRewards::Parse(request->GetResult()->At("rewards")));
                      } else if (onFail) {
                          onFail(eBuyPackStatus::INVALID,
                                 succeeded ? "TEXT_NoRewardsReceived" : "TEXT_FailedToOpenCrate");
                      }
                  }});
}

Ref<PackData> ReadCratePack(const Ref<TransactionLogic>& logic) {
    const auto request = logic.As<GenericServerTransactionLogic>();
    if (!request || !request->HasSucceded() || !request->GetResult()) {
        Log::Error("Failed to fetch pack data");
        return nullptr;
    }
    // Refers to data inside the request, which the local `request` keeps alive until the pack has
    // been filled.
    const Dictionary& result = *request->GetResult();
    if (!result.Has("pack")) {
        Log::Error("No pack data returned from server");
        return nullptr;
    }
    if (!result.At("pack").IsDictionary()) {
        Log::Error("Failed to parse pack data from server");
        return nullptr;
    }
    const auto pack = Make<PackData>();
    KW::DictReader reader(result.At("pack").AsDictionary());
    pack->Serialise(reader);
    return pack;
}

}  // namespace Brim
