/*
 * Writes out the tasks of the seasonal programs for the server, program by program, each with its
 * list of scheduled tasks and its list of daily ones.
 */
#include "game/config/programs/PeriodicTaskParams.h"

#include "framework/core/Assert.h"

namespace Brim {

KW_REGISTER_PARAMS(PeriodicTaskParams);

void PeriodicTaskParams::TaskDefinition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_type);
    s.Serialise("target", m_target);
    s.Serialise("min_player_level", m_minPlayerLevel);
    s.Serialise("max_player_level", m_maxPlayerLevel);
    s.Serialise("reward", m_reward);
    s.Serialise("id", m_id);
    s.Serialise("activate_day", m_activateDay);
    s.Serialise("duration_days", m_durationDays);
}

void PeriodicTaskParams::SeasonalProgramTasks::Serialise(KW::DictSerialiser& s) {
    s.Serialise("program_id", m_programId);
    s.Serialise("scheduled_tasks", m_scheduledTasks);
    s.Serialise("daily_tasks", m_dailyTasks);
}

void PeriodicTaskParams::Serialise(KW::DictSerialiser& s) {
    // The assertion reports an attempt to read, and the separate test after it leaves the list as
    // it was even if the assertion returns.
    KW::Assert::Test(s.IsWriting(), "Cant read PeriodicTaskParams. Server only!");
    if (s.IsWriting()) s.SerialiseAsDict("programs", "program_id", m_seasonalProgramTasks);
}

}  // namespace Brim
