/*
 * Keeps the list of programs that the server sends and asks for a new one when a running program
 * ends. Each setSecondaryPrograms replaces the data, books a job for the earliest end still ahead
 * and then tells listeners. The job requests the next rounds, and the answering command books the
 * job after that, which keeps the cycle going.
 */
#include "game/playerdata/programs/PlayerSecondaryProgramData.h"

#include <cmath>
#include <limits>

#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

namespace {

// One name for both booking and removal, so that RemoveJob finds what AddJob booked.
constexpr const char* kNextRoundJob = "secondary_programs:next_round";
/// The server is asked a moment after a round's end, so that its clock has passed the end too.
constexpr double kServerClockMargin = 2;

}  // namespace

void PlayerSecondaryProgramData::Program::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("priority", m_priority);
    s.Serialise("start_ts", m_startTs);
    s.Serialise("finish_ts", m_finishTs);
}

Engine::Ref<SeasonalProgramsParams::SecondaryProgramDefinition> PlayerSecondaryProgramData::Program::GetDefinition()
    const {
    return SeasonalProgramsParams::Instance()->GetSecondaryProgramDefinition(m_id);
}

std::string PlayerSecondaryProgramData::Program::GetSkinImageFilename(const std::string& skinId,
                                                                      const std::string& defaultFilename) const {
    // Shares the seasonal programs' lookup, passing this program's own id and start.
    return PlayerSeasonalProgramData::GetSkinImageFilename(m_id, m_startTs, skinId, defaultFilename);
}

PlayerSecondaryProgramData::PlayerSecondaryProgramData() {
    KW::Server::ServerTransactionController::RegisterClientCommand(
        "setSecondaryPrograms", {this, &PlayerSecondaryProgramData::SetSecondaryPrograms});
}

void PlayerSecondaryProgramData::SetSecondaryPrograms(const std::string& json) {
    KW::DictReader(json).Serialise("programs", m_programs);
    ScheduleNextRound();
    UpdatedEvents.Raise();
}

void PlayerSecondaryProgramData::ScheduleNextRound() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Infinity stands for "no end ahead". With the clock at 100 and ends at 90, 150 and 300, the
    // 90 is skipped as past, 150 is chosen and the job is booked for 152.
    double firstFinish = std::numeric_limits<double>::infinity();
    for (const auto& program : m_programs)
        if (program->m_finishTs > now) firstFinish = std::min(firstFinish, program->m_finishTs);
    // When every program has ended, or there are none, a job booked for an earlier list must not
    // remain.
    if (std::isinf(firstFinish)) return KW::Server::LocalScheduler::Instance()->RemoveJob(kNextRoundJob);
    KW::Server::LocalScheduler::Instance()->AddJob(kNextRoundJob, {}, firstFinish + kServerClockMargin,
                                                   {this, &PlayerSecondaryProgramData::FetchNextRound});
}

Engine::Routine PlayerSecondaryProgramData::FetchNextRound() {
    using Request = KW::Server::GenericServerTransactionLogic;
    co_await ClientLink::WaitForFrontend();
    // A program's events end with its round: they come first, so that the programs' panels count the new ones.
    PlayerData::GetEventsData()->FetchEvents();
    // No callback is given, because m_programs is filled only by the setSecondaryPrograms command,
    // which also books the next job.
    Engine::Make<Request>("getSecondaryPrograms", Request::ORDER_DEPENDENT)->Submit({});
}

}  // namespace Brim
