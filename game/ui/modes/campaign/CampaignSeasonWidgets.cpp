// The season's tabs beyond the week: the conference table, the league's results week by week, the player club's
// schedule and the playoff bracket. They follow the season while their screen is up.

#include "engine/core/Type.h"
#include "framework/core/utils/KWRandom.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/campaign/CampaignSeason.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using Campaign = PlayerCampaignData;

// The sum of the rounds, 6 + 4 + 2 + 1. CampaignPlayoffWidget pads its list to this length and
// PlayoffFixtureItem::RoundOf divides the same slots, so the two have to change together.
constexpr int kBracketSlots = 13;

// A negative id stands for no club and gives an empty text, so it is never cast to eTeam.
std::string ClubName(int club) { return club < 0 ? "" : EnumName(static_cast<BrimStructure::eTeam>(club)); }

// Clubs travel as numeric ids here, and the item widgets that receive the entry turn them into
// names. The schedule item needs the ids, as it compares them with the player's club. The keys are
// read back by the same spelling in the item classes below.
Dictionary FixtureEntry(const Campaign::Fixture& fixture) {
    return {{"home_team", fixture.HomeTeam},
            {"away_team", fixture.AwayTeam},
            {"played", fixture.HasBeenPlayed},
            {"home_score", fixture.HomeScore},
            {"away_score", fixture.AwayScore}};
}

/// A widget that redraws itself whenever the season changes, while its screen is up.
class SeasonFollower : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    // A subclass that picks a starting point must do so before calling this, because the first
    // Refresh runs from here.
    void OnScreenActivated() override {
        Event<>& updated = PlayerData::GetCampaignData()->CampaignUpdatedEvents;
        // Removing first keeps a single subscription when the screen is activated again without
        // having been disabled in between; otherwise each change would redraw the widget twice.
        updated.Remove(this);
        updated.Add(this, &SeasonFollower::Refresh);
        Refresh();
    }

    void OnScreenDisabled() override {
        // The check lets the screen close after the player data is gone, when there is no event
        // left to leave.
        if (PlayerData::Instance()) PlayerData::GetCampaignData()->CampaignUpdatedEvents.Remove(this);
    }

protected:
    // Runs on activation and again on each campaign update, so it has to rebuild everything from
    // the current campaign data and not rely on what an earlier call published.
    virtual void Refresh() = 0;
};

// Unlike a fixture's clubs, team_id carries the club's name and not its number.
Dictionary StandingEntry(const Campaign::TeamStanding& standing) {
    return {{"team_id", ClubName(standing.Team)},
            {"wins", standing.Wins},
            {"losses", standing.Losses},
            {"ties", standing.Ties}};
}

List StandingEntries(std::span<const Campaign::TeamStanding> standings) {
    const List entries;
    for (const Campaign::TeamStanding& standing : standings) entries.Add(StandingEntry(standing));
    return entries;
}

/// A conference's table: the four division leaders first, then the rest, each part best first.
class CampaignConferenceWidget final : public SeasonFollower {
public:
    static void Describe(Type<CampaignConferenceWidget>& type) {
        type.Field("m_conferenceId", &CampaignConferenceWidget::m_conferenceId);
    }

private:
    void Refresh() override {
        const auto campaign = PlayerData::GetCampaignData();
        // Holds this conference's clubs at first; the leaders are then moved out of it, so what
        // stays is the part of the table below them.
        std::vector<Campaign::TeamStanding> rest;
        for (const Campaign::TeamStanding& standing : campaign->Standings)
            if (BrimStructure::GetTeamConference(static_cast<BrimStructure::eTeam>(standing.Team)) ==
                static_cast<int>(m_conferenceId))
                rest.push_back(standing);
        // Sorting before the search is what makes the first club found in a division its leader.
        // The sort is stable, so clubs that Sort ranks equal keep their order from Standings.
        std::ranges::stable_sort(rest, &Campaign::TeamStanding::Sort);
        std::vector<Campaign::TeamStanding> table;
        for (int division = 0; division < static_cast<int>(BrimStructure::eDivision::NUM); ++division) {
            const auto leader = std::ranges::find_if(rest, [division](const Campaign::TeamStanding& standing) {
                return BrimStructure::GetTeamDivision(static_cast<BrimStructure::eTeam>(standing.Team)) == division;
            });
            // A division without a club in this conference's standings adds no leader, so the
            // leaders' part can be shorter than the number of divisions.
            if (leader == rest.end()) continue;
            // Copied before the erase, which invalidates the iterator. Taking the leader out of
            // rest also keeps the club from appearing twice in the table.
            table.push_back(*leader);
            rest.erase(leader);
        }
        // The leaders were gathered in division order, so they need a sort of their own before the
        // rest is appended behind them.
        std::ranges::stable_sort(table, &Campaign::TeamStanding::Sort);
        // Taken before the insert below, while the table holds nothing but leaders; it marks where
        // the wild cards begin.
        const auto leaders = static_cast<std::ptrdiff_t>(table.size());
        table.insert(table.end(), rest.begin(), rest.end());
        const std::span<const Campaign::TeamStanding> all(table);
        // Both start and length are cut to the table, as subspan has undefined behaviour outside
        // it. With 5 clubs and 4 leaders, the wild cards ask for 3 from row 4 and get 1, and the
        // hunt asks from row 7, is moved to 5 and gets an empty list.
        const auto part = [&](std::ptrdiff_t from, std::ptrdiff_t count) {
            from = std::min<std::ptrdiff_t>(from, std::ssize(all));
            return StandingEntries(all.subspan(from, std::min<std::ptrdiff_t>(count, std::ssize(all) - from)));
        };
        // The same rows go out twice, whole as teams and split into three parts. With 4 leaders
        // the wild cards are rows 4 to 6 and the hunt rows 7 to 9, counted from 0; clubs below
        // that appear in teams only.
        GetComponent<UIDataDictionary>()->SetVariables({{"conference_id", m_conferenceId},
                                                        {"teams", StandingEntries(all)},
                                                        {"div_leaders", part(0, leaders)},
                                                        {"wild_cards", part(leaders, 3)},
                                                        {"in_the_hunt", part(leaders + 3, 3)}});
    }

    // Set through the field registered in Describe; it decides which clubs Refresh keeps.
    BrimStructure::eConference m_conferenceId{};
};
ENGINE_REGISTER(CampaignConferenceWidget);

/// The whole league's results of one regular-season week, browsed with arrows. The player club's game is shown among
/// the first six, at a place that stays the same for the week and season.
class CampaignFixtureWidget final : public SeasonFollower {
public:
    static void Describe(Type<CampaignFixtureWidget>& type) {
        type.Handler("IncreaseWeek", &CampaignFixtureWidget::IncreaseWeek)
            .Handler("DecreaseWeek", &CampaignFixtureWidget::DecreaseWeek);
    }

    void OnScreenActivated() override {
        // Has to come before the base call, which draws the week held here. Each opening thus
        // starts at the current week, and in the playoffs Init brings the index back to the last
        // regular week.
        m_weekIndex = PlayerData::GetCampaignData()->WeeksPlayed();
        SeasonFollower::OnScreenActivated();
    }

private:
    static constexpr int kLastRegularWeek = Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK - 1;

    // A campaign update redraws the week being browsed and does not jump to the current one.
    void Refresh() override { Init(m_weekIndex); }

    void Init(int weekIndex) {
        const auto campaign = PlayerData::GetCampaignData();
        // The clamped value is stored, so the arrows go on from the week actually shown.
        m_weekIndex = std::clamp(weekIndex, 0, kLastRegularWeek);
        // A copy, since the player's game is moved within the list below and the campaign's own
        // order must stay as it is.
        std::vector<Campaign::Fixture> fixtures = campaign->Weeks[m_weekIndex].Fixtures;
        const auto own = std::ranges::find_if(
            fixtures, [&](const Campaign::Fixture& fixture) { return fixture.Involves(campaign->PlayerTeam()); });
        // Stays -1 when the player's club has no game that week; the fixtures then keep their
        // stored order.
        int position = -1;
        if (own != fixtures.end()) {
            // Saved before the erase, which shifts later games into its place and invalidates the
            // iterator.
            const Campaign::Fixture players = *own;
            fixtures.erase(own);
            // Stable for a week of a season, so that the player's game keeps its place among the first six.
            m_random.Seed = m_weekIndex + 100 * campaign->Season();
            // The bound is measured after the erase, so a short week cannot yield a place beyond
            // the end of the list.
            position = m_random.Range(0, std::min(static_cast<int>(fixtures.size()), 6));
            fixtures.insert(fixtures.begin() + position, players);
        }
        const List entries;
        for (const Campaign::Fixture& fixture : fixtures) entries.Add(FixtureEntry(fixture));
        // Week counts from 0 and week_number from 1. The two can flags use the same limits as the
        // arrow handlers, so an arrow shown as usable does move the week.
        GetComponent<UIDataDictionary>()->SetVariables({{"fixtures", entries},
                                                        {"week", m_weekIndex},
                                                        {"week_number", m_weekIndex + 1},
                                                        {"can_increase_week", m_weekIndex < kLastRegularWeek},
                                                        {"can_decrease_week", m_weekIndex > 0},
                                                        {"player_position", position}});
    }

    void IncreaseWeek() {
        // The limit is tested here as well, so a press at the last week does nothing instead of
        // redrawing it.
        if (m_weekIndex < kLastRegularWeek) Init(m_weekIndex + 1);
    }
    void DecreaseWeek() {
        if (m_weekIndex > 0) Init(m_weekIndex - 1);
    }

    int m_weekIndex = 0;
    KW::KWRandom m_random{0};
};
ENGINE_REGISTER(CampaignFixtureWidget);

/// One game of a week's results.
class CampaignFixtureItem final : public Component, public IGridPopulatorItem {
public:
    // Expects an entry built by FixtureEntry. Played is tested before the scores, so a game still
    // to come is not shown as a tie when its scores are equal.
    void OnInitItem(int, const Value& data) override {
        const Dictionary& fixture = data.AsDictionary();
        const int homeScore = fixture.At("home_score").ToInt();
        const int awayScore = fixture.At("away_score").ToInt();
        GetComponent<UIDataDictionary>()->SetVariables({{"home_team", ClubName(fixture.At("home_team").ToInt())},
                                                        {"away_team", ClubName(fixture.At("away_team").ToInt())},
                                                        {"home_score", homeScore},
                                                        {"away_score", awayScore},
                                                        {"state", !fixture.At("played").ToBool() ? "NOT_PLAYED"
                                                                  : awayScore < homeScore        ? "HOME_WIN"
                                                                  : homeScore < awayScore        ? "AWAY_WIN"
                                                                                                 : "TIE"}});
    }
};
ENGINE_REGISTER(CampaignFixtureItem);

// Publishes one row for each regular-season week, in week order, and leaves the wording of each
// row to CampaignTeamScheduleItem.
class CampaignTeamScheduleWidget final : public SeasonFollower {
    void Refresh() override {
        const auto campaign = PlayerData::GetCampaignData();
        List fixtures;
        for (int week = 0; week < Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK; ++week) {
            const Campaign::Fixture* fixture = campaign->Weeks[week].FindTeamFixture(campaign->PlayerTeam());
            // A week off still takes up a row, as a null value. Skipping it would shift the later
            // rows, and the item uses its row index as the week index.
            fixtures.Add(fixture ? Value(FixtureEntry(*fixture)) : Value());
        }
        GetComponent<UIDataDictionary>()->SetVariables({{"fixtures", fixtures}, {"week", campaign->WeeksPlayed()}});
    }
};
ENGINE_REGISTER(CampaignTeamScheduleWidget);

class CampaignTeamScheduleItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        // Padded to two digits and counted from 0: index 3 gives "03" and index 12 gives "12".
        dd.SetVariable("week", index < 10 ? "0" + std::to_string(index) : std::to_string(index));
        // The row reads as the header does, counting the weeks from 1.
        dd.SetVariable("week_number", index + 1);
        // The null row of a week without a game ends here, before anything reads it as a fixture.
        if (!data.IsDictionary()) return dd.SetVariable("state", "BYE");

        const Dictionary& fixture = data.AsDictionary();
        const int own = PlayerData::GetCampaignData()->PlayerTeam();
        // If the player's club is not at home it is taken to be the away club, which holds because
        // the rows come from FindTeamFixture for that club. At home with 21 to 14 ownScore is 21
        // and the row reads WON; away, the same score reads LOST.
        const bool isHome = fixture.At("home_team").ToInt() == own;
        const int ownScore = fixture.At(isHome ? "home_score" : "away_score").ToInt();
        const int otherScore = fixture.At(isHome ? "away_score" : "home_score").ToInt();
        const char* state = !fixture.At("played").ToBool() ? "NOT_PLAYED"
                            : otherScore < ownScore        ? "WON"
                            : ownScore < otherScore        ? "LOST"
                                                           : "TIE";
        dd.SetVariables({{"home_team", ClubName(fixture.At("home_team").ToInt())},
                         {"away_team", ClubName(fixture.At("away_team").ToInt())},
                         {"home_score", fixture.At("home_score").ToInt()},
                         {"away_score", fixture.At("away_score").ToInt()},
                         {"is_next", index == PlayerData::GetCampaignData()->WeeksPlayed()},
                         {"state", state}});
    }
};
ENGINE_REGISTER(CampaignTeamScheduleItem);

// Lays the playoff weeks' games end to end in week order. A slot's round follows from its place
// alone, so a round lands right only when the rounds before it have their full number of games.
class CampaignPlayoffWidget final : public SeasonFollower {
    void Refresh() override {
        const auto campaign = PlayerData::GetCampaignData();
        List fixtures;
        int count = 0;
        for (int week = Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK; week < Campaign::NUM_CAMPAIGN_MATCHES; ++week) {
            for (const Campaign::Fixture& fixture : campaign->Weeks[week].Fixtures) {
                fixtures.Add(FixtureEntry(fixture));
                ++count;
            }
        }
        // Games not yet drawn up become null slots, so the bracket keeps its full shape: with just
        // the six wildcard games known, seven nulls follow.
        for (; count < kBracketSlots; ++count) fixtures.Add(Value());
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        const bool finished = campaign->WeeksPlayed() == Campaign::NUM_CAMPAIGN_MATCHES;
        dd.SetVariables({{"fixtures", fixtures}, {"is_season_finished", finished}});
        // Published only once the season is over, since before that the final may be missing or
        // unplayed.
        if (finished) dd.SetVariable("crownmatch_winner", ClubName(CampaignSeason::CrownmatchWinner(*campaign)));
    }
};
ENGINE_REGISTER(CampaignPlayoffWidget);

class PlayoffFixtureItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        // Set before the null check, so an empty slot still knows its round.
        dd.SetVariable("round", RoundOf(index));
        if (!data.IsDictionary()) {
            dd.SetVariables(
                {{"home_team", ""}, {"away_team", ""}, {"home_score", 0}, {"away_score", 0}, {"state", "EMPTY"}});
            return;
        }
        const Dictionary& fixture = data.AsDictionary();
        const int home = fixture.At("home_team").ToInt();
        const int away = fixture.At("away_team").ToInt();
        const int homeScore = fixture.At("home_score").ToInt();
        const int awayScore = fixture.At("away_score").ToInt();
        // There is no tie here: a level score counts for the away club, in line with
        // CampaignSeason::CrownmatchWinner.
        dd.SetVariables({{"home_team", ClubName(home)},
                         {"away_team", ClubName(away)},
                         {"home_score", homeScore},
                         {"away_score", awayScore},
                         {"home_power", Power(home)},
                         {"away_power", Power(away)},
                         {"state", !fixture.At("played").ToBool() ? "NEXT"
                                   : awayScore < homeScore        ? "HOME_WIN"
                                                                  : "AWAY_WIN"}});
    }

private:
    /// The bracket's slots, round by round: six wildcard games, four divisional, two conference finals, the final.
    static Campaign::eWeekType RoundOf(int slot) {
        // The bounds are running totals, 6, 6 + 4 = 10 and 10 + 2 = 12, so slot 9 is the last
        // divisional game and slot 12 the final.
        if (slot < 6) return Campaign::eWeekType::WildcardRound;
        if (slot < 10) return Campaign::eWeekType::DivisionalPlayoffs;
        if (slot < 12) return Campaign::eWeekType::ConferenceChampionship;
        return Campaign::eWeekType::Crownmatch;
    }

    static int Power(int club) {
        const auto campaign = PlayerData::GetCampaignData();
        // The player's strength comes from the actual default lineup and the other clubs' from the
        // campaign's arena. Without an arena id or a definition for it, the others show 0.
        if (club == campaign->PlayerTeam()) return PlayerData::GetTeamData()->GetLineupPower("default");
        const auto* arena = campaign->ArenaId().empty()
                                ? nullptr
                                : CampaignArenaParams::Instance()->GetArenaDefinition(campaign->ArenaId());
        return arena ? arena->GetTeamPower(static_cast<BrimStructure::eTeam>(club)) : 0;
    }
};
ENGINE_REGISTER(PlayoffFixtureItem);

/// Puts the state machine on its object in "True" where the club it is bound to is the player's campaign club, and
/// in "False" elsewhere. The club may come as its value or as its name.
class DD_IsPlayersCampaignTeam final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_IsPlayersCampaignTeam>& type) { type.Base<UIDataDictionaryListener>(); }

    void OnVariableUpdated(const Value& value) override {
        const auto states = GetComponent<SimpleStateMachine>();
        if (!states) return;
        const int club = ClubOf(value);
        // The test for a negative club keeps a null or an unknown name from counting as a match,
        // even if the campaign's own club id were negative too.
        states->SetState(club >= 0 && club == PlayerData::GetCampaignData()->PlayerTeam() ? "True" : "False");
    }

private:
    static int ClubOf(const Value& value) {
        // Anything that is neither text nor null is read as the numeric club id.
        if (!value.IsText()) return value.IsNull() ? -1 : value.ToInt();
        const auto club = ParseEnum<BrimStructure::eTeam>(value.ToString());
        return club ? static_cast<int>(*club) : -1;
    }
};
ENGINE_REGISTER(DD_IsPlayersCampaignTeam);

}  // namespace
}  // namespace Brim
