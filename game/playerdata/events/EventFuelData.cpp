/*
 * Works out a league's fuel afresh on each call from the synced clock, the league's times, its
 * fuel rule and the matches played, and keeps nothing between calls. Stacked fuel grows by a
 * restock per whole period; unlimited fuel depends only on whether the league has begun.
 */
#include "game/playerdata/events/EventFuelData.h"

#include "framework/core/SyncedTime.h"
#include "game/playerdata/events/LeagueData.h"

namespace Brim {

using eFuelState = EventFuel::eFuelState;

namespace {

/// A rule without fuel, should the league's have changed its kind since the player's data was read.
StackedFuelDefinition RuleOf(const LeagueData& league) {
    const auto rule = league.GetDefinition().m_fuel.As<StackedFuelDefinition>();
    return rule ? *rule : StackedFuelDefinition();
}

float PeriodOf(const StackedFuelDefinition& rule) { return static_cast<float>(rule.m_hoursBetweenRefill) * 60 * 60; }

int WholePeriods(double seconds, float period) {
    // A rule with no refill period counts none, which also avoids a division by zero.
    return period > 0 ? Engine::FloorToInt(static_cast<float>(seconds / period)) : 0;
}

}  // namespace

int StackedFuelData::GetAvailableFuel(const LeagueData& league) const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    if (now < league.StartTime()) return 0;

    const StackedFuelDefinition rule = RuleOf(league);
    const int restocksSoFar = WholePeriods(std::min(now, league.FinishTime()) - league.StartTime(), PeriodOf(rule));
    // The last whole period brings no refill.
    const int restocksInAll = std::max(WholePeriods(league.FinishTime() - league.StartTime(), PeriodOf(rule)) - 1, 0);
    // A 24-hour league with 8-hour periods has 3 whole ones and so 2 restocks. With 3 fuel at the
    // start and 2 per restock, hour 17 gives 3 + 4, less the matches played.
    const int restocked = rule.m_fuelPerRestock * std::min(restocksSoFar, restocksInAll);
    return rule.m_startMatchFuel + restocked - league.MatchesPlayed();
}

double StackedFuelData::GetNextFuelTime(const LeagueData& league) const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const float period = PeriodOf(RuleOf(league));
    if (period <= 0 || now < league.StartTime() || now + period > league.FinishTime()) return kNoRefill;
    // Ten hours into a 24-hour league with 8-hour periods, one period is whole, so the next refill
    // falls at hour 16.
    return league.StartTime() + period * (WholePeriods(now - league.StartTime(), period) + 1.0);
}

eFuelState StackedFuelData::GetFuelState(const LeagueData& league) const {
    if (league.State() == EventData::eState::LEAD_UP) return eFuelState::OutOfFuel;
    if (GetAvailableFuel(league) > 0) return eFuelState::Available;
    // The test for a negative time works because kNoRefill is -1.
    return GetNextFuelTime(league) < 0 ? eFuelState::AllMatchesPlayed : eFuelState::OutOfFuel;
}

bool StackedFuelData::HasRestock(const LeagueData& league) const {
    return RuleOf(league).m_fuelPerRestock >= 1 && GetFuelState(league) == eFuelState::Available &&
           GetNextFuelTime(league) >= 0;
}

int UnlimitedFuelData::GetAvailableFuel(const LeagueData& league) const {
    // The 1 only stands for having some: it does not fall with the matches played.
    return KW::SyncedTime::GetCurrentTimeInSeconds() < league.StartTime() ? 0 : 1;
}

eFuelState UnlimitedFuelData::GetFuelState(const LeagueData& league) const {
    return league.State() == EventData::eState::LEAD_UP ? eFuelState::OutOfFuel : eFuelState::Available;
}

}  // namespace Brim
