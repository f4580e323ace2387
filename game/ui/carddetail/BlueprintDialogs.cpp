/*
 * Runs two dialogs: one shows a blueprint and fuses it with its matching card, the other picks one
 * blueprint out of several. Each takes its payload from the flow data of its stack on activation,
 * and writes a choice back into it before sending the event that moves on. A fuse goes from
 * FuseWithBasePlayer to the server and back to OnMergeStarted, which marks the blueprint as fusing
 * and starts a poll; the poll asks until the server reports success or failure, and OnMergeEnded
 * shows the outcome. Refresh rebuilds the view on activation and on regained focus, and takes up
 * the poll again for a blueprint that is still fusing.
 */
#include "game/ui/carddetail/BlueprintDialogs.h"

#include "game/ui/inventory/quicksell/QuickSell.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/BrimPlayerCardDialogStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using eFuseState = BrimBlueprintItem::eFuseState;

ENGINE_REGISTER(BlueprintCardDialog);
ENGINE_REGISTER(ChooseBlueprintDialog);
ENGINE_REGISTER(BlueprintChoiceItem);

namespace {

constexpr double kPollSeconds = 10;

// The stack name selects the data, so a dialog sees the payload sent to its own stack. Callers
// check the result for null.
Ref<BrimPlayerCardDialogStateData> ClaimPayload(const Component& dialog) {
    return FEFlowController::Instance()->GetFlowStateData<BrimPlayerCardDialogStateData>(
        dialog.GetComponent<FEScreen>()->StackName());
}

// A reply with no message, or with an empty one, shows nothing.
void ShowServerMessage(const Dictionary& result) {
    const Value& message = result.Get("error_message");
    if (message.IsText() && !message.AsText().empty()) MessageDialog::Show(message.AsText(), "TEXT_OK");
}

// The start request and the status requests are both built here, so they share one ordering mode.
Ref<GenericServerTransactionLogic> MergeRequest(const std::string& handler, const Dictionary& fields) {
    return Make<GenericServerTransactionLogic>(handler, fields, GenericServerTransactionLogic::ORDER_DEPENDENT);
}

/// The card's own fields, for the panel that shows what the fuse turns it into.
void FillItem(UIDataDictionary& dd, const BrimItem& item) {
    // The prefix lets one dictionary hold both sides of the fuse: the blueprint writes
    // blueprint_card and its like, the base card player_card.
    const std::string prefix = item.m_isBlueprint ? "blueprint" : "player";
    // The cast relies on m_isBlueprint being set only on blueprint items. A blueprint takes its
    // picture from m_targetId, any other item from its own m_defId.
    const std::string headshot =
        item.m_isBlueprint ? static_cast<const BrimBlueprintItem&>(item).m_targetId : item.m_defId;
    dd.SetVariables({{prefix + "_card", item.m_card},
                     {prefix + "_card_variant", item.m_cardVariant},
                     {prefix + "_image", HeadshotTexture(headshot)},
                     {prefix + "_edition", item.m_playerEdition},
                     {prefix + "_rarity", item.m_rarity}});
}

}  // namespace

void BlueprintCardDialog::Describe(Type<BlueprintCardDialog>& type) {
    type.Base<CardDialog>()
        .Field("m_conversionDd", &BlueprintCardDialog::m_conversionDd)
        .Handler("FuseWithBasePlayer", &BlueprintCardDialog::FuseWithBasePlayer)
        .Handler("UpgradeBasePlayer", &BlueprintCardDialog::UpgradeBasePlayer)
        .Handler("CollectNewPlayer", &BlueprintCardDialog::CollectNewPlayer)
        .Handler("GoToShop", &BlueprintCardDialog::GoToShop);
}

void BlueprintCardDialog::Show(const Ref<BrimBlueprintItem>& item, bool allowModifications, const std::string& stack) {
    const auto payload = Make<BrimPlayerCardDialogStateData>(item, allowModifications, eCardDialogTab::Stats);
    FEFlowController& flows = *FEFlowController::Instance();
    // The order is the preference: the first event that the stack can handle is sent, and the
    // search ends there. If it handles neither, a new flow is pushed with the same payload.
    for (const char* event : {"ON_SHOW_BRIM_ITEM_CARD", "ON_SHOW_BLUEPRINT_CARD"})
        if (flows.HandlesTransition(event, stack)) {
            flows.SendFlowEvent(event, stack, payload);
            return;
        }
    flows.PushFlowFsm("PlayerCardDialogs", "ON_ENTER", stack, payload,
                      {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

const FEScreen& BlueprintCardDialog::Screen() const { return *GetComponent<FEScreen>(); }

UIDataDictionary& BlueprintCardDialog::Variables() const { return *GetComponent<UIDataDictionary>(); }

void BlueprintCardDialog::OnScreenActivated() {
    m_payload = ClaimPayload(*this);
    m_quickSell = GetComponent<BrimItemQuickSellWidget>();
    m_blueprint = m_payload ? m_payload->BlueprintItem() : nullptr;
    // Leaves m_blueprint null, which also keeps OnFocus from refreshing.
    if (!m_blueprint) return KW::Assert::Test(false, "No Player To View Has Been Provided", this);
    // Without this, CollectNewPlayer could hand over the card won with an earlier blueprint.
    m_rewardedCard = nullptr;
    Refresh();
    // A blueprint that is already fusing gets no quick sell, just as an offer is cancelled when a
    // fuse starts.
    if (m_quickSell && !m_blueprint->IsFusing) m_quickSell->Init(m_blueprint, {});
}

void BlueprintCardDialog::OnFocus(bool isInitialFocus) {
    // The initial focus is skipped because OnScreenActivated does the first fill.
    if (!isInitialFocus && m_blueprint) Refresh();
}

void BlueprintCardDialog::OnScreenDisabled() {
    if (const auto widget = GetComponentInChildren<PlayerCardWidget>(true)) widget->HideUpgrade();
    // The fuse itself goes on at the server. IsFusing stays set on the blueprint, so the next
    // Refresh can start the poll again.
    m_pollRoutine.Stop();
}

void BlueprintCardDialog::Refresh() {
    UIDataDictionary& dd = Variables();
    // Needs both the permission and the item in the inventory, so a view that allows no
    // modifications counts as not owned even for a blueprint the player has.
    m_owned = m_payload->AllowModifications && PlayerData::GetBlueprints()->FindItem(m_blueprint->ID());
    dd.SetVariables({{"is_owned", m_owned}, {"state", "Ready"}});
    // A starting value for the branches below that never ask for the fuse state.
    m_fuseState = eFuseState::MissingCard;
    // Tested first, so with fusing switched off neither ownership nor a running fuse changes what
    // is shown.
    if (!ClientTweakParams::Instance()->m_enableBlueprintFusing) {
        dd.SetVariable("fuse_state", "UseInTrainingGround");
    } else if (m_owned) {
        // Also fills m_matchingCard, which the variables and FillBrimItemInformation below depend
        // on, so it has to come first.
        m_fuseState = m_blueprint->GetFuseState(m_matchingCard);
        dd.SetVariables({{"fuse_state", m_fuseState},
                         {"matching_card", m_matchingCard},
                         {"disable_shop_flow", EqualsIgnoreCase(Screen().StackName(), "Shop")}});
        FillBrimItemInformation();
        // A fuse under way stays one when the dialog comes back into view, as after its busy overlay.
        if (m_blueprint->IsFusing) dd.SetVariable("fuse_state", "Fusing");
        // A poll that is already running is left alone. Restarting it on each return of focus
        // would begin its wait again and put off the answer.
        if (m_blueprint->IsFusing && !m_pollRoutine.IsRunning()) StartPolling();
    } else if (m_blueprint->IsFusing) {
        // A running fuse is followed even when the blueprint does not count as owned, so that its
        // end is still shown.
        dd.SetVariable("fuse_state", "Fusing");
        StartPolling();
    } else {
        dd.SetVariable("fuse_state", "NotOwned");
    }
    dd.SetVariable("blueprint_card", m_blueprint);
    ShowFusedStats(m_owned && ClientTweakParams::Instance()->m_enableBlueprintFusing);
}

void BlueprintCardDialog::ShowFusedStats(bool show) {
    // The screen is used again for the next blueprint, which must not show this one's preview.
    const auto widget = GetComponentInChildren<PlayerCardWidget>(true);
    if (!show) {
        Variables().SetVariable("upgrade_stats", List());
        if (widget) widget->HideUpgrade();
        return;
    }
    const int fuseLevel = UpgradePlayerParams::Instance()->GetBlueprintFuseLevel();
    // The getters below take no arguments and rely on this calculation, so it has to stay ahead of
    // them.
    CalculateUpgradeStats(*m_blueprint, fuseLevel, *m_blueprint, fuseLevel);
    Variables().SetVariable("upgrade_stats", GetUnfilteredUpgradeStats());
    if (widget) widget->ShowUpgrade(UpgradePowerIncrease(), UpgradeLevelIncrease(), false);
}

void BlueprintCardDialog::FillBrimItemInformation() {
    // The conversion panel is an optional field, and a dialog without one simply skips this.
    if (!m_conversionDd) return;
    UIDataDictionary& dd = *m_conversionDd;
    FillItem(dd, *m_blueprint);
    if (m_matchingCard) FillItem(dd, *m_matchingCard);
    dd.SetVariables({{"first_name", m_blueprint->m_firstName},
                     {"second_name", m_blueprint->m_secondName},
                     {"name", m_blueprint->m_name},
                     {"position", m_blueprint->m_position},
                     {"team", m_blueprint->m_team}});
    if (m_matchingCard)
        dd.SetVariables({{"player_level", m_matchingCard->m_level}, {"player_power", m_matchingCard->TotalPower}});
}

void BlueprintCardDialog::FuseWithBasePlayer() {
    if (!m_matchingCard) return;
    // The card's lock is tested before the blueprint's, so when both are locked only the message
    // about the card appears. Nothing is sent to the server in either case.
    if (m_matchingCard->IsLocked()) return MessageDialog::Show("TEXT_CannotFuseLockedPlayer", "TEXT_OK");
    if (m_blueprint->IsLocked()) return MessageDialog::Show("TEXT_CannotFuseLockedBlueprint", "TEXT_OK");
    // Shown before the request is submitted, since the reply is what closes it.
    BusyDialog::Show("TEXT_Busy", true);
    MergeRequest("startBlueprintMerge", {{"blueprint_id", m_blueprint->ID()}, {"base_set_id", m_matchingCard->ID()}})
        ->Submit({this, &BlueprintCardDialog::OnMergeStarted});
}

void BlueprintCardDialog::OnMergeStarted(const Ref<KW::Server::TransactionLogic>& transaction) {
    // Closed before anything is examined, so that none of the early returns below leaves the
    // overlay up.
    BusyDialog::Close();
    const auto& result = transaction.As<GenericServerTransactionLogic>()->GetResult();
    if (!result) return;
    // Only PENDING means that the fuse has begun. Any other status is a refusal: the dialog
    // returns to Ready and shows the server's message, if there is one.
    if (result->Get("status") != Value("PENDING")) {
        m_blueprint->IsFusing = false;
        Variables().SetVariable("state", "Ready");
        return ShowServerMessage(*result);
    }
    // The flag lives on the item rather than on the dialog, so a later Refresh of the same item
    // still finds the fuse under way.
    m_blueprint->IsFusing = true;
    Variables().SetVariable("fuse_state", "Fusing");
    if (m_quickSell) m_quickSell->CancelOffer();
    PlayerData::Instance()->TrackMergingItems(*m_matchingCard, *m_blueprint);
    StartPolling();
}

void BlueprintCardDialog::StartPolling() {
    // Stops the former poll first, so the dialog has at most one poll at a time.
    m_pollRoutine.Stop();
    m_pollRoutine = StartRoutine(PollBlueprintFuseStatus());
}

Routine BlueprintCardDialog::PollBlueprintFuseStatus() {
    // A copy, because m_blueprint can change while the routine waits, and the loop compares
    // against the blueprint it began with.
    const std::string blueprintId = m_blueprint->ID();
    // The first question also waits, as the fuse has only just been accepted or the view just
    // rebuilt.
    co_await WaitSeconds(kPollSeconds);
    // Another blueprint may have been opened meanwhile; its own poll then takes over.
    while (m_blueprint && m_blueprint->ID() == blueprintId) {
        const auto status = MergeRequest("getBlueprintMergeStatus", {{"blueprint_id", blueprintId}});
        status->Submit();
        while (!status->IsFinished()) co_await NextFrame();
        // A request that failed is simply asked again at the next poll.
        const Dictionary result = status->HasSucceded() ? status->GetResult().value_or(Dictionary()) : Dictionary();
        const Value& state = result.Get("status");
        // Any other status keeps the loop going, including the missing one from the empty
        // dictionary of a failed request. A fuse answered with PENDING twice and then SUCCESS ends
        // on the third question, after about thirty seconds plus the time the requests take.
        if (state == Value("SUCCESS") || state == Value("FAILED")) {
            OnMergeEnded(result);
            co_return;
        }
        co_await WaitSeconds(kPollSeconds);
    }
}

void BlueprintCardDialog::OnMergeEnded(const Dictionary& result) {
    UIDataDictionary& dd = Variables();
    if (result.Get("status") == Value("SUCCESS")) {
        dd.SetVariable("state", "Conversion");
        // The matching card can be missing when the poll was taken up for a blueprint that does
        // not count as owned.
        if (m_matchingCard) PlayerData::Instance()->TrackMergedItems(*m_matchingCard, *m_blueprint);
        const Value& granted = result.Get("granted_item_id");
        // Null when the reply has no text id or the roster does not hold the item.
        // CollectNewPlayer then does nothing.
        m_rewardedCard = granted.IsText() ? PlayerData::GetRoster()->FindItem(granted.AsText()) : nullptr;
        dd.SetVariable("new_card", m_rewardedCard);
        if (m_conversionDd) m_conversionDd->SetVariable("waiting_for_card", false);
        return;
    }
    // Reached on FAILED: the state is worked out again and replaces Fusing in the view.
    m_fuseState = m_blueprint->GetFuseState(m_matchingCard);
    m_blueprint->IsFusing = false;
    dd.SetVariable("fuse_state", m_fuseState);
    ShowServerMessage(result);
}

void BlueprintCardDialog::CollectNewPlayer() {
    if (!m_rewardedCard) return;
    // The payload is written before the event, so that the state which follows finds the new card
    // in it. UpgradeBasePlayer and OnConfirmSelection keep the same order.
    m_payload->SetBlueprintFused(m_rewardedCard);
    Screen().SendFlowEvent("ON_FUSED");
}

void BlueprintCardDialog::UpgradeBasePlayer() {
    if (!m_matchingCard) return;
    m_payload->SetBlueprintBaseCard(m_matchingCard);
    Screen().SendFlowEvent("ON_SHOW_BASE_CARD");
}

void BlueprintCardDialog::GoToShop() const {
    // Prepares the shop before the event that leads to it.
    ShopScreen::InitScreen({});
    Screen().SendFlowEvent("ON_SHOP");
}

void ChooseBlueprintDialog::Describe(Type<ChooseBlueprintDialog>& type) {
    type.Base<CardDialog>().Handler("OnConfirmSelection", &ChooseBlueprintDialog::OnConfirmSelection);
}

void ChooseBlueprintDialog::OnScreenActivated() {
    m_payload = ClaimPayload(*this);
    // No payload gives an empty list, which the check below reports along with a list of one.
    m_blueprints = m_payload ? m_payload->BlueprintItems() : decltype(m_blueprints){};
    KW::Assert::Test(m_blueprints.size() >= 2, "Less than 2 blueprints have been provided to view", this);
    m_selectedItem = nullptr;
    GetComponent<UIDataDictionary>()->SetVariable("selection_made", false);
    Refill();
}

void ChooseBlueprintDialog::SelectItem(const Ref<BrimBlueprintItem>& blueprint) {
    // Works as a toggle: choosing A selects it, choosing A again clears the selection, and
    // choosing B while A is selected moves it to B.
    m_selectedItem = blueprint == m_selectedItem ? nullptr : blueprint;
    GetComponent<UIDataDictionary>()->SetVariable("selection_made", bool(m_selectedItem));
    // Each tile carries its own selected flag, so a change of selection means building the list
    // again.
    Refill();
}

void ChooseBlueprintDialog::OnConfirmSelection() {
    // The view learns from selection_made whether a choice exists, but the handler still checks
    // for itself.
    if (!m_selectedItem) return;
    m_payload->SetBlueprintFromBaseCard(m_selectedItem);
    GetComponent<FEScreen>()->SendFlowEvent("ON_SHOW_BLUEPRINT_CARD");
}

void ChooseBlueprintDialog::Refill() const {
    const List tiles;
    for (const auto& blueprint : m_blueprints)
        tiles.Add(Dictionary{{"card", blueprint}, {"selected", blueprint == m_selectedItem}});
    GetComponent<UIDataDictionary>()->SetVariable("available_blueprints", tiles);
}

void BlueprintChoiceItem::Describe(Type<BlueprintChoiceItem>& type) {
    type.Handler("OnClicked", &BlueprintChoiceItem::OnClicked);
}

void BlueprintChoiceItem::OnInitItem(int /*index*/, const Value& data) {
    const Dictionary& tile = data.AsDictionary();
    // The keys match the tiles built by Refill. The blueprint is kept for the click, while the
    // whole tile goes to the view.
    m_blueprint = tile.Get("card").AsRef<BrimBlueprintItem>();
    GetComponent<UIDataDictionary>()->ReplaceVariables(tile);
}

void BlueprintChoiceItem::OnClicked() const {
    // The item reports to the dialog above it in the hierarchy and holds no selection of its own.
    // Outside such a dialog a click does nothing.
    if (const auto chooser = GetComponentInParent<ChooseBlueprintDialog>(true)) chooser->SelectItem(m_blueprint);
}

}  // namespace Brim
