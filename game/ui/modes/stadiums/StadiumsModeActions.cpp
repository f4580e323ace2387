/*
 * Takes a completed stadium from the collection request to the reveal of its rewards, and opens
 * the pre-match from a play button. CollectRewards asks the server first, while RevealCollected
 * joins at the second stage with an answer already in hand; both go on in RevealRoutine. That
 * routine gathers the reward lists and passes them through a StadiumCompletionRewardsController to
 * the RevealController, whose outcome returns to OnStadiumCompletionRevealComplete. Both entry
 * points open the busy dialog, and the routines close it when they end.
 */
#include "game/ui/modes/stadiums/StadiumsModeActions.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/playerdata/packs/PackData.h"
#include "game/ui/modes/stadiums/StadiumMatchStart.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;
using KW::Frontend::UIDataDictionary;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

namespace {

/// A request of the collection and whether it has been answered, however: a reply without an entry for it counts.
struct Step {
    // Kept so that the waiting routine can read the outcome and the result after the answer has
    // come.
    Ref<GenericServerTransactionLogic> request;
    // Shared with the callback, so the flag still exists if the answer comes after the Step is
    // gone, and copies of a Step see the same answer.
    std::shared_ptr<bool> answered = std::make_shared<bool>(false);
    bool IsDone() const { return *answered || request->IsFinished(); }
};

// Sends the request at once and returns without waiting; the caller polls IsDone once a frame. The
// requests are marked as order dependent.
Step Submit(const std::string& handlerId, const Dictionary& fields) {
    Step step{Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT)};
    step.request->Submit(
        TransactionLogic::TransactionFinishedFunc::Unowned([answered = step.answered] { *answered = true; }));
    return step;
}

// Gives an empty string when there is no dictionary or its "id" is not text.
std::string StadiumIdOf(const Handle<UIDataDictionary>& dd) {
    const Value id = dd ? dd->GetVariable("id") : Value();
    return id.IsText() ? id.AsText() : std::string();
}

// Recognises two refusals by a piece of their wording, with case counting, and replaces them with
// a full sentence. Any other message is passed on unchanged.
std::string CollectionFailureText(const std::string& message) {
    if (message.find("already collected") != std::string::npos)
        return "Completion rewards have already been collected for this stadium.";
    if (message.find("not completed") != std::string::npos) return "Stadium has not been completed yet.";
    return message;
}

/// The ids of the packs among a reward list's items, in order.
void CollectPackIds(const Dictionary& rewards, std::vector<std::string>& packs) {
    // A reward list without a list of items adds nothing, and entries that are not dictionaries
    // are passed over.
    const Value& items = rewards.Get("items");
    if (!items.IsList()) return;
    for (const Value& item : items.AsList()) {
        if (!item.IsDictionary()) continue;
        const Dictionary& entry = item.AsDictionary();
        // A pack without an id is left out, since the id is what the server is asked to open.
        // Items of types pack, coins and pack would give two ids, the first pack's in front.
        if (entry.Get("type") == Value("pack") && entry.Has("id")) packs.push_back(entry.Get("id").ToString());
    }
}

}  // namespace

ENGINE_REGISTER(StadiumsModeActions);
ENGINE_REGISTER(StadiumPlayAction);

void StadiumsModeActions::Describe(Type<StadiumsModeActions>& type) {
    type.Field("ui_dd", &StadiumsModeActions::ui_dd).Handler("CollectRewards", &StadiumsModeActions::CollectRewards);
}

void StadiumsModeActions::Awake() {
    // Keeps a dictionary that was assigned from outside and falls back to the one on the same
    // object.
    if (!ui_dd) ui_dd = GetComponent<UIDataDictionary>();
}

// Checks the id before opening the busy dialog, so a missing id leaves no dialog behind.
void StadiumsModeActions::CollectRewards() {
    const std::string stadiumId = StadiumIdOf(ui_dd);
    if (stadiumId.empty()) return Log::Error("No stadium ID provided for collecting rewards", this);
    BusyDialog::Show("TEXT_Busy", false, false);
    StartRoutine(CollectionRoutine(stadiumId));
}

// Takes the id by value because the routine goes on after its caller has returned, when a
// reference could point to a string that no longer exists.
Routine StadiumsModeActions::CollectionRoutine(std::string stadiumId) {
    const Step collect = Submit("collectCompletionRewards", {{"stadium_id", stadiumId}});
    while (!collect.IsDone()) co_await NextFrame();
    const auto& result = collect.request->GetResult();
    // An empty text means that the collection went through; anything else is shown to the player
    // and ends the routine without a reveal.
    const std::string failure =
        StadiumRequestFailure(collect.request->HasSucceded(), result, "StadiumRewardsCollectionFailed");
    if (!failure.empty()) {
        MessageDialog::Show(CollectionFailureText(failure), "TEXT_OK");
        BusyDialog::Close();
        co_return;
    }
    co_await RevealRoutine(stadiumId, result.value_or(Dictionary{}));
}

// Sends no collection request. It opens the busy dialog because RevealRoutine closes it at the
// end.
void StadiumsModeActions::RevealCollected(const std::string& stadiumId, const Dictionary& collected) {
    BusyDialog::Show("TEXT_Busy", false, false);
    StartRoutine(RevealRoutine(stadiumId, collected));
}

Routine StadiumsModeActions::RevealRoutine(std::string stadiumId, Dictionary result) {
    const List received;
    std::vector<std::string> packs;
    // Reset here and not at the end, because the reveal's completion callback still reads the
    // count after this routine has finished.
    m_unopenedPacks = 0;
    // Reported before any pack is opened, so the completion is recorded even if a pack then fails
    // to open.
    StadiumAnalyticsIntegration::OnStadiumCompleted(stadiumId, result.Get("total_matches").ToInt(),
                                                    result.Get("seconds_to_complete").ToFloat(),
                                                    result.Get("trophies").ToInt());
    if (result.Get("rewards").IsDictionary()) {
        received.Add(result.Get("rewards"));
        CollectPackIds(result.Get("rewards").AsDictionary(), packs);
    }

    Ref<PackData> shown;
    if (!packs.empty()) {
        // Asks only about the first pack, whose data the reveal is presented with. If this fails,
        // shown stays null and a plain PackData is made further down.
        const Step fetch = Submit("getPackData", {{"def_id", packs.front()}});
        while (!fetch.IsDone()) co_await NextFrame();
        const auto& pack = fetch.request->GetResult();
        if (pack && pack->Get("pack").IsDictionary()) {
            shown = Make<PackData>();
            KW::DictReader reader(pack->Get("pack").AsDictionary());
            shown->Serialise(reader);
        }
    }
    // Opens the packs one after another, each waiting for the last answer. With two packs the
    // requests carry pack_index 0 and 1, both with total_packs 2.
    for (int i = 0; i < std::ssize(packs); ++i) {
        const Step open = Submit("openRewardedCrate", {{"crate_id", packs[i]},
                                                       {"stadium_id", stadiumId},
                                                       {"pack_index", i},
                                                       {"total_packs", static_cast<int>(packs.size())}});
        while (!open.IsDone()) co_await NextFrame();
        const auto& opened = open.request->GetResult();
        if (open.request->HasSucceded() && opened && opened->Get("rewards").IsDictionary()) {
            received.Add(opened->Get("rewards"));
        } else {
            // A pack that fails is counted and the loop goes on, so the others still reach the
            // reveal.
            Log::Error("Failed to open pack " + packs[i], this);
            ++m_unopenedPacks;
        }
    }
    co_await NextFrame();
    co_await NextFrame();

    if (received.IsEmpty()) {
        MessageDialog::Show(m_unopenedPacks > 0 ? "TEXT_StadiumPacksNotOpened" : "TEXT_NoStadiumRewardsToReveal",
                            "TEXT_OK");
    } else {
        if (!shown) {
            shown = Make<PackData>();
            // Stands in for the pack data when the rewards held no pack or its data could not be
            // read.
            shown->m_defId = "stadium_completion_" + stadiumId;
        }
        // Replaces the pack's own name as well, since the reveal covers all the rewards and not
        // just that pack.
        shown->m_name = GetStadiumDisplayName(stadiumId) + " Completion Rewards";
        StartStadiumCompletionReveal(shown, received, stadiumId);
    }
    BusyDialog::Close();
}

std::string StadiumsModeActions::GetStadiumDisplayName(const std::string& stadiumId) {
    // A result that still begins with "TEXT_" is taken as a missing translation, and the name is
    // made from the id instead: "stadium_3" becomes "Stadium 3".
    const std::string name = Localization::Get("TEXT_Stadium_" + stadiumId + "_Name");
    if (!name.starts_with("TEXT_")) return name;
    std::string shown = Replace(stadiumId, "_", " ");
    return Replace(shown, "stadium", "Stadium");
}

void StadiumsModeActions::StartStadiumCompletionReveal(Ref<PackData> packData, List allRewards,
                                                       const std::string& stadiumId) {
    const auto controller = Make<StadiumCompletionRewardsController>(allRewards, stadiumId);
    const auto screen = GetComponentInParent<KW::Frontend::FEScreen>(true);
    // Uses the stack of the screen this component sits on, or "stadiums" when there is no such
    // screen or its stack has no name.
    const std::string stack = screen && !screen->StackName().empty() ? screen->StackName() : "stadiums";
    const auto reveal = RevealController::Instance();
    // A reveal that can't be started ends in the same callback as one that fails later, so the
    // player gets the message either way.
    if (!reveal || !reveal->Init(controller, packData, {this, &StadiumsModeActions::OnStadiumCompletionRevealComplete}))
        return OnStadiumCompletionRevealComplete(false);
    reveal->Purchase(false, false, stack);
}

void StadiumsModeActions::OnStadiumCompletionRevealComplete(bool success) {
    // What could not be opened is not in the reveal, so the player is told that it is missing.
    if (success && m_unopenedPacks > 0) return MessageDialog::Show("TEXT_StadiumPacksNotOpened", "TEXT_OK");
    // A success with every pack opened needs no message.
    if (success) return;
    Log::Error("Stadium completion reveal failed", this);
    MessageDialog::Show("TEXT_FailedToRevealRewards", "TEXT_OK");
}

// Merges the reward lists into one definition and reports success straight away; the fail callback
// is not used.
void StadiumCompletionRewardsController::Purchase(const SuccessCallback& onSuccess, const FailCallback&,
                                                  const std::string&, const CancellationToken&) {
    RewardsDefinition all;
    for (const Value& list : m_allRewards) {
        if (!list.IsDictionary() || !list.AsDictionary().Get("items").IsList()) continue;
        for (const Value& item : list.AsDictionary().Get("items").AsList()) {
            // Packs are skipped because the contents of each opened one arrive as a separate list.
            // Rewards of coins and a pack, plus that pack's list of two cards, give three items.
            if (!item.IsDictionary() || item.AsDictionary().Get("type") == Value("pack")) continue;
            RewardsDefinition::Item parsed;
            KW::DictReader reader(item.AsDictionary());
            parsed.Serialise(reader);
            // Items whose type the reader doesn't recognise are dropped and not shown.
            if (parsed.m_type != RewardsDefinition::Item::eType::invalid) all.m_items.push_back(parsed);
        }
    }
    if (onSuccess) onSuccess(all);
}

void StadiumPlayAction::Describe(Type<StadiumPlayAction>& type) {
    type.Field("ui_dd", &StadiumPlayAction::ui_dd).Handler("PlayStadium", &StadiumPlayAction::PlayStadium);
}

void StadiumPlayAction::Awake() {
    if (!ui_dd) ui_dd = GetComponent<UIDataDictionary>();
}

// Reads the id at the press, so it follows whichever stadium the dictionary holds at that moment.
void StadiumPlayAction::PlayStadium() { OpenStadiumPreMatch(StadiumIdOf(ui_dd)); }

}  // namespace Brim
