/*
 * Holds the settings of the coming match in one shared object and fills them in for each way of
 * starting one. The Init methods of the campaign, tutorial, league and stadium modes work out what
 * is special to them and hand over to an InitMatch overload. The shorter overload clears players,
 * difficulty, stadium, mods and camera, then announces the match. Serialise carries a whole setup
 * instead, beginning from defaults and ending with the script and pre-match events that follow
 * from the mods. UseConfig ties MinCatchTime to the chosen config.
 */
#include "game/matchsetup/InGameModeSetup.h"

#include "framework/core/Debug.h"
#include "game/config/match/GameplayParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

using eModType = GameplayMods::eModType;

Engine::Global<InGameModeSetup> g_current;

// Gives a text key, not a finished name, so HomeName and AwayName may hold either: a league match
// passes the names themselves.
std::string ShortNameKey(BrimStructure::eTeam team) { return Engine::Format("TEXT_Short_{0}", team); }

int DefaultLineupPower() { return PlayerData::GetTeamData()->GetLineupPower(PlayerTeamData::DEFAULT_TEAM_ID); }

// Goes through an int so that the team is stored as its number. The copy back is what makes
// reading work; on writing it changes nothing.
void SerialiseAsNumber(KW::DictSerialiser& serialiser, std::string_view id, BrimStructure::eTeam& team) {
    int value = static_cast<int>(team);
    serialiser.Serialise(id, value);
    team = static_cast<BrimStructure::eTeam>(value);
}

}  // namespace

void InGameModeSetup::StadiumSetup::SetDefaults() {
    m_scene = StadiumParams::Instance()->m_defaultScene;
    m_customisation = StadiumParams::Instance()->m_defaultCustomisation.m_dictionary;
    m_modularIndices.clear();
}

void InGameModeSetup::StadiumSetup::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("scene", m_scene);
    serialiser.Serialise("customisation", m_customisation);
    serialiser.Serialise("modular_indices", m_modularIndices);
}

InGameModeSetup& InGameModeSetup::Current() { return *g_current; }

void InGameModeSetup::InitMatch(eGameMode mode, eTeam homeTeam, eTeam awayTeam, std::string homeName,
                                std::string awayName, int homePower, int awayPower, bool isPlayerHomeTeam) {
    // The sides, powers and script are set before the shorter overload runs, because that one
    // raises matchJoining and its listeners should find them in place.
    SetSides(homeTeam, awayTeam, std::move(homeName), std::move(awayName), isPlayerHomeTeam);
    HomePower = homePower;
    AwayPower = awayPower;
    ShowAvatars = false;
    GameScriptId = DEFAULT_SCRIPT_ID;
    InitMatch(mode);
}

void InGameModeSetup::InitMatch(eGameMode mode, std::vector<std::string> screenComponents) {
    Mode = mode;
    PlayerTeam()->ClearPlayers();
    OpponentTeam()->ClearPlayers();
    m_allocatedPlayers.clear();
    m_screenData.Clear();
    m_screenComponents = std::move(screenComponents);

    SetDefaultDifficulty();
    // The config is already assigned by the call above; passing it through UseConfig brings
    // MinCatchTime in line with it.
    UseConfig(GameplayConfig);
    m_stadiumSetup.SetDefaults();
    // Wipes the mods, so those for this match have to be filled in after InitMatch.
    m_gameplayMods.SetDefaults();
    m_cameraSetup = {};
    // Ends an earlier override, so OverrideKits has an effect only when it is called after this.
    AreKitsOverridden = false;
    HasOpponentTimedOut = false;
    RandomiseDefenceAssignment = SafetyEnabled = true;
    m_logPlayDetails = SendCompressedMatchLog = SendPointHistoryLog = false;

    // Raised last, when the reset is complete, so that listeners do not see values from the match
    // before.
    ClientLink::Get().matchJoining.Raise();
}

void InGameModeSetup::InitTutorialMatch(eTeam homeTeam, eTeam awayTeam, bool playerIsHomeTeam) {
    InitMatch(eGameMode::TUTORIAL, homeTeam, awayTeam, ShortNameKey(homeTeam), ShortNameKey(awayTeam), 0, 0,
              playerIsHomeTeam);
}

void InGameModeSetup::InitCampaignMatch(eTeam homeTeam, eTeam awayTeam) {
    const bool isHome = static_cast<int>(homeTeam) == PlayerData::GetCampaignData()->PlayerTeam();
    const int power = DefaultLineupPower();
    // Only the player's side gets a power here. With a lineup of 80 and the player away, home is 0
    // and away is 80.
    InitMatch(eGameMode::CAMPAIGN, homeTeam, awayTeam, ShortNameKey(homeTeam), ShortNameKey(awayTeam),
              isHome ? power : 0, isHome ? 0 : power, isHome);
}

void InGameModeSetup::InitTieredLeagueMatch(const std::string& opponentId, const std::string& opponentName,
                                            eTeam opponentTeam, int opponentPower, int points) {
    EventOpponentId = opponentId;
    TieredLeaguePoints = points;
    // The player is always the home side in this mode, which through SetSides also means that he
    // does not choose the coin toss.
    InitMatch(eGameMode::TIERED_LEAGUE, PlayerData::GetTeamData()->PlayerTeam, opponentTeam,
              PlayerData::Instance()->PlayerName(), opponentName, DefaultLineupPower(), opponentPower, true);
}

void InGameModeSetup::InitStadiumMatch(const std::string& stadiumId, const std::string& opponentId) {
    StadiumId = stadiumId;
    EventOpponentId = opponentId;
    const auto stadium = PlayerData::GetStadiumsModeData()->GetStadiumData(stadiumId);
    if (!stadium) KW::Debug::LogError("Stadium data not found for " + stadiumId);
    // Three wins and two losses give 5. The -1 keeps missing data apart from a stadium not yet
    // played, and the match is still set up.
    StadiumMatchesComplete = stadium ? stadium->Wins + stadium->Losses : -1;
    // This overload leaves teams, names and powers as they are, so they have to be set separately.
    InitMatch(eGameMode::STADIUMS_MODE);
}

void InGameModeSetup::InitTestMatch(const std::string& scriptId) {
    GameplayConfig = GameplayParams::Instance()->GetConfig("test");
    GameScriptId = scriptId.empty() ? DEFAULT_SCRIPT_ID : scriptId;
}

// Does not pass through InitMatch: the mode, the mods and the allocated players stay as they were,
// and matchJoining is not raised.
void InGameModeSetup::DebugSetup(const std::string& stadiumScene, const std::vector<int>& modularIndices) {
    TargetOpponentScore = 12;
    DebugSetTeams(eTeam::beacons, eTeam::anvils);
    PlayerChoosesCoinToss = true;
    SetDefaultDifficulty();
    UseConfig(GameplayConfig);
    m_stadiumSetup.SetDefaults();
    // Set after the defaults, which would otherwise overwrite the scene and clear the indices.
    m_stadiumSetup.m_scene = stadiumScene;
    m_stadiumSetup.m_modularIndices = modularIndices;
    m_cameraSetup = {};
}

void InGameModeSetup::DebugSetTeams(eTeam player, eTeam opponent) {
    HomeTeam = player;
    AwayTeam = opponent;
    IsPlayerHomeTeam = true;
}

void InGameModeSetup::OverrideKits(TeamParams::eKitType playerKit, TeamParams::eKitType opponentKit) {
    OverridePlayerKit = playerKit;
    OverrideOpponentKit = opponentKit;
    AreKitsOverridden = true;
}

void InGameModeSetup::SetDefaultDifficulty() {
    m_coverDifficulties = {0, 1, 1, 1, 1};
    EnableQbRun = true;
    m_difficulty.SetDefaults();
    // Leaves MinCatchTime alone, so a call to UseConfig has to follow, as it does in each method
    // here that calls this.
    GameplayConfig = GameplayParams::Instance()->GetDefaultConfig();
}

// Rebuilds the list from nothing, so it can be called again after a change. An intro event, two
// messages and the PvP screen give Intro, PreMatchDialog twice and PvpDialog, in that order.
void InGameModeSetup::SetPreMatchEvents() {
    PreMatchEvents.clear();
    if (!m_cameraSetup.m_introEvent.empty()) PreMatchEvents.push_back(ePreMatchEvent::Intro);
    const size_t numMessages = m_gameplayMods.ValuesOf(eModType::ingame_intro_message).size();
    PreMatchEvents.insert(PreMatchEvents.end(), numMessages, ePreMatchEvent::PreMatchDialog);
    if (UsePvpUI() && Mode != eGameMode::STADIUMS_MODE) PreMatchEvents.push_back(ePreMatchEvent::PvpDialog);
}

void InGameModeSetup::Serialise(KW::DictSerialiser& serialiser) {
    // The defaults go in before the data is read, so that settings it leaves out do not come from
    // the previous match.
    SetDefaultDifficulty();
    m_stadiumSetup.SetDefaults();
    m_cameraSetup = {};
    GameScriptId = DEFAULT_SCRIPT_ID;
    IsPvp = false;

    serialiser.Serialise("target_score", TargetOpponentScore);
    serialiser.Serialise("mode", Mode);
    SerialiseAsNumber(serialiser, "home_team", HomeTeam);
    SerialiseAsNumber(serialiser, "away_team", AwayTeam);

    std::string configId;
    serialiser.Serialise("gameplay_config", configId);
    // An empty id keeps the default config chosen at the top. Both cases go through UseConfig, so
    // MinCatchTime follows.
    UseConfig(configId.empty() ? GameplayConfig : GameplayParams::Instance()->GetConfig(configId));

    serialiser.Serialise("difficulty", m_difficulty);
    serialiser.Serialise("enable_qb_run", EnableQbRun);
    serialiser.Serialise("stadium", m_stadiumSetup);
    serialiser.Serialise("camera", m_cameraSetup);
    serialiser.Serialise("game_script", GameScriptId);
    serialiser.Serialise("gameplay_mods", m_gameplayMods);
    serialiser.Serialise("event_def_id", m_eventDefId);
    serialiser.Serialise("num_matches_played", m_numMatchesPlayed);
    serialiser.Serialise("log_play_details", m_logPlayDetails);
    serialiser.Serialise("send_clm", SendCompressedMatchLog);
    serialiser.Serialise("send_point_history", SendPointHistoryLog);
    serialiser.Serialise("screen_data", m_screenData);
    serialiser.Serialise("screen_components", m_screenComponents);
    serialiser.Serialise("is_pvp", IsPvp);

    const std::vector<std::string> scripts = m_gameplayMods.ValuesOf(eModType::script_name);
    // A script named by a mod overrides the one read from "game_script", and the last such mod
    // wins. The mods must therefore be read before this.
    if (!scripts.empty()) GameScriptId = scripts.back();
    // Comes at the end because it looks at the camera, the mods and the mode that have just been
    // read.
    SetPreMatchEvents();
}

void InGameModeSetup::SetSides(eTeam homeTeam, eTeam awayTeam, std::string homeName, std::string awayName,
                               bool isPlayerHomeTeam) {
    HomeTeam = homeTeam;
    AwayTeam = awayTeam;
    HomeName = std::move(homeName);
    AwayName = std::move(awayName);
    IsPlayerHomeTeam = isPlayerHomeTeam;
    // The choice goes to the player only when he is the away side.
    PlayerChoosesCoinToss = !isPlayerHomeTeam;
}

// The config must not be null, as it is read at once. It may be GameplayConfig itself, in which
// case only MinCatchTime changes.
void InGameModeSetup::UseConfig(const Engine::Ref<GameplayConfiguration>& config) {
    GameplayConfig = config;
    MinCatchTime = config->m_catchSettings.m_minCatchTime;
}

}  // namespace Brim
