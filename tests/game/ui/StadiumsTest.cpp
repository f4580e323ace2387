/*
 * Drives the stadium screens through a running client and a scripted test server, and checks what
 * the player sees, what is sent and what is left behind. Small checks of crate names, pre-match
 * waits, card flings and swipes come first and call the code under test almost directly. The
 * larger ones open the stadium flow, have the server fake, hold or decline an answer, then step
 * the virtual clock until a condition holds. They share singletons such as the post-match record,
 * the pre-match event list and the input system, so the order of setting up, acting and releasing
 * a held answer matters. The last groups start the game with a lesson still to be taught and
 * follow when it starts, waits or is skipped.
 */
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/core/JsonLines.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FELayer.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/stadiums/LerpingScrollRect.h"
#include "game/ui/modes/stadiums/StadiumMatchStart.h"
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"
#include "game/ui/modes/stadiums/StadiumPostMatchUI.h"
#include "game/ui/modes/stadiums/StadiumPreMatchScreen.h"
#include "game/ui/modes/stadiums/StadiumsModeActions.h"
#include "game/ui/modes/stadiums/StadiumsModeScreen.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/PointerTest.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

// The kind comes back in lower case whatever the case of the id, and is found without a leading
// "crate". The tier is the run of digits after the tier mark, so "12b" gives "12". An id that
// lacks either part gives an empty string for it.
TEST(StadiumCrateNames, GiveTheCratesKindAndTier) {
    const struct {
        const char* id;
        const char* type;
        const char* tier;
    } cases[] = {{"crate_gold_tier_3", "gold", "3"},
                 {"Crate_SILVER_tier_12b", "silver", "12"},
                 {"crate_tier_", "", ""},
                 {"", "", ""},
                 {"crate_platinum_tier_2", "platinum", "2"},
                 {"sandlot_silver", "silver", ""}};
    for (const auto& [id, type, tier] : cases) {
        EXPECT_EQ(PostMatchStadiumCrate::CrateType(id), type) << id;
        EXPECT_EQ(PostMatchStadiumCrate::CrateTier(id), tier) << id;
    }
}

TEST(StadiumMatchRelease, TakesOnlyTheWaitsOffTheFrontOfThePreMatchEvents) {
    // A reference to the current setup's own list, since ReleaseWaitingMatch takes no argument and
    // changes that list in place.
    auto& events = InGameModeSetup::Current().PreMatchEvents;
    events = {ePreMatchEvent::ActivelyWaiting, ePreMatchEvent::Wait, ePreMatchEvent::PreMatchDialog,
              ePreMatchEvent::Wait};
    // Both kinds of wait at the front go in one call: ActivelyWaiting and Wait are dropped, and
    // the dialog stops the removal. The last Wait stays because it stands behind the dialog.
    ReleaseWaitingMatch();
    EXPECT_EQ(events, (std::vector{ePreMatchEvent::PreMatchDialog, ePreMatchEvent::Wait}));
    ReleaseWaitingMatch();
    EXPECT_EQ(events, (std::vector{ePreMatchEvent::PreMatchDialog, ePreMatchEvent::Wait})) << "a dialog is not a wait";
    // The list belongs to the current mode setup and not to this test, so it is emptied rather
    // than left with a dialog and a wait in it.
    events.clear();
}

using CardCarousel = GameDataTest;

/// A release eases back to the card nearest the centre unless it was quick; a quicker fling moves further, against its
/// direction and never past either end.
TEST_F(CardCarousel, AFlingMovesAsManyCardsAsItsSidewaysSpeedReachesThresholds) {
    // Five cards, each as wide as the 300-unit viewport, so card n is centred when the content
    // stands at -300 * n. The valid indices are 0 to 4.
    const Handle<SceneObject> canvas = InstantiateXml(R"(
<Canvas>
  <Box name="Carousel" anchor="top-left" size="300 100">
    <LerpingScrollRect content="Viewport/Cards" viewport="Viewport" horizontal="true" vertical="false"/>
    <Box name="Viewport"><Row name="Cards" anchor="left">
      <Box size="300 100"/><Box size="300 100"/><Box size="300 100"/><Box size="300 100"/><Box size="300 100"/>
    </Row></Box>
  </Box>
</Canvas>)");
    const Handle<LerpingScrollRect> view = canvas->GetComponentInChildren<LerpingScrollRect>();
    // The expected indices below hold for this setting switched off. It sits in a shared parameter
    // object, so the test sets it itself instead of relying on its value.
    ClientTweakParams::Instance()->m_lerpScrollAltVelocity = false;
    Step();
    // -600 is two card widths to the left, which puts card 2 in the middle. From there two cards
    // are free on either side, so a fling of two lands exactly on an end and a longer one shows
    // the clamping.
    view->content->SetAnchoredPosition({-600, 0});
    ASSERT_EQ(view->GetClosestItem(), 2);

    const struct {
        Vector2 velocity;
        int index;
    } cases[] = {
        {{200, 0}, 2},      // at or below the first threshold: the nearest
        {{1500, 0}, 0},     // half the greatest speed to the right: two cards back
        {{-1500, 0}, 4},    // and to the left: two on
        {{3000, 0}, 0},     // as far as the thresholds go, held at the first card
        {{-9000, 0}, 4},    // held at the last
        {{0, 3000}, 2},     // straight up
        {{1000, 3000}, 2},  // steep: no direction, so it stays where the touch began
    };
    // The content is never moved between cases: each one begins a new touch at card 2, sets the
    // speed by hand and asks for the index that a release would choose. 1500 to the right gives 2
    // - 2 = 0, and 1500 to the left gives 2 + 2 = 4.
    for (const auto& [velocity, index] : cases) {
        PointerEventData touch;
        view->OnInitializePotentialDrag(touch);
        view->velocity = velocity;
        EXPECT_EQ(view->GetScrollIndex(), index) << velocity.x << ", " << velocity.y;
    }
}

using SwipeStrip = PointerTest;

// The event names tell which way the selection goes, not the finger: moving the finger to the
// right raises onSwipeLeft. The distance is 50 units and counts when it is reached exactly, so 120
// to 170 swipes and 120 to 169 does not.
TEST_F(SwipeStrip, AFingerMovedAtLeastTheSwipeDistanceAcrossSwipesTheOtherWay) {
    const auto strip = AddArea("Strip", {0, 0, 600, 100});
    const auto swipe = strip->GetSceneObject()->AddComponent<DragButton>();
    int lefts = 0;
    int rights = 0;
    // The listeners write to local counters by reference, so they are good only while this test
    // body runs.
    swipe->onSwipeLeft.Add(m_canvas, [&] { ++lefts; });
    swipe->onSwipeRight.Add(m_canvas, [&] { ++rights; });
    // The swipe is measured from where the finger was once the drag began, past the press's own small give.
    const struct {
        // Three points are needed because the press and the start of the drag differ. In the
        // fourth case the finger ends 50 from the press but only 20 from where the drag began, 150
        // - 130, and nothing is raised.
        Vector2 press, begin, release;
        int lefts, rights;
    } cases[] = {
        {{100, 50}, {120, 50}, {170, 50}, 1, 0},  // exactly the distance, to the right
        {{300, 50}, {280, 50}, {230, 50}, 0, 1},  // exactly the distance, to the left
        {{100, 50}, {120, 50}, {169, 50}, 0, 0},  // just short of it
        {{100, 50}, {130, 50}, {150, 50}, 0, 0},  // far enough from the press, not from where the drag began
        {{200, 10}, {200, 30}, {220, 90}, 0, 0},  // mostly up: only the sideways part counts
        {{500, 50}, {520, 50}, {700, 50}, 1, 0},  // ending off the strip still swipes
    };
    for (const auto& [press, begin, release, wantLefts, wantRights] : cases) {
        // Both counters start each case at zero, so the expected numbers are per gesture and a
        // swipe raised twice would show as 2.
        lefts = rights = 0;
        Press(press);
        // The first move takes the finger out of the press and begins the drag, the second covers
        // the measured distance. With a single move the starting point of the measurement would
        // not be under the test's control.
        Move(begin);
        Move(release);
        Release(release);
        EXPECT_EQ(lefts, wantLefts) << press.x << " to " << release.x;
        EXPECT_EQ(rights, wantRights) << press.x << " to " << release.x;
    }
}

/// The hub, showing its stadiums.
bool OnCarousel() {
    // Polled by StepUntil while screens are still coming and going, so a missing hub or an empty
    // stack has to give false rather than be dereferenced.
    const auto hub =
        KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<GameHUBScreen>("GameHUBScreen", false);
    const auto top = KW::Frontend::FEScreenManager::Instance()->GetCurrentScreen();
    // The screen's name is not enough, because the hub keeps the same name when it shows its home.
    // The view tells the two apart, and the hub must also be on top with no dialog or pre-match
    // over it.
    return top && top->GetName() == "GameHUBScreen" && hub && hub->View() == GameHUBScreen::eView::Stadiums;
}

// Starts each test with the carousel open and at rest. The helpers look their screens up at each
// call instead of storing them, so a test that leaves and comes back gets the component that is on
// screen now.
class Stadiums : public ClientTest {
protected:
    Stadiums() {
        Flow().PushFlowFsm("Stadiums");
        // EXPECT and not ASSERT, since a fatal check returns from its function and cannot be used
        // in a constructor.
        EXPECT_TRUE(StepUntil([] { return OnCarousel(); }));
        SettleScreens();
        Step(30);
    }

    static Handle<StadiumsModeScreen> Carousel() {
        return Screens().GetComponentOnScreen<StadiumsModeScreen>("GameHUBScreen");
    }
    static Handle<StadiumPostMatchUI> Sequence() {
        return Screens().GetComponentOnScreen<StadiumPostMatchUI>("GameHUBScreen");
    }
    // Fills the manager's own record with a won match on the first stadium and returns a reference
    // to it, not a copy. A sequence given its address therefore works on the shared record, and a
    // second call rewrites it under a sequence that is still running.
    static StadiumMatchPostGameData& Pending(int trophyChange) {
        StadiumMatchPostGameData& record = StadiumPostMatchManager::Instance()->PostGameData();
        // Cleared first so that nothing from an earlier match or call is left in the fields not
        // set below.
        record.Clear();
        record.HasPendingPostMatch = true;
        record.StadiumId = "sandlot";
        record.Won = true;
        record.CashWon = 200;
        record.TrophyChange = trophyChange;
        return record;
    }
    // No current event system counts as input being off, the same as one that is disabled.
    static bool IsInputOn() { return EventSystem::Current() && EventSystem::Current()->IsEnabled(); }
    static Handle<StadiumPreMatchScreen> PreMatch() {
        return Screens().GetComponentOnScreen<StadiumPreMatchScreen>("StadiumPreMatchScreen");
    }
    /// Bot matches found at once, and the answers to the first of these requests held until released.
    void HoldFirst(const char* handlerId) {
        // The faked reply names a bot and a search time of zero, so matchmaking takes no time of
        // its own. What keeps a test waiting is then only the delay set below, which lasts until
        // the test sends "release".
        m_server.Control("handler", {{"id", "setupStadiumsModeMatch"},
                                     {"reply", Dictionary{{"is_pvp", false}, {"matchmaking_duration", 0}}}});
        m_server.Control("delay", {{"match", handlerId}, {"seconds", 1000}});
    }
    /// After a pre-match that was left, the carousel is shown, no match waits to load, and the next play loads one
    /// match under one pre-match.
    void ExpectTheNextPlayToLoadOneMatch() {
        // A failed ASSERT in here ends only this helper, and the calling test carries on with its
        // own checks. The helper also leaves a played match behind, so callers run it after they
        // have released the answer they held.
        ASSERT_TRUE(StepUntil([] { return OnCarousel(); }));
        // Gives a late answer from the abandoned pre-match time to do its work, so that a load it
        // wrongly began would show in the checks below.
        Step(60);
        const auto& events = InGameModeSetup::Current().PreMatchEvents;
        EXPECT_TRUE(events.empty() || events.front() != ePreMatchEvent::Wait) << "no load waits for a match";
        OpenStadiumPreMatch("sandlot");
        // The hold is the stretch in which the pre-match screen stays up over the loading of the
        // match. It has to be seen to begin before its end can mean anything, as it is also off
        // before the play.
        ASSERT_TRUE(StepUntil([] { return StadiumPreMatchScreen::TheHold().m_isHolding; }));
        const auto* held = Screens().GetScreenStack("loading");
        ASSERT_NE(held, nullptr);
        // Each screen on the loading stack is compared by its name, so a second pre-match that was
        // carried along would give 2.
        EXPECT_EQ(std::ranges::count(*held, "StadiumPreMatchScreen", &KW::Frontend::FEScreen::GetName), 1);
        EXPECT_TRUE(StepUntil([] { return !StadiumPreMatchScreen::TheHold().m_isHolding; }));
        Step(60);
        // A screen that was pushed or removed twice need not be visible in the end, but it leaves
        // one of these messages in the log.
        EXPECT_EQ(TakeErrors("added to stack twice"), 0);
        EXPECT_EQ(TakeErrors("Couldn't find screen to remove"), 0);
    }
};

/// The carousel writes what the next stadium takes and the way back to the current one into the hub's own dictionary.
/// Back from the stadiums is the hub's home, headed by the player's profile.
TEST_F(Stadiums, TheHubShowsTheCarouselsFiguresAndBackLeadsToItsHome) {
    const auto hub = Screens().GetComponentOnScreen<UIDataDictionary>("GameHUBScreen");
    EXPECT_EQ(hub->GetVariable("trophy_unlock_amount").ToInt(), 100) << "the stadium beside the first one";
    const Handle<StadiumsModeScreen> carousel = Carousel();
    // Four moves on from the first stadium reach the fifth. The steps after each click let one
    // scroll come to rest before the next is asked for.
    for (int i = 0; i < 4; ++i) {
        carousel->OnNextClicked();
        Step(40);
    }
    Step(60);
    EXPECT_EQ(hub->GetVariable("trophy_unlock_amount").ToInt(), 1500) << "the one after the fifth, for a new player";
    // The player's current stadium is still the first, now off to the left, so only the left
    // prompt is shown. Clicking it scrolls back and hides it again.
    EXPECT_TRUE(hub->GetVariable("show_stadium_prompt_left").ToBool());
    EXPECT_FALSE(hub->GetVariable("show_stadium_prompt_right").ToBool());
    EXPECT_EQ(hub->GetVariable("stadium_num").ToInt(), 1);
    carousel->OnStadiumPromptClicked();
    Step(60);
    EXPECT_FALSE(hub->GetVariable("show_stadium_prompt_left").ToBool());
    EXPECT_EQ(hub->GetVariable("stadium_num").ToInt(), 0);

    PressBack();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_EQ(Screens().GetComponentOnScreen<GameHUBScreen>("GameHUBScreen")->View(), GameHUBScreen::eView::Home);
    EXPECT_EQ(TitleBar::Instance()->GetComponent<UIDataDictionary>()->GetString("title_state"), "Profile");
    PressBack();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameHUBScreen") << "the home goes back no further";
}

/// With a stadium on either side of the one in focus, the arrows cover no text of any card.
TEST_F(Stadiums, TheArrowsCoverNoTextOfTheCards) {
    // One move on, because the first stadium has no neighbour before it and both arrows are wanted
    // in their places.
    Carousel()->OnNextClicked();
    Step(60);
    // The comparisons are strict, so boxes that only touch do not overlap: an arrow ending at x =
    // 50 and a text starting at 50 pass.
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<Rect> arrows;
    for (const char* name : {"Stadiums/Carousel_Grp/Previous", "Stadiums/Carousel_Grp/Next"}) {
        const Handle<SceneObject> arrow = SceneObject::Find(name);
        ASSERT_TRUE(arrow) << name;
        arrows.push_back(arrow->GetComponent<RectTransform>()->ScreenRect(nullptr));
    }
    int texts = 0;
    for (const Handle<Text>& text : SceneObject::Find("Carousel_Grp/Carousel")->GetComponentsInChildren<Text>()) {
        // A text with nothing to show still has a rectangle, which may lie under an arrow without
        // hiding anything.
        if (text->PlainText().empty()) continue;
        ++texts;
        const Rect place = text->GetRectTransform().ScreenRect(nullptr);
        for (const Rect& arrow : arrows) EXPECT_FALSE(overlaps(arrow, place)) << text->PlainText();
    }
    // Without this the test would also pass if no text had been found at all, since the loop would
    // then check nothing.
    EXPECT_GT(texts, 0);
}

TEST_F(Stadiums, AScrollThatOutlivesTheCarouselsLayerEasesNothingUntilItIsShownAgain) {
    const Handle<StadiumsModeScreen> carousel = Carousel();
    const auto view = carousel->GetComponentInChildren<LerpingScrollRect>(true);
    const auto layer = carousel->GetComponentInChildren<KW::Frontend::FELayer>(true);
    ASSERT_TRUE(view && layer);
    ASSERT_EQ(view->ClosestIndex(), 0);
    // The scroll ends with a snap, which comes after the layer has gone; an error would fail the test.
    carousel->OnNextClicked();
    // Switched off straight after the click with no step in between, so the scroll is under way
    // when its layer goes. The index is read only after the layer is back and has had time to
    // finish the move.
    layer->GetSceneObject()->SetActive(false);
    Step(30);
    layer->GetSceneObject()->SetActive(true);
    Step(30);
    EXPECT_EQ(view->ClosestIndex(), 1);
}

TEST_F(Stadiums, ASwipeMovesOneStadiumNotPastTheFirstNorWhileTheRewardsHoldTheFocus) {
    const Handle<StadiumsModeScreen> carousel = Carousel();
    const auto view = carousel->GetComponentInChildren<LerpingScrollRect>(true);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->ClosestIndex(), 0);
    // The direction follows the finger: a positive one goes to the stadium before, a negative one
    // to the stadium after. The result is read after 30 steps, once the scroll has had time to
    // settle.
    const auto swipe = [&](int direction) {
        carousel->SwipeSelector(direction);
        Step(30);
        return view->ClosestIndex();
    };
    EXPECT_EQ(swipe(1), 0) << "nothing comes before the first stadium";
    EXPECT_EQ(swipe(2), 0);
    EXPECT_EQ(swipe(-1), 1);
    EXPECT_EQ(swipe(1), 0);
    // The rewards bring their own stadium into focus and lock it there, so the index goes to 1
    // without a swipe. The same swipe that is ignored now moves on to 2 once the focus has been
    // given up.
    carousel->BeginRewardsFocus("harbor");
    Step(30);
    ASSERT_EQ(view->ClosestIndex(), 1);
    EXPECT_EQ(swipe(-1), 1) << "the rewards hold the focus";
    carousel->EndRewardsFocus();
    EXPECT_EQ(swipe(-1), 2);
}

TEST_F(Stadiums, ARewardSequenceStartedOverAnotherGivesInputBackWhenItEnds) {
    ASSERT_TRUE(IsInputOn());
    Sequence()->ShowPostMatchRewards(&Pending(20));
    Step(10);
    EXPECT_FALSE(IsInputOn());
    EXPECT_TRUE(Carousel()->IsFocusLockedByRewards());

    // The second finds input blocked by the first, and must not take that for how it was.
    const auto blocked = SceneObject::FindFirst<EventSystem>(true);
    Sequence()->ShowPostMatchRewards(&Pending(20));
    // The end of the sequence is read from the shared record: no match pending and no stadium id
    // means that it has been cleared.
    EXPECT_TRUE(StepUntil([] {
        return !StadiumPostMatchManager::Instance()->PostGameData().HasPendingPostMatch &&
               StadiumPostMatchManager::Instance()->PostGameData().StadiumId.empty();
    }));
    EXPECT_TRUE(blocked && blocked->IsEnabled());
    EXPECT_FALSE(Carousel()->IsFocusLockedByRewards());
}

/// The trophy bar sits deep in the card: the match's trophies still reach it, and a refresh settles it again.
TEST_F(Stadiums, TheMatchsTrophiesSetTheCardsBarMovingAndARefreshStopsIt) {
    const auto bar = Carousel()->GetStadiumNodeItem("sandlot")->ProgressGroupDictionary();
    ASSERT_TRUE(bar);
    // The flag must be off at the start, or the wait below would be met at once and prove nothing
    // about the sequence.
    ASSERT_FALSE(bar->GetVariable("update_status").ToBool());
    Sequence()->ShowPostMatchRewards(&Pending(20));
    EXPECT_TRUE(StepUntil([&] { return bar->GetVariable("update_status").ToBool(); }));
    // The refresh has to come after the sequence has let go of the carousel, so that what stops
    // the bar is the refresh and not a sequence still at work on the card.
    EXPECT_TRUE(StepUntil([] { return !Carousel()->IsFocusLockedByRewards(); }));
    Carousel()->OnFocus(false);
    EXPECT_FALSE(bar->GetVariable("update_status").ToBool());
}

/// The refresh on coming home already shows the trophies of now; the bar is put back at those of before the match and
/// moves up from there.
TEST_F(Stadiums, TheCardsTrophyBarMovesFromTheTrophiesOfBeforeTheMatchToThoseOfNow) {
    // The model is set to the total after the match, as it would be on coming home. With a change
    // of 20 the sequence has to work out the start for itself: 60 - 20 = 40 of 100, a fill of 0.4.
    PlayerData::GetStadiumsModeData()->GetStadiumData("sandlot")->Trophies = 60;
    Carousel()->OnFocus(false);
    const auto card = Carousel()->GetStadiumNodeItem("sandlot");
    Handle<Image> bar;
    for (const auto& image : card->GetComponentsInChildren<Image>(true))
        if (image->GetSceneObject()->Name() == "Fill") bar = image;
    ASSERT_TRUE(bar);
    ASSERT_TRUE(StepUntil([&] { return std::abs(bar->FillAmount() - 0.6F) < 1e-4F; })) << "60 of 100 trophies";

    Sequence()->ShowPostMatchRewards(&Pending(20));
    const auto status = card->ProgressGroupDictionary();
    ASSERT_TRUE(StepUntil([&] { return status->GetVariable("update_status").ToBool(); }));
    // The bar stood at 0.6 before the sequence began, so a value between 0.4 and 0.5 shows that it
    // was put back and has only just set off. The small margin allows for float rounding.
    EXPECT_GE(bar->FillAmount(), 0.4F - 1e-4F) << "from the 40 of before the match";
    EXPECT_LT(bar->FillAmount(), 0.5F);
    EXPECT_TRUE(StepUntil([&] { return std::abs(bar->FillAmount() - 0.6F) < 1e-4F; })) << "to the 60 of now";
}

TEST_F(Stadiums, LeavingInTheMiddleOfTheRewardsGivesBackInputTheTimeScaleAndTheCarousel) {
    const auto events = SceneObject::FindFirst<EventSystem>(true);
    // Zero is chosen because it differs from the 1 that the sequence sets for itself. Finding 0
    // again afterwards shows that the earlier value was restored and not just reset to normal
    // speed.
    Time::SetTimeScale(0);
    Sequence()->ShowPostMatchRewards(&Pending(20));
    Step(10);
    ASSERT_FALSE(events->IsEnabled());
    EXPECT_EQ(Time::TimeScale(), 1) << "the sequence plays at normal speed";
    const auto carousel = Carousel();
    ASSERT_TRUE(carousel->IsFocusLockedByRewards());

    // Called directly to stand for the screen being closed half way, before the sequence could
    // reach its own end and undo its changes there.
    Sequence()->OnScreenDisabled();
    EXPECT_TRUE(events->IsEnabled());
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(carousel->IsFocusLockedByRewards());
    // The time scale is global, so normal speed is set again before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(Stadiums, ASecondCollectWhileTheFirstIsAnsweredSendsNothingAndARefusalFreesTheCard) {
    // The first answer is held back so that the second tap falls while the request is still open.
    // An immediate answer would leave no such moment.
    m_server.Control("delay", {{"match", "collectStadiumCompletionRewards"}, {"seconds", 1000}});
    const auto card = Carousel()->GetStadiumNodeItem("sandlot");
    card->OnCollectRewardsClicked();
    Step(5);
    EXPECT_TRUE(BusyDialog::IsVisible());
    card->OnCollectRewardsClicked();
    Step(5);
    EXPECT_EQ(RequestsTo("api/collectStadiumCompletionRewards").size(), 1u);

    // The new player's first stadium is not completed: the server's own words are shown.
    m_server.Control("release", {{"forget", true}});
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; }));
    EXPECT_TRUE(StepUntil([] { return !BusyDialog::IsVisible(); }));
    EXPECT_EQ(TopScreen(), "MessageDialog");
    EXPECT_EQ(Screens().GetComponentOnScreen<UIDataDictionary>("MessageDialog")->GetString("message"),
              "Stadium not completed yet");
    EXPECT_FALSE(Screens().IsScreenOnStack("RevealFootballPackScreen", true)) << "nothing to reveal";
    // The number of requests goes from 1 to 2, so the refusal has cleared whatever held the second
    // tap back.
    card->OnCollectRewardsClicked();
    Step(5);
    EXPECT_EQ(RequestsTo("api/collectStadiumCompletionRewards").size(), 2u) << "the card can be tapped again";
}

TEST_F(Stadiums, ACompletionPackThatCannotBeOpenedIsOwnedUpToBesideTheRestOfTheRewards) {
    // One reward that will fail and one that needs no opening. Two items go in and one is
    // revealed, which shows that the failed pack neither stops the gems nor appears as an empty
    // reveal.
    const List items{Dictionary{{"type", "pack"}, {"id", "pack_basic"}},
                     Dictionary{{"type", "resource"}, {"resource_type", "gems"}, {"num", 50}}};
    m_server.Control("handler", {{"id", "collectCompletionRewards"},
                                 {"reply", Dictionary{{"rewards", Dictionary{{"items", items}}}}}});
    m_server.Control("handler", {{"id", "getPackData"}, {"reply", Dictionary{}}});
    m_server.Control("handler", {{"id", "openRewardedCrate"}, {"decline", "INVALID"}});
    Carousel()->GetStadiumNodeItem("sandlot")->GetComponent<StadiumsModeActions>()->CollectRewards();
    EXPECT_TRUE(StepUntil([] { return Screens().IsScreenOnStack("RevealFootballPackScreen", true); }));
    SettleScreens();
    // The failure is part of this test, so its message must be in the log exactly once.
    EXPECT_EQ(TakeErrors("Failed to open pack pack_basic"), 1);
    EXPECT_EQ(RevealController::Instance()->Reward().m_items.size(), 1u) << "the gems are revealed";
    ASSERT_EQ(TopScreen(), "MessageDialog");
    EXPECT_EQ(Screens().GetComponentOnScreen<UIDataDictionary>("MessageDialog")->GetString("message"),
              "TEXT_StadiumPacksNotOpened")
        << "the player is told that a pack is missing from what he sees";
}

TEST_F(Stadiums, ARefusedDirectStartLeavesWithTheServersWordsAndLoadsNoMatch) {
    m_server.Control("handler",
                     {{"id", "startStadiumsModeMatch"},
                      {"reply", Dictionary{{"status", "CANT_AFFORD"}, {"message", "TEXT_StadiumCantAffordWager"}}}});
    // Emptied first, so that the check for an empty list further down speaks of this start alone.
    InGameModeSetup::Current().PreMatchEvents.clear();
    StartBotStadiumMatch("sandlot");
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; }));
    // The dialog may come up before a load would begin, so the client runs on for a while before
    // the absence of a load is checked.
    Step(200);
    EXPECT_TRUE(InGameModeSetup::Current().PreMatchEvents.empty()) << "no wait for a match that does not come";
    EXPECT_FALSE(Manager()->IsLoading());
}

TEST_F(Stadiums, ARefusedStartShutsTheLiveSessionThatWasFoundForIt) {
    using eConnection = PhotonManager::eConnectionState;
    const auto other = JoinLiveOpponent(PhotonPlayerInfo::eState::Loaded);
    // The session has to be open beforehand, otherwise finding it shut after the refusal would say
    // nothing.
    ASSERT_NE(PhotonManager::Instance()->ConnectionState(), eConnection::Shutdown);
    m_server.Control("handler", {{"id", "setupStadiumsModeMatch"},
                                 {"reply", Dictionary{{"is_pvp", false}, {"matchmaking_duration", 0}}}});
    m_server.Control("handler",
                     {{"id", "startStadiumsModeMatch"},
                      {"reply", Dictionary{{"status", "CANT_AFFORD"}, {"message", "TEXT_StadiumCantAffordWager"}}}});
    OpenStadiumPreMatch("sandlot");
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; }));
    EXPECT_EQ(PhotonManager::Instance()->ConnectionState(), eConnection::Shutdown)
        << "the other player is not left waiting for a match that will not come";
    EXPECT_TRUE(Screens().IsScreenOnStack("StadiumPreMatchScreen", true)) << "the player stays, told why";
    // The opponent is a session of the test's own, so the test shuts it down itself.
    other->Shutdown(SessionRunner::eShutdownReason::Ok);
}

TEST_F(Stadiums, ABackOrASecondPlayWhileTheMatchIsBeingStartedLoadsItOnceUnderOnePreMatch) {
    m_server.Control("handler", {{"id", "setupStadiumsModeMatch"},
                                 {"reply", Dictionary{{"is_pvp", false}, {"matchmaking_duration", 0}}}});
    m_server.Control("delay", {{"match", "startStadiumsModeMatch"}, {"seconds", 1000}});
    OpenStadiumPreMatch("sandlot");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "StadiumPreMatchScreen"; }));
    Step(30);
    Screens().GetComponentOnScreen<StadiumPreMatchScreen>("StadiumPreMatchScreen")->OnBackClicked();
    // The steps after the back click give a screen that was wrongly closing time to go, so finding
    // it still on top means that the click was ignored.
    Step(30);
    EXPECT_EQ(TopScreen(), "StadiumPreMatchScreen") << "the match that the server is starting is not left";
    OpenStadiumPreMatch("sandlot");
    Step(30);
    // Back and the second play have both been tried by now. Only with this answer does the start
    // go through, so a doubled request or screen would show from here on.
    m_server.Control("release", {{"forget", true}});
    ASSERT_TRUE(StepUntil([] { return StadiumPreMatchScreen::TheHold().m_isHolding; }));
    const auto* held = Screens().GetScreenStack("loading");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(std::ranges::count(*held, "StadiumPreMatchScreen", &KW::Frontend::FEScreen::GetName), 1);
    EXPECT_TRUE(StepUntil([] { return !StadiumPreMatchScreen::TheHold().m_isHolding; }));
    Step(60);
    EXPECT_EQ(TakeErrors("added to stack twice"), 0);
    EXPECT_EQ(TakeErrors("Couldn't find screen to remove"), 0);
}

TEST_F(Stadiums, APreMatchLeftWhileItsOpponentIsBeingFoundStartsNoMatch) {
    HoldFirst("setupStadiumsModeMatch");
    OpenStadiumPreMatch("sandlot");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "StadiumPreMatchScreen"; }));
    Step(30);
    PreMatch()->OnBackClicked();
    // Only two steps, to catch the screen in the middle of closing. With more it could be gone,
    // and the case of an answer reaching a screen on its way out would not be met.
    Step(2);
    // The bot is found while the screen is still on its way out.
    ASSERT_TRUE(Screens().IsTransitioning("StadiumPreMatchScreen"));
    m_server.Control("release", {{"forget", true}});
    ExpectTheNextPlayToLoadOneMatch();
    EXPECT_EQ(RequestsTo("api/startStadiumsModeMatch").size(), 1u) << "only the second play starts a match";
}

TEST_F(Stadiums, AStartAnsweredAfterThePreMatchWasLeftLoadsNoMatchAndTakesNothingForIt) {
    const auto cash = [] { return PlayerData::GetResources()->GetResource(eResourceType::cash); };
    // GetFuel also hands back a second value through its argument, which is of no use here.
    const auto fuel = [] {
        float next = 0;
        return PlayerData::GetStadiumsModeData()->GetFuel(next);
    };
    const int cashBefore = cash();
    const int fuelBefore = fuel();
    HoldFirst("startStadiumsModeMatch");
    OpenStadiumPreMatch("sandlot");
    // Leaving must wait until the start request has really been sent. Any earlier and the
    // pre-match would be left with no answer outstanding, which is a different case.
    ASSERT_TRUE(StepUntil([this] { return !RequestsTo("api/startStadiumsModeMatch").empty(); }));
    // Left by the flow rather than by the screen's own back control, which waits for the answer.
    Flow().SendFlowEvent("ON_BACK");
    Step(30);
    m_server.Control("release", {{"forget", true}});
    // Once the late answer arrives the client has to call the match off with the server. The cash
    // and fuel are compared after that, when the stake has been returned.
    ASSERT_TRUE(StepUntil([this] { return !RequestsTo("api/cancelStadiumsModeMatch").empty(); }));
    Step(30);
    EXPECT_EQ(cash(), cashBefore) << "the stake is given back";
    EXPECT_EQ(fuel(), fuelBefore);
    ExpectTheNextPlayToLoadOneMatch();
    EXPECT_LT(cash(), cashBefore) << "a match that is played takes its stake";
}

TEST_F(Stadiums, AVisitIsReportedFromTheCarouselThroughAbandonedMatchmakingToAPaidStart) {
    // Opening the carousel in the fixture has already logged this event. With no such event, at(0)
    // throws and the test fails here.
    EXPECT_EQ(TakeLogged("stadium_ccu_tracking").at(0).At("action").AsText(), "enter");

    HoldFirst("setupStadiumsModeMatch");
    OpenStadiumPreMatch("sandlot");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "StadiumPreMatchScreen"; }));
    // Two seconds of searching pass on the virtual clock, and they are what the event is expected
    // to report. The tolerance of half a second covers the steps spent on opening the screen.
    StepSeconds(2);
    PreMatch()->OnBackClicked();
    const std::vector<Dictionary> abandoned = TakeLogged("matchmaking_abandoned");
    ASSERT_EQ(abandoned.size(), 1u);
    EXPECT_EQ(abandoned[0].At("stadium_id").AsText(), "sandlot");
    EXPECT_NEAR(abandoned[0].At("time_in_matchmaking").ToFloat(), 2, 0.5) << "seconds on the virtual clock";
    EXPECT_EQ(abandoned[0].At("reason").AsText(), "user_cancelled");
    m_server.Control("release", {{"forget", true}});

    ExpectTheNextPlayToLoadOneMatch();
    // The event of the first search was taken above, so whatever is found here would come from the
    // second one.
    EXPECT_TRUE(TakeLogged("matchmaking_abandoned").empty()) << "a search that found its match was not abandoned";
    const std::vector<Dictionary> entered = TakeLogged("stadium_entered");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].At("stadium_id").AsText(), "sandlot");
    // Compared with the stadium's own definition instead of a fixed number, so a change of the
    // wager in the game's data does not break the test.
    EXPECT_EQ(entered[0].At("cost_spent").ToInt(),
              StadiumsModeParams::Instance()->GetStadiumsModeDefinition("sandlot")->m_match_wager);
    EXPECT_EQ(entered[0].At("cost_type").AsText(), "cash");

    // Events are sent in batches, so some time has to pass before the server has written them to
    // its file.
    StepSeconds(10);
    // Each line of the file is one batch with a list of events, and each event names its schema.
    // Only the names are gathered, and they are searched for the event name as a part of the text,
    // so the schema may hold more than that.
    std::set<std::string> collected;
    for (const Dictionary& batch : KW::JsonLines::Read(m_server.DataDir() / "analytics-events.jsonl"))
        for (const Value& event : batch.At("data").AsList())
            collected.insert(event.AsDictionary().At("event").AsDictionary().At("schema").AsText());
    for (const char* name : {"stadium_ccu_tracking", "matchmaking_abandoned", "stadium_entered"})
        EXPECT_TRUE(std::ranges::any_of(collected, [&](const std::string& schema) { return Contains(schema, name); }))
            << name << " reached the collector";
}

}  // namespace
}  // namespace Tests

namespace Tests {
namespace {

/// A player who has still to be taught the first stadium match, with the stadiums open in front of him.
class StadiumLesson : public BootTest {
protected:
    StadiumLesson() {
        // Set before the game starts, because the lesson has to be in the account when it is
        // created at the first start.
        m_server.Control("document",
                         {{"name", "new_accounts"}, {"set", Dictionary{{"lessons_to_teach", List{"StadiumMatch"}}}}});
        StartGame();
        WaitForFrontend();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    // Not part of the constructor, since one of the tests has to change the server's data and
    // restart before the stadiums are opened.
    void OpenStadiums() {
        Flow().PushFlowFsm("Stadiums");
        EXPECT_TRUE(StepUntil([] { return OnCarousel(); }));
        SettleScreens();
        Step(30);
    }
    static bool IsDone() { return TutorialManager::Instance()->IsLessonDone(TutorialManager::eLesson::StadiumMatch); }
};

TEST_F(StadiumLesson, APlayButtonTeachesTheFirstMatchBeforeItLeadsToThePreMatch) {
    OpenStadiums();
    const auto card =
        Screens().GetComponentOnScreen<StadiumsModeScreen>("GameHUBScreen")->GetStadiumNodeItem("sandlot");
    ASSERT_TRUE(card);
    // The handler is called directly, so the lesson is shown to stand in the way of the play
    // itself and not just to cover the button.
    card->OnPlayClicked();
    Step(10);
    EXPECT_EQ(TopScreen(), "TutorialOverlay") << "the lesson begins instead of the match";
    EXPECT_FALSE(Screens().IsScreenOnStack("StadiumPreMatchScreen", true));
    EXPECT_FALSE(IsDone());

    // A tap in the open moves the lesson on from its first step. The play button is then tapped as
    // a player would, through the overlay, and this time it leads to the pre-match.
    QueueTap({640, 360});
    Step(2);
    SettleScreens();
    Step(10);
    TapObject("Stadium_sandlot/Pivot/Foot/Open/Play");
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "StadiumPreMatchScreen"; }));
}

TEST_F(StadiumLesson, APlayerWhoHasPlayedTheFirstStadiumIsNotTaughtIt) {
    // One win with no trophies: it is having played that counts here, not having gained anything.
    ServerDocument(
        "stadiums",
        {{"stadiums",
          Dictionary{
              {"sandlot",
               Dictionary{{"id", "sandlot"}, {"trophies", 0}, {"wins", 1}, {"losses", 0}, {"is_locked", false}}}}}});
    // The constructor has already started the game with the player as he was, so it is started
    // again to load the changed stadium.
    RestartEngine();
    StartGame();
    WaitForFrontend();
    OpenStadiums();
    // The lesson is asked for outright and still ends as done, with the carousel on top and no
    // overlay left over it.
    TutorialManager::Instance()->StartLesson(TutorialManager::eLesson::StadiumMatch, false);
    EXPECT_TRUE(StepUntil([] { return IsDone(); }, 5));
    EXPECT_TRUE(OnCarousel());
}

/// A lesson of the hub's home waits while the hub shows its stadiums, whose own lessons do not, and starts once the
/// player is back home.
class HomeLessonOverStadiums : public BootTest {
protected:
    HomeLessonOverStadiums() {
        StartGame({{"lessons_to_teach", List{"EventsUnlock"}}});
        WaitForFrontend();
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }
};

TEST_F(HomeLessonOverStadiums, WaitsForTheHome) {
    // The lesson is due but its feature is locked, so nothing may run yet. This rules out a lesson
    // that started before the stadiums were opened.
    ASSERT_FALSE(TutorialManager::Instance()->IsActive()) << "the events are not open yet";
    Flow().PushFlowFsm("Stadiums");
    ASSERT_TRUE(StepUntil([] { return OnCarousel(); }));
    SettleScreens();
    // The new level opens the events while the stadiums are showing. From here on only the view
    // holds the lesson back.
    Push("setPlayerLevel", {{"level", 10}});
    ASSERT_TRUE(PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Events));
    // The list of stadiums and back: the hub has the focus again, on its stadiums.
    Flow().SendFlowEvent("ON_STADIUM_LIST");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "StadiumsModeSelectorScreen"; }));
    SettleScreens();
    PressBack();
    ASSERT_TRUE(StepUntil([] { return OnCarousel(); }));
    SettleScreens();
    Step(30);
    // Coming back from the list gives the hub the focus once more, a moment at which a waiting
    // lesson could start. It must not, as the hub is still on its stadiums.
    EXPECT_FALSE(TutorialManager::Instance()->IsActive());

    // This back changes only the hub's view from the stadiums to its home, and that alone lets the
    // lesson begin.
    PressBack();
    SettleScreens();
    Step(30);
    EXPECT_TRUE(TutorialManager::Instance()->IsActive());
}

}  // namespace
}  // namespace Tests
