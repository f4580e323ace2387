#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The format of the programs' tasks. Only the server uses them: the client is sent the tasks that result.
class PeriodicTaskParams : public KW::GameParams<PeriodicTaskParams> {
public:
    struct TaskDefinition {
        void Serialise(KW::DictSerialiser& s);

        std::string m_type;
        int m_target = 0;
        int m_minPlayerLevel = 0;
        int m_maxPlayerLevel = 0;
        std::string m_id;
        int m_activateDay = 0;  ///< Of the program, counted from 0.
        int m_durationDays = std::numeric_limits<int>::max();
        RewardsDefinition m_reward;
    };

    struct SeasonalProgramTasks {
        void Serialise(KW::DictSerialiser& s);

        std::string m_programId;
        std::vector<TaskDefinition> m_scheduledTasks;
        std::vector<TaskDefinition> m_dailyTasks;
    };

    PeriodicTaskParams() : GameParams("periodic_tasks") {}

    /// The client neither loads the entry nor asks for it.
    bool IsEnabled() const override { return false; }
    /// Writes only.
    void Serialise(KW::DictSerialiser& s) override;

    std::vector<SeasonalProgramTasks> m_seasonalProgramTasks;
};

}  // namespace Brim
