// The entrance of the clan area: the player's own clan, the clans that the player owns as charter leagues, and the
// clan shop.

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FEFlowFsm.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/MailboxScreen.h"
#include "game/ui/social/clans/ClanDisplay.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::UIDataDictionary;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;

// Limits the images, not the count: with five owned leagues, images 0 to 2 are set while the text
// reads "(5)".
constexpr int kShownCharterLeagues = 3;

/// The records of the clans that the player owns, in the server's order; those never described are left out.
std::vector<Ref<ClanData>> OwnedClans() {
    std::vector<Ref<ClanData>> owned;
    const auto clans = PlayerClanData::Instance();
    for (const std::string& id : PlayerData::GetCharterLeagueData()->OwnedRarityIds()) {
        if (const auto clan = clans->TryGetClanData(id)) {
            owned.push_back(clan);
        } else {
            // One unknown id is logged and passed over, so the clans after it are still listed.
            Log::Error("Server hasn't given us data for clan '" + id + "' - does it exist?");
        }
    }
    return owned;
}

// The id is stored first, because what the flow opens next reads it back from PlayerClanData:
// CheckCharterLeagueRewardMail looks up its mail by it, for example.
void ViewClan(const std::string& clanId, const std::string& event) {
    PlayerClanData::Instance()->CurrentViewedClanId = clanId;
    FEFlowController::Instance()->SendFlowEvent(event);
}

// Sums up the player's clan standing from the data already held. For a player without a clan it
// publishes a second time when the server's answer arrives, so the page has content in the
// meantime.
class ClanPlayerOwnerSelectScreen final : public Component,
                                          public KW::Frontend::IScreenActivatedHandler,
                                          public KW::Frontend::IFocusHandler {
public:
    // None, One and Two have to keep the values 0, 1 and 2, since Publish casts the number of
    // owned leagues to this enum.
    ENGINE_ENUM(eCharterLeagueState, None, One, Two, ThreePlus, Rewards);
    ENGINE_ENUM(eClanState, Locked, Join, InClan, Rewards);

    static void Describe(Type<ClanPlayerOwnerSelectScreen>& type) {
        type.Field("m_mySquadCTA", &ClanPlayerOwnerSelectScreen::m_mySquadCTA)
            .Handler("OnPlayerClanClicked", &ClanPlayerOwnerSelectScreen::OnPlayerClanClicked)
            .Handler("OnCharterLeagueClicked", &ClanPlayerOwnerSelectScreen::OnCharterLeagueClicked)
            .Handler("OnShopClicked", &ClanPlayerOwnerSelectScreen::OnShopClicked);
    }

    void OnScreenActivated() override { Refresh(); }

    void OnFocus(bool isInitialFocus) override {
        // The first focus is left to OnScreenActivated, which refreshes as well.
        if (!isInitialFocus) Refresh();
    }

private:
    void Refresh() {
        // Comes before the request so that the page does not wait for the server.
        Publish();
        // An application may have been answered since: the server tells only a player whom it can reach.
        if (!PlayerClanData::Instance()->IsPlayerInClan())
            Make<KW::Server::GetPlayerClanDataLogic>()->Submit({this, [this] { Publish(); }});
    }

    // Safe to repeat: it rebuilds the variables from the current player data and sends no request,
    // so the reply's callback can call it without starting another round.
    void Publish() {
        m_dd = GetComponent<UIDataDictionary>();
        const auto clans = PlayerClanData::Instance();
        const auto charter = PlayerData::GetCharterLeagueData();
        const auto& owned = charter->OwnedRarityIds();
        const int count = int(owned.size());
        // Two owned leagues give Two by the cast; three or five give ThreePlus, which keeps larger
        // counts out of the cast.
        eCharterLeagueState rarity = count >= 3 ? eCharterLeagueState::ThreePlus : eCharterLeagueState(count);
        // Has to follow the count, because waiting rewards take precedence over the number owned.
        if (charter->HasRewards()) rarity = eCharterLeagueState::Rewards;
        m_dd->SetVariables({{"rarity_state", rarity}, {"clans_owned", Format("({0})", count)}});
        // The smaller of the two bounds keeps the index inside the list when fewer than three are
        // owned. Images of positions beyond the count are left untouched.
        for (int position = 0; position < std::min(count, kShownCharterLeagues); ++position)
            m_dd->SetVariable(Format("rarity_image_{0}", position), owned[position]);

        int trophies = 0;
        // The lock is tested before membership, so a locked feature hides a clan that the player
        // may have. The trophies variable is handed to this check and published in the locked
        // case.
        if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Clan, trophies)) {
            m_dd->SetVariables({{"clan_state", eClanState::Locked}, {"unlock_trophies", trophies}});
        } else if (const auto clan = clans->GetPlayerClan()) {
            // Waiting player rewards replace the InClan state, but the clan's own variables are
            // filled in either way.
            const bool rewards = PlayerData::GetClanLeagueData()->HasPlayerRewards();
            m_dd->SetVariable("clan_state", rewards ? eClanState::Rewards : eClanState::InClan);
            ClanItem::PopulateDD(*m_dd, *clan, false);
        } else {
            // Reached when no record of a player's clan is held; the id is published as it stands.
            m_dd->SetVariables({{"clan_state", eClanState::Join}, {"clan_id", clans->GetPlayerClanId()}});
        }
        // The widget is optional, and it is handed the result of GetPlayerClan even when that is
        // null.
        if (m_mySquadCTA) m_mySquadCTA->Refresh(clans->GetPlayerClan());
        m_dd->SetVariable("enable_shop", PlayerData::GetExchangeStoreData()->HasActiveOffers("squad"));
        SetTitleBar();
    }

    static void SetTitleBar() {
        if (const auto bar = TitleBar::Instance()) {
            bar->SetTitle("TEXT_Clans", TitleBar::eCurrencyState::Currency, true);
            bar->SetTitleState(TitleBar::eTitleState::Title);
        }
    }

    void OnPlayerClanClicked() {
        const auto clans = PlayerClanData::Instance();
        // The event below is sent with or without a clan. A member's own clan becomes the viewed
        // one; for others the viewed id stays as it was.
        if (clans->IsPlayerInClan()) clans->CurrentViewedClanId = clans->GetPlayerClanId();
        FEFlowController::Instance()->SendFlowEvent("ON_VIEW_CLAN");
    }
    void OnCharterLeagueClicked() { FEFlowController::Instance()->SendFlowEvent("ON_VIEW_OWNED"); }
    void OnShopClicked() {
        Navigation::Log("button", "SquadSelectScreen", "SquadShop");
        FEFlowController::Instance()->SendFlowEvent("ON_CLAN_SHOP");
    }

    Handle<ClanCTAWidget> m_mySquadCTA;
    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(ClanPlayerOwnerSelectScreen);

// Lists the clans that the player owns. Choosing one makes it the viewed clan and leads to its
// screen, or to the check for its reward mail when rewards are waiting.
class ViewOwnedClansScreen final : public Component,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IFocusHandler,
                                   public IClanItemOwner {
public:
    static void Describe(Type<ViewOwnedClansScreen>& type) {
        type.Handler("BuyHelmet", &ViewOwnedClansScreen::BuyHelmet);
    }

    void OnScreenActivated() override { SetupPage(); }
    void OnFocus(bool initial) override {
        if (!initial) SetupPage();
    }

    void OnViewOwnedClan(const Ref<ClanData>& clan) override {
        const bool rewards = PlayerData::GetCharterLeagueData()->HasRewards(clan->m_clanId);
        if (!rewards) return ViewClan(clan->m_clanId, "ON_VIEW_CLAN");
        // This event leaves the mail itself to the flow; here it is known only that the charter
        // league reports rewards for the clan.
        ViewClan(clan->m_clanId, "ON_CHECK_RARITY_REWARD_MAIL");
    }

private:
    void SetupPage() {
        const auto charter = PlayerData::GetCharterLeagueData();
        const std::string own = PlayerClanData::Instance()->GetPlayerClanId();
        std::vector<Ref<ClanData>> owned = OwnedClans();
        // Clans with rewards come first, then the player's own clan, and the stable sort keeps the
        // server's order among the rest. From A, B, C, D with rewards for C and B as the player's
        // own, the list becomes C, B, A, D.
        std::ranges::stable_sort(owned, [&](const auto& a, const auto& b) {
            const bool aRewards = charter->HasRewards(a->m_clanId);
            const bool bRewards = charter->HasRewards(b->m_clanId);
            if (aRewards != bRewards) return aRewards;
            // The test on b is needed as well: without it the player's own clan would sort before
            // itself, which breaks the strict ordering that the sort demands.
            return a->m_clanId == own && b->m_clanId != own;
        });
        GetComponent<UIDataDictionary>()->SetVariable("owned_clans", owned);
        if (const auto bar = TitleBar::Instance()) {
            bar->SetTitle("TEXT_OwnedClans", TitleBar::eCurrencyState::Currency, true);
            bar->SetTitleState(TitleBar::eTitleState::Title);
        }
    }

    void BuyHelmet() {
        const auto request = Make<KW::Server::GenericServerTransactionLogic>(
            "buyCharterLeague", KW::Server::TransactionLogic::ORDER_DEPENDENT);
        request->Submit({this, [this, request] {
                             // The list is rebuilt whatever the answer, and before a message
                             // covers it.
                             SetupPage();
                             // A request without a result is read as an empty dictionary. It then
                             // has no "SUCCESS" status and ends in the general refusal below.
                             const std::string status =
                                 request->GetResult().value_or(Dictionary()).Get("status").ToString();
                             // Success shows no message, as the rebuilt list is the confirmation.
                             // Two refusals have texts of their own, and other statuses share
                             // "TEXT_Clan_CharterRefused".
                             if (status != "SUCCESS")
                                 MessageDialog::Show(status == "CANT_AFFORD" ? "TEXT_Clan_CharterCantAfford"
                                                     : status == "SOLD_OUT"  ? "TEXT_Clan_CharterSoldOut"
                                                                             : "TEXT_Clan_CharterRefused",
                                                     "TEXT_OK");
                         }});
    }
};
ENGINE_REGISTER(ViewOwnedClansScreen);

/// The season's rewards of a clan that the player owns, as its mail brings them. The mailbox or the inbox that shows it
/// collects them when it is closed.
class ClanSeasonRarityRewardsScreen final : public Component, public KW::Frontend::IMailboxDataHandler {
public:
    static void Describe(Type<ClanSeasonRarityRewardsScreen>& type) {
        type.Handler("OnClose", &ClanSeasonRarityRewardsScreen::OnClose);
    }

    void OnClose() {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        // The mailbox closes its own mail screen, so this path returns without collecting or
        // sending "ON_DONE". If the mailbox is on the stack but its component is not found, the
        // inbox is tried next.
        if (screens->IsScreenOnStack("MailboxScreen"))
            if (const auto mailbox = screens->GetComponentOnActiveScreen<KW::Frontend::MailboxScreen>())
                return mailbox->RemoveCurrentMailScreen();
        // Rewards are collected when the inbox still has this same mail open and it is unread with
        // rewards left, which keeps a second close from collecting again. "ON_DONE" follows
        // whether or not something was collected.
        if (screens->IsScreenOnStack("InboxScreen"))
            if (const auto page = screens->FindScreen("InboxScreen", false))
                if (const auto inbox = page->GetComponentInChildren<InboxScreen>(true);
                    inbox && m_mail && inbox->CurrentMail() == m_mail && m_mail->HasRewards() && !m_mail->IsRead())
                    inbox->CollectRewards();
        FEFlowController::Instance()->SendFlowEvent("ON_DONE");
    }

    void InitMailData(const Ref<KW::Server::Mailbox::Mail>& mail) override {
        const auto dd = GetComponent<UIDataDictionary>();
        // Kept even when there is nothing to show, since OnClose compares it with the inbox's
        // current mail.
        m_mail = mail;
        if (!dd || !mail) return;
        const auto clan = PlayerClanData::Instance()->GetCurrentViewedClan();
        // Set before the mail's data, so a "name" in that data replaces the viewed clan's name.
        // The rewards are set last for the same reason and win over an entry of that key.
        dd->SetVariable("name", clan ? clan->m_name : "");
        dd->SetVariables(mail->Data());
        dd->SetVariable("rewards", mail->Rewards());
    }

private:
    // Null until InitMailData brings one, which OnClose allows for.
    Ref<KW::Server::Mailbox::Mail> m_mail;
};
ENGINE_REGISTER(ClanSeasonRarityRewardsScreen);

// Just names the title bar. It does not skip the initial focus, since setting the same title twice
// does no harm.
class ClanShopScreen final : public Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IFocusHandler {
public:
    void OnScreenActivated() override { Refresh(); }
    void OnFocus(bool) override { Refresh(); }

private:
    static void Refresh() {
        if (const auto bar = TitleBar::Instance()) {
            bar->SetTitle("TEXT_ClanShop", TitleBar::eCurrencyState::Currency, true);
            bar->SetTitleState(TitleBar::eTitleState::Title);
        }
    }
};
ENGINE_REGISTER(ClanShopScreen);

// Turns membership into a branch of a flow graph: one event is sent, and the action finishes in
// the same step.
class IsPlayerInClan final : public GraphAction {
    void OnEnter() override {
        SendEvent(PlayerClanData::Instance()->IsPlayerInClan() ? "ON_YES" : "ON_NO");
        Finish();
    }
};
ENGINE_REGISTER(IsPlayerInClan);

// One owned clan is enough for "ON_YES"; the test is for none, not for several.
class IsPlayerMultipleCharterLeagueOwner final : public GraphAction {
    void OnEnter() override {
        SendEvent(PlayerData::GetCharterLeagueData()->OwnedRarityIds().empty() ? "ON_NO" : "ON_YES");
        Finish();
    }
};
ENGINE_REGISTER(IsPlayerMultipleCharterLeagueOwner);

/// Shows the season's prize mail of the charter league being viewed, through the mailbox screen, which deletes it once
/// read; without one the flow goes on with "ON_DONE".
class CheckCharterLeagueRewardMail final : public GraphAction {
    void OnEnter() override {
        // Relies on the viewed id having been set before the flow gets here, as ViewClan does.
        const auto mail =
            PlayerData::GetCharterLeagueData()->GetRewardsMail(PlayerClanData::Instance()->CurrentViewedClanId);
        if (!mail) {
            SendEvent("ON_DONE");
            return Finish();
        }
        // The mailbox is given its mail before it is pushed, so that it has something to show when
        // it opens.
        KW::Frontend::MailboxScreen::InitScreen(mail, true);
        const auto flow = Owner()->GetComponent<KW::Frontend::FEFlowFsm>();
        // The screen goes on the stack of the flow that runs this action; an owner without a flow
        // component passes an empty stack name.
        KW::Frontend::FEScreenManager::Instance()->PushScreen("MailboxScreen",
                                                              flow ? flow->StackName() : std::string());
        // No event is sent on this path: "ON_DONE" from here stands for having no mail.
        Finish();
    }
};
ENGINE_REGISTER(CheckCharterLeagueRewardMail);

}  // namespace
}  // namespace Brim
