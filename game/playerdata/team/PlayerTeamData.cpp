/*
 * Holds the player's roster and team lineups, and lets a lineup be edited as a copy before it is
 * committed. Committed lineups are in m_teamLineups, WorkingLineup is the copy being edited, and
 * m_workingLineups caches copies by team so that switching teams keeps the edits. The server's
 * lineups replace committed ones and drop the cached copy for that team, while CommitWorkingLineup
 * writes the edits back. m_playersInLineups is rebuilt from the committed lineups after both. New
 * cards are noticed by comparing stored records of the newest card and of those seen.
 */
#include "game/playerdata/team/PlayerTeamData.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/StackTrace.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

using Engine::Make;
using KW::DictReader;

constexpr std::string_view kAllSeenPlayersKey = "call_to_action::all_seen_players";
constexpr std::string_view kLastRecordedPlayerKey = "call_to_action::last_recorded_player";
constexpr std::string_view kInventoryUpdatedKey = "roster::inventory_updated";

void Store(std::string_view key, const Engine::Dictionary& data) {
    KW::PerPlayerPrefs::SetString(key, Engine::Json::Write(data));
}

// The "{}" makes a record that was not stored yet read as an empty one.
DictReader Stored(std::string_view key) { return DictReader(KW::PerPlayerPrefs::GetString(key, "{}")); }

void AnnounceChange(const TeamLineup& lineup) {
    ClientLink::Get().teamLineupChanged.Raise(lineup.m_teamId, lineup.m_teamPower);
}

}  // namespace

void PlayerTeamData::OnCreated() {
    using Controller = KW::Server::ServerTransactionController;
    Controller::RegisterClientCommand("setTeamData", {this, &PlayerTeamData::SetTeamData});
    Controller::RegisterClientCommand("setTeamLineup", {this, &PlayerTeamData::SetTeamLineup});
    // Shares its handler with the command above: both carry one lineup, which is added or replaced
    // by its team.
    Controller::RegisterClientCommand("updateTeamLineup", {this, &PlayerTeamData::SetTeamLineup});
    Controller::RegisterClientCommand("setAllTeamLineups", {this, &PlayerTeamData::SetAllTeamLineups});
    Controller::RegisterClientCommand("setBrimTeamDefinition", {this, &PlayerTeamData::SetBrimTeamDefinition});

    m_roster = Make<ItemInventory<BrimPlayerItem>>("BrimPlayer");
    m_roster->UpdatedEvents.Add(this, &PlayerTeamData::UpdatedEvent);
}

void PlayerTeamData::OnDestroy() { m_roster->Destroy(); }

void PlayerTeamData::Login() {
    // Until this is set, roster updates store the newest card but FindNewPlayers does nothing. The
    // call below catches up on what came before login.
    m_allowEvents = true;
    FindNewPlayers();
}

void PlayerTeamData::SetTeamData(const std::string& json) { DictReader(json).Serialise("team_id", PlayerTeam); }

void PlayerTeamData::SetTeamLineup(const std::string& json) {
    DictReader reader(json);
    ReadLineup(reader);
    SetAllLineupPlayers();
    m_onLineupUpdated.Raise();
}

void PlayerTeamData::SetAllTeamLineups(const std::string& json) {
    DictReader reader(json);
    // Without "clear" the lineups sent are merged by team, and those of other teams stay.
    if (reader.Read("clear", false)) m_teamLineups.clear();
    reader.IterateArray("lineups", [this](int, DictReader* lineup) {
        if (lineup) ReadLineup(*lineup);
    });
    SetAllLineupPlayers();
    // ReadLineup renews the working copy just for a team that the message holds. This also covers
    // a working lineup whose committed one was cleared, and drops its edits.
    RevertWorkingLineup();
    m_onLineupUpdated.Raise();
}

void PlayerTeamData::SetBrimTeamDefinition(const std::string& json) {
    DictReader reader(json);
    const BrimStructure::eTeam team = reader.Read("team_id", BrimStructure::eTeam::invalid);
    // A known definition is filled in place, so references handed out earlier see the new data.
    Engine::Ref<BrimTeamDefinition> definition = GetBrimTeamDefinition(team);
    if (!definition) definition = Make<BrimTeamDefinition>();
    definition->Serialise(reader);
    m_teamDefinitions[team] = definition;
}

Engine::Ref<BrimTeamDefinition> PlayerTeamData::GetBrimTeamDefinition(BrimStructure::eTeam team) const {
    const auto found = m_teamDefinitions.find(team);
    return found != m_teamDefinitions.end() ? found->second : nullptr;
}

void PlayerTeamData::ReadLineup(DictReader& reader) {
    const std::string teamId = reader.Read<std::string>("team_id");
    // A known lineup is updated in place, so the list keeps one entry for a team and references to
    // it stay good.
    const Lineup known = FindLineup(teamId);
    const Lineup lineup = known ? known : Make<TeamLineup>();
    lineup->Serialise(reader);
    if (!known) m_teamLineups.push_back(lineup);

    // The cached copy has to go first, or CreateWorkingLineup would bring the old edits back
    // instead of copying what was just read.
    m_workingLineups.erase(teamId);
    if (IsWorkingOn(teamId)) {
        // CreateWorkingLineup returns at once for the team being worked on and caches whatever is
        // being edited, so the old copy must be cleared before it can be made anew.
        ClearWorkingLineup();
        CreateWorkingLineup(teamId);
    }
    AnnounceChange(*lineup);
}

void PlayerTeamData::SetAllLineupPlayers() {
    // Rebuilt from nothing, because a player can stand in several lineups: taking one id out by
    // hand would not show whether another lineup still uses it.
    m_playersInLineups.clear();
    for (const Lineup& lineup : m_teamLineups)
        for (const TeamLineup::Position& position : lineup->m_positions)
            if (const std::string* id = position.FilledBy()) m_playersInLineups.insert(*id);
}

PlayerTeamData::Lineup PlayerTeamData::FindLineup(std::string_view teamId) const {
    for (const Lineup& lineup : m_teamLineups)
        if (lineup->m_teamId == teamId) return lineup;
    return nullptr;
}

// Searches from the most recent edits to the committed lineup, and does not return null. With
// working lineups allowed, the one being edited comes first, then a cached one. With
// `cacheAndSwap`, the cached one also becomes WorkingLineup, after the current one is cached. If
// there is none at all, an empty lineup joins m_teamLineups, so use FindLineup for a question that
// must not change anything.
PlayerTeamData::Lineup PlayerTeamData::FindOrCreateLineup(const std::string& teamId, bool allowWorkingLineup,
                                                          bool cacheAndSwap) {
    if (allowWorkingLineup) {
        if (IsWorkingOn(teamId)) return WorkingLineup;
        if (cacheAndSwap) {
            CacheWorkingLineup();
            if (SwapWorkingLineups(teamId)) return WorkingLineup;
        }
        // Hands out the cached object itself, so changes made to it stay in the cache.
        if (m_workingLineups.contains(teamId)) return m_workingLineups.at(teamId);
    }
    if (const Lineup committed = FindLineup(teamId)) return committed;
    return m_teamLineups.emplace_back(Make<TeamLineup>(teamId, PlayerData::Instance()->PlayerId()));
}

int PlayerTeamData::GetLineupPower(std::string_view teamId) const {
    // FindLineup and not FindOrCreateLineup, so that asking for a team without a lineup gives 0
    // and adds none.
    const Lineup lineup = FindLineup(teamId);
    return lineup ? lineup->m_teamPower : 0;
}

bool PlayerTeamData::CanLineupBeImproved(const std::string& teamId) {
    const Lineup lineup = FindOrCreateLineup(teamId);
    // Stays false unless some card would improve the lineup, so an empty roster gives false.
    bool improvable = false;
    Engine::Guarded(this, [&] {
        improvable =
            std::ranges::any_of(m_roster->Items(), [&](const auto& card) { return lineup->CanImprove(*card); });
    });
    return improvable;
}

bool PlayerTeamData::IsWorkingOn(std::string_view teamId) const {
    return WorkingLineup && WorkingLineup->m_teamId == teamId;
}

void PlayerTeamData::CacheWorkingLineup() {
    // A clone is stored, so later edits to WorkingLineup do not reach the cache until this is
    // called again.
    if (WorkingLineup) m_workingLineups[WorkingLineup->m_teamId] = WorkingLineup->Clone();
}

bool PlayerTeamData::SwapWorkingLineups(const std::string& teamId) {
    const auto cached = m_workingLineups.find(teamId);
    if (cached == m_workingLineups.end()) return false;
    // Cloned on the way out too, which keeps the cached copy apart from the edits that follow.
    // When nothing is cached, WorkingLineup stays as it was.
    WorkingLineup = cached->second->Clone();
    return true;
}

void PlayerTeamData::CreateWorkingLineup(const std::string& teamId) {
    if (IsWorkingOn(teamId)) return;
    // The current edits are saved before WorkingLineup is replaced. Going from team A to B and
    // back to A therefore finds the edits of A again, and they win over its committed lineup.
    CacheWorkingLineup();
    if (SwapWorkingLineups(teamId)) return;
    WorkingLineup = FindOrCreateLineup(teamId)->Clone();
    CacheWorkingLineup();
}

void PlayerTeamData::CommitWorkingLineup() {
    if (!WorkingLineup) return ReportCommitWithoutLineup();

    const Lineup committed = FindOrCreateLineup(WorkingLineup->m_teamId);
    // Copies into the committed object instead of replacing it, so that others who hold it see the
    // change. WorkingLineup stays open for further edits.
    committed->Copy(*WorkingLineup);
    // Brings the cache up to the committed state, so that a later swap to this team does not
    // return older edits.
    CacheWorkingLineup();
    SetAllLineupPlayers();
    m_onLineupUpdated.Raise();
    AnnounceChange(*committed);
}

void PlayerTeamData::ReportCommitWithoutLineup() const {
    if (!ClientTweakParams::Instance()->m_logWorkingLineupErrors) return;
    KW::CoreAnalytics::Log("working_lineup_error",
                           {{"case", "commit null lineup"},
                            {"team_id", ""},
                            {"handler_id", ""},
                            {"stacktrace", Engine::StackTrace()},
                            {"clear_stacktrace", m_clearStackTrace}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

void PlayerTeamData::RevertWorkingLineup() {
    if (WorkingLineup) WorkingLineup = FindOrCreateLineup(WorkingLineup->m_teamId)->Clone();
}

void PlayerTeamData::ClearWorkingLineup() {
    // Kept so that a later commit without a lineup can report where the lineup was cleared, which
    // its own stack no longer shows.
    m_clearStackTrace = Engine::StackTrace();
    WorkingLineup = nullptr;
}

void PlayerTeamData::UpdatedEvent() {
    // Must come first, as FindNewPlayers reads back the record that this stores.
    SetLastRecordedPlayer();
    FindNewPlayers();
}

void PlayerTeamData::RecordAllSeenPlayers() {
    const Engine::List ids;
    for (const auto& card : m_roster->Items()) ids.Add(card->ID());
    Store(kAllSeenPlayersKey, {{"all_seen_players", ids}});
    // Runs again on the new record, in which the newest card now counts as seen.
    FindNewPlayers();
}

void PlayerTeamData::SetLastRecordedPlayer() {
    const auto& cards = m_roster->Items();
    // The last card of the roster counts as the newest. An empty roster stores an empty id, which
    // FindNewPlayers passes over.
    Store(kLastRecordedPlayerKey, {{"player_id", cards.empty() ? "" : cards.back()->ID()}});
}

void PlayerTeamData::FindNewPlayers() {
    if (!m_allowEvents) return;
    const std::string newest = GetLastRecordedPlayer();
    // Looks at the newest card alone: with a and b seen and c the newest, the current time is
    // stored. Further calls renew that time until RecordAllSeenPlayers adds the card.
    if (!newest.empty() && std::ranges::count(GetAllRecordedPlayers(), newest) == 0)
        KW::PerPlayerPrefs::SetDouble(kInventoryUpdatedKey, KW::SyncedTime::GetCurrentTimeInSeconds());
}

std::string PlayerTeamData::GetLastRecordedPlayer() const {
    return Stored(kLastRecordedPlayerKey).Read<std::string>("player_id");
}

// Empty when nothing was recorded yet, so every card then counts as new.
std::vector<std::string> PlayerTeamData::GetAllRecordedPlayers() const {
    return Stored(kAllSeenPlayersKey).Read<std::vector<std::string>>("all_seen_players");
}

std::unordered_set<std::string> PlayerTeamData::GetAllRecordedPlayersHash() const {
    const std::vector<std::string> ids = GetAllRecordedPlayers();
    return {ids.begin(), ids.end()};
}

bool PlayerTeamData::CheckForNewPlayer(const BrimItem& card) const {
    // Reads the stored record on each call. To check many cards, take GetAllRecordedPlayersHash
    // once and look them up there.
    return std::ranges::count(GetAllRecordedPlayers(), card.ID()) == 0;
}

}  // namespace Brim
