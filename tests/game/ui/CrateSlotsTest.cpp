/*
 * Exercises the crate slots at two levels: the pip's icon and state worked out from model data
 * alone, and the running screen driven by pushed updates, taps and server replies that are held or
 * fail. The screen tests open the StadiumCratesSlot flow, let it settle, and read the outcome from
 * player prefs, dictionary variables, dialogs, logged errors and the count of requests. The free
 * crate's waiting test opens the flow itself, because its delay must be in place before the screen
 * sends its first check.
 */
#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/modes/crates/CrateChecks.h"
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"
#include "game/ui/reveal/RevealController.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

using CrateSlots = ModelTest;

// Each case gives the crates, the ids already seen and the expected pip. With all three seen, the
// unlocked c_tier_2 beats the unlocking a_tier_1; with b left out of the seen list, b beats both.
// The icon is the front part of the id: c_tier_2 gives c, b_ gives b, and an id without an
// underscore is used whole. A state such as "busy" is passed over, while a seen crate with no
// state waits for action if none is unlocked or unlocking.
TEST_F(CrateSlots, ThePipShowsANewCrateFirstThenOneToOpenThenOneUnlocking) {
    const struct {
        const char* crates;
        std::vector<std::string> seen;
        const char* icon;
        const char* state;
    } cases[] = {
        {R"([{"id": "a_tier_1", "state": "unlocking"}, {"id": "b"}, {"id": "c_tier_2", "state": "unlocked"}])",
         {"a_tier_1", "b", "c_tier_2"},
         "c",
         "WaitingForAction"},
        {R"([{"id": "a_tier_1", "state": "unlocking"}, {"id": "b"}, {"id": "c_tier_2", "state": "unlocked"}])",
         {"a_tier_1", "c_tier_2"},
         "b",
         "NewCrate"},
        {R"([{"id": "a_tier_1", "state": "busy"}, {"id": "b_", "state": "unlocking"}])",
         {"a_tier_1", "b_"},
         "b",
         "Unlocking"},
        {R"([{"id": "a_tier_1"}, {"id": "b"}])", {"a_tier_1", "b"}, "a", "WaitingForAction"},
        {"[]", {}, "", ""},
    };
    for (const auto& c : cases) {
        Command("setPlayerStadiumsModeData", std::string(R"({"crates": )") + c.crates + "}");
        KW::PerPlayerPrefs::SetStringList(PlayerStadiumsModeCrates::SeenKey, c.seen);
        // Both strings start with junk, so the case without crates proves that they are cleared
        // and not merely left alone.
        std::string icon = "stale", state = "stale";
        StadiumsModeCrateSlotCheck::GetPipData(icon, state);
        EXPECT_EQ(icon, c.icon) << c.crates;
        EXPECT_EQ(state, c.state) << c.crates;
    }
}

/// A new player on the crate slots screen.
class CrateScreen : public ClientTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros return from the function and so cannot be used in
    // a constructor. A failure here is recorded, but the test body still runs.
    CrateScreen() {
        Flow().PushFlowFsm("StadiumCratesSlot");
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "StadiumCratesSlotScreen"; }));
        SettleScreens();
        Settle();
    }

    static Handle<PlayerStadiumsModeCrates> Slots() {
        return Screens().GetComponentOnScreen<PlayerStadiumsModeCrates>("StadiumCratesSlotScreen");
    }
    // A running total that includes the check sent as the screen opens, so tests compare it with a
    // value taken earlier.
    size_t Checks() const { return RequestsTo("api/checkUnlockingCrate").size(); }
    /// The message on top, which it dismisses.
    std::string TakeMessage() {
        // Returns an empty string when no dialog is on top. The text is read while the dialog is
        // still up, before Confirm is tapped.
        SettleScreens();
        if (TopScreen() != "MessageDialog") return "";
        const auto dialog = Screens().GetComponentOnScreen<UIDataDictionary>("MessageDialog");
        const std::string message = dialog->GetVariable("message").ToString();
        TapObject("Confirm");
        SettleScreens();
        return message;
    }
};

TEST_F(CrateScreen, TheServersCrateUpdatesAreShownWithoutAskingItAgain) {
    const size_t asked = Checks();
    ASSERT_GE(asked, 1u) << "the screen asks once as it opens";
    List crates;
    for (const char* id : {"crate_silver_tier_1", "crate_gold_tier_1", "crate_silver_tier_2"}) {
        // Each push carries the whole list so far: one crate, then two, then three.
        crates.Add(Dictionary{{"id", id}, {"state", "locked"}, {"open_ts", 3}, {"cost_amount", 30}});
        Push("updatePlayerStadiumsModeData", {{"crates", crates}});
        // Frames run after each push so that every update is drawn by itself. The seen list then
        // grows in order of arrival, which the comparison below relies on.
        Step(10);
        Settle();
    }
    std::vector<std::string> seen;
    KW::PerPlayerPrefs::GetStringList(PlayerStadiumsModeCrates::SeenKey, seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"crate_silver_tier_1", "crate_gold_tier_1", "crate_silver_tier_2"}))
        << "each update is drawn";
    EXPECT_EQ(Checks(), asked) << "an update that answers a check is not answered with another check";

    // Calls the focus handler directly instead of covering and uncovering the screen; exactly one
    // more check must follow.
    Slots()->OnFocus(false);
    Settle();
    EXPECT_EQ(Checks(), asked + 1) << "coming back to the screen asks again";
}

TEST_F(CrateScreen, AFreeCrateWhosePackCannotBeReadIsRevealedAllTheSame) {
    // Only the getPackData reply is replaced, by an empty dictionary, so the crate's own reward
    // can still arrive.
    m_server.Control("handler", {{"id", "getPackData"}, {"reply", Dictionary{}}});
    TapObject("CollectFree");
    Settle();
    SettleScreens();
    EXPECT_EQ(TakeErrors("No pack data returned from server"), 1);
    // The reward is checked while the message is still up; the reveal screen is awaited after
    // TakeMessage has dismissed it.
    EXPECT_FALSE(RevealController::Instance()->Reward().m_items.empty()) << "what the crate held goes to the reveal";
    EXPECT_EQ(TakeMessage(), "TEXT_FailedToLoadCrateData");
    EXPECT_TRUE(StepUntil([] { return Screens().IsScreenOnStack("RevealFootballPackScreen", true); }));
}

TEST_F(CrateScreen, TheFreeCratesTextsAreCentredInItsPanel) {
    const Handle<SceneObject> panel = SceneObject::Find("FreeCrate");
    const auto variables = panel->GetComponent<UIDataDictionary>();
    variables->SetVariable("free_chest_state", "Collected");
    // Four hours less 30 seconds is 14370 seconds, or 3 h 59 m 30 s, which the countdown cuts to
    // "3 h 59 m". The spare 30 seconds keep that text from changing while the test steps.
    variables->SetVariable("free_chest_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + 4 * 3600 - 30);
    Step(2);

    const float middle = panel->GetComponent<RectTransform>()->ScreenRect(nullptr).Center().x;
    std::vector<std::string> shown;
    for (const Handle<Text>& text : panel->GetComponentsInChildren<Text>()) {
        // Empty texts and icon glyphs are left out, so only words are measured.
        if (text->PlainText().empty() || text->GetFont() == eFont::Icons) continue;
        const Rect place = text->GetRectTransform().ScreenRect(nullptr);
        // Lines are measured in the text's own units and the panel on the screen, so this ratio
        // converts between them. For example, a rect 200 wide drawn 300 wide has scale 1.5; a line
        // at left 50 with width 100 is centred at 100, which lands 150 from the rect's left edge,
        // its middle.
        const float scale = place.width / text->GetRectTransform().GetRect().width;
        for (const auto& line : text->Layout().Lines())
            EXPECT_NEAR(place.x + (line.left + line.width / 2) * scale, middle, 2) << text->PlainText();
        shown.push_back(text->PlainText());
    }
    EXPECT_THAT(shown, testing::IsSupersetOf({"Next free crate in", "3 h 59 m"}));
}

/// A new player who opens the crate slots while the server's answer about the free crate is held or fails.
using FreeCrateWait = ClientTest;

TEST_F(FreeCrateWait, TheFreeCrateSaysThatItWaitsUntilTheServerAnswersOrFails) {
    // Set before the flow is pushed, as the screen asks on opening. The long delay keeps the check
    // unanswered until the release below.
    m_server.Control("delay", {{"match", "checkFreeCrate"}, {"seconds", 1000}});
    Flow().PushFlowFsm("StadiumCratesSlot");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "StadiumCratesSlotScreen"; }));
    Step(10);
    const Handle<SceneObject> panel = SceneObject::Find("FreeCrate");
    const auto variables = panel->GetComponent<UIDataDictionary>();
    // Hidden texts are ignored, since the waiting text may exist in the panel without being shown.
    const auto waits = [&] {
        for (const Handle<Text>& text : panel->GetComponentsInChildren<Text>())
            if (text->GetSceneObject()->ActiveInHierarchy() && text->PlainText() == "Just a moment") return true;
        return false;
    };
    EXPECT_TRUE(waits());

    m_server.Control("release", {{"forget", true}});
    ASSERT_TRUE(StepUntil([&] { return variables->GetVariable("free_chest_state") == "ReadyToCollect"; }));
    EXPECT_FALSE(waits());

    // An answer that cannot be read is told; it leaves what the last one said, or else stops the wait.
    for (const auto& [before, after] : {std::pair{"ReadyToCollect", "ReadyToCollect"}, {"Checking", "Collected"}}) {
        variables->SetVariable("free_chest_state", before);
        // The reply has status 200, so it is the body, an array, that cannot be read. A state of
        // ReadyToCollect survives this, while Checking turns to Collected so that the panel does
        // not wait for ever.
        m_server.Control("fail", {{"match", "checkFreeCrate"}, {"status", 200}, {"body", "[]"}});
        panel->GetComponent<StadiumsModeFreeCrateCheck>()->CheckFreeCrate();
        ASSERT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; })) << before;
        EXPECT_EQ(TakeErrors("Free crate check"), 1) << before;
        EXPECT_EQ(variables->GetVariable("free_chest_state"), after) << before;
        SettleScreens();
        TapObject("Confirm");
        SettleScreens();
        Step(2);
        EXPECT_FALSE(waits()) << before;
    }
}

}  // namespace
}  // namespace Tests
