/*
 * Decides when to prompt the player about a blueprint, and leads from the prompt to the blueprint,
 * its matching card or the shop. Two graph actions pick a blueprint and a page, store both through
 * Init in one global, and only then send the event that shows the dialog, which reads the global
 * as it activates. A button ends in HandOver, which marks the dialog for closing and starts a
 * routine. The next screen update sends the dialog back, and the routine opens the chosen target
 * once the prompt and the reveal have gone.
 */
#include "game/ui/carddetail/BlueprintConversionDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Routine.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FlowActions.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/carddetail/BlueprintDialogs.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using ePageState = BlueprintCardConversionDialog::ePageState;

ENGINE_REGISTER(BlueprintCardConversionDialog);

namespace {

constexpr const char* kScreen = "BlueprintCardConversionDialog";
/// The flow that shows the prompt after a reveal, which must have ended before a card dialog opens.
constexpr const char* kRevealFlow = "RevealItemFlow";

// Carries the choice from Init to the activation of the dialog. HandOver reads it again later, so
// it has to stay in place while the dialog is open.
struct Prepared {
    Ref<BrimBlueprintItem> blueprint;
    ePageState pageState = ePageState::Received;
};
Global<Prepared> g_prepared;

/// Once the prompt and the reveal beneath it have gone, on the stack then on top.
Routine OpenOnceGone(Ref<BrimBlueprintItem> blueprint, Ref<BrimPlayerItem> card) {
    // Both items are taken by value, so the routine holds its own references across the waits,
    // whatever becomes of the dialog.
    const auto screens = FEScreenManager::Instance();
    const auto flows = FEFlowController::Instance();
    while (screens->IsScreenOnStack(kScreen, true) || flows->IsFlowFsmActive(kRevealFlow)) co_await NextFrame();
    // Read only after the wait: before it, the top stack could still be the one that is about to
    // go.
    const std::string stack = Navigation::TopStackName();
    // The card comes first, because HandOver passes the blueprint along with it. Neither one means
    // the shop.
    if (card) {
        BrimPlayerCardDialog::Show(card, stack);
    } else if (blueprint) {
        // The true allows modifications, without which the blueprint dialog would treat the
        // blueprint as not owned.
        BlueprintCardDialog::Show(blueprint, true, stack);
    } else if (!flows->IsFlowFsmActive("Shop")) {
        // A shop already open beneath takes the tab as it regains the focus.
        flows->PushFlowFsm("Shop", "ON_SHOP", stack, nullptr, {flows, [](auto...) {}});
    }
}

/// After a reveal: the blueprint that it brought, else the first blueprint that fuses with a card that it brought.
class RunBlueprintCheckOnNewCards final : public FsmActions::FlowAction {
    void OnEnter() override {
        const auto reveal = RevealController::Instance();
        if (!ClientTweakParams::Instance()->m_enableBlueprintFusing || !reveal) return Finish();
        if (const Ref<BrimBlueprintItem> blueprint = reveal->BlueprintItem())
            return Open(blueprint, BlueprintCardConversionDialog::PageFor(*blueprint));
        // Cards are tried in reveal order, and for each the blueprints in inventory order. If the
        // reveal brought A then B, and the inventory holds X for B then Y for A, Y is opened, as A
        // is tried first.
        for (const auto& card : reveal->Players()) {
            for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
                if (std::ranges::count(blueprint->m_baseIds, card->m_defId) > 0)
                    return Open(blueprint, ePageState::Fuse);
        }
        Finish();
    }

    // Init has to come before the event, since the dialog reads the prepared values when it
    // activates. The event takes the place of Finish on this path.
    void Open(const Ref<BrimBlueprintItem>& blueprint, ePageState page) const {
        BlueprintCardConversionDialog::Init(blueprint, page);
        FEFlowController::Instance()->SendFlowEvent("ON_FUSE_DIALOG", OwnStack());
    }
};
ENGINE_REGISTER(RunBlueprintCheckOnNewCards);

/// Now and then, a reminder of the blueprints: one that can fuse now, else the one whose base card is furthest on, else
/// the first, each kind at most once in its own cooldown. Not while a lesson runs, which has the screen to itself.
class HasFusableBlueprintCard final : public GraphAction {
    void OnEnter() override {
        const auto tutorial = TutorialManager::Instance();
        const bool lesson = tutorial && tutorial->CurrentLesson() != PlayerTutorial::eLesson::None;
        const auto blueprints = PlayerData::GetBlueprints();
        if (lesson || !ClientTweakParams::Instance()->m_enableBlueprintFusing || !blueprints ||
            blueprints->Items().empty())
            return Finish();
        const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
        Ref<BrimBlueprintItem> furthest;
        // Below zero, so that a card at level 0 still counts as the furthest.
        int furthestLevel = -1;
        for (const auto& blueprint : blueprints->Items()) {
            // Filled by GetFuseState. Declared inside the loop, so that no card is carried over
            // from the blueprint before.
            Ref<BrimPlayerItem> card;
            const auto state = blueprint->GetFuseState(card);
            if (!card) continue;
            // A ready blueprint wins at once, even over a higher level seen earlier in the loop.
            if (state == BrimBlueprintItem::eFuseState::Ready)
                return Upsell(blueprint, "LastBlueprintFuseUpsell", tweaks.m_debounceBlueprintFuseUpsell);
            // A tie keeps the earlier blueprint: with cards at levels 12, 30 and 30, none of them
            // ready, the second is chosen.
            if (card->m_level > furthestLevel) {
                furthest = blueprint;
                furthestLevel = card->m_level;
            }
        }
        if (furthest) return Upsell(furthest, "LastBlueprintUpgradeUpsell", tweaks.m_debounceBlueprintUpgradeUpsell);
        Upsell(blueprints->Items().front(), "LastBlueprintShopUpsell", tweaks.m_debounceBlueprintShopUpsell);
    }

    void Upsell(const Ref<BrimBlueprintItem>& blueprint, const char* key, int cooldown) {
        const auto now = static_cast<int>(KW::SyncedTime::GetCurrentTimeInSeconds());
        // The key holds the time of the last reminder of its kind. With 1000 stored and a cooldown
        // of 600, a check at 1500 finishes quietly and one at 1600 goes on. A kind that is still
        // cooling down ends the action; no other kind is tried in its place.
        if (now - KW::PerPlayerPrefs::GetInt(key, 0) < cooldown) return Finish();
        KW::PerPlayerPrefs::SetInt(key, now);
        BlueprintCardConversionDialog::Init(blueprint, ePageState::Fuse);
        // The event leaves the state for the dialog.
        SendEvent("ON_BLUEPRINT_CONVERSION_DIALOG");
    }
};
ENGINE_REGISTER(HasFusableBlueprintCard);

}  // namespace

void BlueprintCardConversionDialog::Describe(Type<BlueprintCardConversionDialog>& type) {
    type.Handler("OpenBlueprintCard", &BlueprintCardConversionDialog::OpenBlueprintCard)
        .Handler("OpenPlayerCard", &BlueprintCardConversionDialog::OpenPlayerCard)
        .Handler("GoToShop", &BlueprintCardConversionDialog::GoToShop);
}

void BlueprintCardConversionDialog::Init(const Ref<BrimBlueprintItem>& blueprint, ePageState pageState) {
    *g_prepared = {blueprint, pageState};
}

// Only the state matters here; the card is a local that GetFuseState needs to fill. Every state
// but MissingCard gives Fuse.
ePageState BlueprintCardConversionDialog::PageFor(const BrimBlueprintItem& blueprint) {
    Ref<BrimPlayerItem> card;
    return blueprint.GetFuseState(card) == BrimBlueprintItem::eFuseState::MissingCard ? ePageState::Received
                                                                                      : ePageState::Fuse;
}

void BlueprintCardConversionDialog::OnScreenActivated() {
    m_exit = false;
    const Prepared& prepared = *g_prepared;
    // Cleared first, because GetFuseState is not called when no blueprint was prepared, and a card
    // from an earlier showing would remain.
    m_matchingCard = nullptr;
    const auto state = prepared.blueprint ? prepared.blueprint->GetFuseState(m_matchingCard)
                                          : BrimBlueprintItem::eFuseState::MissingCard;
    const auto tutorial = TutorialManager::Instance();
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"tutorial_active", tutorial && tutorial->CurrentLesson() != PlayerTutorial::eLesson::None},
         {"page_state", prepared.pageState},
         {"fuse_state", state},
         {"blueprint", prepared.blueprint},
         {"player", m_matchingCard},
         {"disable_shop_flow", IsOnShopStack()}});
}

void BlueprintCardConversionDialog::OnScreenUpdate() {
    // The exchange clears the flag as it reads it, so one HandOver sends ON_BACK once.
    if (std::exchange(m_exit, false)) GetComponent<FEScreen>()->SendFlowEvent("ON_BACK");
}

void BlueprintCardConversionDialog::OpenBlueprintCard() { HandOver(eNext::Blueprint); }

void BlueprintCardConversionDialog::OpenPlayerCard() {
    if (m_matchingCard) HandOver(eNext::Card);
}

void BlueprintCardConversionDialog::GoToShop() {
    // The same test feeds disable_shop_flow, so the view and the handler agree on when the shop is
    // out of reach.
    if (IsOnShopStack()) return;
    ShopScreen::InitScreen({});
    HandOver(eNext::Shop);
}

bool BlueprintCardConversionDialog::IsOnShopStack() const {
    return EqualsIgnoreCase(GetComponent<FEScreen>()->StackName(), "Shop");
}

void BlueprintCardConversionDialog::HandOver(eNext next) {
    // A second press before the next update is ignored, so it cannot start a second routine.
    if (m_exit || !g_prepared->blueprint) return;
    m_exit = true;
    // Runs on the flow controller, because it has to outlast this dialog. The shop passes two
    // nulls, the blueprint only itself, and the card both.
    FEFlowController::Instance()->StartRoutine(
        OpenOnceGone(next == eNext::Shop ? nullptr : g_prepared->blueprint,
                     next == eNext::Card ? m_matchingCard : Ref<BrimPlayerItem>()));
}

}  // namespace Brim
