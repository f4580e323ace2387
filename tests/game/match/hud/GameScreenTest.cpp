/*
 * Plays the match through its screens and checks what the player is shown: the down and distance,
 * the wind, the score, the clocks, the pause menu and the coin toss. Most tests start a match,
 * line up a down with chosen values, act by tapping named objects, and then read the texts on
 * screen or the match's state. Setup that the match takes in as it opens, such as wind mods or a
 * live opponent, has to be in place before the start. The ledger tests write score events by hand
 * and compare their playback with the match's own score.
 */
#include <set>

#include "game/match/hud/GameScreen.h"

#include "engine/assets/Theme.h"
#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Text.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/drive/ScreenReader.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/hud/ScoreWidget.h"
#include "game/match/rules/PointHistory.h"
#include "game/playerdata/PlayerData.h"
#include "tests/game/match/hud/HudTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;

using Hud = HudTest;

TEST_F(Hud, ATapStartsTheKickOffAndTheMatchMovesOnToTheFirstDown) {
    StartMatch();
    ASSERT_EQ(State(), KickOffPrep);
    EXPECT_TRUE(Shows("Tap the field"));
    TapField();
    ASSERT_TRUE(StepUntilState(KickOffKicked, 5));
    // The long limit covers the kick, the return and the set-up of the first down.
    ASSERT_TRUE(StepUntilState(Prep, 40));
    Step(2);
    EXPECT_TRUE(Shows("1st & 10"));
    EXPECT_TRUE(Shows("Pick a play"));
}

TEST_F(Hud, TheHudIsWholeInTheFrameThatItComesIn) {
    Flow().PopAllDynamicFlowFsm();
    // The wait ends in the very frame in which the screen becomes active, which is the frame this
    // test is about; any further step would hide a text that was filled in late.
    ASSERT_TRUE(StepUntil([] {
        const auto hud = Engine::SceneObject::FindFirst<GameScreen>();
        return hud && hud->IsScreenActive;
    }));
    // The texts as they are read, without their places, which the screen's own entrance may move.
    const auto texts = [] {
        std::string read;
        // Each line is cut at its last " x=", so a text containing those characters itself is
        // kept. A line without them is kept whole, as substr then runs to the end.
        for (const std::string& line : Engine::Split(ScreenReader::Describe(), '\n'))
            if (line.starts_with("text ")) read += line.substr(0, line.rfind(" x=")) + "\n";
        return read;
    };
    const std::string first = texts();
    // A pill that its first value hides.
    EXPECT_FALSE(Engine::SceneObject::Find("OpponentFinishing"));
    // One more frame must change no text, or the first one was shown unfinished.
    Step();
    EXPECT_EQ(first, texts());
    EXPECT_TRUE(Shows("Tap the field"));
}

TEST_F(Hud, EachDownTakesTheNextWindOfTheModsAndTheBadgeShowsItsStrength) {
    KW::DictReader mods(
        R"({"mods": [{"type": "wind_speed", "value": "3,4"}, {"type": "wind_direction", "value": -30}]})");
    MatchSetup().m_gameplayMods.Serialise(mods);
    StartMatch();
    // The badge's thresholds are 2 and 4 yards a second; a wind that reaches one counts it.
    std::set<int> seen;
    for (int down = 0; down < 2; ++down) {
        LineUp({.down = down, .scrimmage = -20, .target = -10});
        const int speed = Engine::ToInt(Match().WindSpeed);
        // The mod lists 3 and 4. Either may come first, so the speeds are gathered in a set, which
        // must hold both after two downs.
        ASSERT_TRUE(speed == 3 || speed == 4) << speed;
        seen.insert(speed);
        // A yard a second is about 2.05 miles an hour, so 3 is shown as 6 mph and 4 as 8 mph.
        EXPECT_TRUE(Shows(Engine::Format("{0} mph", 2 * speed)));
        const auto& wind =
            *Engine::SceneObject::Find("WindArrow")->GetComponentInParent<KW::Frontend::UIDataDictionary>();
        // A speed of 3 has reached only the threshold of 2 and gives 1; a speed of 4 has reached
        // both and gives 2.
        EXPECT_EQ(wind.GetVariable("wind_strength_index"), Engine::Value(speed == 4 ? 2 : 1));
        EXPECT_EQ(wind.GetVariable("wind_lateral_direction"), Engine::Value(-1.0f));
        EXPECT_EQ(wind.GetVariable("wind_keyframe"), Engine::Value(1));
        Snap();
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Hud, NamesTheDownAndDistance) {
    StartMatch();
    // Downs count from nought, so 1 is the second down, and the distance is target less scrimmage:
    // 49 - 42 = 7. A target of 50 is the goal line. With only 1 to go, Inches wins over Goal. The
    // last row must stay last, because the checks after the loop use the ball where it leaves it.
    const std::pair<Game::DebugPlayValues, const char*> cases[] = {
        {{.down = 1, .scrimmage = 42, .target = 49}, "2nd & 7"},
        {{.down = 0, .scrimmage = 48, .target = 50}, "1st & Goal"},
        {{.down = 2, .scrimmage = 49, .target = 50}, "3rd & Inches"}};
    for (const auto& [values, summary] : cases) {
        LineUp(values);
        EXPECT_TRUE(Shows(summary)) << summary;
    }
    Match().ChangeState(FieldGoal4thDownChoice);
    Step(2);
    EXPECT_TRUE(Shows("4th & Inches"));
    // The ball is at 49, one yard from the line at 50, and the kick is shown as ten yards longer
    // than that.
    EXPECT_TRUE(Shows("11 yards"));
}

TEST_F(Hud, TheEndOfTheMatchIsCalledWhenTheOpponentsDriveRunsOutTheClock) {
    StartMatch();
    // The first ends as the defence test is set up, the second after a touchdown and its extra point.
    for (const float time : {4.0f, 20.0f}) {
        // It has to be the last quarter, as only then does the end of a quarter end the match.
        LineUp({.quarter = Game::LAST_QUARTER, .time = time, .target = 10});
        Match().StartSimulationHandover();
        ASSERT_TRUE(StepUntilState(EndOfQuarter, 60)) << time;
        Step(2);
        EXPECT_TRUE(Shows("That's full time.")) << time;
    }
}

TEST_F(Hud, OnlyAShortTapAfterAMomentSnapsTheBallUntilThePlayClockDoes) {
    StartMatch();
    SetDown({.target = 10});
    TapField();
    EXPECT_EQ(State(), Prep) << "too early";

    StepSeconds(0.6);
    // Enough time has passed for a tap to count, so it is the 0.6 seconds of holding that makes
    // this one fail.
    Press({0.5f, 0.5f});
    StepSeconds(0.6);
    Release({0.5f, 0.5f});
    EXPECT_EQ(State(), Prep) << "held too long";

    const float playClock = MatchSetup().GameplayConfig->m_timeSettings.m_snapCountdown;
    // The pause is tested by waiting out a whole play clock without a snap. Once it is lifted,
    // some of the clock had already run before, so one full length is a sufficient limit.
    GameScreen::Instance()->SetCountdownPaused(true);
    StepSeconds(playClock);
    EXPECT_EQ(State(), Prep);
    GameScreen::Instance()->SetCountdownPaused(false);
    EXPECT_TRUE(StepUntilState(ePlayState::Snap, playClock));
}

TEST_F(Hud, APlayPickedDuringTheDownIsSnappedByTheNextTap) {
    StartMatch();
    SetDown({.target = 10});
    StepSeconds(0.6);
    TapObject("Play1");
    // No wait after the pick: choosing a play must not start the early-tap delay again.
    TapField();
    EXPECT_EQ(State(), ePlayState::Snap);
}

TEST_F(Hud, ATimeOutStopsTheClockAndIsOfferedOnceBetweenPlays) {
    StartMatch();
    LineUp({.down = 1, .target = 10});
    // The clock must be running beforehand, or finding the time unchanged later would prove
    // nothing.
    Match().State().IsClockStopped = false;
    TapObject("Timeout");
    EXPECT_EQ(State(), Timeout);
    EXPECT_EQ(Match().TimeoutsRemaining(), 2);
    const float time = Match().TimeRemaining();

    ASSERT_TRUE(StepUntilState(Prep, 5));
    StepSeconds(1);
    EXPECT_TRUE(Shows("2nd & 10"));
    // Exact equality is meant: the clock stands still from the time-out until the snap, even a
    // second into the next set-up.
    EXPECT_EQ(Match().TimeRemaining(), time);
    EXPECT_FALSE(Shows("Timeout"));
}

TEST_F(Hud, ATimeOutIsOfferedAfterATackleOnlyBeforeTheFourthDown) {
    StartMatch();
    // Downs count from nought here too, so 2 is the third down, whose tackle leads to the fourth,
    // and 3 is the fourth itself. After a play on the fourth no time-out is offered, but while it
    // is being set up one is.
    const struct {
        int down;
        ePlayState state;
        bool isOffered;
    } cases[] = {{2, Tackled, true}, {3, Tackled, false}, {3, OutOfBounds, false}, {3, Prep, true}};
    for (const auto& [down, state, isOffered] : cases) {
        SCOPED_TRACE(testing::Message() << "down " << down << " in " << Engine::EnumName(state));
        LineUp({.down = down, .target = 10});
        // LineUp already leaves the match in Prep, so that row needs no change of state.
        if (state != Prep) Match().ChangeState(state);
        EXPECT_EQ(GameScreen::Instance()->IsSuitableTimeoutState(), isOffered);
    }
}

TEST_F(Hud, PausingStopsPlayAndLetsTheThrowSchemeBeChanged) {
    StartMatch();
    LineUp({.target = 10});
    PressBack();
    ASSERT_EQ(TopScreen(), "PauseDialog");
    EXPECT_EQ(Engine::Time::TimeScale(), 0);

    TapObject("ShowControls");
    TapObject("SwitchScheme");
    EXPECT_TRUE(Shows("Standard"));
    // One press of back closes both the controls and the pause dialog behind them, and time runs
    // again.
    PressBack();
    EXPECT_EQ(TopScreen(), "GameScreen");
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(PlayerData::AreThrowControlsInverted());
    const auto logged = TakeLogged("control_scheme_selected");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Get("selected_scheme").ToString(), "Standard");
}

TEST_F(Hud, AForfeitIsConfirmedFirstAndTheNextMatchHasANewHud) {
    StartMatch();
    // The player leads by 14, so the opponent being ahead afterwards shows that the forfeit itself
    // changed the score.
    LineUp({.playerScore = 14, .target = 10});
    const Engine::Handle<GameScreen> hud = GameScreen::Instance();
    TapObject("Pause");
    TapObject("Quit");
    // Quit only opens the question; nothing is given up until Forfeit is tapped.
    EXPECT_FALSE(Match().Forfeited());
    TapObject("Forfeit");
    EXPECT_TRUE(Match().HasSubmittedResults);
    EXPECT_GT(Match().OpponentScore(), Match().PlayerScore());

    Flow().SendFlowEvent("ON_FRONTEND");
    ASSERT_TRUE(StepUntil([] { return !Game::Instance(); }));
    WaitForFrontend();
    // The handle turns false once its object is destroyed, which shows that the old screen did not
    // live on into the next match.
    EXPECT_FALSE(hud);
    m_states.clear();
    StartMatch();
    EXPECT_EQ(TopScreen(), "GameScreen");
    EXPECT_TRUE(Shows("Tap the field"));
}

TEST_F(Hud, AnOpponentWhoLeftBeforeTheKickOffIsToldOfWhenTheMatchOpens) {
    JoinLiveOpponent(PhotonPlayerInfo::eState::Loaded)->Shutdown(SessionRunner::eShutdownReason::Ok);
    // The departure must have been noticed before the match starts, so that the match opens with
    // it already known and does not see it happen.
    ASSERT_TRUE(StepUntilSent([] { return PhotonManager::Instance()->HasOpponentWalkedOut(); }));
    MatchSetup().IsPvp = true;
    StartMatch();
    EXPECT_TRUE(Shows("Your opponent has left. The match is yours: play on for your points."));
}

TEST_F(Hud, TheLedgerIsPlayedBackAndTheOpponentsDriveAsOneEntry) {
    MatchSetup().GameScriptId = "pvp";
    StartMatch();
    // The scripted opponent is stopped and the ledger played out first, so that only the events
    // added below are on show.
    Match().m_asyncOpponent->Stop();
    PointHistory& ledger = Match().PointHistory();
    ASSERT_TRUE(StepUntil([&] { return ledger.AreAllEventsSeen(); }));

    // The opponent's events add up to 100 + 0 + 23 + 200 = 323, shown as one figure. The match's
    // score is raised by the same 323 so that the two agree at the end and no mismatch is logged.
    for (const int points : {100, 0, 23}) ledger.AddScoreEvent(false, "Goal", points, {}, 0, 0, 9);
    ledger.AddBankEvent(false, "Goal", 200, {}, 0, 0, 9);
    Match().State().SetOpponentScore(Match().OpponentScore() + 323);
    ledger.AddScoreEvent(true, "Goal", 77, {}, 0, 0);
    // The wipe takes back the 77 just scored, which is why +77 appears during the playback and is
    // gone by its end.
    ledger.AddWipeEvent(true, "Goal", {}, 0, 0);
    StepSeconds(0.6);
    EXPECT_TRUE(Shows("323"));
    EXPECT_TRUE(Shows("+77"));
    EXPECT_FALSE(ledger.AreAllEventsSeen());

    ASSERT_TRUE(StepUntil([&] { return ledger.AreAllEventsSeen(); }, 3));
    EXPECT_FALSE(Shows("+77"));
    EXPECT_TRUE(TakeLogged("unbanked_point_mismatch").empty());
}

TEST_F(Hud, ALedgerThatDisagreesWithTheScoreIsReportedOnceAndNotMended) {
    MatchSetup().GameScriptId = "pvp";
    StartMatch();
    Match().m_asyncOpponent->Stop();
    PointHistory& ledger = Match().PointHistory();
    ASSERT_TRUE(StepUntil([&] { return ledger.AreAllEventsSeen(); }));

    const int banked = Match().OpponentScore();
    // The ledger comes to 30 more than before, while the score is set to 31 more: a difference of
    // one point is enough to be reported.
    ledger.AddScoreEvent(false, "Goal", 30, {}, 0, 0, 4);
    ledger.AddBankEvent(false, "Goal", 0, {}, 0, 0, 4);
    Match().State().SetOpponentScore(banked + 31);
    ASSERT_TRUE(StepUntil([&] { return ledger.AreAllEventsSeen(); }, 3));
    // Half a second more gives a repeated report time to turn up before the reports are counted.
    StepSeconds(0.5);

    EXPECT_EQ(TakeErrors(Engine::Format("Opponent banked points not equal {0} {1}", banked + 30, banked + 31)), 1);
    EXPECT_EQ(TakeErrors("unbanked points not equal"), 0);
    const auto reports = TakeLogged("unbanked_point_mismatch");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Get("local_banked_points").ToInt(), banked + 30);
    EXPECT_EQ(reports[0].Get("game_banked_points").ToInt(), banked + 31);
    EXPECT_EQ(Match().OpponentScore(), banked + 31) << "the match's own count stands";
}

TEST_F(Hud, TheScoreBarsTextReadsOnEitherClubsBar) {
    StartMatch();
    ScoreWidget& bar = Find<ScoreWidget>();
    const Engine::Color dark = Engine::Theme::Get().GetColor("ink"), light = Engine::Theme::Get().GetColor("text");
    const auto inkOf = [&](std::string_view shown) {
        for (const auto& text : bar.GetComponentsInChildren<Engine::Text>())
            if (text->PlainText() == shown) return text->GetColor();
        // ADD_FAILURE is used because ASSERT cannot return from a lambda that has a result. The
        // clear colour then fails the caller's comparison as well.
        ADD_FAILURE() << "the bar shows no " << shown;
        return Engine::Color::Clear();
    };
    // The free agents have no kits, and so a white bar; the other club's is near black.
    using enum BrimStructure::eTeam;
    // The player stays the home side throughout, so swapping the two clubs is what moves the white
    // bar from one score to the other.
    MatchSetup().IsPlayerHomeTeam = true;
    for (const bool playerIsFree : {true, false}) {
        MatchSetup().HomeTeam = playerIsFree ? free_agent : livewires;
        MatchSetup().AwayTeam = playerIsFree ? livewires : free_agent;
        // The bar was filled when the match started, so it has to be set up again to take in the
        // changed teams.
        bar.Init();
        Step(2);
        EXPECT_EQ(inkOf("FA"), dark) << playerIsFree;
        EXPECT_EQ(inkOf("VLT"), light) << playerIsFree;
        const char* freeScore = playerIsFree ? "PlayerScore" : "OpponentScore";
        const char* otherScore = playerIsFree ? "OpponentScore" : "PlayerScore";
        EXPECT_EQ(Engine::SceneObject::Find(freeScore)->GetComponent<Engine::Text>()->GetColor(), dark);
        EXPECT_EQ(Engine::SceneObject::Find(otherScore)->GetComponent<Engine::Text>()->GetColor(), light);
    }
}

TEST_F(Hud, TheWindArrowTurnsWithTheWindAndItsShadowStillFallsBelowIt) {
    StartMatch();
    LineUp({.target = 10});
    for (const float direction : {0.0f, 90.0f, -135.0f}) {
        // Set after the line-up, since a new down can bring a wind of its own.
        Match().WindSpeed = 5;
        Match().WindDirection = direction;
        Match().ChangeState(ePlayState::Snap);
        Step(2);
        const auto arrow = Engine::SceneObject::Find("WindArrow");
        ASSERT_TRUE(arrow) << direction;
        const Engine::Vector2 offset = arrow->GetComponent<Engine::Shadow>()->EffectDistance();
        // The shadow's offset is stored in the arrow's own axes, so it has to turn against the
        // arrow. With the arrow a quarter turn anticlockwise, an offset of (-2, 0) is what falls
        // at (0, -2) on the screen.
        const Engine::Vector3 onScreen = arrow->GetTransform()->TransformDirection({offset, 0});
        EXPECT_NEAR(onScreen.x, 0, 1e-3f) << direction;
        EXPECT_NEAR(onScreen.y, -2, 1e-3f) << direction;
        LineUp({.target = 10});
    }
}

TEST_F(Hud, TheTutorialsCoinTossEndsByStartingTheMatch) {
    StartMatch();
    MatchSetup().Mode = eGameMode::TUTORIAL;
    MatchSetup().PlayerChoosesCoinToss = true;
    LineUp({.target = 10});
    Flow().SendFlowEvent("ON_COIN_TOSS");
    SettleScreens();

    TapObject("Next");
    TapObject("Heads");
    // The toss is random, so the test reads the result and holds the texts to it. The player
    // called heads, so heads on show means that he won.
    const bool hasWon = Shows("Heads");
    EXPECT_EQ(Shows("Your call was right: the toss is yours"), hasWon);
    EXPECT_EQ(Shows("Your call was wrong: your opponents win the toss"), !hasWon);
    TapObject("Next");
    EXPECT_EQ(Shows("You won the toss"), hasWon);
    // A winner has to choose between kicking and receiving, while a loser can only go on.
    TapObject(hasWon ? "Receive" : "Next");
    EXPECT_EQ(TopScreen(), "GameScreen");
    EXPECT_EQ(State(), KickOffPrep);
}

TEST_F(Hud, AnOpponentWhoCallsTheTossWrongGivesThePlayerTheChoice) {
    StartMatch();
    MatchSetup().Mode = eGameMode::TUTORIAL;
    MatchSetup().PlayerChoosesCoinToss = false;
    LineUp({.target = 10});
    Flow().SendFlowEvent("ON_COIN_TOSS");
    SettleScreens();

    TapObject("Next");
    const bool calledHeads = Shows("Heads");
    // Exactly one of the two sides may be shown as the call.
    EXPECT_NE(calledHeads, Shows("Tails"));
    TapObject("Next");
    const bool cameHeads = Shows("Heads");
    EXPECT_EQ(Shows("Their call was right: they win the toss"), calledHeads == cameHeads);
    // The player wins when call and coin differ: heads called and tails thrown gives him the
    // choice.
    EXPECT_EQ(Shows("Their call was wrong: the toss is yours"), calledHeads != cameHeads);
    TapObject("Next");
    const bool hasWon = calledHeads != cameHeads;
    EXPECT_EQ(Shows("You won the toss"), hasWon);
    // After a lost toss the opponent's choice is not known here, so either sentence will do, but
    // after a won one neither may appear.
    EXPECT_EQ(Shows("So you kick off") || Shows("So you receive"), !hasWon);
    TapObject(hasWon ? "Kick" : "Next");
    EXPECT_EQ(TopScreen(), "GameScreen");
    EXPECT_EQ(State(), KickOffPrep);
}

TEST_F(Hud, OutsideTheTutorialTheTossIsPassedStraightThrough) {
    StartMatch();
    // These two conditions are checked first because the toss is skipped only in such a match;
    // without them the test could pass or fail for another reason.
    ASSERT_NE(MatchSetup().Mode, eGameMode::TUTORIAL);
    ASSERT_TRUE(MatchSetup().AreTeamsPopulated());
    Flow().SendFlowEvent("ON_COIN_TOSS");
    SettleScreens();
    EXPECT_FALSE(Shows("Coin toss"));
    Step(2);
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameScreen");
}

}  // namespace
}  // namespace Tests
