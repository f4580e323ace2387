/*
 * Runs the whole client against a local test server and checks how starts, sign-ins, restarts,
 * level loads and pauses end. Tests of the first fixture start the game themselves, so they can
 * rig replies, credentials or a watcher beforehand; those of the second begin with a player signed
 * in. A test typically sets up a reply or failure through the server's controls, steps frames
 * until a condition holds, and then reads requests, analytics, logs, screens or scenes. Where a
 * restart is awaited, a handle to the old player data that turns empty shows that the old session
 * is gone.
 */
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/graph/StateMachine.h"
#include "engine/platform/Application.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Frame.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/device/MemoryManager.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/TestTransaction.h"
#include "game/app/account/AccountLogic.h"
#include "game/app/services/ICrashReporter.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Server::ServerController;
using KW::Server::ServerTransactionController;

class SigningIn : public BootTest {
protected:
    // The requests rigged this way, login and createAccount, come before any player is signed in,
    // hence the false.
    void Answer(const std::string& id, const Dictionary& reply) {
        m_server.Control("handler", {{"id", id}, {"reply", reply}, {"signed_in", false}});
    }
    bool Shows(const std::string& screen) {
        // The manager is asked for first, as early frames of a start may have none.
        return StepUntil([&] { return Manager() && TopScreen() == screen; });
    }
};

class Running : public ClientTest {
protected:
    static void Command(std::string_view id, const std::string& json) {
        // Hands the command straight to the controller, so a test needs no request whose reply
        // would carry it.
        ServerTransactionController::Instance()->ProcessClientCommand(id, json, nullptr);
    }
    static void StayAway(double seconds) {
        Application::SetPaused(true);
        // The clock jumps while the game is paused, so the whole span counts as time away.
        Time::Skip(seconds);
        Application::SetPaused(false);
    }
};

TEST_F(SigningIn, TheNextStartOpensTheSameAccount) {
    StartGame();
    WaitForFrontend();
    const std::string id = Player()->PlayerId();
    EXPECT_EQ(TakeAnalytics("account_created").size(), 1u);

    RestartEngine();
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(Player()->PlayerId(), id);
    EXPECT_TRUE(ClientLink::IsInFrontend());
    // The counts cover both starts: the first creates the account, the second logs in with the
    // stored key, and both ask for the device's rating.
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 1u);
    EXPECT_EQ(RequestsTo("api/login").size(), 1u);
    EXPECT_EQ(RequestsTo("api/getDevicePerformance").size(), 2u);
    EXPECT_TRUE(KW::MemoryManager::IsInited()) << "each start pre-warms the heap";
}

/// How far the loading screen's page has faded in, while it is shown.
std::optional<float> LoadingScreenShown() {
    // An empty result means that the screen is not shown, for want of a manager, a registered
    // screen or an active layer. That differs from 0, which is a screen that is up but still
    // clear.
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    if (!screens || !screens->IsScreenRegistered("LoadingScreen")) return std::nullopt;
    const Handle<KW::Frontend::FEScreen> screen = screens->FindScreen("LoadingScreen");
    if (!screen->GetComponentInChildren<KW::Frontend::FELayer>(true)->GetSceneObject()->ActiveInHierarchy())
        return std::nullopt;
    return screen->GetComponentInChildren<CanvasGroup>(true)->alpha;
}

TEST_F(SigningIn, TheLaunchsLoadingScreenIsThereAndGoesAtOnceWhileAReloadsOneFades) {
    int frames = 0;
    // Counts how often the condition is looked at, the look that succeeds included, so one that
    // holds at the first look gives 1. The count starts afresh with each call.
    const auto framesUntil = [&](auto condition) {
        frames = 0;
        return StepUntil([&] {
            ++frames;
            return condition();
        });
    };
    const auto shown = [] { return LoadingScreenShown().has_value(); };
    const auto hub = [] { return TopScreen() == "GameHUBScreen"; };

    StartGame();
    ASSERT_TRUE(StepUntil(shown));
    EXPECT_EQ(LoadingScreenShown(), 1.0f) << "whole in the first frame that shows it";
    ASSERT_TRUE(StepUntil(hub));
    ASSERT_TRUE(framesUntil([&] { return !shown(); }));
    EXPECT_LE(frames, 3) << "gone at once when the hub comes";
    WaitForFrontend();

    // The handle turns empty when the old player data is destroyed, which is how the test later
    // knows that the reload has really begun.
    const Handle<PlayerData> before = Player();
    // The first try and its repeat must both fail before the game gives up and reloads, so the
    // failure is set for two requests.
    m_server.Control("fail", {{"match", "test"}, {"count", 2}});
    Make<KW::Server::TestTransaction>()->Submit();
    ASSERT_TRUE(StepUntil(shown));
    EXPECT_LT(LoadingScreenShown(), 0.5f) << "over a reload it fades in";
    ASSERT_TRUE(framesUntil([] { return LoadingScreenShown() == 1.0f; }));
    EXPECT_GE(frames, 3);
    // The hub alone would not do: the old one is still on top until the reload takes it away.
    ASSERT_TRUE(StepUntil([&] { return !before && hub(); }));
    ASSERT_TRUE(framesUntil([&] { return !shown(); }));
    EXPECT_GE(frames, 5) << "and out";
    WaitForFrontend();
}

TEST_F(SigningIn, TheMenuIsClosedInTheFirstFrameThatShowsIt) {
    StartGame();
    const auto menuLayer = [] {
        const auto menu = QuickNav::Instance();
        return menu ? menu->GetComponentInChildren<KW::Frontend::FELayer>(true) : nullptr;
    };
    // Stops at the first frame with the layer active, and the check below follows without another
    // step. A menu that closed itself one frame later would be caught.
    ASSERT_TRUE(StepUntil([&] { return menuLayer() && menuLayer()->GetSceneObject()->ActiveInHierarchy(); }));
    EXPECT_FALSE(QuickNav::Instance()->GetTransform()->Find("Menu")->GetSceneObject()->ActiveInHierarchy());
}

/// What the title bar's pass button showed as the first frame that shows the bar was laid out, beside what its values
/// ask for.
struct PassButtonSeen {
    // Arms the watcher. It runs in the other tests' frames too, and does nothing there while this
    // is false.
    bool looking = false;
    Engine::Handle<TitleBar> passed;  ///< A bar looked at already.
    // Set by the first look, so that later frames cannot overwrite what the first one showed.
    bool seen = false;
    std::vector<std::pair<bool, bool>> shownAndWanted;  ///< The box, the lock, the new mark and the pip.
};
// Global because the frame system below is given a plain function, which can carry no state of its
// own.
PassButtonSeen g_passButton;

void LookAtThePassButton() {
    const auto bar = TitleBar::Instance();
    // Passes over frames without a visible bar, and over the bar from before a restart, which may
    // stay up for a while after the new look has been armed.
    if (!g_passButton.looking || g_passButton.seen || !bar || bar == g_passButton.passed ||
        !bar->GetSceneObject()->ActiveInHierarchy())
        return;
    g_passButton.seen = true;
    const auto dd = bar->GetComponent<KW::Frontend::UIDataDictionary>();
    const std::string state = dd->GetString("power_pass_unlock_state");
    const auto shown = [&](const char* path) {
        return bar->GetTransform()->Find(path)->GetSceneObject()->ActiveInHierarchy();
    };
    // Pairs what is active with what the state asks for. With "locked", the button and the lock
    // are wanted and the new mark is not; with "none", none of those three is. The pip follows its
    // own flag. The order must match the names in the test's parts list.
    g_passButton.shownAndWanted = {{shown("SafeArea/Items/Pass"), state != "none"},
                                   {shown("SafeArea/Items/Pass/Lock"), state == "locked"},
                                   {shown("SafeArea/Items/Pass/NewPass"), state == "new_unlocked"},
                                   {shown("SafeArea/Items/Pass/PassPip"), dd->GetBool("show_power_pass_cta_pip")}};
}
// Looks during the layout phase of the frame itself. A test's own code runs between frames and
// could not tell what was up at that point from what was put right later in the same frame.
const FrameSystem g_lookAtThePassButton(ePhase::Layout, &LookAtThePassButton);

TEST_F(SigningIn, TheTitleBarsPassButtonShowsItsStateInTheFirstFrameThatShowsIt) {
    const char* parts[] = {"button", "lock", "new mark", "pip"};
    // Waits for the look, disarms the watcher and compares the four pairs. An ASSERT inside a
    // lambda leaves only the lambda, which is enough to keep the pairs from being read when no
    // look was taken.
    const auto expectWhole = [&](const char* when) {
        ASSERT_TRUE(StepUntil([] { return g_passButton.seen; })) << when;
        g_passButton.looking = false;
        for (size_t i = 0; i < std::size(parts); ++i)
            EXPECT_EQ(g_passButton.shownAndWanted.at(i).first, g_passButton.shownAndWanted.at(i).second)
                << parts[i] << " " << when;
    };
    // Armed before the start, since the bar may appear in any frame after it.
    g_passButton = {.looking = true};
    StartGame();
    expectWhole("at the first start");
    WaitForFrontend();

    // A restart into the hub makes a new bar, and a new player's data, which arrive as the hub comes.
    m_server.Control("fail", {{"match", "test"}, {"count", 2}});
    Make<KW::Server::TestTransaction>()->Submit();
    // No frame has run since the submit, so the instance is still the old bar and can be marked as
    // passed. The assignment also clears the seen flag and the old pairs.
    g_passButton = {.looking = true, .passed = TitleBar::Instance()};
    expectWhole("after a restart");
}

TEST_F(SigningIn, AKeyThatTheServerDoesNotKnowGetsANewAccount) {
    StartGame();
    WaitForFrontend();
    const std::string id = Player()->PlayerId();
    // Swaps the stored key for one that the server never gave out, and saves it so that the next
    // start reads it.
    ServerController::Instance()->SetSecretKey("from a server that was wiped");
    Preferences::Save();

    RestartEngine();
    StartGame();
    WaitForFrontend();
    EXPECT_NE(Player()->PlayerId(), id);
    // The one login is the second start's, with the unknown key; it is followed by a second
    // createAccount instead of an error on the screen.
    EXPECT_EQ(RequestsTo("api/login").size(), 1u);
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 2u);
    EXPECT_EQ(TakeAnalytics("account_created").size(), 2u);
}

TEST_F(SigningIn, DamagedCredentialsKeepACopyAndTellHowToGetTheOldTeamBack) {
    std::vector<std::string> opened;
    const auto restart = [&] {
        Preferences::Save();
        RestartEngine();
        // Set between the engine's restart and the game's start, so that a link opened at any
        // point of the start is caught. The comma expression records the address and returns true,
        // which marks it as handled.
        SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
        StartGame();
        WaitForFrontend();
    };
    const auto told = [&] {
        // Gives the dialog five frames to appear. Without one the result is empty, which the end
        // of each case uses to show that nothing is told any more.
        if (!StepUntil([] { return TopScreen() == "ConfirmationDialog"; }, 5)) return std::string();
        const auto dialog = Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("ConfirmationDialog");
        return dialog->GetVariable("message").ToString();
    };
    // Emptied, cut in half, and a key that is not text: each is kept aside, and the player is told alike, at every
    // start until he has read it or gone to support.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Yes"}, {"{\"ServerController:m_sec", "No"}, {"{\"ServerController:m_secretKey\": 5}", "Yes"}};
    for (const auto& [damage, answer] : cases) {
        // An undamaged start comes first, so that there is a known account to lose.
        restart();
        const std::string old = Player()->PlayerId();
        ASSERT_TRUE(WriteFileAtomically(DataFolder() / "credentials.json", damage));
        // The second start must still name the lost account, not the new one that the first start
        // made in its place.
        for (int start = 0; start < 2; ++start) {
            restart();
            EXPECT_NE(Player()->PlayerId(), old) << damage;
            EXPECT_THAT(told(), testing::HasSubstr("player ID " + old)) << damage << start;
        }
        SettleScreens();
        TapObject(answer);
        EXPECT_TRUE(std::filesystem::exists(DataFolder() / "credentials.json.corrupt")) << damage;
        // Removed so that the next case has to make its own copy for the check above to hold.
        std::filesystem::remove(DataFolder() / "credentials.json.corrupt");
        // One error for two starts: the damage is met once, and the second start tells of it from
        // what was kept.
        EXPECT_EQ(TakeErrors("credentials.json is damaged"), 1) << damage;
        restart();
        EXPECT_EQ(told(), "") << damage;
    }
    // "Yes" is tapped in two cases and "No" in one, so the single link comes from "No".
    EXPECT_THAT(opened, testing::ElementsAre(testing::HasSubstr("account-recovery")));
    // The handler refers to the local list above, so it must go before the list does.
    SetUrlHandler(nullptr);
}

TEST_F(SigningIn, ALoginReplyWithAnUnreadableStatusKeepsTheAccount) {
    StartGame();
    WaitForFrontend();
    const std::string key = ServerController::Instance()->GetSecretKey();

    RestartEngine();
    Answer("login", {{"status", "GARBLED"}});
    StartGame();
    ASSERT_TRUE(Shows("SignInFailedDialog"));
    EXPECT_EQ(TakeErrors("GARBLED"), 1);
    // The count is still the first start's. A status that cannot be read must not be taken for an
    // unknown key, which would replace the player's account with a new one.
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 1u);
    EXPECT_EQ(ServerController::Instance()->GetSecretKey(), key);
}

TEST_F(SigningIn, ATakenNameIsRetriedOnlySoOftenAndALaterAccountWaitsAMinute) {
    Answer("createAccount", {{"status", "PLAYER_NAME_NOT_UNIQUE"}});
    StartGame();
    ASSERT_TRUE(Shows("SignInFailedDialog"));
    // Five requests in all, the first try included; then the game gives up and asks the player.
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 5u);
    EXPECT_TRUE(TakeAnalytics("account_created").empty());

    // The next attempt gets a different answer, so that its arrival shows as another screen.
    Answer("createAccount", {{"status", "BANNED"}, {"message", "No"}, {"ban_time", 12.5}});
    SettleScreens();
    TapObject("Retry");
    // Just short of the minute: the tap on Retry must not have sent a sixth request yet. The wait
    // that follows runs past the minute and sees that request's answer.
    StepSeconds(58);
    EXPECT_EQ(RequestsTo("api/createAccount").size(), 5u);
    ASSERT_TRUE(Shows("BannedScreen"));
    EXPECT_EQ(Manager()->BannedDurationHrs, 12.5f);
}

TEST_F(SigningIn, AppliesTheServersRatingOfTheDevice) {
    m_server.Control("handler",
                     {{"id", "getDevicePerformance"},
                      {"reply", Dictionary{{"perf", "LOW"}, {"overrides", Dictionary{{"MAX_HEADSHOTS", 7}}}}}});
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(KW::DeviceSettings::CurrentPerformance(), KW::eDevicePerformance::LOW);
    EXPECT_EQ(KW::DeviceSettings::MaxHeadshots(), 7);
}

TEST_F(Running, ARequestThatFailsTwiceStartsThePlayerAfresh) {
    const Handle<PlayerData> before = Player();
    const std::string id = before->PlayerId();
    // Set to something other than NONE, so that the check below can tell that the restart cleared
    // it.
    InGameModeSetup::Current().Mode = eGameMode::QUICKMATCH;
    // What the reply holds is logged, but nothing of it reaches the log as the network gave it.
    m_server.Control("fail", {{"match", "test"}, {"count", 2}, {"status", 400}, {"body", "\x1B[2J caf\xC3\xA9\n"}});
    // Shared with the listener, which is not removed here and so must not refer to a local of this
    // test.
    const auto warnings = std::make_shared<std::vector<std::string>>();
    Engine::Log::OnMessage().Add(Engine::Callback<Engine::LogMessage>::Unowned([warnings](const auto& message) {
        if (message.level == Engine::eLogLevel::Warning) warnings->push_back(message.text);
    }));
    Make<KW::Server::TestTransaction>()->Submit();
    ASSERT_TRUE(StepUntil([&] { return !before; }));
    // The escape byte 1B and the line feed 0A come out as readable \x text, while the two bytes C3
    // A9, a valid UTF-8 letter, pass unchanged.
    EXPECT_THAT(*warnings, testing::Contains(testing::EndsWith(": \\x1B[2J caf\xC3\xA9\\x0A")));
    EXPECT_EQ(TakeErrors("syntax error"), 1);
    // Checked in the moment the old player is gone: the front end has been unloaded with it, but
    // the scene that manages the game stays.
    EXPECT_FALSE(Scenes::IsLoaded("Frontend"));
    EXPECT_TRUE(Scenes::IsLoaded("Management"));
    EXPECT_EQ(InGameModeSetup::Current().Mode, eGameMode::NONE);
    WaitForFrontend();
    EXPECT_EQ(Player()->PlayerId(), id);
}

TEST_F(Running, NoScreenOfBeforeARestartComesBackAfterIt) {
    // A dialog over the hub, a card's screen and a stack hidden for a while: each reads a flow that a restart ends.
    MessageDialog::Show("Before the restart", "TEXT_Ok");
    Screens().PushScreen("BrimPlayerCardDialog", "card_dialogs");
    Screens().HideScreenStack("card_dialogs");
    StepSeconds(1);
    const Handle<PlayerData> before = Player();
    m_server.Control("fail", {{"match", "test"}, {"count", 2}});
    Make<KW::Server::TestTransaction>()->Submit();
    ASSERT_TRUE(StepUntil([&] { return !before; }));
    // Asks for the hidden stack again once the old player is gone. If the restart had only left it
    // hidden, its card would come back here.
    Screens().RestoreScreenStack("card_dialogs");
    WaitForFrontend();
    // Leaves time for a screen that would be pushed late by a flow from before the restart.
    StepSeconds(2);
    for (const char* stack : {"overlay", "card_dialogs"})
        EXPECT_TRUE(Screens().GetScreenStack(stack)->empty()) << stack;
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

/// A crash reporter that only hears whether hangs are watched, and whether a level was loading then.
class HangSwitch final : public Object, public ICrashReporter {
public:
    // Takes its place as the crash reporter on construction, so a test makes it before the load
    // that it wants to hear about.
    HangSwitch() { Provide(); }

    void Init(Options) override {}
    void SetUser(const std::string&) override {}
    void SetTag(const std::string&, const std::string&) override {}
    void SetHangReporting(bool enabled) override {
        // Notes the loading state at the time of the call, since it will have changed by the time
        // the test looks. Without a manager it counts as not loading.
        switches.push_back({enabled, GameManager::Instance() && GameManager::Instance()->IsLoading()});
    }
    bool CrashedLastRun() const override { return false; }
    void CaptureException(const std::string&) override {}
    Standing GetStanding() const override { return {}; }

    struct Switch {
        bool enabled;
        bool whileLoading;
    };
    std::vector<Switch> switches;
};

TEST_F(Running, HangsAreWatchedOnlyOnceTheFrontEndIsInAgainAfterARestart) {
    const HangSwitch hangs;
    Manager()->RebootPlayer();
    WaitForFrontend();
    // Guards the front and back below, which need at least one entry.
    ASSERT_FALSE(hangs.switches.empty());
    EXPECT_FALSE(hangs.switches.front().enabled) << "off as the front end's load starts";
    EXPECT_TRUE(hangs.switches.back().enabled) << "on again once it is in";
    for (const HangSwitch::Switch& hang : hangs.switches)
        if (hang.enabled) EXPECT_FALSE(hang.whileLoading);
}

TEST_F(Running, ALevelAskedForDuringAnotherLoadStartsOnceItIsInWithHangsUnwatchedMeanwhile) {
    WriteAsset("Scenes/GameCommon.xml", "<Scene/>");
    WriteAsset("Scenes/Sandlot.xml", "<Scene/>");
    InGameModeSetup::Current().m_stadiumSetup = {.m_scene = "Sandlot"};
    Screens().ClearScreenStack("Frontend");
    SettleScreens();
    // A flow that asks for the front end as soon as it is entered, so that the request falls into
    // the load of the match.
    AddFlow("LoadFrontendProbe", R"(<Flow type="FeatureSilo"><Graph>
        <State name="Idle"><On event="ON_ENTER" to="Load"/></State>
        <State name="Load"><LoadGameState state="Frontend"/></State>
    </Graph></Flow>)");
    const HangSwitch hangs;
    Manager()->LoadGameState(eGameState::InGame);
    ASSERT_TRUE(Manager()->IsLoading());
    Flow().PushFlowFsm("LoadFrontendProbe");
    // Waits for the last switch to be on, which comes only after the second load.
    ASSERT_TRUE(StepUntil([&] { return !hangs.switches.empty() && hangs.switches.back().enabled; }));

    // One switch off and one on for the whole chain. The off was heard while nothing was loading,
    // so the front end's load began after the match's had ended, not in the middle of it.
    ASSERT_EQ(hangs.switches.size(), 2u);
    EXPECT_FALSE(hangs.switches[0].enabled);
    EXPECT_FALSE(hangs.switches[0].whileLoading) << "the front end waited for the match to be in";
    EXPECT_FALSE(hangs.switches[1].whileLoading);
    EXPECT_TRUE(Scenes::IsLoaded("Frontend") && !Scenes::IsLoaded("GameCommon"));
}

TEST_F(Running, TheLoadingScreenFadesInOverTheScreensThatLeaveUnderIt) {
    using KW::Frontend::FELayer;
    SettleScreens();
    ASSERT_FALSE(Screens().IsScreenOnDirtyStack("LoadingScreen"));
    // Starts a machine that shows the loading screen, and returns a condition that holds once the
    // action has finished. Each call makes a new machine, so the action can be tried again with
    // the screen already up.
    const auto shown = [] {
        const auto machine = InstantiateXml(R"(<Object><Graph><State name="Cover">
            <ShowLoadingScreen/><On event="FINISHED" to="Shown"/>
        </State><State name="Shown"/></Graph></Object>)")
                                 ->GetComponent<StateMachine>();
        return [machine] { return machine->ActiveStateName() == "Shown"; };
    };
    const auto loadingLayer = [] {
        return Screens().FindLayer(Screens().FindScreen("LoadingScreen")->RequiredLayers().front());
    };

    const auto covered = shown();
    ASSERT_TRUE(StepUntil(covered));
    // The action has finished while the layer is still fading in, so a flow can go on under a
    // half-visible screen.
    ASSERT_EQ(loadingLayer()->State(), FELayer::eState::TRANSITIONING_IN) << "it waited for the whole fade";
    ASSERT_TRUE(loadingLayer()->IsTransitioningAndActive());
    // The screens underneath must still be there at this point, or the fade would run over an
    // empty picture.
    const auto* below = Screens().GetScreenStack("Frontend");
    ASSERT_TRUE(below && !below->empty()) << "nothing is shown under it";

    // What the way into a match takes away next leaves as the loading screen goes on fading in.
    Screens().ClearScreenStack("Frontend");
    Step();
    // Both movements run at once: the old screens leave while the loading screen keeps coming in,
    // neither restarted nor cut short.
    EXPECT_TRUE(Screens().IsTransitioningOut());
    EXPECT_EQ(loadingLayer()->State(), FELayer::eState::TRANSITIONING_IN);
    SettleScreens();
    EXPECT_EQ(loadingLayer()->State(), FELayer::eState::IN);

    // Already up, it holds nothing back.
    const auto again = shown();
    // A single frame has to be enough when there is no fade to wait for.
    Step();
    EXPECT_TRUE(again());
}

TEST_F(Running, TheFrontEndIsEnteredByTheModeOfTheMatchJustPlayedWhichIsThenForgotten) {
    // Without a mode the event is plain ON_ENTER; otherwise the mode's name is added, as
    // QUICKMATCH gives ON_ENTER_QUICKMATCH.
    for (const auto& [mode, expected] : {std::pair{eGameMode::NONE, "ON_ENTER"},
                                         {eGameMode::QUICKMATCH, "ON_ENTER_QUICKMATCH"},
                                         {eGameMode::PROGRAM_SAGA, "ON_ENTER_PROGRAM_SAGA"}}) {
        InGameModeSetup::Current().Mode = mode;
        const auto machine = InstantiateXml(R"(<Object><Graph><Variable name="entry" kind="Text"/><State name="Enter">
            <SetFrontendEntryEvent event="entry"/><On event="FINISHED" to="Done"/>
        </State><State name="Done"/></Graph></Object>)")
                                 ->GetComponent<StateMachine>();
        ASSERT_TRUE(StepUntil([&] { return machine->ActiveStateName() == "Done"; })) << expected;
        EXPECT_EQ(machine->Variables().Get("entry").ToString(), expected);
        // Reading the mode uses it up, so a later entry that follows no match gets the plain
        // event.
        EXPECT_EQ(InGameModeSetup::Current().Mode, eGameMode::NONE) << expected;
    }
}

TEST_F(Running, TheClubCheckLeadsOnByWhetherThePlayerHasChosenOne) {
    const auto check = [this] {
        const auto machine = InstantiateXml(R"(<Object><Graph><State name="Check">
            <CheckForAffiliation isTrue="ON_YES" isFalse="ON_NO"/>
            <On event="ON_YES" to="Supporter"/><On event="ON_NO" to="Undecided"/>
        </State><State name="Supporter"/><State name="Undecided"/></Graph></Object>)")
                                 ->GetComponent<StateMachine>();
        // One frame must take the machine through the check and on to the next state.
        Step();
        return machine->ActiveStateName();
    };
    // A reference to the live data, so the change of club below is seen by the second check
    // without a word from the server.
    PlayerTeamData& team = *PlayerData::GetTeamData();
    team.PlayerTeam = BrimStructure::eTeam::invalid;
    EXPECT_EQ(check(), "Undecided");
    team.PlayerTeam = BrimStructure::eTeam::embers;
    EXPECT_EQ(check(), "Supporter");
}

TEST_F(Running, RestartsAtAnyMomentOfOneAnotherEndSignedIn) {
    // Leaves 0 to 13 frames between one restart and the next, so that each cuts into the one
    // before at another point. With 0, two are asked for without a frame between them.
    for (int frames = 0; frames < 14; ++frames) {
        Manager()->RebootPlayer();
        Step(frames);
    }
    Manager()->RebootPlayer();
    WaitForFrontend();
    // Fifteen restarts are asked for, yet those overtaken early must not each have sent a login of
    // their own.
    EXPECT_LE(RequestsTo("api/login").size(), 2u);
    // A restart cut short must not leave its player data behind beside the new one.
    EXPECT_EQ(SceneObject::FindAll<PlayerData>().size(), 1u);
    EXPECT_EQ(Player()->Segment(), 0) << "The last log-in did not reach the player";

    // The restarts cut the freeing of memory short, which must not have switched it off.
    StepSeconds(2);
    // A routine that had stayed blocked by the interrupted ones would end at once instead of
    // running.
    EXPECT_TRUE(Manager()->StartRoutine(Manager()->FreeUpMemory(false, false)).IsRunning());
}

TEST_F(Running, AnUpdateThatBecomesDueInPlayEndsOnItsScreen) {
    m_server.Control("status", {{"update", true}});
    ServerController::Instance()->TestConnection();
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "UpdateClientScreen"; }));
    SettleScreens();
    std::vector<std::string> opened;
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    TapObject("Update");
    Command("openURL", "file:///etc/passwd");
    Command("openURL", "https://brim.invalid/news");
    // The list holds the update button's link and the https one, in that order. The file address
    // was refused before it reached the handler.
    EXPECT_THAT(opened, testing::ElementsAre(m_server.Url(), "https://brim.invalid/news"));
}

TEST_F(Running, LoadsAMatchWithItsStadiumAndTimesEachSceneOnce) {
    WriteAsset("Scenes/GameCommon.xml", "<Scene/>");
    WriteAsset("Scenes/Sandlot.xml", "<Scene/>");
    InGameModeSetup::Current().m_stadiumSetup = {.m_scene = "Sandlot"};
    // As the flow would: the hub cannot outlive its scene.
    Screens().ClearScreenStack("Frontend");
    SettleScreens();
    // Throws away what the start itself logged, so that the count below is the match's alone.
    TakeLogged("scene_loaded");
    // The second round loads the match from within a match, which must end in the same state as
    // coming from the front end.
    for (int match = 0; match < 2; ++match) {
        Manager()->LoadGameState(eGameState::InGame);
        ASSERT_TRUE(StepUntil([] { return !Manager()->IsLoading(); }));
        EXPECT_TRUE(Scenes::IsLoaded("GameCommon") && !Scenes::IsLoaded("Frontend"));
        EXPECT_EQ(Scenes::Active()->Name(), "Sandlot");
        EXPECT_TRUE(Manager()->IsStadiumScene("Sandlot") && Manager()->AllStadiumScenesLoaded());
        EXPECT_FALSE(ClientLink::IsInFrontend());
    }
    // Two loads of GameCommon and Sandlot leave two entries, not four.
    EXPECT_EQ(TakeLogged("scene_loaded").size(), 2u);

    // Far longer than the pause that refreshes the player in the menus, but during a match it must
    // send nothing.
    StayAway(60);
    Step(3);
    EXPECT_TRUE(RequestsTo("api/resumeGame").empty());
}

TEST_F(Running, MusicLeftBehindTheCrowdAtTheEndOfAMatchComesForwardInTheMenus) {
    WriteAsset("Scenes/GameCommon.xml", "<Scene/>");
    WriteAsset("Scenes/Sandlot.xml", "<Scene/>");
    InGameModeSetup::Current().m_stadiumSetup = {.m_scene = "Sandlot"};
    Screens().ClearScreenStack("Frontend");
    SettleScreens();
    Manager()->LoadGameState(eGameState::InGame);
    ASSERT_TRUE(StepUntil([] { return !Manager()->IsLoading(); }));
    // The reference is used again after the next load, so the source has to belong to something
    // that outlives the levels.
    AudioSource& music = *KW::Audio::MusicManager::Instance()->MusicSource();
    // Puts the music where the end of a match can leave it, without playing one.
    music.outputGroup = Assets::Load<AudioMixerGroup>("Audio/Mixer/PassiveMusic");

    Manager()->LoadGameState(eGameState::Frontend);
    ASSERT_TRUE(StepUntil([] { return !Manager()->IsLoading(); }));
    Step();
    EXPECT_EQ(music.outputGroup, Assets::Load<AudioMixerGroup>("Audio/Mixer/Music"));
}

TEST_F(Running, LeavingALevelLetsGoOfItsScenesFilesUnlessTheTweaksKeepThem) {
    WriteAsset("Scenes/GameCommon.xml", "<Scene/>");
    WriteAsset("Scenes/Sandlot.xml", "<Scene/>");
    InGameModeSetup::Current().m_stadiumSetup = {.m_scene = "Sandlot"};
    for (const bool unload : {true, false}) {
        // The first round lets files go and the second keeps them, both by way of the same two
        // loads.
        ClientTweakParams::Instance()->m_unloadEmbeddedSceneObjects = unload;
        Screens().ClearScreenStack("Frontend");
        SettleScreens();
        // A scene is built again from what its file expanded to, without reading the file, so each file is read
        // here to be sure that the level left holds it.
        Assets::LoadXml("Scenes/Frontend");
        Manager()->LoadGameState(eGameState::InGame);
        ASSERT_TRUE(StepUntil([] { return !Manager()->IsLoading(); }));
        // Being loaded must be the opposite of the tweak: with unloading on the file is gone, with
        // it off the file is still held.
        EXPECT_NE(Assets::IsXmlLoaded("Scenes/Frontend"), unload);
        Assets::LoadXml("Scenes/Sandlot");
        // Leaves the match as well, which checks the stadium's file in the same way and brings the
        // next round back to where it began.
        Manager()->LoadGameState(eGameState::Frontend);
        ASSERT_TRUE(StepUntil([] { return !Manager()->IsLoading(); }));
        EXPECT_NE(Assets::IsXmlLoaded("Scenes/Sandlot"), unload);
    }
}

TEST_F(Running, OnlyALongPauseRefreshesThePlayer) {
    // Nine seconds away must not count as long, while the eleven below do.
    StayAway(9);
    Settle();
    EXPECT_TRUE(RequestsTo("api/resumeGame").empty());

    // Changes the name on the server alone, so that only a refresh can bring it to the player.
    ServerDocument("profile", {{"name", "Renamed"}});
    // Two long pauses with no frame between them must be answered by one request.
    StayAway(11);
    StayAway(11);
    WaitForFrontend();
    EXPECT_EQ(RequestsTo("api/resumeGame").size(), 1u);
    EXPECT_EQ(Player()->PlayerName(), "Renamed");
}

TEST_F(Running, TellsACrashFromQuitting) {
    for (const bool quits : {true, false}) {
        Command("setCrashData", R"({"match":7})");
        // Quitting adds the paused mark to the stored data. The next start takes data without that
        // mark for a crash.
        if (quits) Application::NotifyQuitting();
        RestartEngine();
        StartGame();
        WaitForFrontend();
        EXPECT_EQ(Manager()->WasCrashDetected(), !quits);
        // The next login carries the data to the server as it was stored, so the mark can be seen
        // there too.
        EXPECT_EQ(RequestsTo("api/login").back().fields.At("crash_data").AsText(),
                  quits ? R"({"match":7,"paused":true})" : R"({"match":7})");
    }
}

TEST_F(Running, KeepsTheScoreOfAMatchInCaseOfACrash) {
    Command("setCrashData", R"({"match":7})");
    // The flag sets the real match apart from a state made without it, whose score of 99 must not
    // reach the stored data.
    InGameState match(true);
    match.SetPlayerScore(14);
    match.SetOpponentScore(3);
    InGameState copy;
    copy.SetPlayerScore(99);
    // The scores are added to what the server gave, and its own match field stays.
    EXPECT_EQ(GameManager::GetCrashData(), R"({"match":7,"player_score":14,"opponent_score":3})");
}

TEST_F(Running, TakesTextsFromTheServer) {
    Command("addLocalisations", R"({"en": {"TEXT_News": "Kick-off!"}})");
    EXPECT_EQ(KW::Frontend::Localization::Get("TEXT_News"), "Kick-off!");
    // The new texts are added to the table; those it had before must still be there.
    EXPECT_TRUE(KW::Frontend::Localization::Exists("TEXT_Loading"));
}

TEST_F(Running, ARestoredAccountTakesOverUnlessItComesWithoutAKey) {
    const std::string own = Player()->PlayerId();
    const Dictionary other = m_server.Control("account");
    // The empty key comes first, while the player is still the original one: that account must
    // stay. The second case then moves to the other account, after which the first id would no
    // longer hold.
    for (const auto& [key, expected] :
         {std::pair<Value, std::string>{"", own}, {other.At("secretkey"), other.At("player_id").AsText()}}) {
        m_server.Control("handler",
                         {{"id", "linkAccount"}, {"reply", Dictionary{{"status", "RESTORED"}, {"secretkey", key}}}});
        Complete(Make<LinkAccountLogic>("a", "r", LinkAccountLogic::eMergePolicy::RESTORE));
        // Waits for the restart to reach the boot state. The old front end would otherwise satisfy
        // the next wait before anything had changed.
        ASSERT_TRUE(StepUntil([] { return Manager()->GameState() == eGameState::Boot; }));
        WaitForFrontend();
        EXPECT_EQ(Player()->PlayerId(), expected);
    }
}

}  // namespace
}  // namespace Tests
