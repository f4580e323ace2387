#include "framework/core/ListExtensions.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/league/BrimStructure.h"
#include "game/cards/lineups/RequirementOperator.h"
#include "game/config/events/EventDefinition.h"
#include "game/config/rewards/RankedRewardsDefinition.h"
#include "game/playerdata/progress/ShownLevel.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Club.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Schedule.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"
#include "localserver/live/LiveSessions.h"

// Event leagues: each live event runs in rounds of its own length, one after the other, and a round is one league
// with its own table. The player's entries live in the document "events", one entry per round. Once a round has
// finished, its table is final, and an entrant's prize for the tier of its place waits in a mail.
namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24.0 * 3600;
constexpr int kNumOpponents = 5;
constexpr int kNumRivals = 9;
constexpr const char* kDocument = "events";
constexpr const char* kLiveMatches = "live_matches";  ///< A shared document: one entry for each pair that met.
/// Players within a band of team power meet first; anyone in the same round after that.
constexpr int kPowerBand = 200;
constexpr const char* kRewardsMailPrefix = "event_rewards:";
/// In a definition that the schedule runs once, the job's data: its "id", "name", "start_ts" and "duration" (seconds).
constexpr const char* kScheduledJob = "scheduled_job";
/// How many finished rounds of an event are still paid for on the player's return.
constexpr int kRoundsRewardedBack = 8;

/// One round of one live event, with the player's entry in it.
class League {
public:
    /// The round now running, or that many rounds before it.
    League(Request& request, const Dictionary& definition, int roundsBack = 0)
        : m_request(request), m_definition(definition), m_entries(request.Player().Document(kDocument)) {
        if (definition.Has(kScheduledJob)) {
            RunOnce(definition.At(kScheduledJob).AsDictionary(), roundsBack);
            return;
        }
        const double length = (Days("lead_days") + Days("duration_days")) * kDay;
        m_round = static_cast<int>(std::floor(request.Now() / length)) - roundsBack;
        m_startTs = m_round * length + Days("lead_days") * kDay;
        m_finishTs = m_startTs + Days("duration_days") * kDay;
    }

    std::string Id() const {
        if (m_definition.Has(kScheduledJob))
            return fmt::format("{}:{}", m_definition.At(kScheduledJob).AsDictionary().At("id").AsText(), m_round);
        return fmt::format("{}:{}", m_definition.At("id").AsText(), m_round);
    }
    Dictionary Entry() const {
        if (!m_entries.Has(Id())) m_entries.Set(Id(), Dictionary{});
        return m_entries.At(Id()).AsDictionary();
    }
    bool HasEntered() const { return m_entries.Has(Id()) && Entry().Get("entered").ToBool(); }
    bool HasFinished() const { return m_request.Now() >= m_finishTs; }
    int MatchesPlayed() const { return Entry().Get("matches_played").ToInt(); }
    /// A finished round stays on show for the events parameters' "expired_event_display_time" (-1: for good).
    bool IsOnShow() const;

    /// Mails an entrant of a finished round the prize of its tier, once.
    void Reward();

    void Register();
    void ServeOpponents();
    List OpponentClubs();
    void SetUpMatch();
    void StartMatch();
    /// Against the opponent picked, or, with none, one of the served opponents drawn at random.
    void ChooseOpponent(std::optional<int> picked);
    void FinishMatch();
    void Send() const { m_request.Command("setLeagueData", ToCommand()); }

private:
    double Days(std::string_view key) const { return m_definition.Get(std::string(key)).ToDouble(); }
    /// A scheduled event has one round, from its start for its duration; the rounds before it never ran.
    void RunOnce(const Dictionary& job, int roundsBack) {
        m_round = -roundsBack;
        m_startTs = job.At("start_ts").ToDouble() - roundsBack;
        m_finishTs = roundsBack > 0 ? m_startTs : m_startTs + job.At("duration").ToDouble();
    }
    std::string MatchId() const { return "event:" + Id(); }
    bool IsActive() const { return m_request.Now() >= m_startTs && m_request.Now() < m_finishTs; }
    bool IsLive() const;
    void SendMatchmaking(int power) const;
    void BeginLiveMatch();
    std::optional<eMatchResult> FinishLiveMatch(eMatchResult result);
    void RejectUnlessPlayable() const;
    /// The same rule as the client's: a starting allowance, and a refill every period but the last.
    int AvailableFuel() const;

    Dictionary ToCommand() const;
    std::string RewardsMailTag() const { return kRewardsMailPrefix + Id(); }
    /// The difficulties of one round make a group; each round is a group of its own.
    std::string GroupId() const {
        const std::string group = m_definition.Get("group").ToString();
        return group.empty() ? group : fmt::format("{}:{}", group, m_round);
    }
    /// The player's cards that may play in the event: all of them, or those that pass its roster filter.
    List AvailablePlayers() const;
    /// The player's cards that count for the event's roster requirement: those that pass its "filter", a roster
    /// filter that only the server reads (every card without one). None without a requirement.
    List RequiredPlayers() const;
    /// Whether the player owns enough of them to meet the requirement.
    bool SatisfiesRosterRequirement() const;
    /// The same, counted in the event's lineup when the requirement's scope is the team and `inLineup` is set.
    bool RosterRequirementMet(bool inLineup) const;
    void RejectUnlessRosterSatisfied() const;
    /// Whether the player's profile meets the event's rule on it: only the coach level ("level") is known.
    bool SatisfiesProfileRequirement() const;
    /// One of the event's roster bonuses, as the cards of the event's lineup earn it.
    struct EarnedBonus {
        std::string id;
        int cards = 0;  ///< That pass its filter, up to its most.
        RewardsDefinition
            rewards;  ///< What a win adds: each of the bonus's rewards, as many times over as those cards.
    };
    std::vector<EarnedBonus> EarnedBonuses() const;
    Dictionary PlayerRow() const;
    std::vector<Dictionary> Rows() const;
    std::vector<Dictionary> RivalRows() const;

    Request& m_request;
    Dictionary m_definition;
    Dictionary m_entries;
    int m_round = 0;
    double m_startTs = 0;
    double m_finishTs = 0;
};

void League::RejectUnlessPlayable() const {
    if (!HasEntered()) Reject("The player has not entered that event");
    if (!IsActive()) Reject("That event is not running");
    if (AvailableFuel() < 1) Reject("There is no fuel left for that event");
    if (!SatisfiesProfileRequirement()) Reject("The player does not meet that event's profile requirement");
    RejectUnlessRosterSatisfied();
}

List League::RequiredPlayers() const {
    const List ids;
    if (!m_definition.Has("roster_requirement")) return ids;
    const Dictionary requirement = m_definition.At("roster_requirement").AsDictionary();
    if (requirement.Get("tag").ToString().empty()) return ids;
    const std::string filterText = requirement.Get("filter").ToString();
    const RosterFilter filter = filterText.empty() ? RosterFilter() : RosterFilter(filterText);
    for (const auto& card : RosterOf(m_request.Player()).Items())
        if (filter.Test(*card)) ids.Add(card->ID());
    return ids;
}

bool League::SatisfiesRosterRequirement() const { return RosterRequirementMet(false); }

bool League::RosterRequirementMet(bool inLineup) const {
    EventParams::EntryRequirement requirement;
    if (m_definition.Has("roster_requirement"))
        ReadInto(requirement, m_definition.At("roster_requirement").AsDictionary());
    if (requirement.m_tag.empty()) return true;
    const List required = RequiredPlayers();
    if (!inLineup || requirement.m_scope == EventParams::EntryRequirement::eScope::inventory)
        return TestRosterRequirements(required.Count(), requirement.m_count, requirement.m_test);
    int count = 0;
    for (const auto& card : LineupOf(m_request.Player(), "event_" + Id())->GetAllPlayerItems())
        if (card && std::ranges::any_of(required.Items(), [&](const Value& id) { return id.AsText() == card->ID(); }))
            ++count;
    return TestRosterRequirements(count, requirement.m_count, requirement.m_test);
}

bool League::SatisfiesProfileRequirement() const {
    EventParams::EntryRequirement requirement;
    if (m_definition.Has("profile_requirement"))
        ReadInto(requirement, m_definition.At("profile_requirement").AsDictionary());
    if (requirement.m_tag.empty()) return true;
    if (requirement.m_tag != "level") return false;
    // The rule names the level as the coach reads it on his profile.
    return TestRosterRequirements(ShownLevel(PlayerLevel(m_request.Player())), requirement.m_count, requirement.m_test);
}

void League::RejectUnlessRosterSatisfied() const {
    if (!RosterRequirementMet(true)) Reject("The lineup does not meet that event's requirement");
}

int League::AvailableFuel() const {
    const Dictionary fuel = m_definition.Get("fuel").AsDictionary();
    if (fuel.Get("type").ToString() == "unlimited") return 1;
    const double period = fuel.Get("hours_between_refill").ToDouble() * 3600;
    const auto periods = [&](double seconds) {
        return period > 0 ? static_cast<int>(std::floor(seconds / period)) : 0;
    };
    const int soFar = periods(std::min(m_request.Now(), m_finishTs) - m_startTs);
    const int inAll = std::max(periods(m_finishTs - m_startTs) - 1, 0);
    return fuel.Get("start_match_fuel").ToInt() + fuel.Get("fuel_per_restock").ToInt() * std::min(soFar, inAll) -
           MatchesPlayed();
}

bool League::IsOnShow() const {
    const Dictionary params = m_request.Params("events");
    const double display =
        params.Has("expired_event_display_time") ? params.At("expired_event_display_time").ToDouble() : -1;
    return !HasFinished() || display < 0 || m_request.Now() < m_finishTs + display;
}

void League::Reward() {
    if (!HasFinished() || !HasEntered() || Entry().Get("rewarded").ToBool()) return;
    Entry().Set("rewarded", true);
    RankedRewardsDefinition table;
    ReadInto(table, m_definition.At("rewards").AsDictionary());
    for (const Dictionary& row : Rows()) {
        if (row.At("entrant_id") != m_request.Player().Id()) continue;
        const int tier = table.GetRewardTier(row.At("rank").ToInt(), row.At("score").ToInt(), true);
        const RewardsDefinition* prize =
            tier == RankedRewardsDefinition::kNoTier ? nullptr : table.m_tiers.at(tier).GetRewardsDefinition();
        Entry().Set("reward_tier", tier);
        if (!prize || prize->m_items.empty()) return;
        RewardsDefinition mailed = *prize;
        PostMail(m_request, {.tag = RewardsMailTag(),
                             .screen = "inbox_gift",
                             .data = {{"title", "TEXT_EventRewardsMailTitle"},
                                      {"message", "TEXT_EventRewardsMailMessage"},
                                      {"event_id", Id()},
                                      {"def_id", m_definition.At("id")},
                                      {"name", m_definition.Get("name").ToString()},
                                      {"rank", row.At("rank").ToInt() + 1},
                                      {"reward_tier", tier + 1}},
                             .rewards = ToDictionary(mailed)});
    }
}

List League::AvailablePlayers() const {
    const List ids;
    for (const auto& card : RosterOf(m_request.Player()).Items()) ids.Add(card->ID());
    return ids;
}

std::vector<League::EarnedBonus> League::EarnedBonuses() const {
    using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;
    std::vector<EarnedBonus> earned;
    if (!m_definition.Has("roster_bonuses")) return earned;
    const auto bonuses = KW::DictReader(m_definition).Read<std::vector<RosterWinBonus>>("roster_bonuses");
    const auto cards = LineupOf(m_request.Player(), "event_" + Id())->GetAllPlayerItems();
    for (const RosterWinBonus& winBonus : bonuses) {
        EarnedBonus& bonus = earned.emplace_back(EarnedBonus{.id = winBonus.m_id});
        bonus.cards = static_cast<int>(winBonus.GetActiveBonusPlayers(cards).size());
        // One entry a reward, so that the results tell the bonus's whole amount in one place.
        if (bonus.cards == 0) continue;
        for (RewardsDefinition::Item item : winBonus.m_rewards.m_items) {
            item.m_num *= bonus.cards;
            bonus.rewards.m_items.push_back(item);
        }
    }
    return earned;
}

void League::Register() {
    if (HasEntered()) Reject("The player has entered that event already");
    if (m_request.Now() >= m_finishTs) Reject("That event has finished");
    if (!SatisfiesProfileRequirement()) Reject("The player does not meet that event's profile requirement");
    const auto cost = KW::DictReader(m_definition).Read<ResourceCollection>("cost");
    // The entry's lineup is the event's own, whichever team the client named.
    const Dictionary lineup = m_request.Field<Dictionary>("lineup");
    lineup.Set("team_id", "event_" + Id());
    SaveLineup(m_request, lineup);
    const Dictionary entry = Entry();
    entry.Set("entered", true);
    RejectUnlessRosterSatisfied();
    Wallet(m_request).Spend(cost, "event_entry");
    entry.Set("score", 0);
    entry.Set("matches_played", 0);
    Send();
}

void League::ServeOpponents() {
    if (!HasEntered()) Reject("The player has not entered that event");
    const int power = std::max(TeamPower(m_request.Player(), "event_" + Id()), 1000);
    const Dictionary entry = Entry();
    const List opponents;
    // Hardest first: the player picks how much to risk for the points.
    const List clubs = OpponentClubs();
    for (int index = 0; index < kNumOpponents; ++index) {
        const int step = kNumOpponents - 1 - index;
        const int club = clubs.At(index).ToInt();
        opponents.Add(Dictionary{{"entrant_id", fmt::format("opponent_{}_{}", MatchesPlayed(), index)},
                                 {"n", m_definition.At("opponent_names").AsList().At(index)},
                                 {"a", fmt::format("avatar_{}", 1 + index)},
                                 {"t", club},
                                 {"team_power", power - 60 + step * 40},
                                 {"score", 0},
                                 {"rank", index}});
    }
    entry.Set("opponents", opponents);
    m_request.Command("setLeagueOpponents", {{"id", Id()}, {"opponents", opponents}});
}

/// Each opponent keeps the club that it was first served with, so that the same name never comes back under another
/// crest. None is the player's own club.
List League::OpponentClubs() {
    const Dictionary entry = Entry();
    if (entry.Has("opponent_clubs")) return entry.At("opponent_clubs").AsList();
    std::vector<int> pool;
    for (int club = 0; club < BrimStructure::kNumClubs; ++club)
        if (club != static_cast<int>(ClubOf(m_request.Player()))) pool.push_back(club);
    const List clubs;
    for (int index = 0; index < kNumOpponents; ++index) {
        const int pick = m_request.Random().Range(index, static_cast<int>(pool.size()));
        std::swap(pool[index], pool[pick]);
        clubs.Add(pool[index]);
    }
    entry.Set("opponent_clubs", clubs);
    return clubs;
}

void League::SetUpMatch() {
    RejectUnlessPlayable();
    ChooseOpponent(m_request.Fields().Has("opponent_index") ? std::optional(m_request.Int("opponent_index"))
                                                            : std::nullopt);
    if (!IsLive()) return;
    // Asked again once the live session has found another player: the match is against him, whom the set-up names,
    // and there is nobody more to find.
    const std::string found = m_request.Field<std::string>("opponent_id", "");
    const LiveSessions* live = m_request.Server().liveSessions;
    if (!found.empty() && live && !live->SessionWith(m_request.Player().Id(), found).empty()) {
        if (Documents* other = m_request.FindPlayer(found)) SendLiveOpponent(m_request, *other, "event_" + Id());
        return;
    }
    SendMatchmaking(TeamPower(m_request.Player(), "event_" + Id()));
}

void League::ChooseOpponent(std::optional<int> picked) {
    const Value served = Entry().Get("opponents");
    if (!picked && (!served.IsList() || served.AsList().IsEmpty())) ServeOpponents();
    const List opponents = Entry().Get("opponents").AsList();
    const int index = picked ? *picked : m_request.Random().Range(0, static_cast<int>(opponents.Count()));
    if (index < 0 || index >= opponents.Count()) Reject("There is no such opponent");
    const Dictionary opponent = opponents.At(index).AsDictionary();
    Entry().Set("opponent_index", index);
    SendMatchAgainstClub(m_request, m_definition.At("match_setup").AsDictionary(),
                         static_cast<BrimStructure::eTeam>(opponent.At("t").ToInt()), opponent.At("team_power").ToInt(),
                         opponent.At("n").ToString(), "event_" + Id());
}

const char* ResultName(eMatchResult result) {
    switch (result) {
        case eMatchResult::Won: return "won";
        case eMatchResult::Lost: return "lost";
        case eMatchResult::Forfeited: break;
    }
    return "forfeited";
}

bool League::IsLive() const {
    const Dictionary types = m_request.Params("events").At("event_types").AsDictionary();
    const Value& type = types.Get(m_definition.At("type").AsText());
    return type.IsDictionary() && type.AsDictionary().Get("is_pvp").ToBool();
}

void League::SendMatchmaking(int power) const {
    const Dictionary band{{"band", power / kPowerBand}};
    m_request.Command("setPhotonMatchmaking", {{"start_method", "match"},
                                               {"lobby_id", Id()},
                                               {"mm", power},
                                               {"tp", power},
                                               {"score", Entry().Get("score").ToInt()},
                                               {"steps", List{Dictionary{{"match_fields", band}}, Dictionary{}}},
                                               {"session_data", band}});
}

void League::StartMatch() {
    RejectUnlessPlayable();
    // The play button of a type without a set-up step starts straight away, against an opponent drawn now.
    if (!Entry().Has("opponent_index")) {
        if (!m_request.Fields().Has("event_id")) Reject("No opponent has been chosen for that match");
        ChooseOpponent(std::nullopt);
    }
    BeginMatch(m_request, MatchId());
    Entry().Remove("live_match");
    if (IsLive()) BeginLiveMatch();
    m_request.Reply({{"status", "SUCCESS"}});
}

void League::BeginLiveMatch() {
    const std::string opponent = m_request.Field<std::string>("opponent_id", "");
    const LiveSessions* live = m_request.Server().liveSessions;
    const std::string session = opponent.empty() || !live ? "" : live->SessionWith(m_request.Player().Id(), opponent);
    // Without a session shared with that player, the match is against the served club; with one, against him.
    if (session.empty()) return;
    const Dictionary matches = m_request.Shared().Document(kLiveMatches);
    if (!matches.Has(session))
        matches.Set(session, Dictionary{{"league_id", Id()},
                                        {"players", List{m_request.Player().Id(), opponent}},
                                        {"results", Dictionary{}}});
    Entry().Set("live_match", session);
    if (Documents* other = m_request.FindPlayer(opponent)) SendLiveOpponent(m_request, *other, "event_" + Id());
}

/// Keeps the player's result in the pair's one record, and settles a match that the other player walked out of.
std::optional<eMatchResult> League::FinishLiveMatch(eMatchResult result) {
    const std::string session = Entry().Get("live_match").ToString();
    Entry().Remove("live_match");
    const Dictionary matches = m_request.Shared().Document(kLiveMatches);
    if (session.empty() || !matches.Has(session)) return std::nullopt;
    const Dictionary match = matches.At(session).AsDictionary();
    const Dictionary results = match.At("results").AsDictionary();
    std::string opponent;
    for (const Value& player : match.At("players").AsList())
        if (player.ToString() != m_request.Player().Id()) opponent = player.ToString();
    const LiveSessions* live = m_request.Server().liveSessions;
    const bool walkedOut = result != eMatchResult::Forfeited && !results.Has(opponent) && live &&
                           live->SessionWith(m_request.Player().Id(), opponent).empty();
    const eMatchResult settled = walkedOut ? eMatchResult::Won : result;
    results.Set(m_request.Player().Id(), Dictionary{{"player_score", m_request.Field("player_score", 0)},
                                                    {"opponent_score", m_request.Field("opponent_score", 0)},
                                                    {"result", walkedOut ? "won_by_forfeit" : ResultName(settled)}});
    return settled;
}

void League::FinishMatch() {
    eMatchResult result = EndMatch(m_request, MatchId(), "event_matches_won");
    if (const auto live = FinishLiveMatch(result)) result = *live;
    const Dictionary entry = Entry();
    entry.Set("matches_played", MatchesPlayed() + 1);
    const int opponentIndex = entry.Get("opponent_index").ToInt();
    entry.Remove("opponent_index");
    if (result == eMatchResult::Forfeited) return Send();

    // A harder opponent is worth more: the first served is the hardest.
    const int difficulty = kNumOpponents - opponentIndex;
    const Dictionary points = m_definition.At("match_points").AsDictionary();
    const int gained = result == eMatchResult::Won ? points.At("win").ToInt() * difficulty : points.At("loss").ToInt();
    entry.Set("score", entry.Get("score").ToInt() + gained);
    entry.Remove("opponents");
    m_request.Command("clearLeagueOpponents", {{"id", Id()}});
    RewardsDefinition rewards = Grant(m_request, result == eMatchResult::Won ? "event_win" : "event_loss");
    // Each roster bonus says what the lineup's cards earned by it, which only a win pays out.
    const List bonuses;
    bool hasBonuses = false;
    for (const EarnedBonus& bonus : EarnedBonuses()) {
        const bool paid = result == eMatchResult::Won && bonus.cards > 0;
        RewardsDefinition granted;
        if (paid) {
            granted = Grant(m_request, bonus.rewards);
            rewards.m_items.insert(rewards.m_items.end(), granted.m_items.begin(), granted.m_items.end());
        }
        hasBonuses = hasBonuses || paid;
        bonuses.Add(Dictionary{{"id", bonus.id}, {"active_players", bonus.cards}, {"rewards", ToDictionary(granted)}});
    }
    Send();
    const Dictionary reply{{"points", gained}, {"rewards", ToDictionary(rewards)}, {"has_bonuses", hasBonuses}};
    if (!bonuses.IsEmpty()) reply.Set("bonuses", bonuses);
    m_request.Reply(reply);
}

Dictionary League::ToCommand() const {
    Dictionary definition = m_definition.Copy();
    // The rules of the event's matches go to the client too, so that it can tell them before a match.
    if (const Value& mods = m_definition.At("match_setup").AsDictionary().Get("gameplay_mods"); mods.IsDictionary())
        definition.Set("gameplay_mods", Dictionary{{"matches", List{mods}}});
    for (const char* serverOnly : {"opponent_names", "rivals", "match_setup", "match_points", "group"})
        definition.Remove(serverOnly);
    if (definition.Has("roster_requirement")) {
        Dictionary requirement = definition.At("roster_requirement").AsDictionary().Copy();
        requirement.Remove("filter");
        definition.Set("roster_requirement", requirement);
    }
    Dictionary data{{"id", Id()},
                    {"def_id", m_definition.At("id")},
                    {"group_id", GroupId()},
                    {"start_ts", m_startTs},
                    {"finish_ts", m_finishTs},
                    {"priority", m_definition.Get("priority").ToInt()},
                    {"has_roster_requirements", SatisfiesRosterRequirement()},
                    {"has_profile_requirements", SatisfiesProfileRequirement()},
                    {"has_entered", HasEntered()},
                    {"collected", HasFinished() && !HasUnreadMail(m_request, RewardsMailTag())},
                    {"full_data", true},
                    {"available_players", AvailablePlayers()},
                    {"required_players", RequiredPlayers()},
                    {"definition", definition}};
    const std::vector<Dictionary> rows = Rows();
    const List scores;
    for (const Dictionary& row : rows) scores.Add(row);
    data.Set("scores", scores);
    data.Set("num_entrants", static_cast<int>(rows.size()));
    if (HasEntered()) {
        for (const Dictionary& row : rows)
            if (row.At("entrant_id") == m_request.Player().Id()) data.Set("player_entrant", row);
    }
    return data;
}

Dictionary League::PlayerRow() const {
    Documents& player = m_request.Player();
    const Dictionary profile = player.Document(kProfile);
    return {{"entrant_id", player.Id()},
            {"n", profile.Get("name").ToString()},
            {"a", profile.Get("avatar").ToString()},
            {"t", static_cast<int>(ClubOf(player))},
            {"team_power", TeamPower(player, "event_" + Id())},
            {"score", Entry().Get("score").ToInt()},
            {"matches_played", MatchesPlayed()},
            {"fuel_data", Dictionary{}}};
}

std::vector<Dictionary> League::Rows() const {
    std::vector<Dictionary> rows = RivalRows();
    if (HasEntered()) rows.push_back(PlayerRow());
    // The player ranks above rivals on the same score, as the one who got there last is told apart by time.
    KW::ListExtensions::SortDescending(rows, [](const Dictionary& row) { return row.At("score").ToInt(); });
    for (int rank = 0; rank < std::ssize(rows); ++rank) rows[rank].Set("rank", rank);
    return rows;
}

std::vector<Dictionary> League::RivalRows() const {
    const double gone = std::clamp((m_request.Now() - m_startTs) / (m_finishTs - m_startTs), 0.0, 1.0);
    Engine::Random random(static_cast<uint32_t>(m_round) * 31 +
                          static_cast<uint32_t>(m_definition.At("id").AsText().size()));
    const int bestScore = m_definition.At("match_points").AsDictionary().At("win").ToInt() * 30;
    std::vector<Dictionary> rows;
    for (const Value& name : m_definition.At("rivals").AsList()) {
        if (std::ssize(rows) == kNumRivals) break;
        const float form = random.NextFloat();
        rows.push_back({{"entrant_id", fmt::format("rival_{}", rows.size())},
                        {"n", name},
                        {"a", fmt::format("avatar_{}", 1 + rows.size())},
                        {"t", random.Range(0, BrimStructure::kNumClubs)},
                        {"team_power", 1000 + Engine::RoundToInt(form * 400)},
                        {"score", Engine::RoundToInt(form * gone * bestScore)}});
    }
    return rows;
}

const Dictionary* FindDefinition(const List& definitions, const std::string& id) {
    for (const Value& definition : definitions)
        if (definition.AsDictionary().Get("id").ToString() == id) return &definition.AsDictionary();
    return nullptr;
}

/// The live events, then each event of the schedule that has begun, under the job's id and name.
std::vector<Dictionary> Definitions(Request& request) {
    const List live = request.Params("events").At("live_events").AsList();
    std::vector<Dictionary> definitions;
    for (const Value& definition : live) definitions.push_back(definition.AsDictionary());
    for (const Value& entry : ScheduledJobs(kEventCommand)) {
        const Dictionary job = entry.AsDictionary().At("data").AsDictionary();
        const Dictionary* definition = FindDefinition(live, job.At("def_id").AsText());
        if (!definition || request.Now() < job.At("start_ts").ToDouble()) continue;
        const Dictionary scheduled = definition->Copy();
        scheduled.Set("name", job.At("name"));
        scheduled.Set(kScheduledJob, job);
        definitions.push_back(scheduled);
    }
    return definitions;
}

/// The round now running of the event that the request names, as the client sends it under either key.
League Requested(Request& request, std::string_view key) {
    const std::string id = request.Text(key);
    for (const Dictionary& definition : Definitions(request)) {
        for (int roundsBack = 0; roundsBack <= 1; ++roundsBack) {
            League league(request, definition, roundsBack);
            if (league.Id() == id) return league;
        }
    }
    Reject("There is no such event running");
}

/// Rewards the rounds that have finished since the player last looked, and shows the last of them beside the one now
/// running.
void SendEvents(Request& request) {
    for (const Dictionary& definition : Definitions(request)) {
        for (int roundsBack = kRoundsRewardedBack; roundsBack >= 1; --roundsBack)
            League(request, definition, roundsBack).Reward();
        const League previous(request, definition, 1);
        if (previous.HasEntered() && previous.IsOnShow()) previous.Send();
        // Only a scheduled event's round ends without another after it.
        League current(request, definition);
        current.Reward();
        if (current.IsOnShow()) current.Send();
    }
}

void SendEvent(Request& request) {
    League league = Requested(request, "league_id");
    league.Reward();
    league.Send();
}
void Register(Request& request) { Requested(request, "event_id").Register(); }
void FindOpponents(Request& request) { Requested(request, "league_id").ServeOpponents(); }
/// The play button names the league by its event; the opponent picker by its league id, which is the same.
const char* LeagueKey(const Request& request) { return request.Fields().Has("league_id") ? "league_id" : "event_id"; }
void SetUpMatch(Request& request) { Requested(request, LeagueKey(request)).SetUpMatch(); }
void StartMatch(Request& request) { Requested(request, LeagueKey(request)).StartMatch(); }
void FinishMatch(Request& request) { Requested(request, "event_id").FinishMatch(); }

const Feature kEvents = Feature("events")
                            .OnLogin(SendEvents)
                            .Handle("getEventsData", SendEvents)
                            .Handle("getEventData", SendEvent)
                            .Handle("registerForEvent", Register)
                            .Handle("findLeagueOpponent", FindOpponents)
                            .Handle("setupLeagueMatch", SetUpMatch)
                            .Handle("startLeagueMatch", StartMatch)
                            .Handle("finishLeagueMatch", FinishMatch);

}  // namespace
}  // namespace Brim::LocalServer
