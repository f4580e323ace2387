#pragma once

#include "game/config/programs/AchievementParams.h"
#include "game/playerdata/requests/StatusLogic.h"
#include "game/playerdata/stats/PeriodicTasks.h"

namespace Brim {

/// Collects the current target of an achievement that the player has. If its first reward is a resource, making the
/// request already credits that.
class CollectAchievementLogic : public KW::Server::NoStatusLogic {
public:
    explicit CollectAchievementLogic(eAchievementType achievementType, bool isTutorial = false);
    std::string GetHandlerID() const override { return "collectAchievement"; }
    bool IsTutorial() const { return m_isTutorial; }

private:
    void Apply() override;

    eAchievementType m_id;
    bool m_isTutorial;  ///< Whether the tutorial's goals were on when it was sent; the server is not told.
};

/// The task counts as collected at once. The server may refuse it, for one that has expired or was collected on
/// another device.
class CollectTaskLogic : public KW::Server::NoStatusLogic {
public:
    CollectTaskLogic(Engine::Ref<PeriodicTasks::TaskList> list, Engine::Ref<PeriodicTasks::Task> task);
    std::string GetHandlerID() const override { return "collectTask"; }
    /// A reply whose status is other than "SUCCESS".
    bool WasRefused() const { return !m_status.empty() && m_status != "SUCCESS"; }

private:
    void Apply() override;
    bool HandleResponse(const std::string& json) override;

    std::string m_status;

    Engine::Ref<PeriodicTasks::TaskList> m_list;
    Engine::Ref<PeriodicTasks::Task> m_task;
};

}  // namespace Brim
