/*
 * Turns clans and their members into the variables that the clan screens bind to, and answers
 * whether the player may join, whether a clan is full and whether it needs his attention. ClanItem
 * takes a clan from a list, writes it through PopulateDD and passes a tap up to the nearest
 * IClanItemOwner. ClanMemberListWidget sorts the members into its own vector and publishes it;
 * ClanMemberItem draws one member and takes the place from the row's index. ClanCTAWidget reduces
 * one clan or several to a single flag. The player's own values are read from PlayerData at each
 * call, so it must exist by then.
 */
#include "game/ui/social/clans/ClanDisplay.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/social/clans/ClanChatAccess.h"
#include "game/ui/social/clans/GamerCardDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::ClanData;
using KW::Server::ClanMember;
using KW::Server::PlayerClanData;

namespace {

// Shared by MembersOf and IsClanFull, so the label and the check agree: with the fallback of 50,
// fifty active members read "50/50" and the clan is full.
int SizeLimit() { return ClanParams::Instance() ? ClanParams::Instance()->m_clanSizeLimit : 50; }

std::string MembersOf(int count) { return Format("{0}/{1}", count, SizeLimit()); }

std::string OwnId() { return PlayerData::Instance()->PlayerId(); }

/// The name of the first leader among these members, or a key that says there is none.
std::string LeaderAmong(const std::vector<Ref<ClanMember>>& members) {
    // The first match in the order of the list. The owner's role does not count, so a clan with an
    // owner and no leader gives "TEXT_None".
    const auto leader = std::ranges::find_if(
        members, [](const auto& member) { return member->m_role == int(ClanRoles::eRole::LEADER); });
    return leader == members.end() ? "TEXT_None" : (*leader)->m_name;
}

}  // namespace

bool CanPlayerJoin(const ClanData& clan) {
    const PlayerData& player = *PlayerData::Instance();
    // GetCanJoin receives the level as ShownLevel converts it, not the raw Level().
    return clan.GetCanJoin(OwnId(), KW::Frontend::Localization::Language(), OwnTeamPower(), ShownLevel(player.Level()),
                           PlayerData::GetTieredLeagueData()->Tier());
}

// Inactive members take no place: under a limit of 50, a clan of 55 with 48 active still has room.
// The >= also covers a clan that is above the limit.
bool IsClanFull(const ClanData& clan) { return std::ssize(clan.GetAllMembers(true)) >= SizeLimit(); }

int OwnTeamPower() {
    const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID);
    return lineup ? lineup->m_teamPower : 0;
}

std::string RoleNameOf(int role) {
    // Without loaded parameters each role gives the fallback below. If an id is entered twice, the
    // first name wins.
    if (const auto params = ClanParams::Instance())
        for (const ClanParams::ClanRole& entry : params->m_clanRoles)
            if (entry.m_roleId == role) return entry.m_roleName;
    return "TEXT_Unknown";
}

ENGINE_REGISTER(ClanItem);

void ClanItem::Describe(Type<ClanItem>& type) {
    type.Field("m_activeOnly", &ClanItem::m_activeOnly).Handler("OnViewClicked", &ClanItem::OnViewClicked);
}

void ClanItem::OnViewClicked() {
    // A row that has no clan, or that sits outside an owner, ignores the tap.
    if (const auto owner = GetComponentInParent<IClanItemOwner>(); owner && Clan) owner->OnViewOwnedClan(Clan);
}

void ClanItem::PopulateDD(UIDataDictionary& dd, const ClanData& clan, bool activeOnly) {
    const auto active = clan.GetAllMembers(true);
    const auto all = clan.GetAllMembers(false);
    const auto& shown = activeOnly ? active : all;
    // Summed over all members even with activeOnly: three active members of 1000 and an inactive
    // one of 500 give 3500, while "members" lists three.
    int teamPower = 0;
    for (const auto& member : all) teamPower += member->m_teamPower;
    const auto clans = PlayerClanData::Instance();
    const auto charter = PlayerData::GetCharterLeagueData();

    // The member lists and counts go out in three forms. Only "members", "num_members_string" and
    // "num_members_count" follow activeOnly; the _active and _all forms stay the same for each
    // caller.
    Dictionary variables{{"clan_id", clan.m_clanId},
                         {"name", clan.m_name},
                         {"motto", clan.m_motto},
                         {"owner_message", clan.m_owner_message},
                         {"lang_criteria", clan.m_languageCriteria},
                         {"join_criteria", clan.m_joinCriteria},
                         {"power_criteria", clan.m_powerCriteria},
                         {"level_criteria", clan.m_levelCriteria},
                         {"tier_criteria", clan.m_tierCriteria},
                         {"kick_reapply", clan.m_kickReapply},
                         {"symbol", clan.m_symbol},
                         {"lang", clan.m_languageCode},
                         {"members", shown},
                         {"members_active", active},
                         {"members_all", all},
                         {"num_members_string", MembersOf(int(shown.size()))},
                         {"num_members_active_string", MembersOf(int(active.size()))},
                         {"num_members_all_string", MembersOf(int(all.size()))},
                         {"num_members_count", int(shown.size())},
                         {"num_members_active_count", int(active.size())},
                         {"num_members_all_count", int(all.size())},
                         {"rank", clan.m_rank},
                         {"score", clan.m_score},
                         {"owner_id", clan.m_ownerId},
                         {"is_player_clan", clans && clan.m_clanId == clans->GetPlayerClanId()},
                         {"is_blocked", clan.m_blocked},
                         {"invite_status", clan.m_inviteStatus},
                         {"can_join", CanPlayerJoin(clan)},
                         {"helmet_name", clan.m_helmetInfo.m_name}};
    // A property "colour" becomes "helmet_colour". The prefix keeps these names apart from the
    // clan's own variables, such as "name" and "symbol".
    for (const auto& [key, value] : clan.m_helmetInfo.m_properties) variables.Set("helmet_" + key, value);
    variables.Set("team_power", teamPower);
    // Looks among the active members only, so a leader who has gone inactive is not named.
    variables.Set("leader_name", LeaderAmong(active));
    variables.Set("has_rarity_rewards", charter->HasRewards(clan.m_clanId));
    dd.SetVariables(variables);
}

// Clan is set before the dictionary is checked, so a tap works even on a row that publishes
// nothing.
void ClanItem::OnInitItem(int, const Value& data) {
    Clan = data.AsRef<ClanData>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (Clan && dd) PopulateDD(*dd, *Clan, m_activeOnly);
}

ENGINE_REGISTER(ClanMemberListWidget);

void ClanMemberListWidget::Describe(Type<ClanMemberListWidget>& type) {
    type.Field("m_activeOnly", &ClanMemberListWidget::m_activeOnly);
}

// Active members come before inactive ones, whatever the score: 10 points and active beats 900 and
// inactive. Active members go by score, then by team power, so 300 points with power 1200 precede
// 300 with 1100. Inactive ones go by the latest update. Two equal members give false both ways, as
// the sort requires.
bool ClanMemberListWidget::CompareMembers(const ClanMember& a, const ClanMember& b, double now) {
    const bool aActive = a.GetIsActive(now);
    const bool bActive = b.GetIsActive(now);
    if (aActive != bActive) return aActive;
    if (!aActive) return a.m_updatedTs > b.m_updatedTs;
    if (a.m_score != b.m_score) return a.m_score > b.m_score;
    return a.m_teamPower > b.m_teamPower;
}

void ClanMemberListWidget::Init(const ClanData& clan) {
    m_memberList = clan.GetAllMembers(m_activeOnly);
    // Read once for the whole sort. With a fresh time in each comparison, a member could turn
    // inactive halfway through and the order would contradict itself.
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Stable, so members who tie keep the order in which the clan lists them.
    std::ranges::stable_sort(m_memberList, [now](const auto& a, const auto& b) { return CompareMembers(*a, *b, now); });
    if (const auto dd = GetComponent<UIDataDictionary>()) dd->SetVariable("members", m_memberList);
}

ENGINE_REGISTER(ClanMemberItem);

void ClanMemberItem::Describe(Type<ClanMemberItem>& type) {
    type.Handler("OnShowCantScore", &ClanMemberItem::OnShowCantScore)
        .Handler("OnOpenGamerCard", &ClanMemberItem::OnOpenGamerCard);
}

void ClanMemberItem::OnInitItem(int index, const Value& data) {
    const auto member = data.AsRef<ClanMember>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!member || !dd) return;
    // Both ids are kept for the tap handlers, which run later without the member at hand.
    m_clanId = member->m_clanId;
    m_playerId = member->m_playerId;
    const bool isPlayer = member->m_playerId == OwnId();
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // A time of 0 means that no update is recorded. Such a member is shown as active with an age
    // of 0; the subtraction would otherwise give the clock's whole value as the age.
    const bool updated = member->m_updatedTs > 0;
    // The role is clamped before the cast, so EnumName gets a value from 0 to 3: -1 becomes 0 and
    // 7 becomes 3. The player's own row shows the power of the current lineup, not the figure in
    // the member record. The index starts at 0, so the first row has rank 0 and place 1.
    dd->SetVariables({{"player_id", member->m_playerId},
                      {"name", member->m_name},
                      {"avatar", member->m_avatar},
                      {"rank", index},
                      {"place", index + 1},
                      {"score", member->m_score},
                      {"role", EnumName(static_cast<ClanRoles::eRole>(std::clamp(member->m_role, 0, 3)))},
                      {"is_player", isPlayer},
                      {"can_score", member->m_canScore},
                      {"team_power", isPlayer ? OwnTeamPower() : member->m_teamPower},
                      {"is_active", updated ? member->GetIsActive(now) : true},
                      {"last_active", updated ? Value(now - member->m_updatedTs) : Value(0)}});
}

void ClanMemberItem::OnShowCantScore() {
    // With no league table for this clan, the dialog gets 0 as its finish time.
    const auto table = PlayerData::GetClanLeagueData()->GetClanLeagueData(m_clanId);
    MessageTimerDialog::Show("TEXT_ClanPointsDisclaimer_Title", "TEXT_ClanPointsDisclaimer_Message",
                             "TEXT_ClanPointsDisclaimer_TimerTitle", table ? table->FinishTime() : 0, {}, "TEXT_OK",
                             "TEXT_Cancel", false);
}

void ClanMemberItem::OnOpenGamerCard() {
    if (!m_playerId.empty()) GamerCardDialog::Show(m_playerId);
}

ENGINE_REGISTER(ClanCTAWidget);

void ClanCTAWidget::Describe(Type<ClanCTAWidget>&) {}

void ClanCTAWidget::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

bool ClanCTAWidget::CanShowCTA(const ClanData& clan) {
    const int role = clan.GetMemberRole(OwnId());
    // The owner may answer applications in any case, a leader only where the clan's m_leaderEdit
    // allows it. For others, waiting applications do not light the badge.
    const bool mayAnswer =
        role == int(ClanRoles::eRole::OWNER) || (role == int(ClanRoles::eRole::LEADER) && clan.m_leaderEdit);
    if (mayAnswer && !clan.GetActiveInvites().empty()) return true;
    // Asks about the chat of the joined clan, whichever clan was passed in.
    return ClanChat::HasUnreadFromOthers();
}

void ClanCTAWidget::Refresh(const Ref<ClanData>& clan) { Publish(clan && CanShowCTA(*clan)); }

void ClanCTAWidget::Refresh(const std::vector<Ref<ClanData>>& clans) {
    // One clan that needs the player is enough. Null entries are skipped, and an empty list turns
    // the badge off.
    Publish(std::ranges::any_of(clans, [](const auto& clan) { return clan && CanShowCTA(*clan); }));
}

void ClanCTAWidget::Publish(bool show) {
    // Fetched here as well, because a screen may call Refresh before Awake has run.
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    if (m_dd) m_dd->SetVariable("show_clan_cta", show);
}

}  // namespace Brim
