#include <algorithm>

#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/TutorialParams.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/match/flow/Game.h"
#include "game/match/results/PreMatchPlayerRewardsDialog.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/SelectTeamDialog.h"

#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eLesson = TutorialManager::eLesson;
using eTeam = BrimStructure::eTeam;

/// A player who has not chosen a club, and has had no rewards of the final.
class CrownmatchLesson : public ClientTest {
protected:
    CrownmatchLesson() : ClientTest({{"lessons_to_teach", List{"CrownmatchRewards"}}}) {
        DevelopmentRequests::Hack("clear_tutorial", {{"lesson_id", static_cast<int>(eLesson::SelectAffiliation)}});
        EXPECT_TRUE(StepUntil([] { return !PlayerData::GetTutorial()->IsLessonDone(eLesson::SelectAffiliation); }));
    }
    ~CrownmatchLesson() override { TutorialParams::Instance()->m_crownmatchSettings = m_settings; }

    Handle<SelectTeamDialog> StartAtTheChoice() {
        TutorialManager::Instance()->StartLesson(eLesson::Crownmatch, true);
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "SelectTeamDialog"; }, 600));
        SettleScreens();
        return KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<SelectTeamDialog>("SelectTeamDialog");
    }

    const TutorialParams::MatchSettings m_settings = TutorialParams::Instance()->m_crownmatchSettings;

    std::vector<std::string> StepNames() {
        std::vector<std::string> names;
        for (const Dictionary& step : TakeLogged("tutorial_step_completed"))
            if (step.Get("lesson_name") == Value("Crownmatch")) names.push_back(step.Get("substep_name").ToString());
        return names;
    }

    /// Through the choice to the dialog before the kick-off: the second club is at home, whichever the player leads.
    void ChooseAndExpectTheFinal(bool pickSecond) {
        const Handle<SelectTeamDialog> dialog = StartAtTheChoice();
        ASSERT_TRUE(dialog);
        // The match holds at the choice for as long as the player takes.
        StepSeconds(2);
        EXPECT_EQ(dialog->SelectedTeam, eTeam::invalid);
        EXPECT_EQ(TopScreen(), "SelectTeamDialog");
        EXPECT_EQ(StepNames(), std::vector<std::string>{"ShowChoice"});

        pickSecond ? dialog->TeamBPicked() : dialog->TeamAPicked();
        const eTeam chosen = pickSecond ? eTeam::prisms : eTeam::saguaros;
        const eTeam other = pickSecond ? eTeam::saguaros : eTeam::prisms;
        ASSERT_TRUE(StepUntil([] { return TopScreen() == "PreMatchPlayerRewardsDialog"; }, 600));
        EXPECT_EQ(StepNames(), (std::vector<std::string>{pickSecond ? "PickPrisms" : "PickSaguaros", "TeamSelected"}));

        const InGameModeSetup& setup = InGameModeSetup::Current();
        EXPECT_EQ(setup.HomeTeam, eTeam::prisms);
        EXPECT_EQ(setup.AwayTeam, eTeam::saguaros);
        EXPECT_EQ(setup.IsPlayerHomeTeam, pickSecond);
        EXPECT_EQ(setup.PlayerTeamId(), chosen);
        EXPECT_EQ(setup.OpponentTeamId(), other);
        // The server fields both clubs, and the cards played for come with the answer.
        EXPECT_FALSE(setup.PlayerTeam()->m_players.empty());
        EXPECT_FALSE(setup.OpponentTeam()->m_players.empty());
        EXPECT_EQ(PreMatchPlayerRewardsDialog::Instance()->Items.size(), 3u);
    }
};

TEST_F(CrownmatchLesson, TheFirstClubPickedPlaysAway) { ChooseAndExpectTheFinal(false); }

TEST_F(CrownmatchLesson, TheSecondClubPickedPlaysAtHome) { ChooseAndExpectTheFinal(true); }

// A final that ends level is not won.
TEST_F(CrownmatchLesson, ATiedFinalIsLost) {
    TutorialParams::MatchSettings& settings = TutorialParams::Instance()->m_crownmatchSettings;
    settings.m_playerScore = settings.m_opponentScore = 17;
    ChooseAndExpectTheFinal(false);
    // The player starts the match as soon as the lesson has taken over the dialog's start.
    ASSERT_TRUE(StepUntil([] { return PreMatchPlayerRewardsDialog::Instance()->OnStart(); }));
    ASSERT_TRUE(StepUntil([] { return Game::Instance() && Game::Instance()->PlayerScore() == 17; }, 600));
    Game::Instance()->SetDebugState(Game::eDebugState::EndGame);
    // The lesson takes the level score as a loss.
    std::vector<std::string> names;
    const auto logged = [&](const char* name) {
        return StepUntil(
            [&] {
                std::ranges::copy(StepNames(), std::back_inserter(names));
                return std::ranges::find(names, name) != names.end();
            },
            2400);
    };
    ASSERT_TRUE(logged("LoseMatch"));
    EXPECT_EQ(std::ranges::find(names, "WinMatch"), names.end());
}

}  // namespace
}  // namespace Tests
