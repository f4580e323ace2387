#include "game/config/modes/CampaignParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialManager.h"

#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;

/// A player who has yet to be shown the way into a campaign match.
class FirstStepsLessons : public ClientTest {
protected:
    FirstStepsLessons() : ClientTest({{"lessons_to_teach", List{"StartCampaignMatch"}}}) {}
    ~FirstStepsLessons() override { CampaignParams::Instance()->m_enableQuickMatch = m_quickMatch; }

    const bool m_quickMatch = CampaignParams::Instance()->m_enableQuickMatch;
};

// Where the solo mode on offer is quick match, the campaign lesson has nothing to show: it leaves at once, stays to be
// done for when the campaign is back, and hands over to no other lesson.
TEST_F(FirstStepsLessons, TheCampaignLessonLeavesUndoneWhileQuickMatchIsOnOffer) {
    CampaignParams::Instance()->m_enableQuickMatch = true;
    const std::string screen = TopScreen();
    TutorialManager& lessons = *TutorialManager::Instance();
    lessons.StartLesson(eLesson::StartCampaignMatch, true);
    Step();
    EXPECT_EQ(lessons.CurrentLesson(), eLesson::None);
    StepSeconds(1);
    EXPECT_FALSE(lessons.IsActive());
    EXPECT_FALSE(PlayerData::GetTutorial()->IsLessonDone(eLesson::StartCampaignMatch));
    EXPECT_EQ(TopScreen(), screen);
}

}  // namespace
}  // namespace Tests
