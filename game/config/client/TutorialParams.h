#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/programs/RewardRoad.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/progress/PlayerTutorial.h"

namespace Brim {

/// The settings of the scripted lessons, and the tasks and rewards for new players.
class TutorialParams : public KW::GameParams<TutorialParams> {
public:
    using eLesson = PlayerTutorial::eLesson;

    /// The situation that a lesson's match starts from.
    struct MatchSettings {
        void Serialise(KW::DictSerialiser& s);

        bool m_startWithKickoff = true;
        int m_quarter = 0;  ///< Counted from 0.
        int m_playerScore = 0;
        int m_opponentScore = 0;
    };

    struct CatchLessonSettings {
        void Serialise(KW::DictSerialiser& s);

        bool m_newCatchTutorial = false;  ///< The lesson in three phases, rather than the older single one.
        bool m_showControlSelection = true;
        bool m_showControlSelectionSecondPhase = true;
        bool m_showControlSelectionThirdPhase = true;
        bool m_showDetailsOnStart = false;
        bool m_phase1ShowHelpButton = false;
        bool m_phase2ShowHelpButton = false;
        bool m_phase3ShowHelpButton = false;
        int m_leadingFailsToShowDetails = 3;  ///< This and the next: 0 is never.
        int m_phase2FailsToShowDetails = 0;
        float m_catchForceBlockRange = 2.3f;
        float m_qbSlowmoDuration = 3;
    };

    /// How the events lesson picks its event.
    struct EventFTUETweaks {
        void Serialise(KW::DictSerialiser& s);

        bool m_useFFUEPriority = true;
        bool m_onlyAllowPrimaryProgramPriorities = true;
        bool m_usePrimaryProgramFirst = true;
        bool m_useFirstComeFirstServed = true;
        int m_maxPriority = 1000;
        bool m_allowLeadupEvents = true;
        bool m_showUnlockIfEnteredEvent = true;
    };

    struct LevelTweaks {
        void Serialise(KW::DictSerialiser& s);

        int m_rewardNodeTutorialMaxLevel = 2;
    };

    struct LoggingTweaks {
        void Serialise(KW::DictSerialiser& s);

        bool m_triggerCollectPacksCallbackError = true;
    };

    /// A task for new players.
    struct FtueTaskData {
        void Serialise(KW::DictSerialiser& s);

        std::string m_id;  ///< Matched with the player's progress.
        std::string m_taskType;
        RewardsDefinition m_reward;
        int m_target = 0;
        std::string m_mode;
        int m_pointsValue = 0;
        double m_expireTs = -1;  ///< -1 is never.
        bool m_priority = false;
        bool m_requireLiveHubUnlock = false;
    };

    TutorialParams() : GameParams("tutorial") {}

    /// Reading stops, with a throw, at a lesson's name that it does not know.
    void Serialise(KW::DictSerialiser& s) override;

    MatchSettings m_crownmatchSettings;
    CatchLessonSettings m_catchLesson;
    float m_secondsToShowSprintTutorial = 20;
    float m_sprintTimeToRegister = 0.75f;  ///< Seconds that a sprint must last to count.
    int m_sprintsToDisableTutorial = 3;
    int m_minLevelToEnableSprintTutorial = -1;
    bool m_explainSlowmo = true;
    bool m_controlsAreOnActiveSide = true;
    int m_outlineWidth = 5;
    std::vector<std::string> m_crownmatchPlayerIds;
    int m_ftueVersion = 4;
    std::vector<eLesson> m_gameHubScreenTutorialPriorityOrder{
        eLesson::GuildsUnlock, eLesson::QuickTradeMarketplaceHighlight, eLesson::SynergyIntroduction,
        eLesson::CollectRewardedPacksRepeatable};
    EventFTUETweaks m_eventFTUE;
    bool m_multiProgramHubTutorialEnabled = false;
    LevelTweaks m_levelTweaks;
    LoggingTweaks m_loggingTweaks;
    std::vector<FtueTaskData> m_ftueTaskData;
    RewardRoad m_ftueRewardRoad;
    int m_newPlayerLevel = 0;  ///< The new-player pass shows below this level.
    int m_newPlayerStadiumCompleted = 0;
    int m_newPlayerStadiumUnlocked = 2;
    std::string newPlayerFtueTaskCompleted;
    bool m_ftuePassShowCollectFirst = true;
    bool m_forceExitAfterCollectCrate = true;
    bool m_showPopupBeforeFtuePass = true;
};

}  // namespace Brim
