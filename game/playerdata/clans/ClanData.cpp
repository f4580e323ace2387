/*
 * Reads a clan from server data into an object that stays in place, and answers questions about
 * its members, invites and entry rules. Serialise reads the id first, then the summary shared with
 * the recruiting form, then the rules, and the members only after those, because each member's
 * inactivity limit is worked out from the rules. The member and invite lookups feed the role, name
 * and answer methods. An answer to an invite is recorded here and passed on to PlayerClanData.
 */
#include "game/playerdata/clans/ClanData.h"

#include "framework/core/DictSerialiser.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace KW::Server {

using Engine::Ref;

namespace {

constexpr double kFreshSeconds = 300;
constexpr double kSecondsPerDay = 24 * 60 * 60;

/// What the full and the short form of a clan have in common.
void ReadSummary(auto& clan, DictSerialiser& s) {
    // The two clan types have no common base for these fields, only equal member names, hence the
    // auto parameter. A field renamed in one must be renamed in the other.
    s.Serialise("name", clan.m_name);
    s.Serialise("motto", clan.m_motto);
    s.Serialise("symbol", clan.m_symbol);
    s.Serialise("lang", clan.m_languageCode);
    s.Serialise("rank", clan.m_rank);
    s.Serialise("score", clan.m_score);
    s.Serialise("owner", [&](DictSerialiser& owner) {
        owner.Serialise("player_id", clan.m_ownerId);
        owner.Serialise("name", clan.m_ownerName);
        // An owner who never chose a name goes by the default one, as members do.
        if (clan.m_ownerName.empty()) clan.m_ownerName = "TEXT_DefaultPlayerName";
        owner.Serialise("avatar", clan.m_ownerAvatar);
        owner.Serialise("level", clan.m_ownerLevel);
    });

    // The position of the letter is the enum value, so the table and eJoinCriteria must keep the
    // same order. "A" stands at index 2 and gives APPLICATION; a letter that is not in the table
    // gives UNKNOWN.
    const auto& letters = ClanData::JOIN_CRITERIA_SHORT;
    const auto found = std::find(letters.begin(), letters.end(), s.GetValue("join_criteria").ToString());
    clan.m_joinCriteria = found == letters.end() ? ClanData::eJoinCriteria::UNKNOWN
                                                 : static_cast<ClanData::eJoinCriteria>(found - letters.begin());
}

}  // namespace

void ClanData::Serialise(DictSerialiser& s) {
    s.Serialise("clan_id", m_clanId);
    // The id has to be read before this test. If it is empty, the rest of the data is ignored and
    // the old contents are dropped.
    if (!IsValid()) return Clear();

    ReadSummary(*this, s);
    // Only the full form gets a default motto; RecruitingClanData keeps an empty one.
    if (m_motto.empty()) m_motto = "TEXT_DefaultMotto";
    s.Serialise("owner_message", m_owner_message);
    s.Serialise("is_blocked", m_blocked);
    s.Serialise("can_reapply", m_canReapply);
    s.Serialise("invite_status", m_inviteStatus);
    s.Serialise("helmet_info", m_helmetInfo);
    // Must come before ReadMembers, which uses m_inactiveUpdate and m_inactiveKick.
    ReadRules(s);
    s.Serialise("invites", m_invites);
    ReadMembers(s);
    // Gives the clan five minutes of freshness first, so that a served expire_ts is read over it
    // and not the other way round.
    m_expireTime = SyncedTime::GetCurrentTimeInSeconds() + kFreshSeconds;
    s.Serialise("expire_ts", m_expireTime);
}

void ClanData::Clear() {
    m_ownerId.clear();
    m_name.clear();
    m_motto.clear();
    // Also makes HasFullData false.
    m_members.clear();
    m_expireTime = -1;
    m_helmetInfo.Clear();
    m_blocked = false;
}

void ClanData::ReadRules(DictSerialiser& s) {
    s.Serialise("leader_edit", m_leaderEdit);
    s.Serialise("lang_criteria", m_languageCriteria);
    s.Serialise("power_criteria", m_powerCriteria);
    s.Serialise("level_criteria", m_levelCriteria);
    s.Serialise("tier_criteria", m_tierCriteria);
    s.Serialise("inactive_kick", m_inactiveKick);
    s.Serialise("inactive_demote", m_inactiveDemote);
    s.Serialise("inactive_update", m_inactiveUpdate);
    s.Serialise("kick_reapply", m_kickReapply);
}

// Builds the list anew in the served order but reuses the object of each member already known, so
// a Ref held elsewhere keeps receiving changes. Members that are not served again drop out.
void ClanData::ReadMembers(DictSerialiser& s) {
    std::vector<Ref<ClanMember>> members;
    DictReader(s.GetHashtable()).IterateArray("members", [&](int, DictReader* reader) {
        if (!reader) return;
        Ref<ClanMember> member = GetMember(reader->Read<std::string>("player_id"));
        if (!member) member = Engine::Make<ClanMember>();
        ReadMember(*member, *reader);
        members.push_back(member);
    });
    // Replaced only after the loop, since GetMember searches the old list for objects to reuse.
    m_members = std::move(members);
}

// Turns the clan's limit in days into the member's limit in seconds: 7 days become 604800. If the
// rule is off or not positive, -1 stands for no limit. A later change of the rules reaches a
// member only when it is read again.
void ClanData::ReadMember(ClanMember& member, DictSerialiser& s) const {
    member.Serialise(s);
    member.m_inactiveTs = m_inactiveUpdate && m_inactiveKick > 0 ? m_inactiveKick * kSecondsPerDay : -1;
}

// The expiry moment itself already counts as stale, and SetOutOfDate forces that by setting the
// time to zero.
bool ClanData::IsUpToDate() const { return IsValid() && SyncedTime::GetCurrentTimeInSeconds() < m_expireTime; }

Ref<ClanMember> ClanData::GetMember(std::string_view playerId) const {
    return ListExtensions::FirstOrDefault(m_members, &ClanMember::m_playerId, playerId);
}

int ClanData::GetMemberRole(std::string_view playerId) const {
    // Tested before the list, so the owner has this role even if unlisted or listed with another.
    if (playerId == m_ownerId) return static_cast<int>(Brim::ClanRoles::eRole::OWNER);
    const Ref<ClanMember> member = GetMember(playerId);
    return member ? member->m_role : kNoRole;
}

std::string ClanData::GetMemberName(std::string_view playerId) const {
    const Ref<ClanMember> member = GetMember(playerId);
    return member ? member->m_name : "TEXT_ExMember";
}

std::vector<Ref<ClanMember>> ClanData::GetAllMembers(bool activeOnly) const {
    const double now = SyncedTime::GetCurrentTimeInSeconds();
    // A copy, so filtering leaves the clan's own list alone. The members themselves are shared
    // with it.
    auto members = m_members;
    if (activeOnly) std::erase_if(members, [now](const auto& member) { return !member->GetIsActive(now); });
    return members;
}

// playerId serves only for the lookup; the id stored in a new member comes from s. The two must
// agree, or the next call with the same playerId adds another entry.
Ref<ClanMember> ClanData::UpdateMember(std::string_view playerId, DictSerialiser& s) {
    Ref<ClanMember> member = GetMember(playerId);
    if (!member) member = m_members.emplace_back(Engine::Make<ClanMember>());
    ReadMember(*member, s);
    return member;
}

Ref<ClanInvite> ClanData::GetInviteData(std::string_view playerId) const {
    return ListExtensions::FirstOrDefault(m_invites, &ClanInvite::m_playerId, playerId);
}

std::vector<Ref<ClanInvite>> ClanData::GetActiveInvites() const {
    auto invites = m_invites;
    std::erase_if(invites, [](const auto& invite) { return !invite->m_responseFrom.empty(); });
    return invites;
}

// Without an invite from that player nothing changes and PlayerClanData is not told. Otherwise the
// filled m_responseFrom takes the invite out of GetActiveInvites.
void ClanData::SetClanInviteResponse(std::string_view playerId, bool accepted) {
    const Ref<ClanInvite> invite = GetInviteData(playerId);
    if (!invite) return;
    invite->m_accepted = accepted;
    invite->m_responseFrom = PlayerDataBase::Instance()->PlayerId();
    PlayerClanData::Instance()->UpdateClan(this);
}

// The owner passes every test. A blocked player needs both m_canReapply and m_kickReapply, and
// then still has to meet the rest. The minimums are inclusive: for power 1500, level 20 and tier
// 3, a player with exactly those gets in, while one with tier 2 does not.
bool ClanData::GetCanJoin(std::string_view playerId, std::string_view lang, int power, int level, int tier) const {
    if (playerId == m_ownerId) return true;
    if (m_blocked && !(m_canReapply && m_kickReapply)) return false;
    if (m_languageCriteria && lang != m_languageCode) return false;
    return power >= m_powerCriteria && level >= m_levelCriteria && tier >= m_tierCriteria;
}

void RecruitingClanData::Serialise(DictSerialiser& s) {
    s.Serialise("clan_id", m_clanId);
    s.Serialise("num_members", m_numMembers);
    ReadSummary(*this, s);
}

}  // namespace KW::Server
