// The season's tabs beyond the week: the player club's schedule and the playoff bracket. Both follow the season while
// their screen is up.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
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

constexpr int kBracketSlots = 13;

std::string ClubName(int club) { return club < 0 ? "" : EnumName(static_cast<BrimStructure::eTeam>(club)); }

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
    void OnScreenActivated() override {
        Event<>& updated = PlayerData::GetCampaignData()->CampaignUpdatedEvents;
        updated.Remove(this);
        updated.Add(this, &SeasonFollower::Refresh);
        Refresh();
    }

    void OnScreenDisabled() override {
        if (PlayerData::Instance()) PlayerData::GetCampaignData()->CampaignUpdatedEvents.Remove(this);
    }

protected:
    virtual void Refresh() = 0;
};

class CampaignTeamScheduleWidget final : public SeasonFollower {
    void Refresh() override {
        const auto campaign = PlayerData::GetCampaignData();
        List fixtures;
        for (int week = 0; week < Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK; ++week) {
            const Campaign::Fixture* fixture = campaign->Weeks[week].FindTeamFixture(campaign->PlayerTeam());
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
        dd.SetVariable("week", index < 10 ? "0" + std::to_string(index) : std::to_string(index));
        // The row reads as the header does, counting the weeks from 1.
        dd.SetVariable("week_number", index + 1);
        if (!data.IsDictionary()) return dd.SetVariable("state", "BYE");

        const Dictionary& fixture = data.AsDictionary();
        const int own = PlayerData::GetCampaignData()->PlayerTeam();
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
        for (; count < kBracketSlots; ++count) fixtures.Add(Value());
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        const bool finished = campaign->WeeksPlayed() == Campaign::NUM_CAMPAIGN_MATCHES;
        dd.SetVariables({{"fixtures", fixtures}, {"is_season_finished", finished}});
        if (finished) dd.SetVariable("crownmatch_winner", ClubName(CampaignSeason::CrownmatchWinner(*campaign)));
    }
};
ENGINE_REGISTER(CampaignPlayoffWidget);

class PlayoffFixtureItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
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
        if (slot < 6) return Campaign::eWeekType::WildcardRound;
        if (slot < 10) return Campaign::eWeekType::DivisionalPlayoffs;
        if (slot < 12) return Campaign::eWeekType::ConferenceChampionship;
        return Campaign::eWeekType::Crownmatch;
    }

    static int Power(int club) {
        const auto campaign = PlayerData::GetCampaignData();
        if (club == campaign->PlayerTeam()) return PlayerData::GetTeamData()->GetLineupPower("default");
        const auto* arena = campaign->ArenaId().empty()
                                ? nullptr
                                : CampaignArenaParams::Instance()->GetArenaDefinition(campaign->ArenaId());
        return arena ? arena->GetTeamPower(static_cast<BrimStructure::eTeam>(club)) : 0;
    }
};
ENGINE_REGISTER(PlayoffFixtureItem);

}  // namespace
}  // namespace Brim
