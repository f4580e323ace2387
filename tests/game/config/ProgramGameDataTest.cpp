#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/config/programs/AchievementParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using ProgramGameData = GameDataTest;

void ExpectRising(const RewardRoad& road) {
    EXPECT_GT(road.Count(), 0);
    for (int index = 1; index < road.Count(); ++index)
        EXPECT_GT(road.GetReward(index)->m_points, road.GetReward(index - 1)->m_points);
}

void ExpectText(const std::string& key) { EXPECT_TRUE(KW::Frontend::Localization::Exists(key)) << key; }

TEST_F(ProgramGameData, RoadsRiseAndEveryTextExists) {
    Spawn<KW::Frontend::LocalizationInit>();
    for (const auto& program : SeasonalProgramsParams::Instance()->m_programs) {
        ExpectText("TEXT_ProgramName_" + program->m_id);
        ExpectRising(program->m_rewardRoad);
        ExpectRising(program->m_premiumRewardRoad);
    }
    ExpectRising(TutorialParams::Instance()->m_ftueRewardRoad);
    for (const auto& task : TutorialParams::Instance()->m_ftueTaskData)
        ExpectText("TEXT_TaskDescription_" + task.m_taskType);
    for (const auto& role : ClanParams::Instance()->m_clanRoles) ExpectText(role.m_roleName);
    for (const eAchievementType type : Engine::EnumValues<eAchievementType>()) {
        if (type == eAchievementType::NUM) continue;
        ExpectText("TEXT_" + AchievementParams::Instance()->GetAchievementDefinition(type).m_description);
    }
}

}  // namespace
}  // namespace Tests
