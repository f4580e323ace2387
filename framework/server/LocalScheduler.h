#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Server {

/// Starts named jobs once the synced clock has passed their times: one a frame, and none while it is not synced.
class LocalScheduler : public SingletonComponent<LocalScheduler> {
public:
    /// A routine of some object, taking the job's id and data or nothing: `{this, &Packs::Refresh}`. The job is skipped
    /// when that object has gone.
    class JobCallback {
    public:
        template <class Owner, class Method>
        JobCallback(Owner* owner, Method method)
            : m_owner(owner), m_makeRoutine([owner, method](const std::string& id, const Engine::Value& data) {
                  if constexpr (std::is_invocable_v<Method, Owner*>)
                      return (owner->*method)();
                  else
                      return (owner->*method)(id, data);
              }) {}

    private:
        friend class LocalScheduler;

        Engine::Handle<Engine::Object> m_owner;
        std::function<Engine::Routine(const std::string&, const Engine::Value&)> m_makeRoutine;
    };

    /// Replaces the job of the same id, if there is one.
    void AddJob(std::string id, Engine::Value data, double ts, JobCallback callback);
    void RemoveJob(std::string_view id);
    void Clear() { m_jobs.clear(); }

private:
    struct Job {
        std::string m_id;
        double m_ts;
        JobCallback m_callback;
        Engine::Value m_data;
    };

    void Update() override;

    std::vector<Job> m_jobs;  ///< Earliest first.
};

}  // namespace KW::Server
