// The stadiums mode. The "stadiums" document is the payload of "setPlayerStadiumsModeData" as it stands: a record for
// each stadium, the total of their trophies, the fuel timer with the extra fuel that refills bring, and the crates.
// A stadium opens for good once the total reaches its threshold, and is complete at its trophy cap. Each match stakes
// the stadium's wager, which a win pays back twice, and is played on a field whose end zones carry the stadium's name.
// The mode's league ranks the player by his total trophies among rivals of the document "stadium_ladder", drawn at his
// first match, who win trophies of their own as the days go by; a match's finish tells how many places it moved him.

#include "localserver/features/modes/Stadiums.h"

#include <algorithm>

#include "engine/core/Random.h"

#include "game/config/modes/StadiumsModeParams.h"
#include "game/config/rewards/RewardParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Club.h"
#include "localserver/features/FuelTank.h"
#include "localserver/features/Notifications.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/match/Match.h"
#include "localserver/features/modes/StadiumCrates.h"
#include "localserver/live/LiveSessions.h"

namespace Brim::LocalServer {
namespace {

using Definition = StadiumsModeParams::StadiumsModeDefinition;

constexpr const char* kState = "stadiums";
constexpr const char* kLadder = "stadium_ladder";
constexpr const char* kBot = "bot";
/// What the last start took, so that a start that is never played can be given back.
constexpr const char* kStart = "stadium_start";
constexpr double kCallOffSeconds = 120;
constexpr double kDay = 24 * 3600;

/// The mode's match setup for a match at one stadium: its dressing, or else the stadium entry's usual one, with the end
/// zones that the stadium paints with its own name in place of the clubs' banners, unless the dressing names others.
Dictionary MatchSetupAt(const Request& request, const Definition& stadium) {
    const Dictionary setup = request.Params("stadiums_mode").At("match_setup").AsDictionary().Copy();
    const Value given = setup.Get("stadium").DeepCopy();
    const Dictionary dressing = given.IsDictionary() ? given.AsDictionary() : Dictionary();
    Value customisation = dressing.Get("customisation");
    if (!customisation.IsDictionary())
        customisation = request.Params("stadium").Get("default_customisation").DeepCopy();
    if (!customisation.IsDictionary()) customisation = Dictionary();
    if (!customisation.AsDictionary().Has("end_zones"))
        customisation.AsDictionary().Set("end_zones", "M_Endzone_" + stadium.m_id);
    dressing.Set("customisation", customisation);
    setup.Set("stadium", dressing);
    return setup;
}

/// One player's stadiums, worked out from the "stadiums_mode" entry.
class Stadiums {
public:
    explicit Stadiums(Request& request)
        : m_request(request),
          m_params(*StadiumsModeParams::Instance()),
          m_config(request.Params("stadiums_mode").At("global_config").AsDictionary()),
          m_state(request.Player().Document(kState)) {}

    /// Rejects the request unless it names a stadium that is open to the player.
    const Definition& Requested() const {
        const Definition* definition = m_params.GetStadiumsModeDefinition(m_request.Text("stadium_id"));
        if (!definition) Reject("There is no such stadium");
        if (Record(definition->m_id).Get("is_locked").ToBool()) Reject("That stadium is locked");
        return *definition;
    }

    Dictionary Record(const std::string& id) const {
        const Dictionary record = DictionaryIn(DictionaryIn(m_state, "stadiums"), id);
        if (!record.Has("id")) {
            record.Set("id", id);
            record.Set("is_locked", true);
        }
        return record;
    }

    /// The regenerating fuel and the extra fuel of refills, when the mode uses fuel at all.
    int Fuel() const { return m_state.Get("extra_fuel").ToInt() + Tank().Units(); }
    bool UsesFuel() const { return m_params.m_globalConfig.m_isFuelEnabled; }

    /// Declines with a sentence unless the player has the fuel and the cash that a match at the stadium takes.
    bool CanPlay(const Definition& stadium) const {
        if (UsesFuel() && Fuel() < 1) return Refuse("NO_FUEL", "TEXT_StadiumNoFuel");
        if (Wallet(m_request).Balance(eResourceType::cash) < stadium.m_match_wager)
            return Refuse("CANT_AFFORD", "TEXT_StadiumCantAffordWager");
        return true;
    }

    /// Returns where the unit came from: "extra", "tank", or "" when the mode uses none.
    std::string SpendFuel() {
        if (!UsesFuel()) return "";
        const int extra = m_state.Get("extra_fuel").ToInt();
        if (extra > 0) {
            m_state.Set("extra_fuel", extra - 1);
            return "extra";
        }
        FuelTank tank = Tank();
        tank.Spend("stadium fuel");
        return "tank";
    }

    /// Puts back a unit spent from `source`; a tank that has filled up since keeps what it has.
    void GiveBackFuel(const std::string& source) {
        if (source == "extra") return m_state.Set("extra_fuel", m_state.Get("extra_fuel").ToInt() + 1);
        FuelTank tank = Tank();
        if (source == "tank" && tank.Units() < m_params.m_globalConfig.m_maxFuel) tank.Add(1, "stadium fuel");
    }

    /// The price of the next refill: the list's first of a new day, then each in turn, then its last.
    int RefillPrice() const {
        const std::vector<int>& prices = m_params.m_globalConfig.m_fuelRefillCosts;
        if (prices.empty()) Reject("Stadium fuel cannot be refilled");
        return prices[std::min<size_t>(RefillsToday(), prices.size() - 1)];
    }

    void Refill() {
        if (Fuel() >= m_params.m_globalConfig.m_maxFuel) Reject("The stadium fuel is full");
        const int price = RefillPrice();
        if (m_request.Int("cost") != price) Reject("That is not the price of a refill");
        Wallet(m_request).Spend(eResourceType::gems, price, "stadium_fuel_refill");
        m_state.Set("fuel_refill_count", RefillsToday() + 1);
        m_state.Set("fuel_refill_ts", m_request.Now());
        m_state.Set("extra_fuel", m_state.Get("extra_fuel").ToInt() + m_params.m_globalConfig.m_maxFuel);
    }

    /// Moves the stadium's trophies by the match, within 0 and its cap, and returns the change.
    int CountMatch(const Definition& stadium, bool won) {
        const Dictionary record = Record(stadium.m_id);
        const int before = record.Get("trophies").ToInt();
        const int after = std::clamp(before + (won ? stadium.m_winTrophies : -stadium.m_lossTrophies), 0,
                                     std::max(stadium.m_trophyCap, before));
        record.Set("trophies", after);
        record.Set(won ? "wins" : "losses", record.Get(won ? "wins" : "losses").ToInt() + 1);
        if (!record.Has("first_match_ts")) record.Set("first_match_ts", m_request.Now());
        if (stadium.m_trophyCap > 0 && after >= stadium.m_trophyCap && !record.Has("completed_ts"))
            record.Set("completed_ts", m_request.Now());
        return after - before;
    }

    /// Grants a completed stadium's rewards, once.
    RewardsDefinition CollectCompletionRewards(const Definition& stadium) {
        const Dictionary record = Record(stadium.m_id);
        if (record.Get("completion_rewards_collected").ToBool())
            return Refuse("ALREADY_COLLECTED", "Completion rewards already collected for this stadium"),
                   RewardsDefinition{};
        if (!record.Get("is_completed").ToBool())
            return Refuse("NOT_COMPLETED", "Stadium not completed yet"), RewardsDefinition{};
        record.Set("completion_rewards_collected", true);
        return Grant(m_request, stadium.m_completionRewards);
    }

    int Opponent(const Definition& stadium) const {
        const Dictionary powers = m_config.Get("opponent_power").AsDictionary();
        const Value& range = powers.Get(stadium.m_id);
        if (!range.IsList() || range.AsList().Count() < 2) return TeamPower(m_request.Player());
        const int low = range.AsList().At(0).ToInt();
        const int high = range.AsList().At(1).ToInt();
        const double progress =
            stadium.m_trophyCap > 0
                ? std::min(1.0, Record(stadium.m_id).Get("trophies").ToDouble() / stadium.m_trophyCap)
                : 0;
        return low + static_cast<int>((high - low) * progress);
    }

    double Seconds(const char* key, double absent) const {
        return m_config.Has(key) ? m_config.At(key).ToDouble() : absent;
    }

    /// Works out the locks, completions and the current stadium, and tells the client.
    int TotalTrophies() const {
        int total = 0;
        for (const Definition& stadium : m_params.m_stadiums) total += Record(stadium.m_id).Get("trophies").ToInt();
        return total;
    }

    void Send(const char* command = "setPlayerStadiumsModeData") {
        const int total = TotalTrophies();
        m_state.Set("total_trophies", total);
        for (const Definition& stadium : m_params.m_stadiums) {
            const Dictionary record = Record(stadium.m_id);
            if (total >= stadium.m_trophiesToUnlock) record.Set("is_locked", false);
            record.Set("is_completed",
                       stadium.m_trophyCap > 0 && record.Get("trophies").ToInt() >= stadium.m_trophyCap);
            if (!record.At("is_locked").ToBool()) m_state.Set("current_stadium", stadium.m_id);
        }
        m_request.Command(command, m_state);
        NotifyOfWaits();
    }

private:
    /// The player hears when the tank is full again, and when the crate being unlocked opens.
    void NotifyOfWaits() const {
        const double full = Tank().FullAt();
        if (UsesFuel() && full > m_request.Now())
            Notify(m_request, "stadium_fuel", "StadiumFuel", full);
        else
            CancelNotifications(m_request, "stadium_fuel");
        double unlocked = 0;
        for (const Value& crate : ListIn(m_state, "crates"))
            if (crate.AsDictionary().Get("state") == "unlocking")
                unlocked = crate.AsDictionary().Get("open_finish_ts").ToDouble();
        if (unlocked > m_request.Now())
            Notify(m_request, "stadium_crate", "Crate", unlocked);
        else
            CancelNotifications(m_request, "stadium_crate");
    }

    FuelTank Tank() const {
        const auto& config = m_params.m_globalConfig;
        return {m_state, "fuel", config.m_maxFuel, config.m_hoursPerFuel * 3600.0, m_request.Now()};
    }

    int RefillsToday() const {
        const bool today = m_request.Now() - m_state.Get("fuel_refill_ts").ToDouble() < kDay;
        return today ? m_state.Get("fuel_refill_count").ToInt() : 0;
    }

    /// A refusal that the client shows in words, without restarting.
    bool Refuse(const std::string& status, const std::string& message) const {
        m_request.Reply({{"status", status}, {"message", message}});
        return false;
    }

    Request& m_request;
    const StadiumsModeParams& m_params;
    Dictionary m_config;
    Dictionary m_state;
};

/// The stadium league: the player and the rivals of "ladder" in the entry's "global_config". Each rival starts from
/// trophies spread over the whole ladder, from none to `best_trophies`, and wins up to `trophies_per_day` more each
/// day, never more than `best_trophies`. The rivals are drawn once, at the player's first match, and kept.
class Ladder {
public:
    explicit Ladder(Request& request)
        : m_request(request),
          m_config(request.Params("stadiums_mode").At("global_config").AsDictionary().Get("ladder").AsDictionary()),
          m_state(request.Player().Document(kLadder)) {
        // Drawn again while there are none, as when the entry had no rivals to draw from.
        if (ListIn(m_state, "rivals").Count() == 0) Draw();
    }

    /// The player's place, from 1, with that many trophies: after every rival who has more.
    int RankWith(int trophies) const {
        const double days = std::max(0.0, (m_request.Now() - m_state.Get("drawn_ts").ToDouble()) / (24 * 3600));
        const double best = m_config.Get("best_trophies").ToDouble();
        int rank = 1;
        for (const Value& value : ListIn(m_state, "rivals")) {
            const Dictionary rival = value.AsDictionary();
            const double now = std::min(best, rival.At("trophies").ToDouble() + rival.At("per_day").ToDouble() * days);
            if (static_cast<int>(now) > trophies) ++rank;
        }
        return rank;
    }

private:
    void Draw() {
        const List names = m_config.Get("rivals").IsList() ? m_config.At("rivals").AsList() : List();
        const double best = m_config.Get("best_trophies").ToDouble();
        const double perDay = m_config.Get("trophies_per_day").ToDouble();
        Engine::Random random(std::hash<std::string>()(m_request.Player().Id() + ":stadium_ladder"));
        const List rivals;
        for (int i = 0; i < names.Count(); ++i) {
            // One rival in each stretch of the ladder, more of them near its foot, where a new player climbs.
            const double place = (i + random.NextFloat()) / names.Count();
            rivals.Add(Dictionary{{"entrant_id", fmt::format("stadium_rival_{}", i)},
                                  {"n", names.At(i)},
                                  {"trophies", static_cast<int>(best * place * place)},
                                  {"per_day", perDay * random.NextFloat()}});
        }
        m_state.Set("rivals", rivals);
        m_state.Set("drawn_ts", m_request.Now());
    }

    Request& m_request;
    Dictionary m_config;
    Dictionary m_state;
};

std::string MatchId(const Definition& stadium) { return "stadium:" + stadium.m_id; }

/// Puts the stadium's crate of the kind that a win pays into the player's first free slot, and lists it among the
/// rewards with its slot. Without a free slot the crate is not won.
void AwardCrate(Request& request, const Definition& stadium, const std::string& kind, List items) {
    const std::string crateId = StadiumCrateId(stadium.m_id, kind);
    if (const std::optional<int> slot = GrantCrate(request, crateId))
        items.Add(Dictionary{{"type", "crate"}, {"id", crateId}, {"index", *slot}});
}

/// Live matches meet in a lobby for each stadium; a player who is found in time is played, the bot otherwise.
void SetUpMatch(Request& request) {
    Stadiums stadiums(request);
    const Definition& stadium = stadiums.Requested();
    if (!stadiums.CanPlay(stadium)) return;
    const double liveSeconds = stadiums.Seconds("live_matchmaking_seconds", 0);
    const bool isLive = liveSeconds > 0 && request.Server().liveSessions;
    if (isLive) {
        const int power = TeamPower(request.Player());
        request.Command("setPhotonMatchmaking", {{"start_method", "match"},
                                                 {"lobby_id", "stadium_" + stadium.m_id},
                                                 {"mm", power},
                                                 {"tp", power},
                                                 {"score", stadiums.Record(stadium.m_id).Get("trophies").ToInt()},
                                                 {"steps", List{Dictionary{}}}});
    }
    request.Reply({{"is_pvp", isLive},
                   {"matchmaking_duration", isLive ? liveSeconds : stadiums.Seconds("bot_matchmaking_seconds", 15)}});
}

/// The player whom the client met in the session service, when they really share a session now.
Documents* LiveOpponent(Request& request, const std::string& opponentId) {
    const LiveSessions* live = request.Server().liveSessions;
    if (opponentId == kBot || opponentId.empty() || !live) return nullptr;
    if (live->SessionWith(request.Player().Id(), opponentId).empty()) return nullptr;
    return request.FindPlayer(opponentId);
}

void StartMatch(Request& request) {
    Stadiums stadiums(request);
    const Definition& stadium = stadiums.Requested();
    if (!stadiums.CanPlay(stadium)) return;
    const std::string fuel = stadiums.SpendFuel();
    Wallet(request).Spend(eResourceType::cash, stadium.m_match_wager, "stadium_wager");
    BeginMatch(request, MatchId(stadium));
    const Dictionary start = request.Player().Document(kStart);
    start.Set("stadium_id", stadium.m_id);
    start.Set("fuel", fuel);
    start.Set("wager", stadium.m_match_wager);
    start.Set("started_ts", request.Now());

    const Dictionary mode = MatchSetupAt(request, stadium);
    Documents* opponent = LiveOpponent(request, request.Text("opponent_id"));
    int opponentTrophies = 0;
    if (opponent) {
        mode.Set("is_pvp", true);
        const std::string name = opponent->Document(kProfile).Get("name").ToString();
        SendMatchAgainstClub(request, mode, ClubOf(*opponent), TeamPower(*opponent), name);
        opponentTrophies = opponent->Document(kState).Get("total_trophies").ToInt();
    } else {
        const auto club = static_cast<BrimStructure::eTeam>(request.Random().Range(0, BrimStructure::kNumClubs));
        const auto own = ClubOf(request.Player());
        const auto other =
            club == own ? static_cast<BrimStructure::eTeam>((static_cast<int>(club) + 1) % BrimStructure::kNumClubs)
                        : club;
        SendMatchAgainstClub(request, mode, other, stadiums.Opponent(stadium));
        opponentTrophies = std::max(
            0, request.Player().Document(kState).Get("total_trophies").ToInt() + request.Random().Range(-40, 41));
    }
    stadiums.Send();
    request.Reply({{"status", "SUCCESS"},
                   {"wager", stadium.m_match_wager},
                   {"opponent_trophies", opponentTrophies},
                   {"bot_loading_time", opponent ? 0.0 : stadiums.Seconds("bot_loading_seconds", 3)},
                   {"bot_ready_time", opponent ? 0.0 : stadiums.Seconds("bot_ready_seconds", 2)}});
}

/// A win pays the wager back twice, the stadium's win rewards, and a crate when a slot is free. Every match played to
/// the end earns experience too, won or lost; a forfeit earns none.
void FinishMatch(Request& request) {
    Stadiums stadiums(request);
    const Definition& stadium = stadiums.Requested();
    const eMatchResult result = EndMatch(request, MatchId(stadium), "stadium_matches_won");
    const bool won = result == eMatchResult::Won;
    const Ladder ladder(request);
    const int totalBefore = stadiums.TotalTrophies();
    const int trophyChange = stadiums.CountMatch(stadium, won);
    const int totalAfter = stadiums.TotalTrophies();

    const int cash = won ? 2 * stadium.m_match_wager : 0;
    RewardsDefinition paid;
    // Reading the entry has named a pack among the win rewards after its stadium, as "sandlot_silver".
    std::vector<std::string> crateKinds;
    if (won) {
        paid.m_items.push_back(
            {.m_type = RewardItem::eType::resource, .m_resourceType = eResourceType::cash, .m_num = cash});
        for (const RewardItem& item : stadium.m_winRewards.m_items) {
            if (item.m_type == RewardItem::eType::pack) {
                crateKinds.push_back(item.m_id.substr(item.m_id.rfind('_') + 1));
            } else {
                paid.m_items.push_back(item);
            }
        }
    }
    if (result != eMatchResult::Forfeited) {
        if (const auto* played = RewardParams::Instance()->GetDefinition(won ? "stadium_win" : "stadium_loss"))
            paid.m_items.insert(paid.m_items.end(), played->m_items.begin(), played->m_items.end());
    }
    Dictionary rewards{{"items", List()}};
    if (!paid.m_items.empty()) {
        RewardsDefinition granted = Grant(request, paid);
        rewards = ToDictionary(granted);
    }
    if (won) {
        rewards.Set("resources", Dictionary{{"cash", cash}});
        for (const std::string& kind : crateKinds) AwardCrate(request, stadium, kind, ListIn(rewards, "items"));
    }
    stadiums.Send();
    request.Reply({{"won", won},
                   {"player_score", request.Field("player_score", 0)},
                   {"opponent_score", request.Field("opponent_score", 0)},
                   {"trophy_change", trophyChange},
                   {"rank", ladder.RankWith(totalAfter)},
                   // Places climbed in the league, or lost when below 0.
                   {"rank_change", ladder.RankWith(totalBefore) - ladder.RankWith(totalAfter)},
                   {"rewards", rewards}});
}

/// A start whose answer came when the player had already left: the match is never loaded, so its fuel and stake go
/// back. Only just after the start, before the match could have begun, and only once.
void CallOffMatch(Request& request) {
    Stadiums stadiums(request);
    const Definition& stadium = stadiums.Requested();
    const Dictionary start = request.Player().Document(kStart);
    const bool isThisStart = start.Get("stadium_id") == Value(stadium.m_id) &&
                             request.Now() - start.Get("started_ts").ToDouble() <= kCallOffSeconds;
    if (!isThisStart || !CallOffMatch(request, MatchId(stadium))) Reject("That match cannot be called off");
    stadiums.GiveBackFuel(start.Get("fuel").ToString());
    Wallet(request).Add(eResourceType::cash, start.Get("wager").ToInt());
    start.Clear();
    stadiums.Send();
    request.Reply({{"status", "SUCCESS"}});
}

void RefillFuel(Request& request) {
    Stadiums stadiums(request);
    stadiums.Refill();
    stadiums.Send();
}

void CollectCompletionRewards(Request& request) {
    Stadiums stadiums(request);
    const Definition& stadium = stadiums.Requested();
    RewardsDefinition granted = stadiums.CollectCompletionRewards(stadium);
    if (request.Reply().Has("status")) return;
    stadiums.Send();
    const Dictionary record = stadiums.Record(stadium.m_id);
    const double completed = record.Get("completed_ts").ToDouble();
    const double first = record.Has("first_match_ts") ? record.Get("first_match_ts").ToDouble() : completed;
    request.Reply({{"rewards", ToDictionary(granted)},
                   {"total_matches", record.Get("wins").ToInt() + record.Get("losses").ToInt()},
                   {"seconds_to_complete", std::max(0.0, completed - first)},
                   {"trophies", record.Get("trophies").ToInt()}});
}

const Feature kStadiums = Feature("stadiums")
                              .OnLogin(SendStadiums)
                              .Handle("setupStadiumsModeMatch", SetUpMatch)
                              .Handle("startStadiumsModeMatch", StartMatch)
                              .Handle("finishStadiumsModeMatch", FinishMatch)
                              .Handle("cancelStadiumsModeMatch", CallOffMatch)
                              .Handle("refillStadiumFuel", RefillFuel)
                              .Handle("collectCompletionRewards", CollectCompletionRewards)
                              .Handle("collectStadiumCompletionRewards", CollectCompletionRewards);

}  // namespace

void SendStadiums(Request& request) { Stadiums(request).Send(); }

void SendStadiumsUpdate(Request& request) { Stadiums(request).Send("updatePlayerStadiumsModeData"); }

}  // namespace Brim::LocalServer
