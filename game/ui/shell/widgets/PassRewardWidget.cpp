// The tiers of a pass's road: a tier's free and premium rewards, its stretch of the bar and its state; the button that
// collects it; and, on a press of a tier not yet reached, how many points it needs.

#include <algorithm>

#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/Effects.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/passes/CollectPassLogic.h"
#include "game/playerdata/passes/ProgramPassTier.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shop/programs/PassPanelOwner.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

/// The default's colour stops, each in the one colour; its timing and alpha stay.
Gradient Tinted(const Gradient& base, const Color& color) {
    // Works on a copy, so the default can be tinted again for another tier. A stop with alpha 0.4
    // under an opaque red tint becomes red with alpha 0.4; the tint's own alpha is not used.
    Gradient tinted = base;
    for (Gradient::Stop& stop : tinted.stops) stop.color = Color(color.r, color.g, color.b, stop.color.a);
    return tinted;
}

/// Once the rewards screen has gone, a pack among the rewards that the player can claim for free is taught.
Routine TryTeachRewardedPacks(RewardsDefinition rewards) {
    // The rewards are taken by value because this routine outlives the call that started it. It
    // looks once a frame, and goes straight on if the screen has already left the stack.
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    while (screens->IsScreenOnStack("RewardsScreen", true)) co_await NextFrame();
    const auto tutorial = TutorialManager::Instance();
    // Asked after the wait, since another lesson may have begun while the rewards were on show.
    if (!tutorial || tutorial->IsActive()) co_return;
    std::vector<std::string> packIds;
    for (const auto& item : rewards.m_items)
        if (item.m_type == RewardsDefinition::Item::eType::pack) packIds.push_back(item.m_id);
    // Rewards without a pack end here, before the player's own packs are searched.
    if (packIds.empty()) co_return;
    for (const auto& pack : PlayerData::GetPacksData()->RewardedPacks()) {
        // Matches by definition id, so a pack of the same definition that the player already held
        // can be picked too. The first suitable one wins, and at most one lesson starts.
        if (std::ranges::find(packIds, pack->m_defId) == packIds.end() || !pack->IsSuitableForRewardedPacksTutorial())
            continue;
        // Set before the lesson starts, so the pack is already in place for whatever the lesson
        // reads at its start.
        tutorial->TriggeringRewardedPack = pack;
        tutorial->StartLesson(PlayerTutorial::eLesson::CollectRewardedPacksRepeatable, false);
        co_return;
    }
}

}  // namespace

/// One tier of a pass in its list. The kinds of pass differ in their request, in when the rewards screen comes up, and
/// in the road whose points a press shows.
class PassRewardWidget : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<PassRewardWidget>& type) {
        type.Field("m_freeFinishOverlay", &PassRewardWidget::m_freeFinishOverlay)
            .Field("m_premiumFinishOverlay", &PassRewardWidget::m_premiumFinishOverlay)
            .Handler("Collect", &PassRewardWidget::Collect)
            .Handler("OnRewardTierButton", &PassRewardWidget::OnRewardTierButton);
    }

    void OnInitItem(int index, const Value& data) override {
        m_dd = GetComponent<UIDataDictionary>();
        const auto tier = data.To<Ref<PassTier>>();
        // Data that holds no tier leaves the row as it was, with its former tier still stored.
        if (!m_dd || !tier) return;
        // Stored before OnInit, because an override reads both m_rewardTier and m_dd there.
        m_rewardTier = tier;
        // Rows are filled again for other tiers, so the points shown for the last one must not
        // carry over; the dictionary gets the same false below.
        m_isShowPointsRemaining = false;
        TutorialMaskTarget::NameUnder(*this, std::to_string(tier->Index()));
        OnInit(index);
        // "reward_number" counts down from the list position: of 10 rewards, index 0 gives 9 and
        // index 9 gives 0. "tier_number" counts up from the tier's own index, so tier 0 shows as
        // 1.
        m_dd->SetVariables({{"reward_number", std::to_string(tier->RewardCount() - index - 1)},
                            {"progress_float", tier->m_progress},
                            {"progress_text", tier->m_progressText},
                            {"is_show_progress_text", tier->m_showProgress},
                            {"is_last_reward", tier->IsLast()},
                            {"is_premium_user", tier->IsPremiumUser()},
                            {"progress_to_next_reward", tier->m_progressToNextReward},
                            {"is_single_collect", !tier->m_multipleRewardsToCollect},
                            {"is_show_points_remaining", false},
                            {"tier_number", tier->Index() + 1}});
        UpdateReward(tier->FreeReward().Get(), "free", m_freeFinishOverlay, m_defaultFreeGradient);
        UpdateReward(tier->PremiumReward().Get(), "premium", m_premiumFinishOverlay, m_defaultPremiumGradient);
        // Kept apart from the variables above because Collect has to repeat just this part.
        RefreshState();
    }

protected:
    virtual void OnInit(int) {}
    virtual Ref<KW::Server::TransactionLogic> MakeRequest() const = 0;
    // Collect asks this after marking the tier as collected and before submitting the request, so
    // an override must give an answer that holds at that moment.
    virtual bool OpensRewardsScreen() const = 0;
    /// The player's points and those of the tier; none when the road is unknown.
    virtual std::optional<std::pair<int, int>> PointsOfTier(int index) const = 0;

    Handle<UIDataDictionary> m_dd;
    Ref<PassTier> m_rewardTier;

private:
    // The untinted gradients have to be saved before UpdateReward first writes to the overlays;
    // afterwards the originals could no longer be read from them.
    void Awake() override {
        if (m_freeFinishOverlay) m_defaultFreeGradient = m_freeFinishOverlay->GetGradient();
        if (m_premiumFinishOverlay) m_defaultPremiumGradient = m_premiumFinishOverlay->GetGradient();
    }

    /// A track whose road has ended before this tier shows no reward, and none that the row held for another tier.
    void UpdateReward(const PassReward* reward, const std::string& track, const Handle<GradientEffect>& overlay,
                      const Gradient& defaultGradient) {
        // A reward without an item still sets its background and tint; what is hidden is the item
        // itself.
        const bool hasItems = reward && reward->HasRewardItem();
        const std::optional<Color> tint = reward ? reward->GradientOverlayColor : std::nullopt;
        m_dd->SetVariables({{"is_show_" + track + "_reward", hasItems},
                            {track + "_reward_background", reward ? reward->BackgroundImage : std::string()},
                            {track + "_reward_gradient", tint ? Value(*tint) : Value()},
                            {track + "_reward", hasItems ? Value::From(reward->GetReward()) : Value()}});
        // Starts from the saved default and not from what the overlay now has, so a tier without a
        // tint also removes the tint of the one before.
        if (overlay) overlay->SetGradient(tint ? Tinted(defaultGradient, *tint) : defaultGradient);
    }

    void RefreshState() {
        const PassTier& tier = *m_rewardTier;
        // A track without a reward at this tier reads as Inactive, so the state variables are
        // written for both tracks on every refresh.
        const auto stateOf = [](const Ref<PassReward>& reward) {
            return reward ? reward->m_state : PassReward::eState::Inactive;
        };
        m_dd->SetVariables({{"free_state", stateOf(tier.FreeReward())},
                            {"premium_state", stateOf(tier.PremiumReward())},
                            {"tier_state", tier.GetState()},
                            {"is_show_collect_button", tier.m_showCollect}});
    }

    void Collect() {
        if (!m_rewardTier || !m_rewardTier->IsCollectable()) return;
        // The row shows the tier as collected without waiting for the server. Complete later has
        // the owner refresh, whether or not the request succeeded.
        m_rewardTier->SetAsCollected();
        RefreshState();
        const Ref<KW::Server::TransactionLogic> request = MakeRequest();
        // The rewards screen is prepared and its flow event sent before the request goes out,
        // because OnRewardsCollected hands the result to that screen.
        if (OpensRewardsScreen()) {
            RewardsScreen::InitScreen();
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
            request->Submit({this, &PassRewardWidget::OnRewardsCollected});
        } else {
            // Without the rewards screen the result is not looked at; the owner's refresh is what
            // brings the row up to date.
            request->Submit({this, [this](auto&&) { Complete(); }});
        }
        // Stays up until Complete closes it, which both callbacks do at their end. A new path
        // through Collect has to reach Complete as well.
        BusyDialog::Show("TEXT_Busy", false, false);
    }

    void OnRewardsCollected(const Ref<KW::Server::TransactionLogic>& logic) {
        const auto collected = logic.As<CollectPassLogic>();
        if (logic->HasSucceded() && collected && !collected->Rewards.m_items.empty()) {
            RewardsScreen::ShowRewards(collected->Rewards);
            // Runs on the tutorial manager and not on this row, since the wait for the rewards
            // screen can go on after the panel has been refreshed.
            if (const auto tutorial = TutorialManager::Instance())
                tutorial->StartRoutine(TryTeachRewardedPacks(collected->Rewards));
        } else {
            // The screen was already asked for, so a failed or empty result still reaches it, as
            // an empty set of rewards.
            RewardsScreen::ShowRewards({});
        }
        Complete();
    }

    /// The pass shows what the server now has.
    void Complete() {
        // A row without an owner above it skips the refresh but still closes the busy dialog.
        if (const auto owner = GetComponentInParent<IPassPanelOwner>(true)) owner->Refresh();
        BusyDialog::Close();
    }

    void OnRewardTierButton() {
        // A press while the points are showing hides them, before the tier or its state is looked
        // at.
        if (m_isShowPointsRemaining) return ShowPointsRemaining(false);
        if (!m_rewardTier) return;
        const auto state = m_rewardTier->GetState();
        // The points still needed have no meaning for a tier that has been reached, so such a
        // press does nothing.
        if (state == PassTier::eState::Finished || state == PassTier::eState::Collected) return;
        const auto points = PointsOfTier(m_rewardTier->Index());
        if (!points) return;
        using KW::StringUtils::GetNiceNumber;
        // The text is written before it is shown. The first number is the player's and the second
        // the tier's, so 30 points towards a tier at 50 pass 30 and then 50.
        m_dd->SetVariable("points_needed_for_tier",
                          KW::Frontend::Localization::Format("TEXT_X/Y", GetNiceNumber(points->first),
                                                             GetNiceNumber(points->second)));
        ShowPointsRemaining(true);
        // An earlier routine may still be waiting for its press, and would otherwise hide the
        // points that have just been opened.
        m_closePoints.Stop();
        m_closePoints = StartRoutine(CloseOnNextPress());
    }

    void ShowPointsRemaining(bool show) {
        m_isShowPointsRemaining = show;
        m_dd->SetVariable("is_show_points_remaining", show);
    }

    Routine CloseOnNextPress() {
        // Skips the current frame, so that the press that opened the points is not taken for the
        // one that closes them.
        co_await NextFrame();
        while (!Input::WasPrimaryPressed()) co_await NextFrame();
        while (Input::IsPrimaryHeld()) co_await NextFrame();
        // Comes after the release, so m_isShowPointsRemaining stays true for as long as the
        // closing press is held.
        ShowPointsRemaining(false);
    }

    Handle<GradientEffect> m_freeFinishOverlay;
    Handle<GradientEffect> m_premiumFinishOverlay;
    Gradient m_defaultFreeGradient;
    Gradient m_defaultPremiumGradient;
    bool m_isShowPointsRemaining = false;
    RoutineHandle m_closePoints;
};

class FtueRewardWidget final : public PassRewardWidget {
public:
    // The base brings in the overlays and both button handlers; a new kind of pass has to do the
    // same for its assets to bind them.
    static void Describe(Type<FtueRewardWidget>& type) { type.Base<PassRewardWidget>(); }

private:
    // The request is made without naming a tier, so the row that was pressed does not limit what
    // is collected.
    Ref<KW::Server::TransactionLogic> MakeRequest() const override { return Make<CollectFtuePassRewardLogic>(); }
    bool OpensRewardsScreen() const override { return PlayerData::GetFtueTaskData()->HasUncollectedReward(); }
    std::optional<std::pair<int, int>> PointsOfTier(int index) const override {
        const auto* tier = TutorialParams::Instance()->m_ftueRewardRoad.GetReward(index);
        // No value makes OnRewardTierButton return without showing anything.
        if (!tier) return std::nullopt;
        return std::pair{PlayerData::GetFtueTaskData()->Points(), tier->m_points};
    }
};

class ProgramRewardWidget final : public PassRewardWidget {
public:
    static void Describe(Type<ProgramRewardWidget>& type) { type.Base<PassRewardWidget>(); }

private:
    void OnInit(int) override {
        // OnInitItem has set m_dd and m_rewardTier by now. A tier of another kind leaves
        // "program_id" as it was.
        if (const auto tier = m_rewardTier.As<ProgramPassTier>()) m_dd->SetVariable("program_id", tier->ProgramId());
    }
    Ref<KW::Server::TransactionLogic> MakeRequest() const override { return Make<CollectSeasonalRewardsLogic>(); }
    bool OpensRewardsScreen() const override {
        // A count of 1 is collected in place, while 2 or more bring up the rewards screen.
        return PlayerData::GetSeasonalProgramData()->GetUncollectedRewardCount() >= 2;
    }
    std::optional<std::pair<int, int>> PointsOfTier(int index) const override {
        const auto program = PlayerData::GetSeasonalProgramData();
        const auto definition = SeasonalProgramsParams::Instance()->GetProgram(program->ProgramId());
        // An unknown program and an index outside its road both end as a null tier, and so as no
        // points.
        const auto* tier = definition ? definition->m_rewardRoad.GetReward(index) : nullptr;
        if (!tier) return std::nullopt;
        return std::pair{program->Points(), tier->m_points};
    }
};

ENGINE_REGISTER(PassRewardWidget);
ENGINE_REGISTER(FtueRewardWidget);
ENGINE_REGISTER(ProgramRewardWidget);

}  // namespace Brim
