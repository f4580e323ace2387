/*
 * Opens the shared dialogs, the spend confirmation and the fade overlay on a test client, answers
 * them by tap, back press or direct message, and checks what their callbacks hear. The dialogs are
 * reached through Instance(), so a second Show works on the dialog that an earlier one used, and a
 * late message can still be sent to it. A test settles the screens after a Show and before it
 * taps. Callbacks write to locals of the test, and the order of those entries is what gets
 * compared.
 */
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/ui/shell/boot/FadeScreenOverlay.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/TextInputDialog.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class SharedDialogs : public ClientTest {
protected:
    // Empties the "loading" stack and waits for that to finish, so that TopScreen() and the back
    // press act on what the test itself opens.
    SharedDialogs() {
        Screens().ClearScreenStack("loading");
        SettleScreens();
    }
};

TEST_F(SharedDialogs, AnswerOnceAndMayOpenTheNext) {
    std::vector<std::string> heard;
    // The callback opens a message while the first dialog is still giving its answer, so the test
    // also covers a dialog opened from within an answer.
    const Callback<bool> hear(&m_owner, [&](bool yes) {
        heard.push_back(yes ? "yes" : "no");
        MessageDialog::Show("Done", "TEXT_Ok", {&m_owner, [&] { heard.push_back("ok"); }});
    });
    ConfirmationDialog::Show("Sure?", "TEXT_Yes", "TEXT_No", hear);
    SettleScreens();
    TapObject("Yes");
    EXPECT_EQ(TopScreen(), "MessageDialog");
    PressBack();
    // A late "no" to a dialog that has already said "yes". Were it heard, the list below would
    // hold one more "no" after the first "ok".
    ConfirmationDialog::Instance()->GetSceneObject()->SendMessage("OnRejectClicked");

    MessageTimerDialog::Show("Title", "Message", "Ends in", 0, hear, "TEXT_Yes", "TEXT_No", true);
    SettleScreens();
    TapObject("Reject");
    // Answers the message that hear opened on the "no", which gives the second "ok".
    TapObject("Confirm");
    TextInputDialog::Instance()->Init("Name", "", "", "", "TEXT_Ok",
                                      {&m_owner, [&](const std::string& text) { heard.push_back("<" + text + ">"); }});
    SettleScreens();
    // Nothing was typed, so the text comes back empty; the brackets make it show in the list as
    // "<>".
    TapObject("Submit");
    EXPECT_THAT(heard, testing::ElementsAre("yes", "ok", "no", "ok", "<>"));
    EXPECT_TRUE(Screens().GetScreenStack("overlay")->empty());
}

TEST_F(SharedDialogs, ASpendAskedAgainBeforeItIsAnsweredAnswersOnlyTheLaterCallerAndOnlyOnce) {
    ResourceCollection cost;
    cost.SetResource(eResourceType::cash, 500);
    std::vector<std::string> heard;
    const auto caller = [&](std::string name) {
        // The name is copied because it is a parameter that ends with this call, while the list is
        // captured by reference and outlives the answers.
        return Callback<bool>(&m_owner, [&heard, name](bool yes) { heard.push_back(name + (yes ? " yes" : " no")); });
    };
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, caller("first"));
    // Asked before the first dialog has settled. One "Cancel" then answers "second" alone and
    // leaves no dialog behind.
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, caller("second"));
    SettleScreens();
    TapObject("Cancel");
    EXPECT_TRUE(Screens().GetScreenStack("overlay")->empty());

    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, caller("third"));
    SettleScreens();
    TapObject("Spend");
    SpendConfirmationDialog::Instance()->GetSceneObject()->SendMessage("OnConfirmClicked");
    EXPECT_THAT(heard, testing::ElementsAre("second no", "third yes"));
}

/// The colour in which a dialog shows an answer: the name of its one active button.
std::string ShownColour(const Handle<Transform>& dialog, std::string_view answer) {
    std::string shown;
    for (const Handle<Transform>& part : dialog->GetComponentsInChildren<Transform>(true)) {
        const Handle<Transform> parent = part->Parent();
        // The root has no parent, hence the first test. Names are joined, so two active colours
        // under one answer would give "GreenWhite", say, and fail the comparison.
        if (parent && parent->GetSceneObject()->Name() == answer && part->GetSceneObject()->ActiveInHierarchy())
            shown += part->GetSceneObject()->Name();
    }
    return shown;
}

TEST_F(SharedDialogs, TheActionIsLimeADestructiveOneRedAndTheWayOutPlainWhateverTheCallerAsks) {
    using enum ConfirmationDialog::eButtonColor;
    const struct {
        ConfirmationDialog::eButtonColor yes, no;
        // Red asked for the "No" is shown as White, while Green asked for it is kept.
        const char *shownYes, *shownNo;
    } cases[] = {{Green, Red, "Green", "White"}, {Red, White, "Red", "White"}, {Red, Green, "Red", "Green"}};
    for (const auto& asked : cases) {
        ConfirmationDialog::Show("Sure?", "TEXT_Yes", "TEXT_No", asked.yes, asked.no, {&m_owner, [](bool) {}});
        SettleScreens();
        const Handle<Transform> dialog = ConfirmationDialog::Instance()->GetTransform();
        EXPECT_EQ(ShownColour(dialog, "Yes"), asked.shownYes) << asked.shownNo;
        EXPECT_EQ(ShownColour(dialog, "No"), asked.shownNo) << asked.shownYes;
        PressBack();
    }
}

TEST_F(SharedDialogs, TheBusyDialogClosesByItselfOnlyWhenAskedTo) {
    BusyDialog::Show("TEXT_Busy");
    StepSeconds(2);
    EXPECT_TRUE(BusyDialog::IsVisible());

    m_server.Control("delay", {{"match", "test"}, {"seconds", 2}});
    // Submitted before the Show below, so that a request is under way when the dialog is told to
    // close by itself. The reply takes 2 seconds: the dialog still stands after 1 and is gone
    // after 3.
    Make<KW::Server::GenericServerTransactionLogic>("test", KW::Server::TransactionLogic::ORDER_DEPENDENT)->Submit();
    BusyDialog::Show("TEXT_Busy", true);
    StepSeconds(1);
    EXPECT_TRUE(BusyDialog::IsVisible());
    StepSeconds(2);
    EXPECT_FALSE(BusyDialog::IsVisible());
}

TEST_F(SharedDialogs, TheFadeCallsBackOnceItIsOpaque) {
    int calls = 0;
    const auto fade = FadeScreenOverlay::Instance();
    fade->Enter(false, {&m_owner, [&] { ++calls; }});
    StepSeconds(0.8);
    EXPECT_EQ(calls, 0);
    StepSeconds(1);
    EXPECT_EQ(calls, 1);

    fade->Exit();
    StepSeconds(0.5);
    // Entered with true, in the middle of fading out, the overlay calls back within a single step;
    // with false it took more than 0.8 seconds.
    fade->Enter(true, {&m_owner, [&] { ++calls; }});
    Step();
    EXPECT_EQ(calls, 2);
    fade->Exit();
    StepSeconds(1.3);
    EXPECT_NE(TopScreen(), "FadeScreenOverlay");
}

}  // namespace
}  // namespace Tests
