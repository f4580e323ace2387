/*
 * Builds the record of one side of a match: a player for each position, with his stats worked out
 * from card ratings, and the power of the offence, the defence and the team. LineupSide starts
 * from a player's own lineup and ClubSide from a club's starters brought to a given power; both
 * end in PlayerRecord and SideOf. Finished sides are kept in one static KeptSides, which is
 * emptied when the game data changes generation. Club sides are kept at once, lineup sides only
 * after the request commits.
 */
#include "localserver/features/match/MatchSide.h"

#include <map>
#include <utility>

#include "game/cards/league/BrimTeamDefinition.h"
#include "game/cards/synergy/SynergyCalculator.h"
#include "game/config/match/GameplayParams.h"
#include "localserver/Backend.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Roster.h"

namespace Brim::LocalServer {
namespace {

using enum BrimItem::eRating;

// The ratings at which a stat reaches the two ends of its range.
constexpr float kWorstRating = 50;
constexpr float kBestRating = 100;

// The rating that drives each stat. One rating may drive several, as throw_power_rating does for
// three. StatKeys and PlayerRecord walk this table by the same index, so rows can change places
// freely.
constexpr std::pair<eStat, BrimItem::eRating> kRatingOfStat[] = {
    {eStat::RunSpeed, speed_rating},
    {eStat::JogSpeed, speed_rating},
    {eStat::RunningPhaseSpeed, speed_rating},
    {eStat::ExhaustedSpeed, endurance_rating},
    {eStat::Stamina, endurance_rating},
    {eStat::Acceleration, acceleration_rating},
    {eStat::BoostAcceleration, acceleration_rating},
    {eStat::TurnSpeedPreservation, quickness_rating},
    {eStat::FakeoutEffect, quickness_rating},
    {eStat::RecoveryTime, quickness_rating},
    {eStat::ReactionTime, presence_rating},
    {eStat::Jump, jump_rating},
    {eStat::Grapple, strength_rating},
    {eStat::ThrowDistance, throw_power_rating},
    {eStat::ShortThrowSpeed, throw_power_rating},
    {eStat::LongThrowSpeed, throw_power_rating},
    {eStat::ShortPassAccuracy, short_pass_accuracy_rating},
    {eStat::LongPassAccuracy, long_pass_accuracy_rating},
    {eStat::KickStrength, kick_power_rating},
    {eStat::KickAccuracy, kick_accuracy_rating},
    {eStat::Catching, catch_rating},
    {eStat::CatchOffset, catch_rating},
    {eStat::InsaneCatch, insane_catch_rating},
    {eStat::ManCoverage, man_coverage_rating},
    {eStat::ManCatchInterference, man_coverage_rating},
    {eStat::ZoneCoverage, zone_coverage_rating},
    {eStat::ZoneCatchInterference, zone_coverage_rating},
    {eStat::PowerRushAtt, power_pass_rush_rating},
    {eStat::SkillRushAtt, skill_pass_rush_rating},
    {eStat::PowerRushDef, power_block_rating},
    {eStat::SkillRushDef, pass_block_rating},
    {eStat::BcPowerMoveAtt, bc_power_move_rating},
    {eStat::BcSkillMoveAtt, bc_skill_move_rating},
    {eStat::JukeEffect, bc_skill_move_rating},
    {eStat::BcPowerMoveDef, tackle_rating},
    {eStat::BcSkillMoveDef, tackle_rating},
};
// StatKeys indexes the table up to kNumStats, so the two sizes must agree. This compares the
// number of rows, not which stats they name.
static_assert(std::size(kRatingOfStat) == kNumStats);

/// The keys of a card that say who is on the field.
constexpr const char* kIdentityKeys[] = {
    "id",        "def_id",    "first_name",   "last_name",      "number",        "team",
    "rarity",    "card",      "card_variant", "player_edition", "is_nat",        "body_type",
    "skin_tone", "max_power", "headshot_id",  "custom_text_0",  "custom_text_1", "card_description"};

/// StatKey of each stat, in the order of kRatingOfStat.
const std::array<std::string, kNumStats>& StatKeys() {
    // Made once, on the first call, since PlayerRecord needs the same strings for every player of
    // every side.
    static const std::array<std::string, kNumStats> keys = [] {
        std::array<std::string, kNumStats> made;
        for (size_t i = 0; i < made.size(); ++i) made[i] = StatKey(kRatingOfStat[i].first);
        return made;
    }();
    return keys;
}

// `power` is recorded as given, not worked out from the ratings. `ratingBonus` is added to every
// rating before it becomes a stat, and may be negative.
Dictionary PlayerRecord(const BrimItem& card, int power, int ratingBonus) {
    const Dictionary record{{"total_power", power}, {"level", card.m_level}, {"synergy_power", card.m_synergyPower}};
    // Room for the three entries above and all that can follow. Identity keys that the card lacks
    // are skipped, so the record may end up smaller.
    record.Reserve(static_cast<int>(3 + std::size(kIdentityKeys) + std::size(kRatingOfStat)));
    for (const char* key : kIdentityKeys)
        if (const Value* value = card.Data.Find(key)) record.Set(key, *value);

    const auto config = GameplayParams::Instance()->GetDefaultConfig();
    const auto& statKeys = StatKeys();
    for (size_t i = 0; i < std::size(kRatingOfStat); ++i) {
        const auto [stat, rating] = kRatingOfStat[i];
        const auto value = static_cast<float>(card.m_ratings[static_cast<size_t>(rating)] + ratingBonus);
        // A rating of 70 with a bonus of 5 makes 75, which lies halfway from 50 to 100, so the
        // config is asked for the stat at 0.5.
        record.Set(statKeys[i], config->GetValueLerp(stat, Engine::InverseLerp(kWorstRating, kBestRating, value)));
    }
    return record;
}

// `players` must already hold a record with "total_power" for each offence and defence position,
// because the sections look them up by id.
Dictionary SideOf(const Dictionary& players) {
    const Dictionary side{{"defs", players}};
    int teamPower = 0;
    const auto addSection = [&](const std::string& key, const BrimTeamDefinition::PositionIds& positions) {
        int power = 0;
        for (const std::string& position : positions)
            power += players.At(position).AsDictionary().At("total_power").ToInt();
        // The product comes before the integer division to lose less: a section of 3 positions
        // with power 300, in a side of 5 players, gives 300 * 5 / 3 = 500, whereas 5 / 3 first
        // would leave 300.
        side.Set(key, power);
        // As a whole team of such players, so that an offence compares with the smaller defence.
        side.Set("normalised_" + key, power * players.Count() / static_cast<int>(positions.size()));
        // The team's power adds up the plain section powers, not the normalised ones.
        teamPower += power;
    };
    addSection("offense_power", BrimTeamDefinition::OFFENSE_POSITIONS);
    addSection("defense_power", BrimTeamDefinition::DEFENSE_POSITIONS);
    side.Set("team_power", teamPower);
    return side;
}

// Synergy has to be calculated before the loop, which reads the ratings, synergy power and
// position powers that depend on it.
Dictionary MakeLineupSide(Documents& player, const std::string& teamId) {
    // What levels and synergy add to the ratings is not stored.
    SynergyCalculator().Calculate(RosterOf(player).Items());
    const Engine::Ref<TeamLineup> lineup = LineupOf(player, teamId);
    const Dictionary players;
    for (const std::string& id : BrimTeamDefinition::ALL_POSITIONS) {
        const TeamLineup::Position* position = lineup->FindPositionByID(id);
        Engine::Ref<BrimItem> card = lineup->GetPlayerInPosition(position);
        if (!card) card = FindDefinition("shadow_" + id.substr(0, id.find('_')));
        // No bonus here, as the card's ratings already include what levels and synergy add.
        players.Set(id, PlayerRecord(*card, lineup->GetPower(position), 0));
    }
    return SideOf(players);
}

// Spreads the gap between `power` and the sum of the starters' minimum powers over all positions.
// A power below that sum makes the gap negative, which lowers the players instead.
Dictionary MakeClubSide(BrimStructure::eTeam club, int power) {
    const BrimTeamDefinition::PositionIds& positions = BrimTeamDefinition::ALL_POSITIONS;
    int shortfall = power;
    for (const std::string& position : positions) shortfall -= FindStarter(club, position)->m_minPower;

    const Dictionary players;
    for (const std::string& position : positions) {
        const Engine::Ref<BrimItem> starter = FindStarter(club, position);
        // Divides by the positions still to fill, since `players` grows by one each round, so the
        // last takes whatever is left and no remainder is lost. A gap of 10 over 3 positions gives
        // 3, then 7 / 2 = 3, then 4.
        const int share = shortfall / (static_cast<int>(positions.size()) - players.Count());
        shortfall -= share;
        // The same share raises the player's power and each of his ratings.
        players.Set(position, PlayerRecord(*starter, starter->m_minPower + share, share));
    }
    return SideOf(players);
}

/// At most this many club sides are kept, since the powers asked for have no bound.
constexpr size_t kMostClubSides = 256;

/// The sides made so far from the game data of one generation, which the cards and the stats are read from.
struct KeptSides {
    // A side holds only for the roster version it was made from; LineupSide compares the two
    // before using it.
    struct Lineup {
        std::array<uint64_t, 2> rosterVersion;
        Dictionary side;
    };

    uint64_t generation = 0;
    std::map<std::pair<BrimStructure::eTeam, int>, Dictionary> clubs;
    /// By player and team id.
    std::map<std::pair<std::string, std::string>, Lineup> lineups;
};

// Every access to the kept sides goes through here, so none from an older generation is found. The
// new value names only the generation, which leaves both maps empty.
KeptSides& Kept(const Request& request) {
    static KeptSides kept;
    if (const uint64_t generation = request.Server().gameData.Generation(); kept.generation != generation)
        kept = {.generation = generation};
    return kept;
}

}  // namespace

Dictionary LineupSide(Request& request, const std::string& teamId) {
    Documents& player = request.Player();
    const std::array<uint64_t, 2> version = RosterVersion(player);
    // A zero in either part of the version marks a roster that is not stored. Such a side is made
    // afresh each time and never kept.
    const bool isStored = std::ranges::find(version, 0) == version.end();
    auto key = std::pair(player.Id(), teamId);
    const auto& kept = Kept(request).lineups;
    if (const auto found = kept.find(key); isStored && found != kept.end() && found->second.rosterVersion == version)
        return found->second.side;

    const Dictionary side = MakeLineupSide(player, teamId);
    // Kept once the request stands, so that a side is found again only for cards and lineups that a request read
    // and then stored as they were: had it stored them anew, they would have other versions.
    if (isStored)
        request.AfterCommit(
            [&request, generation = request.Server().gameData.Generation(), key = std::move(key), version, side] {
                // The side was made under the captured generation. If the game data has changed by
                // the time of the commit, it is dropped rather than filed under the new one.
                // Otherwise it replaces the older side of the same player and team.
                if (KeptSides& kept = Kept(request); kept.generation == generation)
                    kept.lineups.insert_or_assign(key, KeptSides::Lineup{version, side});
            });
    return side;
}

// Depends on nothing but the club, the power and the game data, so it can be kept without waiting
// for the commit.
Dictionary ClubSide(Request& request, BrimStructure::eTeam club, int power) {
    auto& clubs = Kept(request).clubs;
    const auto key = std::pair(club, power);
    if (const auto found = clubs.find(key); found != clubs.end()) return found->second;
    const Dictionary side = MakeClubSide(club, power);
    // A full map is emptied whole, and the sides still needed are made again when next asked for.
    if (clubs.size() >= kMostClubSides) clubs.clear();
    clubs.emplace(key, side);
    return side;
}

}  // namespace Brim::LocalServer
