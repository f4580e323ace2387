/*
 * Shows a clan on a card and lets the player join it, apply to it or leave it, with a smaller card
 * for a tapped clan badge. Show stores the clan's id and name in a global and sends a flow event;
 * the activated screen reads them back and shows the name while the rest is fetched. Server
 * answers are not read directly: the clan is looked up in PlayerClanData once the request is done.
 * Each refresh works out anew whether the player can join, and league data then settles whether
 * they can still score.
 */
#include "game/ui/social/clans/ClanCardDialog.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/TextInputDialog.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "game/ui/social/clans/ClanJoining.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Server::ClanData;
using KW::Server::eClanApplicationResult;
using KW::Server::eJoinClanResult;
using KW::Server::eLeaveClanResult;
using KW::Server::PlayerClanData;

namespace {

constexpr const char* kCardStack = "card_dialogs";
constexpr int kMinPowerShown = 1000;

/// The clan that a card shows, as its opener named it.
struct CardClan {
    std::string id;
    std::string name;
};

// Holds the clan of the latest Show call. Loading, joining and applying all take the id from here,
// not from the loaded clan, so it must be set before the screen is activated.
Global<CardClan> g_card;
// Kept apart from g_card, as the badge card can open the clan card and both would otherwise write
// to the same place.
Global<CardClan> g_helmet;

// Callers look the clan up in PlayerClanData when the request is done, so its answer has to be
// stored there by then.
Ref<KW::Server::GenericServerTransactionLogic> ClanCardRequest(const std::string& clanId) {
    return Make<KW::Server::GenericServerTransactionLogic>("getClanCard", Dictionary{{"clan_id", clanId}},
                                                           KW::Server::TransactionLogic::ORDER_DEPENDENT);
}

}  // namespace

ENGINE_REGISTER(ClanCardDialog);
ENGINE_REGISTER(ClanHelmetCardDialog);

void ClanCardDialog::Describe(Type<ClanCardDialog>& type) {
    type.Field("m_membersWidget", &ClanCardDialog::m_membersWidget)
        .Handler("OnJoinClanClicked", &ClanCardDialog::OnJoinClanClicked)
        .Handler("OnApplyClanClicked", &ClanCardDialog::OnApplyClanClicked)
        .Handler("OnLeave", &ClanCardDialog::OnLeave);
}

void ClanCardDialog::Show(const std::string& clanId, const std::string& clanName) {
    *g_card = {clanId, clanName};
    FEFlowController::Instance()->SendFlowEvent("ON_SHOW_CLAN_CARD", kCardStack);
}

void ClanCardDialog::OnScreenActivated() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // Forgets the clan of the last showing, so that the buttons do nothing until the new one has
    // loaded.
    m_clanData = nullptr;
    SetUpScreen();
    const auto clans = PlayerClanData::Instance();
    // Removing first keeps a second activation, with no deactivation in between, from subscribing
    // twice and refreshing the card twice for each update.
    clans->m_clanUpdatedEvents.Remove(this, &ClanCardDialog::CompareClanData);
    clans->m_clanUpdatedEvents.Add(this, &ClanCardDialog::CompareClanData);
}

void ClanCardDialog::OnScreenDeactivated() {
    if (const auto clans = PlayerClanData::Instance())
        clans->m_clanUpdatedEvents.Remove(this, &ClanCardDialog::CompareClanData);
}

// A held clan that is up to date is shown at once, without a request; otherwise the card is "BUSY"
// until the answer comes. Either way m_clanDataLoaded is raised after Refresh, even if the clan
// turned out to be missing, so a listener has to ask IsLoaded.
void ClanCardDialog::SetUpScreen() {
    const std::string clanId = g_card->id;
    m_dd->SetVariables({{"clan_id", clanId}, {"clan_name", g_card->name}});
    if (const auto held = PlayerClanData::Instance()->TryGetClanData(clanId); held && held->IsUpToDate()) {
        Refresh(held);
        return m_clanDataLoaded.Raise();
    }
    m_canScore = true;
    m_dd->SetVariables({{"state", "BUSY"}, {"can_score", true}});
    ClanCardRequest(clanId)->Submit({this, [this, clanId] {
                                         Refresh(PlayerClanData::Instance()->TryGetClanData(clanId));
                                         m_clanDataLoaded.Raise();
                                     }});
}

// Shows the clan, or "MISSING" if it is null or not valid, in which case the rest of the card is
// left as it was. Called after loading and again for updates of the clan.
void ClanCardDialog::Refresh(const Ref<ClanData>& clanData) {
    m_clanData = clanData && clanData->IsValid() ? clanData : nullptr;
    if (!m_clanData) return m_dd->SetVariable("state", "MISSING");
    const ClanData& clan = *m_clanData;
    SetClanLeader();
    const bool full = IsClanFull(clan);
    const bool joinable = !full && CanPlayerJoin(clan);
    m_dd->SetVariables({{"owner_name", clan.m_ownerName},
                        {"clan_full", full},
                        {"can_join", joinable},
                        {"is_in_a_clan", PlayerClanData::Instance()->IsPlayerInClan()},
                        {"state", "READY"}});
    if (m_membersWidget) m_membersWidget->Init(clan);
    ClanItem::PopulateDD(*m_dd, clan, true);
    // Assumes that the player can score until the league data says otherwise. It is set before the
    // request, so that the answer has the last word however soon it comes.
    m_canScore = true;
    m_dd->SetVariable("can_score", true);
    const std::string clanId = clan.m_clanId;
    PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData(
        {this,
         [this, clanId, joinable] {
             // The card may have moved on to another clan, or lost its clan, while the league data
             // was fetched; such an answer is ignored.
             if (!m_clanData || m_clanData->m_clanId != clanId) return;
             m_canScore = ClanJoining::CanStillScore(clanId);
             // "can_score" needs both conditions here: for a full clan joinable is false, so it
             // becomes false even if the season would still allow scoring. m_canScore keeps the
             // season's part alone.
             m_dd->SetVariables(
                 {{"can_score", joinable && m_canScore}, {"next_season_ts", ClanJoining::SeasonEnd(clanId)}});
         }},
        clanId);
    // Never shows less than 1000: a criterion of 400 reads as 1000, one of 2500 stays 2500.
    m_dd->SetVariable("power_criteria_min_1000", std::max(kMinPowerShown, clan.m_powerCriteria));
}

void ClanCardDialog::SetClanLeader() {
    const auto all = m_clanData->GetAllMembers(false);
    const auto leader =
        std::ranges::find_if(all, [](const auto& member) { return member->m_role == int(ClanRoles::eRole::LEADER); });
    // A clan with no member in the leader's role gets a text key in place of a name.
    m_dd->SetVariable("leader_name", leader == all.end() ? "TEXT_None" : (*leader)->m_name);
}

// Takes updates only for the clan on the card. While no clan is loaded, the id from Show alone
// decides, so an update can also fill a card that is "BUSY" or "MISSING".
void ClanCardDialog::CompareClanData(const Ref<ClanData>& data) {
    if (!data || (m_clanData && data->m_clanId != m_clanData->m_clanId) || data->m_clanId != g_card->id) return;
    Refresh(data);
}

void ClanCardDialog::OnJoinClanClicked() {
    if (!m_clanData) return;
    if (IsClanFull(*m_clanData)) return MessageDialog::Show("TEXT_ClanJoinMessage_TOO_MANY_PLAYER", "TEXT_Ok");
    // League data is brought up to date first, because AskToJoin decides by whether the player can
    // still score.
    PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData({this, &ClanCardDialog::AskToJoin}, m_clanData->m_clanId);
}

void ClanCardDialog::AskToJoin() {
    // Checked again, since the clan may have gone while the league data was fetched.
    if (!m_clanData) return;
    m_canScore = ClanJoining::CanStillScore(m_clanData->m_clanId);
    // Only a player without a clan who can still score joins without a question. Someone who is in
    // a clan already, or is too late to score this season, has to agree first.
    if (!PlayerClanData::Instance()->IsPlayerInClan() && m_canScore) return Join();
    ClanJoining::AskToJoin(m_clanData->m_clanId, m_clanData->m_name, {this, [this](bool accepted) {
                                                                          if (accepted) Join();
                                                                      }});
}

void ClanCardDialog::Join() {
    const auto request = Make<KW::Server::JoinClanLogic>(g_card->id, false);
    // The callback holds the request itself, which keeps it alive until its result has been read.
    request->Submit({this, [this, request] {
                         // Closed before anything else, so that it does not cover a refusal.
                         BusyDialog::Close();
                         const eJoinClanResult result = request->GetResult();
                         if (result == eJoinClanResult::SUCCESS) {
                             if (const auto milestones = AeoEvents::Instance()) milestones->OnJoinedGuild();
                             const auto flow = FEFlowController::Instance();
                             flow->SendFlowEvent("ON_JOIN", kCardStack);
                             flow->SendFlowEvent("ON_JOINED_CLAN", "game");
                             return;
                         }
                         ClanJoining::ShowRefusal(result, true);
                         // A refusal can mean that the held clan is out of date, for example
                         // because it has filled up since, so the card is loaded anew.
                         Refetch();
                     }});
    BusyDialog::Show("TEXT_JoiningClan", false, true);
}

void ClanCardDialog::Refetch() {
    // Has to come before SetUpScreen, which would otherwise find the held clan up to date and show
    // it again without asking the server.
    if (m_clanData) m_clanData->SetOutOfDate();
    SetUpScreen();
}

void ClanCardDialog::OnApplyClanClicked() {
    if (!m_clanData) return;
    // A clan open to everyone takes no applications, so the click counts as joining.
    if (m_clanData->m_joinCriteria == ClanData::eJoinCriteria::EVERYONE) return OnJoinClanClicked();
    // Changes only the wording of the dialog, to a new application with a warning; the request is
    // the same in both cases.
    const bool blocked = m_dd->GetBool("is_blocked");
    const std::string clanId = g_card->id;
    TextInputDialog::Instance()->Init(
        blocked ? "TEXT_ReapplyToThisSquad" : "TEXT_ApplyToThisSquad", "TEXT_MessageToLeader", "TEXT_Apply_Default",
        blocked ? "TEXT_Reapply_Warning" : "", "TEXT_Send",
        {this, [this, clanId](const std::string& text) {
             const auto request = Make<KW::Server::RequestClanInviteLogic>(clanId, text);
             request->Submit({this, [this, request] {
                                  switch (request->GetResult()) {
                                      case eClanApplicationResult::CLAN_INVITE_ONLY:
                                          MessageDialog::Show("TEXT_CantApplyInviteOnly", "TEXT_OK");
                                          break;
                                      case eClanApplicationResult::ALREADY_IN_CLAN:
                                          MessageDialog::Show("TEXT_CantApplyInSquad", "TEXT_OK");
                                          break;
                                      case eClanApplicationResult::SUCCESS:
                                          MessageDialog::Show("TEXT_ApplicationSent", "TEXT_OK");
                                          break;
                                  }
                                  // Runs for each result, also for those that have no message
                                  // above. It is what takes the card out of the "BUSY" state set
                                  // after sending.
                                  Refetch();
                              }});
             m_dd->SetVariable("state", "BUSY");
         }});
}

void ClanCardDialog::OnLeave() {
    ConfirmationDialog::Show("TEXT_ConfirmClanLeave", "TEXT_Yes", "TEXT_No", ConfirmationDialog::eButtonColor::Red,
                             ConfirmationDialog::eButtonColor::Green,
                             {this, [this](bool yes) {
                                  if (!yes) return;
                                  // Takes no clan id: the player leaves their own clan, whichever
                                  // clan the card shows.
                                  const auto request = Make<KW::Server::LeaveClanLogic>();
                                  request->Submit({this, [this, request] {
                                                       if (request->GetResult() != eLeaveClanResult::SUCCESS)
                                                           MessageDialog::Show("TEXT_ClanMessage_InvalidPlayer",
                                                                               "TEXT_OK");
                                                       FEFlowController::Instance()->SendFlowEvent("ON_LEAVE");
                                                       // Redraws the card, so that "is_in_a_clan" and
                                                       // "can_join" are worked out again.
                                                       SetUpScreen();
                                                   }});
                                  BusyDialog::Show("TEXT_LeavingClan", true, true);
                              }});
}

void ClanHelmetCardDialog::Describe(Type<ClanHelmetCardDialog>& type) {
    type.Handler("ViewClan", &ClanHelmetCardDialog::ViewClan);
}

void ClanHelmetCardDialog::Show(const std::string& clanId, const std::string& clanName) {
    *g_helmet = {clanId, clanName};
    FEFlowController::Instance()->SendFlowEvent("ON_SHOW_CLAN_HELMET_CARD", kCardStack);
}

void ClanHelmetCardDialog::OnScreenActivated() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    const std::string clanId = g_helmet->id;
    m_dd->SetVariables({{"clan_id", clanId}, {"clan_name", g_helmet->name}, {"state", "BUSY"}});
    // Asks the server on each activation, without first looking for a held clan as the clan card
    // does.
    ClanCardRequest(clanId)->Submit({this, [this, clanId] {
                                         m_clanData = PlayerClanData::Instance()->TryGetClanData(clanId);
                                         if (m_clanData) {
                                             m_dd->SetVariables({{"owner_name", m_clanData->m_ownerName},
                                                                 {"has_owner", !m_clanData->m_ownerId.empty()}});
                                             ClanItem::PopulateDD(*m_dd, *m_clanData, true);
                                         }
                                         // Set last, so that the values are in place when the card
                                         // turns "READY".
                                         m_dd->SetVariable("state", m_clanData ? "READY" : "MISSING");
                                     }});
}

// Another clan opens as a card; the player's own opens as the full clan screen.
void ClanHelmetCardDialog::ViewClan() {
    const std::string clanId = g_helmet->id;
    const auto clans = PlayerClanData::Instance();
    if (clanId != clans->GetPlayerClanId()) return ClanCardDialog::Show(clanId, g_helmet->name);
    const auto flow = FEFlowController::Instance();
    flow->SendFlowEvent("ON_BACK", kCardStack);
    // With the clan screen already below the cards, going back is enough; opening it again would
    // stack a second one.
    if (KW::Frontend::FEScreenManager::Instance()->IsScreenOnStack("ClanScreen")) return;
    // Set before the events, so that the clan screen can find which clan to show.
    clans->CurrentViewedClanId = clanId;
    flow->SendFlowEvent("ON_CLAN");
    flow->SendFlowEvent("ON_VIEW_CLAN", "game");
}

}  // namespace Brim
