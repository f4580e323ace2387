/*
 * Plays a set of rewards one after another, each with a template chosen by its kind, and then
 * switches to an overview. DD_SetRewardAnimationWidget turns a bound value into a call to one of
 * the Init overloads, and Restart starts PresentRewards, which awaits Animate for each item. The
 * template's RewardItemAnimation hands the item to the widget that draws it, and Animate waits
 * until the template deactivates itself or the reveal is skipped. m_rewardItems is emptied once
 * the sequence has finished, so enabling the widget again does not replay it.
 */
#include "game/ui/shell/dialogs/RewardAnimationWidget.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/platform/Input.h"
#include "engine/scene/Instantiate.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/reveal/RevealItems.h"
#include "game/ui/shell/widgets/ResourceWidgets.h"
#include "game/ui/shell/widgets/RewardWidgets.h"
#include "game/ui/social/MailboxScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(RewardAnimationWidget);

void RewardAnimationWidget::Describe(Type<RewardAnimationWidget>& type) {
    type.Handler("SkipReveal", &RewardAnimationWidget::SkipReveal)
        .Handler("OnFinishClicked", &RewardAnimationWidget::OnFinishClicked);
}

void RewardAnimationWidget::Init() {
    m_rewardItems.reset();
    SetState("Busy");
}

void RewardAnimationWidget::Init(const RewardsDefinition& rewards) {
    m_rewardItems = rewards.m_items;
    // One whose kind could not be read was reported as it was read, and has nothing to show.
    std::erase_if(*m_rewardItems, [](const RewardsDefinition::Item& item) {
        return item.m_type == RewardsDefinition::Item::eType::invalid;
    });
    // An inactive widget just keeps the items, and OnEnable starts the sequence later.
    if (GetSceneObject()->ActiveInHierarchy()) Restart();
}

void RewardAnimationWidget::OnFinishClicked() {
    const auto screens = FEScreenManager::Instance();
    if (screens && screens->IsScreenOnStack("MailboxScreen")) {
        // When the mailbox is on the stack but is not the active screen, the click falls through
        // to the ordinary ON_DONE.
        if (const auto mailbox = screens->GetComponentOnActiveScreen<KW::Frontend::MailboxScreen>())
            return mailbox->RemoveCurrentMailScreen();
    }
    FEFlowController::Instance()->SendFlowEvent("ON_DONE", GetComponentInParent<FELayer>()->StackName());
}

void RewardAnimationWidget::OnEnable() {
    SetState("Busy");
    if (m_rewardItems) Restart();
}

void RewardAnimationWidget::Restart() {
    Stop();
    StartRoutine(PresentRewards());
}

void RewardAnimationWidget::Stop() {
    // A stopped Animate never reaches its own clean-up, so the object it was showing is destroyed
    // here. Restart relies on both steps to keep two sequences from running on one widget.
    StopAllRoutines();
    DestroyAnimation();
}

Routine RewardAnimationWidget::PresentRewards() {
    // A skip belongs to one sequence; left set, it would cut the next one short.
    m_skip = false;
    SetState("Busy");
    while (FEScreenManager::Instance()->IsTransitioning() || !m_rewardItems) co_await NextFrame();

    // A copy, because an Init call can replace or reset m_rewardItems while the loop is suspended
    // in Animate.
    const std::vector<RewardsDefinition::Item> items = *m_rewardItems;
    const Handle<UIDataDictionary> variables = GetComponent<UIDataDictionary>();
    SetState("AnimatingRewards");
    variables->SetVariable("rewards", items);
    int remaining = static_cast<int>(items.size());
    for (const RewardsDefinition::Item& item : items) {
        // Counts the rewards still to come after this one: three rewards give 2, 1 and 0.
        variables->SetVariable("rewards_remaining", --remaining);
        co_await Animate(item);
        if (m_skip) break;
    }
    SetState("Overview");
    m_rewardItems.reset();
}

// The item is taken by value, so it lives in the coroutine for as long as that is suspended.
Routine RewardAnimationWidget::Animate(RewardsDefinition::Item item) {
    const std::string path = Format("Frontend/RewardAnimations/{0}", item.m_type);
    const Ref<SceneObject> asset = Assets::Load<SceneObject>(path);
    // A kind without a template is logged and passed over, and the sequence goes on with the next
    // reward.
    if (!asset) {
        Log::Error(Format("There is no reward animation template {0} for a reward of kind {1}", path, item.m_type));
        co_return;
    }
    m_animation = Instantiate(Handle<SceneObject>(asset), GetTransform());
    m_animation->GetComponent<RewardItemAnimation>()->Init(item);
    const Handle<StateMachine> graph = m_animation->GetComponent<StateMachine>();
    while (m_animation->ActiveSelf() && !m_skip) {
        // A press only tells the current animation to skip, and the loop still waits for it to
        // deactivate itself. m_skip ends the whole sequence instead.
        if (Input::WasPrimaryPressed()) {
            graph->SendEvent("ON_SKIP");
            graph->Variables().Set("skip", true);
        }
        co_await NextFrame();
    }
    DestroyAnimation();
}

void RewardAnimationWidget::DestroyAnimation() {
    // The handle is cleared as the object is destroyed, so a further call, such as Stop after
    // Animate has finished, does nothing.
    if (m_animation) std::exchange(m_animation, nullptr)->Destroy();
}

void RewardAnimationWidget::SetState(const char* state) const {
    GetComponent<UIDataDictionary>()->SetVariable("state", state);
}

namespace {

/// Hands the reward to the widget of its kind, on the same object.
template <class Widget>
class WidgetRewardAnimation : public Component, public RewardItemAnimation {
public:
    void Init(const RewardsDefinition::Item& item) override {
        // Each template shows a single reward, so it is passed as the item at index 0.
        GetComponent<Widget>()->OnInitItem(0, Value::From(item));
    }
};

class AvatarRewardAnimation final : public WidgetRewardAnimation<AvatarRewardWidget> {};
class PackRewardAnimation final : public WidgetRewardAnimation<PackRewardWidget> {};
class ProgramPointsRewardAnimation final : public WidgetRewardAnimation<ProgramPointsRewardWidget> {};
class ResourceRewardAnimation final : public WidgetRewardAnimation<SingleResourceWidget> {};
class XPRewardAnimation final : public WidgetRewardAnimation<XPRewardWidget> {};

/// Shows the card as a pack's reveal shows it.
class PlayerRewardAnimation final : public Component, public RewardItemAnimation {
public:
    void Init(const RewardsDefinition::Item& item) override {
        // The id may be a card's own or that of its definition. Own ids are tried first, in the
        // roster and then the blueprints, and only then are both searched by definition in the
        // same order.
        Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(item.m_id);
        if (!card) card = PlayerData::GetBlueprints()->FindItem(item.m_id);
        if (!card) card = LastOfDefinition(*PlayerData::GetRoster(), item.m_id);
        if (!card) card = LastOfDefinition(*PlayerData::GetBlueprints(), item.m_id);
        if (!card) return Log::Error(Format("Failed to find reward {0}", item.m_id));
        GetComponentInChildren<PlayerRevealItem>(true)->Set(card);
    }

private:
    template <class Card>
    static Ref<BrimItem> LastOfDefinition(const ItemInventory<Card>& inventory, const std::string& defId) {
        // The loop does not stop at the first match: of several cards with one definition, the
        // last in the inventory's order is shown.
        Ref<BrimItem> last;
        for (const Ref<Card>& card : inventory.Items())
            if (card->m_defId == defId) last = card;
        return last;
    }
};

class DD_SetRewardAnimationWidget final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        if (!m_widget) m_widget = GetComponent<RewardAnimationWidget>();
        RewardAnimationWidget& widget = *m_widget;
        // The shape of the value chooses the overload. A boxed definition can start the sequence
        // at once, a dictionary only stores its items, and an empty text clears them.
        if (const auto* bundle = val.Unbox<RewardsDefinition>()) return widget.Init(*bundle);
        if (val.IsDictionary()) return widget.Init(KW::DictSerialiser::GenericRead<RewardsDefinition>(val).m_items);
        if (val.ToString().empty()) return widget.Init();
        Log::Error(Format("Unknown reward type {0}", TypeNameOf(val)));
    }

private:
    Handle<RewardAnimationWidget> m_widget;
};

ENGINE_REGISTER(AvatarRewardAnimation);
ENGINE_REGISTER(PackRewardAnimation);
ENGINE_REGISTER(ProgramPointsRewardAnimation);
ENGINE_REGISTER(ResourceRewardAnimation);
ENGINE_REGISTER(XPRewardAnimation);
ENGINE_REGISTER(PlayerRewardAnimation);
ENGINE_REGISTER(DD_SetRewardAnimationWidget);

}  // namespace
}  // namespace Brim
