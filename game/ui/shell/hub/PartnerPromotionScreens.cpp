// The gaming partner's monthly rewards: the dialog that hands out those claimed, the list of every month's, and the
// flow's questions about them. They are collected only by a linked career.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/promotions/DeepLinkClaimTracker.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/PartnerParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/ui/shell/account/LinkAccountDialog.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using Promo = PrimeGamingManager::Promo;
using Definition = PrimeGamingParams::PromoDefinition;

bool IsLinked() { return PlayerData::Instance()->IsLinked(); }

/// Hands out the claimed, uncollected rewards one after another, and ends the flow's state after the last.
class PrimeGamingNotificationDialog final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<PrimeGamingNotificationDialog>& type) {
        type.Handler("OnCollect", &PrimeGamingNotificationDialog::OnCollect);
    }

    void OnScreenActivated() override {
        for (const Promo& promo : PrimeGamingManager::Instance()->Promos())
            if (promo.IsUncollected()) m_promos.push_back(promo);
        if (m_index >= std::ssize(m_promos)) return Done();
        Refresh();
    }

private:
    void Refresh() {
        const Definition* definition = PrimeGamingParams::Instance()->GetPromo(m_promos.at(m_index).m_promoId);
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"month", definition ? definition->GetMonth() : ""},
             {"rewards", Value::From(definition ? definition->m_rewards : RewardsDefinition())}});
    }

    void OnCollect() {
        if (m_index >= std::ssize(m_promos)) return Done();
        const Promo& promo = m_promos.at(m_index);
        PrimeGamingManager::Instance()->CollectRewards(promo.m_promoId);
        if (const auto tracker = DeepLinkClaimTracker::Instance())
            tracker->OnStep(DeepLinkClaimTracker::eStep::welcome_screen, promo.m_claimId);
        if (++m_index < std::ssize(m_promos)) return Refresh();
        Done();
    }

    void Done() { GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_DONE"); }

    std::vector<Promo> m_promos;
    int m_index = 0;
};
ENGINE_REGISTER(PrimeGamingNotificationDialog);

/// One month's rewards in the list, with what the player can do with them.
class PrimeGamingPromoItem final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eState, COLLECTED, REWARDS_READY, UPCOMING, EXPIRED);

    static void Describe(Type<PrimeGamingPromoItem>& type) {
        type.Handler("OpenRewardPreviewDialog", &PrimeGamingPromoItem::OpenRewardPreviewDialog)
            .Handler("Collect", &PrimeGamingPromoItem::Collect);
    }

    void OnInitItem(int, const Value& data) override {
        const auto params = PrimeGamingParams::Instance();
        m_definition = data.IsText() ? params->GetPromo(data.AsText()) : nullptr;
        if (!m_definition) return;
        const std::vector<Definition>& all = params->m_promos;
        const Definition* next = params->GetNextPromo();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"id", m_definition->m_promoId},
             {"month", m_definition->GetMonth()},
             {"state", DetermineState()},
             {"is_claimed", PrimeGamingManager::Instance()->GetPromo(m_definition->m_promoId).has_value()},
             {"reward", Value::From(m_definition->m_rewards)},
             {"time_remaining", m_definition->m_finishTs - KW::SyncedTime::GetCurrentTimeInSeconds()},
             {"is_first", !all.empty() && all.front().m_promoId == m_definition->m_promoId},
             {"is_last", !all.empty() && all.back().m_promoId == m_definition->m_promoId},
             {"is_multiple_rewards", m_definition->m_rewards.m_items.size() > 1},
             {"is_next_reward", next && next->m_promoId == m_definition->m_promoId}});
    }

    eState DetermineState() const {
        const auto record = PrimeGamingManager::Instance()->GetPromo(m_definition->m_promoId);
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        if (record && record->m_collected) return eState::COLLECTED;
        if (m_definition->m_startTs < now && now < m_definition->m_finishTs) return eState::REWARDS_READY;
        if (now < m_definition->m_startTs) return eState::UPCOMING;
        if (m_definition->m_finishTs < now) return eState::EXPIRED;
        return eState::REWARDS_READY;
    }

private:
    void OpenRewardPreviewDialog() {
        if (!m_definition) return;
        const std::string title = KW::Frontend::Localization::Format("TEXT_XMonthlyReward", m_definition->GetMonth());
        KW::Frontend::FEFlowController::Instance()->PushFlowFsm(
            "RewardPreview", Make<RewardPreviewStateData>(title, "", m_definition->m_rewards));
    }

    void Collect() {
        if (!m_definition) return;
        GetComponent<UIDataDictionary>()->SetVariable("is_busy", true);
        PrimeGamingManager::Instance()->CollectRewards(
            m_definition->m_promoId,
            {this, [this] {
                 GetComponent<UIDataDictionary>()->SetVariables({{"is_busy", false}, {"state", DetermineState()}});
             }});
    }

    const Definition* m_definition = nullptr;
};
ENGINE_REGISTER(PrimeGamingPromoItem);

/// Every month's rewards of the partner, in the order of the game data.
class PrimeGamingRewardsScreen final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        List promos;
        for (const Definition& promo : PrimeGamingParams::Instance()->m_promos) promos.Add(promo.m_promoId);
        GetComponent<UIDataDictionary>()->SetVariable("promos", promos);
    }
};
ENGINE_REGISTER(PrimeGamingRewardsScreen);

class HasNewPrimeRewardsToCollect final : public GraphAction {
    void OnEnter() override {
        SendEvent(PrimeGamingManager::Instance()->HasUncollectedRewards() ? "ON_COLLECT" : "ON_NOTHING_TO_COLLECT");
        Finish();
    }
};
ENGINE_REGISTER(HasNewPrimeRewardsToCollect);

class IsPlayerAccountLinked final : public GraphAction {
    void OnEnter() override {
        SendEvent(IsLinked() ? "ON_LINKED" : "ON_UNLINKED");
        Finish();
    }
};
ENGINE_REGISTER(IsPlayerAccountLinked);

/// Asks a partner's member whose career is not linked to link it, since the rewards wait for that; "ON_DONE" once the
/// prompt has gone, or at once when there is nothing to ask.
class CheckShowPrimeGamingTitleMessage final : public GraphAction {
    void OnEnter() override {
        if (!PrimeGamingManager::Instance()->HasPromos() || IsLinked()) return SendEvent("ON_DONE");
        PrimeLinkAccountDialog::Show({this, [this] {
                                          if (IsActive()) SendEvent("ON_DONE");
                                      }});
    }
};
ENGINE_REGISTER(CheckShowPrimeGamingTitleMessage);

/// Opens the rewards dialog for a linked member whose mailbox holds the partner's notice. "ON_DONE" when there is no
/// notice or no link; once the dialog is up the action finishes, and the dialog's own "ON_DONE" says when it has gone.
class CheckMailboxForPrimeNotification final : public GraphAction {
public:
    static void Describe(Type<CheckMailboxForPrimeNotification>& type) {
        type.Field("m_deleteAfterRead", &CheckMailboxForPrimeNotification::m_deleteAfterRead)
            .Field("m_ignoreRead", &CheckMailboxForPrimeNotification::m_ignoreRead);
    }

private:
    void OnEnter() override {
        if (!PlayerData::GetMailbox()->GetFirstMailAtLocation("prime_gaming", m_ignoreRead) || !IsLinked())
            return SendEvent("ON_DONE");
        // On the flow's own stack, so that the dialog's "ON_DONE" comes back to this flow.
        if (PrimeGamingManager::Instance()->HasPromos()) {
            const auto flow = Owner()->GetComponent<KW::Frontend::FEFlowFsm>();
            KW::Frontend::FEScreenManager::Instance()->PushScreen("PrimeGamingNotificationDialog",
                                                                  flow ? flow->StackName() : std::string());
        }
        Finish();
    }

    bool m_deleteAfterRead = true;  ///< Read by no one: the server takes the notice once its rewards are collected.
    bool m_ignoreRead = true;
};
ENGINE_REGISTER(CheckMailboxForPrimeNotification);

class IsPrimeCustomer final : public GraphAction {
    void OnEnter() override {
        SendEvent(PrimeGamingManager::Instance()->HasPromos() ? "ON_PRIME_CUSTOMER" : "ON_NOT_PRIME_CUSTOMER");
        Finish();
    }
};
ENGINE_REGISTER(IsPrimeCustomer);

}  // namespace
}  // namespace Brim
