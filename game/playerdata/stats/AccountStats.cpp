#include "game/playerdata/stats/AccountStats.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {

using Engine::Ref;
using KW::Server::ServerTransactionController;

AccountStats::AccountStats() {
    ServerTransactionController::RegisterClientCommand("setPlayerStats", {this, &AccountStats::SetPlayerStats});
    RegisterTaskUpdate("updateProgramTask", m_programTasks);
    RegisterTaskUpdate("updateFtueTask", m_ftueTasks);

    const bool showsLinking = ClientTweakParams::Instance()->m_showOrvaneAccountLinkedAchievement;
    for (const eAchievementType type : Engine::EnumValues<eAchievementType>()) {
        if (type == eAchievementType::NUM || (type == eAchievementType::orvane_account_linked && !showsLinking))
            continue;
        m_achievements.push_back(Engine::Make<Achievement>(type));
    }
}

void AccountStats::RegisterTaskUpdate(std::string_view command, const Ref<PeriodicTasks::TaskList>& list) {
    const auto update = [list](const std::string& json, const Ref<KW::Server::TransactionLogic>&) {
        KW::DictReader reader(json);
        list->UpdateTask(reader);
    };
    ServerTransactionController::RegisterClientCommand(command, {this, update});
}

Ref<Achievement> AccountStats::GetAchievement(eAchievementType id) const {
    return KW::ListExtensions::FirstOrDefault(m_achievements, &Achievement::GetAchievementType, id);
}

int AccountStats::GetNumCompletedAchievements() const {
    return static_cast<int>(std::ranges::count_if(m_achievements, &Achievement::IsComplete));
}

bool AccountStats::AllAchievementsComplete() const {
    return std::ranges::none_of(m_achievements, &Achievement::IsActive);
}

void AccountStats::SetLastCollectedAchievement(eAchievementType type) {
    LastRecordedAchievementCollected = type;
    LastRecordedAchievementLevel = GetAchievement(type)->Level();
    LastRecordedAchievementCollectedTS = KW::SyncedTime::GetCurrentTimeInSeconds();
}

void AccountStats::CompleteAchievement(eAchievementType id) {
    const Ref<Achievement> achievement = GetAchievement(id);
    achievement->SetLevel(achievement->Level() + 1);
    m_onAchievementUpdated.Raise();
}

void AccountStats::OnTaskCompleted(const Ref<PeriodicTasks::TaskList>& list, const Ref<PeriodicTasks::Task>& task) {
    task->SetCollected();
    m_periodicTaskCompleted.Raise(list, task);
}

void AccountStats::SetPlayerStats(const std::string& json) {
    KW::DictReader reader(json);
    Serialise(reader);
    reader.Serialise("achievements", AchievementLevels);
    if (reader.HasKey("achievements") || !AchievementLevels.empty()) UpdateLevels();
    for (const auto& list : {m_programTasks, m_ftueTasks}) {
        if (!reader.HasKey(list->Id())) continue;
        KW::DictReader tasks(reader.GetHashtable(list->Id()));
        list->Serialise(tasks);
    }
}

void AccountStats::UpdateLevels() {
    for (const Ref<Achievement>& achievement : m_achievements) {
        const auto served = AchievementLevels.find(Engine::EnumName(achievement->GetAchievementType()));
        achievement->SetLevel(served == AchievementLevels.end() ? achievement->Level() : served->second);
    }
}

}  // namespace Brim
