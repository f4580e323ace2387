#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Server {

/// Requests that the server has asked to be sent at given times. They go one a frame, while the player is signed in.
class ServerScheduledTransactions : public SingletonComponent<ServerScheduledTransactions> {
public:
    struct ScheduledTransaction {
        std::string m_id;
        double m_ts = 0;  ///< On the synced clock.
        std::string m_actionId;
        Engine::Dictionary m_data;
        int m_properties = 0;
    };

    void Clear() { m_scheduledTransactions.clear(); }
    /// Earliest first.
    const std::vector<ScheduledTransaction>& GetScheduled() const { return m_scheduledTransactions; }

private:
    void Start() override;
    void Update() override;
    Engine::Routine RegisterClientCommands();
    void OnSet(const std::string& json);
    void OnDelete(const std::string& json);
    void OnDeleteAllStartingWith(const std::string& json);

    std::vector<ScheduledTransaction> m_scheduledTransactions;  ///< Earliest first.
};

}  // namespace KW::Server
