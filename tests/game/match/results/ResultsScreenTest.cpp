/*
 * Plays matches to their end and follows the results screen through its stages, up to the button
 * that leaves it. Shown reads the screen's data dictionary, which holds the current stage, the
 * state of the results request and the flags for the buttons. A test sets up the match, ends it
 * with EndMatch or a forfeit, waits with Reaches for a stage and then taps. Where the server's
 * answer matters it is delayed or replaced beforehand; elsewhere ResultsData is filled in by hand.
 * The last test turns to the dialog before the kick off instead.
 */
#include "game/match/results/ResultsScreen.h"

#include "engine/graph/StateMachine.h"

#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/results/PreMatchPlayerRewardsDialog.h"
#include "game/match/results/ResultScreenEventBonusItem.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Brim;

class ResultsStages : public MatchTest {
protected:
    // Needs a live ResultsScreen, so it is called once that screen is known to be up.
    static Engine::Value Shown(const char* name) {
        return ResultsScreen::Instance()->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name);
    }

    // A failed ASSERT returns from this helper and not from the test that called it, so the test's
    // next lines still run.
    void EndMatch(Game::eDebugState ending) {
        Match().SetDebugState(ending);
        ASSERT_TRUE(StepUntil([] { return TopScreen() == "ResultsScreen"; }));
    }

    // Returns a bool rather than asserting, so that the caller can stop its own test. The screen
    // gets two more steps in the new stage before anything is read or tapped.
    [[nodiscard]] bool Reaches(const char* stage) {
        const bool reached = StepUntil([stage] { return Shown("stage").ToString() == stage; }, 20);
        Step(2);
        return reached;
    }

    /// Wins a match of a cup with two bonuses that every card of its lineup earns, five event points a card.
    void WinACupWithTwoBonusesForEveryCard() {
        // The filter is JSON within a JSON string, hence the escaped quotes. A level of at least 0
        // lets every card through, and nine cards earn 9 * 5 = 45 points for each bonus.
        const char* bonus = R"({"id": "any", "max_players": 9, "filter": "{\"AND\": [{\">=\": [\"level\", 0]}]}",
                                "rewards": {"items": [{"type": "event_points", "num": 5}]}})";
        // The doubled braces are literal ones to fmt, and using {0} twice puts the same bonus in
        // the list twice.
        Push("setLeagueData",
             KW::DictReader(fmt::format(R"({{"id": "cup", "definition": {{"roster_bonuses": [{0}, {0}]}}}})", bonus))
                 .GetHashtable());
        PlayerData::GetEventsData()->SelectedEventId = "cup";
        const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup("event_cup");
        // The filter is cleared before the lineup is filled, so that it cannot narrow the choice
        // of cards.
        lineup->Filter = nullptr;
        lineup->PopulateBestTeam();
        StartMatch();
        // Set before the match ends, so that the results count as submitted and the screen works
        // from this dictionary instead of a server's answer.
        Match().HasSubmittedResults = true;
        Match().ResultsData = Engine::Dictionary{{"bonuses", Engine::List()}};
        EndMatch(Game::eDebugState::Win);
    }

    // Skip becomes usable some time after a stage opens, so the tap waits for enable_skip. What
    // the tap leads to is left for the caller to check.
    void SkipWhenAllowed() {
        ASSERT_TRUE(StepUntil([] { return Shown("enable_skip") == true; }));
        Step(2);
        TapObject("Skip");
    }
};

TEST_F(ResultsStages, AWinWaitsForItsRewardsAndLeadsBackToTheFrontEnd) {
    // Read before the match, because winning it moves the map on; the last line compares against
    // this value.
    const int node = MatchSetup().QuickMatchNodeId;
    StartMatch();
    // The delay has to be in place before the match ends. The answer takes 9 seconds and the check
    // comes after 7, so the win must already be shown while the request is in flight.
    m_server.Control("delay", {{"match", "finishQuickMatch"}, {"seconds", 9}});
    EndMatch(Game::eDebugState::Win);
    StepSeconds(7);
    EXPECT_EQ(Shown("win_state"), "won");
    EXPECT_EQ(Shown("results_state").ToString(), "InFlight");

    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    EXPECT_EQ(Shown("show_rewards"), true);
    EXPECT_EQ(Shown("show_retry"), false);
    TapObject("Collect");
    WaitForFrontend();
    EXPECT_GT(PlayerData::GetQuickMatchData()->Map()->GetFirstReadyNodeIndex(), node);
}

TEST_F(ResultsStages, TheContinueButtonStaysPutWhenTheRewardsComeIn) {
    StartMatch();
    EndMatch(Game::eDebugState::Win);
    ASSERT_TRUE(StepUntil([] { return Shown("enable_skip") == true; }));
    Step(2);
    // Taken before the tap, since Skip gives way to Collect afterwards. Equal points mean that a
    // second tap on the same spot lands on Collect.
    const Engine::Vector2 skip = PointOn("Skip");
    TapObject("Skip");
    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    EXPECT_EQ(Shown("show_retry"), false);
    EXPECT_EQ(PointOn("Collect"), skip);
}

TEST_F(ResultsStages, ALostMatchCanBeTriedAgainAndLeavesNothingBehind) {
    StartMatch();
    EndMatch(Game::eDebugState::Lose);
    SkipWhenAllowed();
    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    TapObject("Retry");
    // Game::Instance() is tested first because there may be no match while the old one gives way
    // to the new.
    ASSERT_TRUE(StepUntil([] { return Game::Instance() && Match().PlayState() == ePlayState::KickOffPrep; }));
    EXPECT_EQ(TakeLogged("quickmatch_start_match").at(0).At("source"), "retry");
    SettleScreens();

    Match().ForfeitGame(Game::eForfeitType::Manual);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ResultsScreen"; }));
    SettleScreens();
    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    // A forfeit counts as 0 to 7, so this is the second match's own score with nothing carried
    // over from the first.
    EXPECT_EQ(Shown("opponent_score"), 7);
    EXPECT_EQ(Shown("show_rewards"), false);
}

TEST_F(ResultsStages, AResultThatCannotBeSentStillLetsThePlayerLeave) {
    StartMatch();
    // A mode that this build has no request for: even a match of no mode reports its score.
    MatchSetup().Mode = static_cast<eGameMode>(Engine::EnumValues<eGameMode>().size());
    // The mode was changed after the start, so the match began normally and the lack of a request
    // comes to light as it ends.
    EndMatch(Game::eDebugState::Lose);
    EXPECT_EQ(TakeErrors("Unhandled mode"), 1);
    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    // Unsent also ends the wait for an answer, which is why the rewards stage came up without one.
    EXPECT_EQ(Shown("results_state").ToString(), "Unsent");
    // The match's analytics cannot name the mode either.
    EXPECT_GE(TakeErrors("Unknown match type"), 1);

    bool hasLeft = false;
    // The override takes the place of leaving: the tap sets the flag and the screen stays on top,
    // so both can be checked here.
    ResultsScreen::Instance()->m_overrideCollectAction = {&m_owner, [&] { hasLeft = true; }};
    TapObject("Collect");
    EXPECT_TRUE(hasLeft);
    EXPECT_EQ(TopScreen(), "ResultsScreen");
}

TEST_F(ResultsStages, AnAnswerThatCannotBeAppliedStillLetsThePlayerLeave) {
    StartMatch();
    // Readable, but an entry without an id cannot be applied, so the request never calls back.
    m_server.Control("fail", {{"match", "finishQuickMatch"}, {"status", 200}, {"body", R"([{"data":"{}"}])"}});
    EndMatch(Game::eDebugState::Win);
    ASSERT_TRUE(Reaches("Stage_2_TotalRewards"));
    EXPECT_EQ(TakeErrors("Caught error in processing transaction response=finishQuickMatch"), 1);
    // The state becomes Answered even though applying the answer failed. That lets the stage come
    // up, with no rewards to show.
    EXPECT_EQ(Shown("results_state").ToString(), "Answered");
    EXPECT_EQ(Shown("show_rewards"), false);
    TapObject("Collect");
    WaitForFrontend();
}

TEST_F(ResultsStages, AStadiumMatchShowsItsDrivesItsStakeAndItsChangeOfRank) {
    MatchSetup().GameScriptId = "pvp";
    StartMatch();
    // The opponent is stopped so that his play does not run on beside the staged result.
    Match().m_asyncOpponent->Stop();
    Match().HasSubmittedResults = true;
    Match().ResultsData = Engine::Dictionary{{"rank_change", -3}};
    MatchSetup().Mode = eGameMode::STADIUMS_MODE;
    KW::PerPlayerPrefs::SetInt("stadium_matches_played", 50);
    EndMatch(Game::eDebugState::Win);

    ASSERT_TRUE(Reaches("Stage_1C_DuelryAttackScoreNew"));
    SkipWhenAllowed();
    ASSERT_TRUE(Reaches("Stage_2D_StadiumMatchRewards"));
    TapObject("Collect");
    ASSERT_TRUE(Reaches("Stage_5_LeagueView"));
    // The sign of the change goes into rank_state and the size into rank_change: -3 shows as 3
    // with Down.
    EXPECT_EQ(Shown("rank_change"), 3);
    EXPECT_EQ(Shown("rank_state"), "Down");
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("stadium_matches_played"), 51);
}

TEST_F(ResultsStages, ALiveStadiumMatchWithoutAChangeOfRankLeavesStillMarkedAsRunning) {
    MatchSetup().GameScriptId = "pvp";
    StartMatch();
    Match().m_asyncOpponent->Stop();
    Match().HasSubmittedResults = true;
    Match().ResultsData = Engine::Dictionary{{"rank_change", 0}};
    MatchSetup().Mode = eGameMode::STADIUMS_MODE;
    KW::PerPlayerPrefs::SetInt("stadium_matches_played", 50);
    Match().ForfeitGame(Game::eForfeitType::Manual);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ResultsScreen"; }));

    ASSERT_TRUE(Reaches("Stage_2D_StadiumMatchRewards"));
    bool hasLeft = false;
    // With a change of 0 no league view follows, so Collect runs this action straight from the
    // stage with the rewards, while WaitingForAnim is still true.
    ResultsScreen::Instance()->m_overrideCollectAction = {&m_owner, [&] { hasLeft = true; }};
    TapObject("Collect");
    EXPECT_TRUE(hasLeft);
    EXPECT_TRUE(ResultsScreen::Instance()->WaitingForAnim);
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("stadium_matches_played"), 51);
}

TEST_F(ResultsStages, AWonEventDealsOutTheCardsOfEachBonus) {
    WinACupWithTwoBonusesForEveryCard();
    ASSERT_TRUE(Reaches("Stage_3B_BonusesRewards"));
    ASSERT_TRUE(StepUntil([] { return Shown("enable_skip") == true; }));
    const auto items = ResultsScreen::Instance()->GetComponentsInChildren<ResultScreenEventBonusItem>();
    ASSERT_EQ(items.size(), 2u);
    const auto& variables = *items[0]->GetComponent<KW::Frontend::UIDataDictionary>();
    // Nine cards at 5 points each; the second bonus logs the same 45 below.
    EXPECT_EQ(variables.GetVariable("reward").Unbox<RewardsDefinition::Item>()->m_num, 45);
    // Nine cards take two pages, and the first one, counted from 0, is open.
    EXPECT_EQ(std::pair(variables.GetInt("page"), variables.GetInt("num_pages")), std::pair(0, 2));
    // The first item lies more than 150 units lower than the second, so the two do not share a
    // row.
    EXPECT_LT(items[0]->GetTransform()->LocalPosition().y, items[1]->GetTransform()->LocalPosition().y - 150);
    EXPECT_EQ(TakeLogged("event_bonus_won").at(1).At("bonus_reward_num"), 45);
    SkipWhenAllowed();
    EXPECT_TRUE(Reaches("Stage_4B_BonusTotalRewards"));
}

TEST_F(ResultsStages, ASkippedDealShowsTheRestOfItsCardsAndCountAtOnce) {
    WinACupWithTwoBonusesForEveryCard();
    ASSERT_TRUE(Reaches("Stage_3B_BonusesRewards"));
    Engine::Handle<ResultScreenEventBonusItem> item;
    // The items need not exist at once, so the handle is looked up at every step. The wait ends
    // when the first item has counted at least one card, which makes sure that the skip comes in
    // the middle of a deal.
    ASSERT_TRUE(StepUntil([&item] {
        const auto items = ResultsScreen::Instance()->GetComponentsInChildren<ResultScreenEventBonusItem>();
        if (!items.empty()) item = items.front();
        return item && item->GetComponent<KW::Frontend::UIDataDictionary>()->GetInt("active_player_count") > 0;
    }));
    ASSERT_FALSE(item->Finished());
    item->Skip();
    Step(1);
    EXPECT_TRUE(item->Finished());
    // One step after the skip the count stands at all 9 cards, however few had been dealt.
    EXPECT_EQ(item->GetComponent<KW::Frontend::UIDataDictionary>()->GetInt("active_player_count"), 9);
}

TEST_F(ResultsStages, AScenariosMessageHoldsTheKickOffBack) {
    // The event has to be listed before ON_GAME is sent, as the flow then opens the dialog ahead
    // of the match.
    MatchSetup().PreMatchEvents = {ePreMatchEvent::PreMatchDialog};
    Flow().SendFlowEvent("ON_GAME");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "PreMatchPlayerRewardsDialog"; }));
    Step(2);
    EXPECT_EQ(PreMatchPlayerRewardsDialog::Instance()->GetComponent<Engine::StateMachine>()->ActiveStateName(),
              "Reveal");
    // The kick off waits for the Start button and not for a timer: after three seconds PlayState
    // is still None.
    StepSeconds(3);
    EXPECT_EQ(Match().PlayState(), ePlayState::None);
    TapObject("Start");
    EXPECT_EQ(Match().PlayState(), ePlayState::KickOffPrep);
    EXPECT_EQ(TopScreen(), "GameScreen");
}

}  // namespace
}  // namespace Tests
