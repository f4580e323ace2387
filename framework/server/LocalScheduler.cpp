/*
 * Holds timed jobs in a sorted list, so that a frame has only the front one to check. AddJob keeps
 * the order and Update relies on it.
 */
#include "framework/server/LocalScheduler.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"

namespace KW::Server {

ENGINE_REGISTER(LocalScheduler);

void LocalScheduler::AddJob(std::string id, Engine::Value data, double ts, JobCallback callback) {
    RemoveJob(id);
    // Jobs with equal times run in the order they were added.
    const auto place = std::ranges::upper_bound(m_jobs, ts, {}, &Job::m_ts);
    m_jobs.insert(place, {std::move(id), ts, std::move(callback), std::move(data)});
}

void LocalScheduler::RemoveJob(std::string_view id) {
    std::erase_if(m_jobs, [id](const Job& job) { return job.m_id == id; });
}

void LocalScheduler::Update() {
    if (m_jobs.empty() || !SyncedTime::Instance() || !SyncedTime::IsSynced()) return;
    if (SyncedTime::GetCurrentTimeInSeconds() <= m_jobs.front().m_ts) return;

    // Taken off the list first, so the routine may add or remove jobs freely.
    const Job job = std::move(m_jobs.front());
    m_jobs.erase(m_jobs.begin());
    if (job.m_callback.m_owner) StartRoutine(job.m_callback.m_makeRoutine(job.m_id, job.m_data));
}

}  // namespace KW::Server
