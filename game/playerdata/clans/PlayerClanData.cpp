/*
 * Keeps the client's picture of clans in step with JSON commands pushed by the server. OnCreated
 * registers one handler per command; the handlers read into clan, member and help objects held by
 * reference, and many then raise an event so that listeners redraw. Described clans sit in
 * m_clanDatas by id, and m_playerClanData refers to one of those same objects, so updating a clan
 * in place also updates the player's own. Because the member record finds its clan in that map,
 * the clan has to arrive first.
 */
#include "game/playerdata/clans/PlayerClanData.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/player/PlayerDataBase.h"

namespace KW::Server {

using Engine::Ref;

namespace {

Engine::Global<Engine::Handle<PlayerClanData>> g_instance;

std::string OwnId() { return PlayerDataBase::Instance()->PlayerId(); }

}  // namespace

Engine::Handle<PlayerClanData> PlayerClanData::Instance() { return *g_instance; }

void PlayerClanData::OnCreated() {
    *g_instance = this;
    const auto add = [this](std::string_view id, auto handler) {
        ServerTransactionController::RegisterClientCommand(id, {this, handler});
    };
    add("setClanMemberData", &PlayerClanData::SetClanMemberData);
    add("setClanData", &PlayerClanData::SetClanData);
    add("setClanOutOfDate", &PlayerClanData::SetClanOutOfDate);
    add("refreshClanData", &PlayerClanData::RefreshClanData);
    add("setClanMessage", &PlayerClanData::SetClanMessage);
    add("setAllClanHelps", &PlayerClanData::SetAllClanHelps);
    add("setClanHelp", &PlayerClanData::SetClanHelp);
    add("deleteClanHelp", &PlayerClanData::DeleteClanHelp);
    add("setRecommendedClan", &PlayerClanData::SetRecommendedClan);
    add("setRecruitingClans", &PlayerClanData::SetRecruitingClans);
    // The player's name is also copied into clan records, so a change to the player's details has
    // to be carried over to them.
    PlayerDataBase::Instance()->m_playerDetailsUpdatedEvent.Add(this, &PlayerClanData::RefreshPlayerClanMember);
}

void PlayerClanData::Login() { ViewOwnClan(); }

void PlayerClanData::ViewOwnClan() {
    // Without a clan the current view stays as it was, so a clan that the player is merely
    // browsing is not closed.
    if (IsPlayerInClan()) CurrentViewedClanId = GetPlayerClanId();
}

std::string PlayerClanData::GetPlayerClanId() const { return IsPlayerInClan() ? m_playerClanData->m_clanId : ""; }

Ref<ClanMember> PlayerClanData::FindPlayerData(std::string_view playerId) const {
    return IsPlayerInClan() ? m_playerClanData->GetMember(playerId) : nullptr;
}

bool PlayerClanData::IsOwner() const { return IsPlayerInClan() && GetOwnerId() == OwnId(); }

std::string PlayerClanData::GetOwnerId() const { return IsPlayerInClan() ? m_playerClanData->m_ownerId : ""; }

int PlayerClanData::GetOwnRole() const {
    return IsPlayerInClan() ? m_playerClanData->GetMemberRole(OwnId()) : ClanData::kNoRole;
}

Ref<ClanData> PlayerClanData::TryGetClanData(const std::string& clanId) const {
    const auto found = m_clanDatas.find(clanId);
    return found == m_clanDatas.end() ? nullptr : found->second;
}

bool PlayerClanData::HasRecruitingClans() const {
    // The expiry starts at 0, so the list counts as stale until the server has sent one.
    return SyncedTime::GetCurrentTimeInSeconds() < m_recruitingClansExpireTs;
}

Ref<ClanHelp> PlayerClanData::GetHelpData(std::string_view uid) const {
    return ListExtensions::FirstOrDefault(m_helps, &ClanHelp::m_helpId, uid);
}

std::vector<Ref<ClanHelp>> PlayerClanData::GetPlayerHelps() const {
    auto helps = m_helps;
    std::erase_if(helps, [ownId = OwnId()](const auto& help) { return help->m_playerId != ownId; });
    return helps;
}

Ref<ClanHelp> PlayerClanData::GetNextPlayerHelp() const {
    if (!IsPlayerInClan()) return nullptr;
    return ListExtensions::FirstOrDefault(GetPlayerHelps(), [](const auto& help) { return help->m_numToCollect > 0; });
}

// Only lets go of the two references. The clan stays in m_clanDatas and can still be viewed, and
// no event is raised, so the caller has to tell listeners.
void PlayerClanData::LeaveClan() {
    m_playerClanData = nullptr;
    m_playerClanMember = nullptr;
}

void PlayerClanData::RefreshPlayerClanMember() {
    const std::string name = PlayerDataBase::Instance()->PlayerName();
    if (m_playerClanMember) m_playerClanMember->m_name = name;
    for (const auto& [id, clan] : m_clanDatas)
        if (clan->m_ownerId == OwnId()) clan->m_ownerName = name;
}

void PlayerClanData::SetClanMemberData(const std::string& json) {
    DictReader reader(json);
    const auto clanId = reader.Read<std::string>("clan_id");
    const auto playerId = reader.Read<std::string>("player_id");
    // An empty or unknown clan id gives a null clan and member. For the player's own record that
    // is how they become clanless.
    const Ref<ClanData> clan = clanId.empty() ? nullptr : TryGetClanData(clanId);
    const Ref<ClanMember> member = clan ? clan->UpdateMember(playerId, reader) : nullptr;
    // Another member's record changes only the clan object. What follows moves the player into or
    // out of a clan.
    if (playerId != OwnId()) return;

    m_playerClanData = clan;
    m_playerClanMember = member;
    m_playerUpdatedEvents.Raise();
    ViewOwnClan();
}

void PlayerClanData::SetClanData(const std::string& json) {
    DictReader reader(json);
    const auto clanId = reader.Read<std::string>("clan_id");
    // A known clan is read into its existing object, so references held elsewhere see the new
    // data, and the identity test against m_playerClanData below still holds.
    Ref<ClanData> clan = TryGetClanData(clanId);
    if (!clan) clan = Engine::Make<ClanData>();
    clan->Serialise(reader);
    m_clanDatas[clanId] = clan;

    // Checked after the new member data is read: a negative role means that the player's own clan
    // no longer counts them in.
    if (clan == m_playerClanData && GetOwnRole() < 0) {
        LeaveClan();
        if (CurrentViewedClanId == clanId) CurrentViewedClanId.clear();
    }
    UpdateClan(clan);
    // GetNextPlayerHelp depends on clan membership, which may just have ended, so help listeners
    // are told although m_helps did not change.
    UpdateClanHelp();
}

void PlayerClanData::SetClanOutOfDate() {
    if (IsPlayerInClan()) m_playerClanData->SetOutOfDate();
}

// The command carries just an id; the client answers by requesting that clan's card. An empty id
// sends nothing.
void PlayerClanData::RefreshClanData(const std::string& json) {
    const auto clanId = DictReader(json).Read<std::string>("clan_id");
    if (clanId.empty()) return;
    Engine::Make<GenericServerTransactionLogic>("getClanCard", Engine::Dictionary{{"clan_id", clanId}},
                                                TransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

void PlayerClanData::SetClanMessage(const std::string& json) {
    DictReader reader(json);
    const auto message = Engine::Make<ChatRoom::Message>();
    message->Serialise(reader);
    m_clanMessageUpdated.Raise(message);
}

void PlayerClanData::SetAllClanHelps(const std::string& json) {
    DictReader(json).Serialise("helps", m_helps);
    UpdateClanHelp();
}

void PlayerClanData::SetClanHelp(const std::string& json) {
    DictReader reader(json);
    Ref<ClanHelp> help = GetHelpData(reader.Read<std::string>("help_uid"));
    if (!help) help = m_helps.emplace_back(Engine::Make<ClanHelp>());
    help->Serialise(reader);
    UpdateClanHelp();
}

void PlayerClanData::DeleteClanHelp(const std::string& json) {
    const Ref<ClanHelp> help = GetHelpData(DictReader(json).Read<std::string>("help_uid"));
    // An unknown id gives a null help that matches no entry, so listeners hear only of a real
    // removal.
    if (std::erase(m_helps, help) > 0) UpdateClanHelp();
}

void PlayerClanData::SetRecommendedClan(const std::string& json) { RecommendedClan = DictReader(json).GetHashtable(); }

void PlayerClanData::SetRecruitingClans(const std::string& json) {
    DictReader reader(json);
    reader.Serialise("expire_ts", m_recruitingClansExpireTs);
    reader.Serialise("clans", m_recruitingClans);
}

}  // namespace KW::Server
