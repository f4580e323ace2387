#include "localserver/features/match/MatchSide.h"

#include "game/cards/league/BrimTeamDefinition.h"
#include "game/cards/synergy/SynergyCalculator.h"
#include "game/config/match/GameplayParams.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Roster.h"

namespace Brim::LocalServer {
namespace {

using enum BrimItem::eRating;

// The ratings at which a stat reaches the two ends of its range.
constexpr float kWorstRating = 50;
constexpr float kBestRating = 100;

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
static_assert(std::size(kRatingOfStat) == kNumStats);

/// The keys of a card that say who is on the field.
constexpr const char* kIdentityKeys[] = {
    "id",        "def_id",    "first_name",   "last_name",      "number",        "team",
    "rarity",    "card",      "card_variant", "player_edition", "is_nat",        "body_type",
    "skin_tone", "max_power", "headshot_id",  "custom_text_0",  "custom_text_1", "card_description"};

Dictionary PlayerRecord(const BrimItem& card, int power, int ratingBonus) {
    const Dictionary record{{"total_power", power}, {"level", card.m_level}, {"synergy_power", card.m_synergyPower}};
    for (const char* key : kIdentityKeys)
        if (card.Data.Has(key)) record.Set(key, card.Data.At(key));

    const auto config = GameplayParams::Instance()->GetDefaultConfig();
    for (const auto& [stat, rating] : kRatingOfStat) {
        const auto value = static_cast<float>(card.m_ratings[static_cast<size_t>(rating)] + ratingBonus);
        record.Set(StatKey(stat), config->GetValueLerp(stat, Engine::InverseLerp(kWorstRating, kBestRating, value)));
    }
    return record;
}

Dictionary SideOf(const Dictionary& players) {
    const Dictionary side{{"defs", players}};
    int teamPower = 0;
    const auto addSection = [&](const std::string& key, const BrimTeamDefinition::PositionIds& positions) {
        int power = 0;
        for (const std::string& position : positions)
            power += players.At(position).AsDictionary().At("total_power").ToInt();
        side.Set(key, power);
        // As a whole team of such players, so that an offence compares with the smaller defence.
        side.Set("normalised_" + key, power * players.Count() / static_cast<int>(positions.size()));
        teamPower += power;
    };
    addSection("offense_power", BrimTeamDefinition::OFFENSE_POSITIONS);
    addSection("defense_power", BrimTeamDefinition::DEFENSE_POSITIONS);
    side.Set("team_power", teamPower);
    return side;
}

}  // namespace

Dictionary LineupSide(Documents& player, const std::string& teamId) {
    // What levels and synergy add to the ratings is not stored.
    SynergyCalculator().Calculate(RosterOf(player).Items());
    const Engine::Ref<TeamLineup> lineup = LineupOf(player, teamId);
    const Dictionary players;
    for (const std::string& id : BrimTeamDefinition::ALL_POSITIONS) {
        const TeamLineup::Position* position = lineup->FindPositionByID(id);
        Engine::Ref<BrimItem> card = lineup->GetPlayerInPosition(position);
        if (!card) card = FindDefinition("shadow_" + id.substr(0, id.find('_')));
        players.Set(id, PlayerRecord(*card, lineup->GetPower(position), 0));
    }
    return SideOf(players);
}

Dictionary ClubSide(BrimStructure::eTeam club, int power) {
    const BrimTeamDefinition::PositionIds& positions = BrimTeamDefinition::ALL_POSITIONS;
    int shortfall = power;
    for (const std::string& position : positions) shortfall -= FindStarter(club, position)->m_minPower;

    const Dictionary players;
    for (const std::string& position : positions) {
        const Engine::Ref<BrimItem> starter = FindStarter(club, position);
        const int share = shortfall / (static_cast<int>(positions.size()) - players.Count());
        shortfall -= share;
        players.Set(position, PlayerRecord(*starter, starter->m_minPower + share, share));
    }
    return SideOf(players);
}

}  // namespace Brim::LocalServer
