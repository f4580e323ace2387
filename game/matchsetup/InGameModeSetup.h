#pragma once

#include <tsl/ordered_map.h>

#include <map>
#include <string>
#include <vector>

#include "game/config/cards/TeamParams.h"
#include "game/config/match/StadiumParams.h"
#include "game/config/match/Stat.h"
#include "game/matchsetup/GameplayMods.h"
#include "game/matchsetup/MatchEnums.h"
#include "game/matchsetup/difficulty/MatchDifficulty.h"
#include "game/matchsetup/teams/TeamData.h"

namespace Brim {

class DefensivePlay;
class GameplayConfiguration;
class OffensivePlay;

/// Describes the next match. A mode's screen prepares it with one of the Init functions, the server's reply fills it
/// in through Serialise ("setInGameMode") and SerialiseTeams ("setInGameTeams"), and the match reads it.
class InGameModeSetup {
public:
    using eTeam = BrimStructure::eTeam;
    using eGameMode = Brim::eGameMode;
    using eDifficultyMode = Brim::eDifficultyMode;
    using ePreMatchEvent = Brim::ePreMatchEvent;
    using CameraSetup = StadiumParams::CameraSetup;
    using Difficulty = MatchDifficulty;
    using GameplayMods = Brim::GameplayMods;
    using TeamData = Brim::TeamData;

    struct StadiumSetup {
        void SetDefaults();
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_scene;
        tsl::ordered_map<std::string, std::string> m_customisation;
        std::vector<int> m_modularIndices;  ///< The piece to load from each modular group.
    };

    /// A start that also fixes the first plays.
    struct TutorialInGameState : InGameState {
        Engine::Ref<OffensivePlay> m_offensivePlay;
        Engine::Ref<DefensivePlay> m_defensivePlay;
    };

    static constexpr const char* DEFAULT_SCRIPT_ID = "default";
    static constexpr int TEAM_SIZE = 21;
    static const std::vector<eRole> QBANDKICKER;
    static const std::vector<eRole> LINESMEN;
    static const std::vector<eRole> RECEIVERS;
    static const std::vector<eRole> LINEBACKERS;
    static const std::vector<eRole> OUTERBACKERS;
    static const std::vector<std::vector<eRole>> ROLES_GROUPS;

    /// The one setup of the process, which every match reuses.
    static InGameModeSetup& Current();

    // Preparing a match.
    void InitMatch(eGameMode mode, eTeam homeTeam, eTeam awayTeam, std::string homeName, std::string awayName,
                   int homePower, int awayPower, bool isPlayerHomeTeam);
    /// Leaves the clubs, names, powers and rules script for the server to set.
    void InitMatch(eGameMode mode, std::vector<std::string> screenComponents = {});
    void InitTutorialMatch(eTeam homeTeam, eTeam awayTeam, bool playerIsHomeTeam);
    void InitCampaignMatch(eTeam homeTeam, eTeam awayTeam);
    void InitTieredLeagueMatch(const std::string& opponentId, const std::string& opponentName, eTeam opponentTeam,
                               int opponentPower, int points);
    void InitStadiumMatch(const std::string& stadiumId, const std::string& opponentId);
    void InitTestMatch(const std::string& scriptId);
    void DebugSetup(const std::string& stadiumScene, const std::vector<int>& modularIndices);
    void DebugSetTeams(eTeam player, eTeam opponent);
    void OverrideKits(TeamParams::eKitType playerKit, TeamParams::eKitType opponentKit);
    /// Also goes back to the default configuration.
    void SetDefaultDifficulty();
    void SetPreMatchEvents();
    void Clear() { Mode = eGameMode::NONE; }

    // The server's commands. Both only read.
    void Serialise(KW::DictSerialiser& serialiser);
    void SerialiseTeams(KW::DictSerialiser& serialiser);

    // The sides, as the player sees them.
    Engine::Ref<TeamData> PlayerTeam() const { return PlayerTeamOverride ? PlayerTeamOverride : m_playerTeam; }
    Engine::Ref<TeamData> OpponentTeam() const { return OpponentTeamOverride ? OpponentTeamOverride : m_opponentTeam; }
    Engine::Ref<TeamData> Side(bool isPlayer) const { return isPlayer ? PlayerTeam() : OpponentTeam(); }
    eTeam PlayerTeamId() const { return IsPlayerHomeTeam ? HomeTeam : AwayTeam; }
    eTeam OpponentTeamId() const { return IsPlayerHomeTeam ? AwayTeam : HomeTeam; }
    const std::string& PlayerName() const { return IsPlayerHomeTeam ? HomeName : AwayName; }
    const std::string& OpponentName() const { return IsPlayerHomeTeam ? AwayName : HomeName; }
    const std::string& HomeAvatar() const { return IsPlayerHomeTeam ? PlayerAvatar : OpponentAvatar; }
    const std::string& AwayAvatar() const { return IsPlayerHomeTeam ? OpponentAvatar : PlayerAvatar; }
    bool UsePvpUI() const { return GameScriptId.starts_with("pvp"); }
    bool AreTeamsPopulated() const;

    // Making up players, for lessons and developer boots. `statLerp` runs from 0 to 1.
    void GenerateTeam(bool isPlayer, float statLerp, bool isShadow);
    /// Replaces the side's players of these roles.
    void GenerateTeam(const std::vector<eRole>& roles, bool isPlayer, int stars, float statLerp, bool isShadow);
    Engine::Ref<PlayerStats> GeneratePlayer(bool isPlayerTeam, eTeam team, eRole role, int stars, float statLerp,
                                            bool isShadowPlayer) const;
    Engine::Ref<PlayerStats> AddTutorialPlayer(bool isPlayerTeam, eRole role, int stars, float statLerp,
                                               const std::map<eStat, float>& statOverrides = {});

    /// The side's next free player of that role, or else of a role that can stand in for it. Empty when there is none.
    Engine::Ref<PlayerStats> AllocatePlayer(eRole role, bool isFriendly, bool tryOtherRoles);
    /// Frees the side's players for the next play, in which the opponent's may come in another order.
    void UnallocatePlayers(bool isFriendly);

    /// Numbers a player for the other side of a live match: ours from 1 up, theirs from -1 down, and 0 for nobody.
    int GetPlayerIndex(const Engine::Ref<PlayerStats>& player) const;
    /// `flip` is for a number that the other side gave.
    Engine::Ref<PlayerStats> GetPlayer(int index, bool flip) const;

    // Shortcuts to m_difficulty.
    bool EnableQBSlowMo() const { return m_difficulty.EnableQBSlowMo(); }
    float QbSlowmoDuration() const { return m_difficulty.m_qbSlowmoDuration; }
    void SetQbSlowmoDuration(float seconds) { m_difficulty.m_qbSlowmoDuration = seconds; }
    bool EnableInterceptions() const { return m_difficulty.m_enableInterceptions; }
    float MinFakeOutTime() const { return m_difficulty.m_minFakeOutTime; }
    float MaxFakeOutTime() const { return m_difficulty.m_maxFakeOutTime; }
    float MinJukeTime() const { return m_difficulty.m_minJukeTime; }
    float MaxJukeTime() const { return m_difficulty.m_maxJukeTime; }
    float MaxCoverSpeedTime() const { return m_difficulty.m_maxCoverSpeedTime; }
    float MoveToCatchRangeSq() const { return m_difficulty.MoveToCatchRangeSq(); }
    float RetreatRollBias() const { return m_difficulty.m_retreatRollBias; }
    float SimulationSpeedUpMultiplier() const { return m_difficulty.m_simulationSpeedUpMultiplier; }
    float RandomCoverSpeedScale() const { return m_difficulty.RandomCoverSpeedScale(); }
    float RandomOffenseSpeedScale() const { return m_difficulty.RandomOffenseSpeedScale(); }
    float RandomDefenseSpeedScale() const { return m_difficulty.RandomDefenseSpeedScale(); }
    float RandomBiasedDifficulty() const { return m_difficulty.RandomBiasedDifficulty(); }
    float RandomForcedFakeout() { return m_difficulty.RandomForcedFakeout(); }

    // What is being played for.
    eGameMode Mode = eGameMode::NONE;
    int TieredLeaguePoints = 0;
    std::string EventOpponentId;
    int EventOpponentDifficulty = 0;  ///< For analytics only.
    int QuickMatchNodeId = 0;
    std::string StadiumId;
    int StadiumMatchesComplete = 0;  ///< -1 for a stadium that the player's data lacks.
    std::string m_eventDefId;
    int m_numMatchesPlayed = 0;
    int TargetOpponentScore = 0;
    bool IsPvp = false;
    bool HasOpponentTimedOut = false;  ///< The live opponent never loaded, and the match goes on without.

    // Who plays.
    eTeam HomeTeam{};
    eTeam AwayTeam{};
    std::string HomeName;  ///< A player's name or a text key.
    std::string AwayName;
    int HomePower = 0;
    int AwayPower = 0;
    bool IsPlayerHomeTeam = false;
    bool PlayerChoosesCoinToss = false;
    Engine::Ref<TeamData> PlayerTeamOverride;  ///< While set, it takes the side's place in everything.
    Engine::Ref<TeamData> OpponentTeamOverride;

    // How it is played.
    Engine::Ref<GameplayConfiguration> GameplayConfig;  ///< Empty until a match has been prepared.
    std::string GameScriptId;
    GameplayMods m_gameplayMods;
    Difficulty m_difficulty;
    std::vector<float> m_coverDifficulties{0, 1, 1, 1, 1};     ///< By receiver, for the current play.
    eDifficultyMode m_difficultyMode = eDifficultyMode::None;  ///< For the current play.
    TutorialInGameState TutorialState;
    bool RandomiseDefenceAssignment = true;
    bool SafetyEnabled = true;
    bool EnableQbRun = true;
    float MinCatchTime = 0;  ///< Seconds after the snap.

    // How it looks.
    StadiumSetup m_stadiumSetup;
    CameraSetup m_cameraSetup;
    std::vector<ePreMatchEvent> PreMatchEvents;
    Engine::Dictionary m_screenData;  ///< For the pre-match screens, like the components.
    std::vector<std::string> m_screenComponents;
    bool ShowAvatars = false;
    std::string PlayerAvatar;
    std::string OpponentAvatar;
    bool AreKitsOverridden = false;
    TeamParams::eKitType OverridePlayerKit = TeamParams::eKitType::home;
    TeamParams::eKitType OverrideOpponentKit = TeamParams::eKitType::home;
    bool UnidentifiablePlayers = false;

    // What is reported afterwards.
    bool m_logPlayDetails = false;
    bool SendCompressedMatchLog = false;
    bool SendPointHistoryLog = false;

private:
    void SetSides(eTeam homeTeam, eTeam awayTeam, std::string homeName, std::string awayName, bool isPlayerHomeTeam);
    void UseConfig(const Engine::Ref<GameplayConfiguration>& config);
    void ReadSide(KW::DictSerialiser& serialiser, bool isPlayerTeam);
    eTeam ClubOf(bool isPlayer) const { return isPlayer ? PlayerTeamId() : OpponentTeamId(); }
    Engine::Ref<PlayerStats> TakeFreePlayer(eRole role, bool isFriendly);

    Engine::Ref<TeamData> m_playerTeam = Engine::Make<TeamData>();
    Engine::Ref<TeamData> m_opponentTeam = Engine::Make<TeamData>();
    std::vector<Engine::Ref<PlayerStats>> m_allocatedPlayers;
};

}  // namespace Brim
