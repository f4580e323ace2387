/*
 * Runs the clan screen: its tabs, joining and leaving, chat bans, the season countdown and the
 * list of applicants. Activation takes the viewed clan's record, publishes it through Refresh and
 * starts the routines; disabling stops them and drops the subscriptions. Later records arrive
 * through CompareClanData, which either refreshes the screen or sends a removed member home.
 * Refresh also stores the player's member record and whether they belong to the clan, and the ban,
 * leave and removal logic rely on both.
 */
#include "game/ui/social/clans/ClanScreen.h"

#include <algorithm>
#include <functional>
#include <ranges>

#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/profile/PlayerPermissions.h"
#include "game/playerdata/profile/PlayerProfileCache.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/social/clans/ClanChatAccess.h"
#include "game/ui/social/clans/ClanChatWidgets.h"
#include "game/ui/social/clans/ClanDisplay.h"
#include "game/ui/social/clans/ClanJoining.h"
#include "game/ui/social/clans/ClanLeaguePage.h"
#include "game/ui/social/clans/ClanSettingsDialog.h"
#include "game/ui/social/clans/GamerCardDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::ClanData;
using KW::Server::ClanInvite;
using KW::Server::eJoinClanResult;
using KW::Server::eLeaveClanResult;
using KW::Server::PlayerClanData;
using eLesson = PlayerTutorial::eLesson;
using eRole = ClanRoles::eRole;

namespace {

constexpr double kBanCheckSeconds = 5;
constexpr int kMinPowerShown = 1000;
constexpr std::size_t kTopScorersShown = 3;

std::string OwnId() { return PlayerData::Instance()->PlayerId(); }

// Uses the same setting and the same fallback of 13 days as ClanJoining::CanStillScore. The two
// must change together, or the leave warning and that check would disagree about when scoring
// stops.
double ScoringCutOffSeconds() {
    const float days = ClanParams::Instance() ? ClanParams::Instance()->m_seasonDaysToDisableScoring : 13;
    return double(days * 24 * 60 * 60);
}

// A duration, not a point in time: PublishBan adds the current time before comparing it with the
// member's ban.
double ChatLockSeconds() {
    return PlayerData::GetPermissions()->GetBanTimeRemainingSecs(PlayerPermissions::eLocks::chat_messages);
}

/// The best scorers first, as the member records that the server sends; ties keep the clan's own order.
List TopScorers(std::vector<Ref<KW::Server::ClanMember>> members) {
    // The list is taken by value so that sorting leaves the caller's order alone; Refresh still
    // holds an iterator into its own list. Scores of 50, 80, 80 and 10 give the two 80s in clan
    // order, then 50. A clan with fewer than three members yields a shorter list.
    std::ranges::stable_sort(members, std::greater{}, [](const auto& member) { return member->m_score; });
    List records;
    for (const auto& member : members | std::views::take(kTopScorersShown))
        records.Add(KW::DictSerialiser::GenericWrite(member));
    return records;
}

}  // namespace

ENGINE_REGISTER(ClanScreen);
ENGINE_REGISTER(ClanInviteListWidget);
ENGINE_REGISTER(ClanInviteItem);

void ClanScreen::Describe(Type<ClanScreen>& type) {
    type.Field("m_membersWidget", &ClanScreen::m_membersWidget)
        .Field("m_invitesWidget", &ClanScreen::m_invitesWidget)
        .Field("m_clanLeaguePage", &ClanScreen::m_clanLeaguePage)
        .Field("m_chatWidget", &ClanScreen::m_chatWidget)
        .Handler("SetOverviewTab", &ClanScreen::SetOverviewTab)
        .Handler("SetChatTab", &ClanScreen::SetChatTab)
        .Handler("SetMembersTab", &ClanScreen::SetMembersTab)
        .Handler("SetReviewTab", &ClanScreen::SetReviewTab)
        .Handler("SetLeaderboardTab", &ClanScreen::SetLeaderboardTab)
        .Handler("SetRewardsTab", &ClanScreen::SetRewardsTab)
        .Handler("OnJoinClanClicked", &ClanScreen::OnJoinClanClicked)
        .Handler("OnLeaveClicked", &ClanScreen::OnLeaveClicked)
        .Handler("OpenClanEditDialog", &ClanScreen::OpenClanEditDialog)
        .Handler("ForceUpdateClanData", &ClanScreen::ForceUpdateClanData);
}

// Also called from OnFocus when another clan is being viewed, so it must bear being run twice
// without a disable between. That is why the handler is removed before it is added and the old ban
// routine is stopped first.
void ClanScreen::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    const auto clans = PlayerClanData::Instance();
    clans->m_clanUpdatedEvents.Remove(this, &ClanScreen::CompareClanData);
    clans->m_clanUpdatedEvents.Add(this, &ClanScreen::CompareClanData);
    TakeViewedClan();
    m_tab = eTabs::Chat;  // so that the next line is heard, and marks the chat seen
    SetTab(eTabs::Overview);
    // Comes before the ban routine starts, because PublishBan reads the m_localMember that Refresh
    // sets.
    Refresh();
    SetupTitleBar();
    std::exchange(m_banCheck, {}).Stop();
    m_banCheck = StartRoutine(UpdateBanTime());
    StartExplainLesson();
}

// Sets m_clanId even when the record is absent, so requests for the clan can still be made and
// OnFocus can compare ids. Refresh then shows the MISSING state.
void ClanScreen::TakeViewedClan() {
    m_clanData = PlayerClanData::Instance()->GetCurrentViewedClan();
    if (m_clanData) {
        m_clanId = m_clanData->m_clanId;
        return;
    }
    Log::Error("Clan data for currently viewed clan is missing");
    m_clanId = PlayerClanData::Instance()->CurrentViewedClanId;
}

// Stops an earlier wait first, since both activation and a successful join come here; otherwise
// two routines could wait to start the same lesson.
void ClanScreen::StartExplainLesson() {
    std::exchange(m_lessonStart, {}).Stop();
    m_lessonStart = StartRoutine(StartExplainLessonWhenFree());
}

Routine ClanScreen::StartExplainLessonWhenFree() {
    // A join from the clan-unlock lesson's card opens this screen while that lesson is still closing.
    const auto tutorial = TutorialManager::Instance();
    if (!tutorial || tutorial->IsLessonDone(eLesson::GuildsExplain)) co_return;
    // Waits for a running lesson to finish. CanStartContextual is asked only afterwards, as what
    // held before the wait may have changed.
    co_await WaitUntil([tutorial] { return !tutorial || !tutorial->IsActive(); });
    if (tutorial && tutorial->CanStartContextual(eLesson::GuildsExplain))
        tutorial->StartLesson(eLesson::GuildsExplain, false);
}

// Undoes what activation set up. Going back to the overview through SetTab also marks the chat
// seen if that was the open tab, and FollowSeason with null drops the league subscription.
void ClanScreen::OnScreenDisabled() {
    SetTab(eTabs::Overview);
    if (m_chatWidget) m_chatWidget->SetInspectDialog(false);
    if (m_invitesWidget) m_invitesWidget->SetInspectingInvite(false);
    if (const auto clans = PlayerClanData::Instance())
        clans->m_clanUpdatedEvents.Remove(this, &ClanScreen::CompareClanData);
    std::exchange(m_banCheck, {}).Stop();
    std::exchange(m_lessonStart, {}).Stop();
    FollowSeason(nullptr);
}

// When the focus returns, the viewed clan may have changed, and then everything is set up again.
// For the same clan only the title bar is set, as it is shared with other screens.
void ClanScreen::OnFocus(bool isInitialFocus) {
    if (isInitialFocus) return;
    const auto clans = PlayerClanData::Instance();
    if (clans->CurrentViewedClanId != m_clanId) return OnScreenActivated();
    SetupTitleBar();
}

// Publishes the whole record to the dictionary and the widgets. It is safe to repeat only in the
// sense of order: m_localMember and m_wasMember are replaced at the end and describe the record
// last shown.
void ClanScreen::Refresh() {
    if (!m_dd) return;
    // Without its record there is nothing to show but the wait and a way back.
    if (!m_clanData) return m_dd->SetVariable("state", "MISSING");
    const ClanData& clan = *m_clanData;
    m_dd->SetVariable("state", "READY");
    ClanItem::PopulateDD(*m_dd, clan, true);
    if (m_membersWidget) m_membersWidget->Init(clan);
    if (m_invitesWidget) m_invitesWidget->Init(m_clanData);

    const auto clans = PlayerClanData::Instance();
    const int role = clan.GetMemberRole(OwnId());
    const auto all = clan.GetAllMembers(false);
    // Finds the first member with the LEADER role, which is separate from the owner. Without one
    // the name falls back to TEXT_None.
    const auto leader =
        std::ranges::find_if(all, [](const auto& member) { return member->m_role == int(eRole::LEADER); });
    // Joining is offered only to a player with no clan at all, leaving only in the player's own
    // clan. A member of another clan gets neither. A negative role means that the player is not in
    // this clan.
    m_dd->SetVariables({{"can_join", clans->GetPlayerClanId().empty()},
                        {"can_edit", CanEdit()},
                        {"can_leave", clans->GetPlayerClanId() == clan.m_clanId},
                        {"can_review", CanEdit()},
                        {"owner_name", clan.m_ownerName},
                        {"leader_name", leader == all.end() ? "TEXT_None" : (*leader)->m_name},
                        {"users_role", role < 0 ? "TEXT_Clan_Visitor" : RoleNameOf(role)},
                        {"top_members", TopScorers(all)},
                        {"tab", m_tab}});
    RefreshSeasonEnd();
    // A criterion of 400 is shown as 1000, while 2500 is shown unchanged.
    m_dd->SetVariable("power_criteria_min_1000", std::max(kMinPowerShown, clan.m_powerCriteria));
    m_localMember = clan.GetMember(OwnId());
    // CompareClanData reads this before the next Refresh overwrites it, to tell a removed member
    // from a visitor.
    m_wasMember = role >= 0;
}

// Publishes at once if the clan's table is held, and otherwise requests it and publishes from the
// callback. If the table is still absent then, publish does nothing and the former end time stays.
void ClanScreen::RefreshSeasonEnd() {
    const auto league = PlayerData::GetClanLeagueData();
    const auto publish = [this](const Ref<ClanLeagueData>& table) {
        if (!table || !m_dd) return;
        FollowSeason(table);
        m_leagueEndTs = table->FinishTime();
        m_dd->SetVariable("next_season_ts", m_leagueEndTs);
    };
    if (const auto table = league->GetClanLeagueData(m_clanId)) return publish(table);
    league->TryUpdateClanLeagueData(
        {this, [this, publish] { publish(PlayerData::GetClanLeagueData()->GetValidClanLeagueData(m_clanId)); }},
        m_clanId);
}

/// A season that ends while the screen is open is followed by the next: its end is the one shown, and the one that
/// leaving warns of.
void ClanScreen::FollowSeason(const Ref<ClanLeagueData>& table) {
    // Returning for the same table keeps repeated refreshes from adding a second handler.
    if (table == m_seasonTable) return;
    if (m_seasonTable) m_seasonTable->LeagueUpdatedEvents.Remove(this);
    m_seasonTable = table;
    if (!table) return;
    table->LeagueUpdatedEvents.Add(this, [this](const Ref<ClanLeagueData>& updated) {
        // An update without an end time is ignored, so the countdown keeps the last known end
        // instead of dropping to 0.
        if (!m_dd || updated->FinishTime() <= 0) return;
        m_leagueEndTs = updated->FinishTime();
        m_dd->SetVariable("next_season_ts", m_leagueEndTs);
    });
}

void ClanScreen::SetupTitleBar() {
    const auto bar = TitleBar::Instance();
    if (!bar) return;
    bar->SetTitle(m_clanData ? m_clanData->m_name : "TEXT_Clan", TitleBar::eCurrencyState::Currency, true);
    bar->SetTitleState(TitleBar::eTitleState::Title);
}

// The owner may always edit; a leader may only while the clan's m_leaderEdit is set. No other role
// may, nor anyone while the record is missing.
bool ClanScreen::CanEdit() const {
    if (!m_clanData) return false;
    const int role = m_clanData->GetMemberRole(OwnId());
    return role == int(eRole::OWNER) || (role == int(eRole::LEADER) && m_clanData->m_leaderEdit);
}

// The handlers receive both halves of a toggle. Switching off is ignored, because the tab being
// switched on makes the change.
void ClanScreen::OnTab(eTabs tab, bool enable) {
    if (enable) SetTab(tab);
}

void ClanScreen::SetOverviewTab(bool on) { OnTab(eTabs::Overview, on); }
void ClanScreen::SetChatTab(bool on) { OnTab(eTabs::Chat, on); }
void ClanScreen::SetMembersTab(bool on) { OnTab(eTabs::Members, on); }
void ClanScreen::SetReviewTab(bool on) { OnTab(eTabs::Review, on); }
void ClanScreen::SetLeaderboardTab(bool on) { OnTab(eTabs::Leaderboard, on); }
void ClanScreen::SetRewardsTab(bool on) { OnTab(eTabs::Rewards, on); }

// Does nothing when the tab is already the current one. The chat is marked seen both on entering
// and on leaving, so messages that came in while it was open count as seen too.
void ClanScreen::SetTab(eTabs newTab) {
    if (newTab == m_tab || !m_dd) return;
    if (m_tab == eTabs::Chat && m_chatWidget) m_chatWidget->MarkMessagesSeen();
    // The page is shown first, so that its table can scroll to the clan's row.
    m_tab = newTab;
    m_dd->SetVariable("tab", m_tab);
    if (newTab == eTabs::Chat) {
        if (m_chatWidget) m_chatWidget->MarkMessagesSeen();
    } else if ((newTab == eTabs::Leaderboard || newTab == eTabs::Rewards) && m_clanLeaguePage) {
        m_clanLeaguePage->Init();
    }
}

// Has no end of its own and runs until m_banCheck is stopped. Checking again every few seconds
// lets a ban that starts or runs out show without a new clan record.
Routine ClanScreen::UpdateBanTime() {
    while (true) {
        PublishBan();
        co_await WaitRealSeconds(kBanCheckSeconds);
    }
}

// Combines the player's personal chat lock with the ban on their member record. With now at 1000,
// a lock of 60 seconds and a member ban until 1200, it publishes 1200 and true. With no lock and a
// ban that ended at 900, the later time is 1000, which is not past now, so there is no ban.
void ClanScreen::PublishBan() {
    if (!m_dd || !m_clanData) return;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const double personal = now + ChatLockSeconds();
    if (!m_localMember) {
        // Without a member record only the clan's owner gets a ban state, taken from the personal
        // lock alone. For other visitors nothing is published.
        if (m_clanData->m_ownerId != OwnId()) return;
        m_dd->SetVariables({{"chat_ban_ts", personal}, {"has_chat_ban", personal > now}});
    } else if (m_localMember->m_chatBanTs < 0) {
        m_dd->SetVariables({{"chat_ban_ts", 0}, {"has_chat_ban", true}});
    } else {
        const double until = std::max(personal, m_localMember->m_chatBanTs);
        m_dd->SetVariables({{"chat_ban_ts", until}, {"has_chat_ban", until > now}});
    }
}

// A full clan is refused here without asking the server. Otherwise AskToJoin is passed on as the
// callback of the league update, because its countdown needs the season end from that table.
void ClanScreen::OnJoinClanClicked() {
    if (!m_clanData) return;
    if (IsClanFull(*m_clanData)) return MessageDialog::Show("TEXT_ClanJoinMessage_TOO_MANY_PLAYER", "TEXT_Ok");
    PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData({this, &ClanScreen::AskToJoin}, m_clanId);
}

void ClanScreen::AskToJoin() {
    if (!m_clanData) return;
    const Callback<bool> answered{this, [this](bool accepted) {
                                      if (accepted) Join();
                                  }};
    ClanJoining::AskToJoin(m_clanId, m_clanData->m_name, answered);
}

// The request is captured by its own callback so that the result can be read there. A refusal
// leaves the screen as it was, and INVALID_JOIN closes the busy dialog without a message because
// explainInvalidJoin is false.
void ClanScreen::Join() {
    const auto request = Make<KW::Server::JoinClanLogic>(m_clanId, false);
    request->Submit({this, [this, request] {
                         BusyDialog::Close();
                         if (request->GetResult() != eJoinClanResult::SUCCESS)
                             return ClanJoining::ShowRefusal(request->GetResult(), false);
                         if (const auto milestones = AeoEvents::Instance()) milestones->OnJoinedGuild();
                         // The record is taken again before Refresh, which works out the role, the
                         // buttons and m_wasMember from it. The title follows because it uses the
                         // record's name.
                         TakeViewedClan();
                         Refresh();
                         SetupTitleBar();
                         StartExplainLesson();
                     }});
    BusyDialog::Show("TEXT_JoiningClan", false, true);
}

// A member who can score gets a warning with a countdown; anyone else gets a plain confirmation.
// Both lead to ConfirmLeave through the same callback.
void ClanScreen::OnLeaveClicked() {
    const Callback<bool> answered{this, [this](bool yes) {
                                      if (yes) ConfirmLeave();
                                  }};
    if (m_localMember && m_localMember->m_canScore) {
        const double cutOff = ScoringCutOffSeconds();
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        // With a cut-off of 13 days and 20 days left, the leave is early and the countdown runs
        // for 7 days, to the point where scoring closes. With 5 days left it runs to the end of
        // the season. An unknown end of 0 counts as not early.
        const bool early = m_leagueEndTs - now > cutOff;
        MessageTimerDialog::Show(
            "TEXT_PleaseConfirm",
            early ? "TEXT_ConfirmClanLeavePointsWarningJoinWithinTime" : "TEXT_ConfirmClanLeavePointsWarning",
            early ? "TEXT_ClanPointsDisclaimer_TimeRemaining" : "TEXT_ClanPointsDisclaimer_TimerTitle",
            early ? m_leagueEndTs - cutOff : m_leagueEndTs, answered, "TEXT_Yes", "TEXT_No", true);
        return;
    }
    ConfirmationDialog::Show("TEXT_ConfirmClanLeave", "TEXT_Yes", "TEXT_No", ConfirmationDialog::eButtonColor::Green,
                             ConfirmationDialog::eButtonColor::Red, answered);
}

// The screen goes back without waiting for the reply. The callback is therefore unowned and
// captures only the request, so a failure can still be reported after the screen has gone.
void ClanScreen::ConfirmLeave() {
    const auto request = Make<KW::Server::LeaveClanLogic>();
    request->Submit(Callback<Ref<KW::Server::TransactionLogic>>::Unowned([request] {
        const eLeaveClanResult result = request->GetResult();
        if (result != eLeaveClanResult::SUCCESS) MessageDialog::Show("TEXT_ClanMessage_InvalidPlayer", "TEXT_OK");
    }));
    ClanChat::Leave();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK");
}

// Without the right to edit, the notice is shown first and its callback then opens the same
// dialog.
void ClanScreen::OpenClanEditDialog() {
    if (CanEdit()) return ClanSettingsDialog::Show(this);
    MessageDialog::Show("TEXT_SquadSettingsCannotEditMessage", "TEXT_OK",
                        {this, [this] { ClanSettingsDialog::Show(this); }});
}

void ClanScreen::ForceUpdateClanData() {
    Make<KW::Server::GenericServerTransactionLogic>("getClanCard", Dictionary{{"clan_id", m_clanId}},
                                                    KW::Server::TransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

// Receives updated records for any clan, not just the one shown. The cached profiles of the
// members are expired in either case, before the id is compared.
void ClanScreen::CompareClanData(const Ref<ClanData>& data) {
    if (!data) return;
    for (const auto& member : data->GetAllMembers(false))
        PlayerData::GetPlayerProfileCache()->Expire(member->m_playerId);
    if (data->m_clanId != m_clanId) return;
    // A visitor has no role either: only a member who has been put out is sent home.
    const auto screen = GetComponent<KW::Frontend::FEScreen>();
    // m_wasMember comes from the last Refresh and the role from the new record, so the two
    // together show that the player was in the clan and no longer is. If the screen is not on the
    // stack, the record is simply taken and shown.
    if (m_wasMember && data->GetMemberRole(OwnId()) < 0 && screen &&
        KW::Frontend::FEScreenManager::Instance()->IsScreenOnStack(screen)) {
        // Unsubscribing first keeps a further update from sending the flow event a second time.
        PlayerClanData::Instance()->m_clanUpdatedEvents.Remove(this, &ClanScreen::CompareClanData);
        return screen->SendFlowEvent("ON_HOME");
    }
    m_clanData = data;
    Refresh();
}

void ClanInviteListWidget::Describe(Type<ClanInviteListWidget>& type) {
    type.Handler("SetInspectingInvite", &ClanInviteListWidget::SetInspectingInvite)
        .Handler("ConfirmInspected", &ClanInviteListWidget::ConfirmInspected);
}

// Called on each refresh of the screen, so the list is rebuilt from the record every time. A null
// clan gives an empty list. Invites that expire last come first, and equal times keep their order.
void ClanInviteListWidget::Init(const Ref<ClanData>& clan) {
    m_clanData = clan;
    m_dd = GetComponent<UIDataDictionary>();
    m_inviteList = clan ? clan->GetActiveInvites() : std::vector<Ref<ClanInvite>>{};
    std::ranges::stable_sort(m_inviteList, std::greater<>(), &ClanInvite::m_expireTs);
    if (!m_dd) return;
    m_dd->SetVariables({{"invites", m_inviteList},
                        {"has_invites", !m_inviteList.empty()},
                        {"state", "READY"},
                        {"inspecting_reapply", false}});
}

// Accepting someone who applies again takes a second step: the invite is kept in m_inspected and
// their details are shown until ConfirmInspected. A refusal, or an ordinary application, is
// answered at once.
void ClanInviteListWidget::OnRespondInvite(const Ref<ClanInvite>& invite, bool accept) {
    if (!invite || !m_dd) return;
    if (!accept || !invite->IsReapply()) return Respond(invite, accept);
    m_inspected = invite;
    // Despite its name, applicant_block_ts holds the seconds since the block, not a time: with now
    // at 5000 and a block at 2000 it is 3000.
    m_dd->SetVariables({{"applicant_name", invite->m_name},
                        {"applicant_name_prev", invite->m_namePrev},
                        {"applicant_block_ts", KW::SyncedTime::GetCurrentTimeInSeconds() - invite->m_blockTs},
                        {"inspecting_reapply", true}});
}

void ClanInviteListWidget::ConfirmInspected() {
    // The exchange empties m_inspected before the answer goes out, so a second confirmation finds
    // nothing to send. An invite is stored only after m_dd was checked, so the dictionary is
    // present here.
    if (const auto invite = std::exchange(m_inspected, nullptr)) {
        m_dd->SetVariable("inspecting_reapply", false);
        Respond(invite, true);
    }
}

// Closing forgets the applicant, so a later confirmation does nothing. Opening only sets the flag;
// the applicant is chosen in OnRespondInvite.
void ClanInviteListWidget::SetInspectingInvite(bool inspecting) {
    if (!inspecting) m_inspected = nullptr;
    if (m_dd) m_dd->SetVariable("inspecting_reapply", inspecting);
}

// The list shows BUSY until the request's callback sets READY, whatever the reply was. Callers
// must have checked both the invite and m_dd.
void ClanInviteListWidget::Respond(const Ref<ClanInvite>& invite, bool accept) {
    if (!m_clanData) return;
    const auto request = Make<KW::Server::RespondClanInviteLogic>(*m_clanData, invite->m_playerId, accept);
    request->Submit({this, [this] {
                         if (m_dd) m_dd->SetVariable("state", "READY");
                     }});
    m_dd->SetVariable("state", "BUSY");
}

void ClanInviteItem::Describe(Type<ClanInviteItem>& type) {
    type.Handler("OnRespondClicked", &ClanInviteItem::OnRespondClicked);
}

// The invite is kept for the click that may follow. The row counts as active while its accept
// status is empty.
void ClanInviteItem::OnInitItem(int, const Value& data) {
    m_invite = data.AsRef<ClanInvite>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!m_invite || !dd) return;
    dd->SetVariables({{"player_id", m_invite->m_playerId},
                      {"name", m_invite->m_name},
                      {"avatar", m_invite->m_avatar},
                      {"team_power", m_invite->m_teamPower},
                      {"level", ShownLevel(m_invite->m_level)},
                      {"message", m_invite->m_message},
                      {"active", m_invite->m_acceptStatus.empty()},
                      {"reapply", m_invite->IsReapply()}});
}

// The row sends nothing itself: the list above it decides whether a second step is needed. Outside
// such a list a click does nothing, and a missing invite is turned away by OnRespondInvite.
void ClanInviteItem::OnRespondClicked(bool accept) {
    if (const auto widget = GetComponentInParent<ClanInviteListWidget>()) widget->OnRespondInvite(m_invite, accept);
}

}  // namespace Brim
