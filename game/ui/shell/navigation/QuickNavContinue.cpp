// The quick navigation's Continue button, which resumes the mode that was played last.

#include <optional>

#include "engine/core/Json.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eContinueState = QuickNav::eContinueState;

namespace {

// Turns the stored record of the last played mode into what the Continue button offers. The record
// is read from the player's preferences, its mode name picks a resume function, and that function
// checks the recorded ids or the mode's own conditions against the player's current data. A mode
// that passes writes its display variables and becomes the state to continue with, while a failed
// check ends in PlayNow. A resumed event is also handed back in m_mostRecentlyPlayedEvent, which
// OnEventClicked needs for its jump.
constexpr int kMaxEventNameLength = 32;

// The whole record is kept beside the parsed mode because the modes read different ids from it:
// event_id, arena_id or season_id.
struct LastPlayed {
    std::string Text(std::string_view key) const { return record.Get(key).IsText() ? record.Get(key).AsText() : ""; }

    Dictionary record;
    eContinueState mode = eContinueState::PlayNow;
};

/// A record that cannot be read is reported, and forgotten.
std::optional<LastPlayed> ReadLastPlayed() {
    const std::string json = KW::PerPlayerPrefs::GetString(kLastPlayedKey);
    if (json.empty()) return std::nullopt;
    // Text that does not parse and JSON that is no dictionary both become an empty record, so the
    // two cases need no error path of their own and fail at the mode name below.
    const Value parsed = Json::Parse(json).value_or(Value());
    const LastPlayed last{parsed.IsDictionary() ? parsed.AsDictionary() : Dictionary()};
    const std::string modeName = last.Text("last_played_mode");
    if (const auto mode = ParseEnum<eContinueState>(modeName)) return LastPlayed{last.record, *mode};
    KW::Debug::LogError("Failed to parse last played mode: " + modeName);
    // Without the deletion, the same unreadable record would be reported again at each later read.
    KW::PerPlayerPrefs::DeleteKey(kLastPlayedKey);
    return std::nullopt;
}

// Each of these shows the mode's details, or answers PlayNow when it cannot be resumed.

eContinueState ResumeEvent(const LastPlayed& last, UIDataDictionary& dd, Ref<EventData>& event) {
    if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Events)) return eContinueState::PlayNow;
    const Ref<LeagueData> league = PlayerData::GetLeagueData(last.Text("event_id"));
    // The null test has to stay first, since the other two ask the league itself.
    if (!league || league->State() == EventData::eState::FINISHED || !league->HasEntered())
        return eContinueState::PlayNow;
    // Assigned only after the checks, so a failed resume leaves the caller's earlier event in
    // place.
    event = league;
    dd.SetVariables({{"play_now_name", league->Definition().GetFormattedName(true, kMaxEventNameLength)},
                     {"play_now_fuel", league->GetAvailableFuel()},
                     {"play_now_fuel_type", league->GetFuelType()}});
    return eContinueState::Events;
}

// The arena decides the answer, not the recorded mode alone. With the campaign in arena A and the
// program arena B, a Campaign record of A gives Campaign, one of B gives ProgramArena, and one of
// C gives PlayNow.
eContinueState ResumeCampaign(const LastPlayed& last, UIDataDictionary& dd) {
    const PlayerCampaignData& campaign = *PlayerData::GetCampaignData();
    const std::string arenaId = last.Text("arena_id");
    const bool isProgramArena = arenaId == campaign.ProgramArena().ArenaId();
    if (arenaId.empty() || !campaign.IsArenaActive() || (!isProgramArena && arenaId != campaign.ArenaId()))
        return eContinueState::PlayNow;
    dd.SetVariables({{"play_now_name", Localization::Get("TEXT_ArenaName_" + arenaId)},
                     {"play_now_fuel", campaign.Fuel.GetFuel()},
                     {"opponent_team", static_cast<BrimStructure::eTeam>(campaign.GetCurrentWeeksOpponent())}});
    return isProgramArena ? eContinueState::ProgramArena : eContinueState::Campaign;
}

eContinueState ResumeLeague(const LastPlayed& last, UIDataDictionary& dd) {
    const PlayerTieredLeagueData& league = *PlayerData::GetTieredLeagueData();
    const Value& season = last.record.Get("season_id");
    // A season that is missing or not a number counts as 0. A record of season 7 is refused once
    // SeasonIndex gives 8.
    if (league.SeasonIndex() != (season.IsNumber() ? season.ToDouble() : 0)) return eContinueState::PlayNow;
    dd.SetVariables({{"play_now_name", Localization::Get("TEXT_TieredLeagueName_" + std::to_string(league.Tier()))},
                     {"play_now_fuel", league.Fuel.GetFuel()}});
    return eContinueState::TieredLeague;
}

// Quick match can be resumed without conditions. The saga must be unlocked and have a map with
// nodes that is not yet complete.
eContinueState ResumeMap(eContinueState mode, UIDataDictionary& dd) {
    if (mode == eContinueState::ProgramSaga) {
        const Ref<ProgramSagaMapData> map = PlayerData::GetSeasonalProgramData()->SagaMap();
        if (!PlayerData::Instance()->IsProgramSagaUnlocked() || !map || map->Nodes().empty() || map->IsComplete())
            return eContinueState::PlayNow;
    }
    dd.SetVariable("play_now_name", Localization::Get("TEXT_QuickMatch"));
    return mode;
}

eContinueState Resume(const LastPlayed& last, UIDataDictionary& dd, Ref<EventData>& event) {
    // Written before the mode's checks, so both are set even if the answer is PlayNow. ResumeEvent
    // later replaces "standard" with the event's own fuel type, so this has to come first.
    dd.SetVariables({{"player_team", PlayerData::GetTeamData()->PlayerTeam}, {"play_now_fuel_type", "standard"}});
    switch (last.mode) {
        case eContinueState::Events: return ResumeEvent(last, dd, event);
        case eContinueState::Campaign: return ResumeCampaign(last, dd);
        case eContinueState::TieredLeague: return ResumeLeague(last, dd);
        case eContinueState::QuickMatch:
        case eContinueState::ProgramSaga: return ResumeMap(last.mode, dd);
        default: return eContinueState::PlayNow;
    }
}

}  // namespace

eContinueState QuickNav::DetermineContinueFunctionality() {
    const std::optional<LastPlayed> last = ReadLastPlayed();
    const eContinueState state = last ? Resume(*last, *m_dd, m_mostRecentlyPlayedEvent) : eContinueState::PlayNow;
    // Cleared for PlayNow, when the play_now variables may still hold values from an earlier call.
    m_dd->SetVariable("show_additional_continue_info", state != eContinueState::PlayNow);
    return state;
}

}  // namespace Brim
