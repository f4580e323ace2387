/*
 * Walks the settings screen through a running client and a scripted server: tabs, profile, reward
 * road, avatar, language, throwing controls, volume, account dialogs and the player's name. A test
 * opens the screen from the hub, calls the handler for a choice, and checks the screen's
 * variables, the requests sent, the player's data or the server's document. Tests go in through
 * Open and, where the way out matters, go out through Leave, since the invites choice is sent just
 * then. State that the screen is to show on opening has to be pushed to the client beforehand.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/LocalizationParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/account/LinkAccountDialog.h"
#include "game/ui/shell/account/SetNameWidget.h"
#include "game/ui/shell/hub/XPRewardRoad.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/settings/SelectControlSchemeDialog.h"
#include "game/ui/shell/settings/SettingsScreen.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eTabs = SettingsScreen::eTabs;

class Settings : public ClientTest {
protected:
    // The hub must be on top before a test starts, since Open jumps from there. EXPECT is used
    // because GoogleTest's ASSERT macros return from the function and cannot stand in a
    // constructor.
    Settings() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    /// As the menu opens it; a tab given after the jump takes its place.
    void Open(std::optional<eTabs> startTab = {}) {
        QuickNav::Instance()->OnProfileClicked();
        // This has to come before the screens settle, as the start tab is read while the screen
        // opens.
        if (startTab) SettingsScreen::InitScreen(*startTab);
        SettleScreens();
        ASSERT_EQ(TopScreen(), "SettingsScreen");
    }
    void Leave() {
        // Leaving is what sends a changed invites choice. The screens settle first, then Settle
        // lets the request be answered, so that counts and server documents can be checked
        // afterwards.
        Screen().OnExit();
        SettleScreens();
        Settle();
    }

    static SettingsScreen& Screen() { return *Screens().GetComponentOnScreen<SettingsScreen>("SettingsScreen"); }
    static Value Variable(std::string_view name) {
        return Screen().GetComponent<UIDataDictionary>()->GetVariable(name);
    }
    size_t Sent(std::string_view handler) const { return RequestsTo("api/" + std::string(handler)).size(); }
};

TEST_F(Settings, TheInvitesChoiceIsSentOnceOnLeavingAndOnlyWhenItChanged) {
    Open();
    // Two toggles bring the choice back to where it was, so there is no difference to send.
    Screen().OnSetInvitesAllowed();
    Screen().OnSetInvitesAllowed();
    Leave();
    EXPECT_EQ(Sent("setPlayerSettings"), 0u);

    const bool before = Player()->InvitesAllowed();
    Open();
    Screen().OnSetInvitesAllowed();
    Settle();
    EXPECT_EQ(Sent("setPlayerSettings"), 0u);
    EXPECT_EQ(Player()->InvitesAllowed(), before);
    Leave();
    ASSERT_EQ(Sent("setPlayerSettings"), 1u);
    EXPECT_EQ(RequestsTo("api/setPlayerSettings").at(0).fields.Get("invites_allowed"), !before);
    EXPECT_EQ(Player()->InvitesAllowed(), !before);
    EXPECT_EQ(ServerDocument("settings").Get("invites_allowed"), !before);
}

TEST_F(Settings, TheStartTabServesOneOpeningAndTheRoadTabShowsTheProfile) {
    Open(eTabs::Social);
    EXPECT_EQ(Screen().Tab(), eTabs::Social);
    Leave();

    // No tab is given this time; Social was used up by the first opening, so the screen falls back
    // to Profile.
    Open();
    EXPECT_EQ(Screen().Tab(), eTabs::Profile);
    Screen().OnXPRewardsTab();
    EXPECT_EQ(Screen().Tab(), eTabs::Profile);
    EXPECT_EQ(Variable("tab").ToString(), "Profile");
}

TEST_F(Settings, TheProfileHidesTheSwitchedOffRoadAndShowsALevelReachedOnComingBack) {
    Open();
    EXPECT_EQ(Variable("is_road_enabled"), Value(false));
    EXPECT_FALSE(Screen().GetComponentInChildren<XPRewardRoadPanel>(false));
    Leave();
    // Pushed while the screen is closed, so the new level has to be picked up by the next opening.
    Push("setPlayerLevel", {{"level", 3}});
    Settle();
    Open();
    EXPECT_EQ(Variable("level").ToInt(), 4) << "level 3 counted from 0";
}

TEST_F(Settings, ExperienceShortOfTheFirstLevelFillsTheRoadInView) {
    // As a client whose road was on would show it; game data cannot switch it on.
    XPRewardRoadParams::Instance()->m_enabled = true;
    // Multiplying before dividing keeps the integer result from being 0: a first node of 100 gives
    // 40 experience, while `2 / 5` on its own is 0.
    const int xp = XPRewardRoadParams::Instance()->m_road.at(0).m_xp * 2 / 5;
    ServerDocument("xp_road", {{"xp", xp}, {"rewards_collected", 0}});
    Push("setPlayerXPRoadData", {{"xp", xp}, {"rewards_collected", 0}, {"rewards_to_collect", 0}});
    Open();
    Step(3);
    const auto scroll = Screen().GetComponentInChildren<XPRewardRoadPanel>(true)->GetComponentInChildren<ScrollView>();
    const Rect view = scroll->ViewRect().ScreenRect(nullptr);
    const auto placeOf = [&](std::string_view path) {
        return scroll->GetSceneObject()->GetTransform()->Find(path).As<RectTransform>()->ScreenRect(nullptr);
    };
    const Rect fill = placeOf("Viewport/Content/Bar/Fill");
    const Rect indicator = placeOf("Viewport/Content/Indicator");
    EXPECT_GT(fill.width, 0);
    // The stretch before the first node is where this experience shows.
    EXPECT_GE(fill.x, view.x);
    EXPECT_GT(fill.Max().x - view.x, fill.width * 0.9f) << "the fill lies in the view";
    EXPECT_GE(indicator.x, view.x);
}

TEST_F(Settings, TheRoadNamesTheLevelsItsNodesReachCountedFromOne) {
    XPRewardRoadParams::Instance()->m_enabled = true;
    const auto& nodes = XPRewardRoadParams::Instance()->m_road;
    // A node's experience is the step from the node before it, so the first two nodes are reached
    // by their sum.
    const int xp = nodes.at(0).m_xp + nodes.at(1).m_xp;
    ServerDocument("xp_road", {{"xp", xp}, {"rewards_collected", 0}});
    Push("setPlayerXPRoadData", {{"xp", xp}, {"rewards_collected", 0}, {"rewards_to_collect", 2}});
    Open();
    Step(3);
    const auto panel = Screen().GetComponentInChildren<XPRewardRoadPanel>(true);
    const auto road = panel->GetComponent<KW::Frontend::UIDataDictionary>();
    // A new coach is level 1; the two nodes that his experience reaches take him to level 3.
    EXPECT_EQ(road->GetVariable("level").ToInt(), 1);
    EXPECT_EQ(road->GetVariable("collect_level").ToInt(), 3);
    std::vector<int> levels;
    // The panel's own dictionary also has a `level`, so it is left out; what else declares
    // `reward_index` is taken for a node. Sorting afterwards frees the checks from the order in
    // which the nodes are found.
    for (const auto& dd : panel->GetComponentsInChildren<KW::Frontend::UIDataDictionary>(false))
        if (dd != road && dd->Declares("reward_index")) levels.push_back(dd->GetVariable("level").ToInt());
    std::ranges::sort(levels);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels.at(0), 2);
    EXPECT_EQ(levels.at(1), 3);
}

TEST_F(Settings, ALongRoadShowsTheFewNodesBeforeTheNextPastTheOnboardingOnes) {
    XPRewardRoadParams& params = *XPRewardRoadParams::Instance();
    params.m_enabled = true;
    params.m_onboardedIndex = 5;
    // Experience counts from the last collected node. With nodes 0 to 11 collected, the sum of
    // nodes 12 and 13 reaches both, which matches the 2 rewards to collect.
    const int xp = params.m_road.at(12).m_xp + params.m_road.at(13).m_xp;
    ServerDocument("xp_road", {{"xp", xp}, {"rewards_collected", 12}});
    Push("setPlayerXPRoadData", {{"xp", xp}, {"rewards_collected", 12}, {"rewards_to_collect", 2}});
    Open();
    Step(3);

    // Node 14 comes next: the five onboarding nodes and four more collected ones go, and five stand before it.
    const auto panel = Screen().GetComponentInChildren<XPRewardRoadPanel>(true);
    // The first node on the road is node 9, so node 14 has index 14 - 9 = 5.
    EXPECT_EQ(panel->RewardItemIndex(), 5);
    const auto road = panel->GetComponent<KW::Frontend::UIDataDictionary>();
    // Onboarding nodes are not counted: 12 collected less 5 gives 7.
    EXPECT_EQ(road->GetVariable("collected_rewards").ToInt(), 7);
    std::vector<int> shown;
    for (const auto& dd : panel->GetComponentsInChildren<KW::Frontend::UIDataDictionary>(false))
        if (dd != road && dd->Declares("reward_index")) shown.push_back(dd->GetVariable("reward_index").ToInt());
    ASSERT_FALSE(shown.empty());
    // `reward_index` starts after the onboarding nodes too, so node 9 carries 4.
    EXPECT_EQ(std::ranges::min(shown), 9 - 5) << "the first node shown is node 9, past the onboarding";
}

TEST_F(Settings, OnlyANewAvatarIsSentAndItShowsAtOnce) {
    Open();
    const std::string current = Player()->PlayerAvatar();
    // Confirming without picking leaves the current avatar selected, so the dialog just closes and
    // nothing is sent.
    Screen().EnableAvatarModal(true);
    Screen().OnSetAvatar();
    Settle();
    EXPECT_EQ(Sent("setPlayerAvatar"), 0u);
    EXPECT_EQ(Player()->PlayerAvatar(), current);
    EXPECT_FALSE(Variable("avatar_modal_open").ToBool());

    Screen().EnableAvatarModal(true);
    Screen().OnSelectAvatar("ball_2");
    Screen().OnSetAvatar();
    // Read before Settle, so the new avatar has to be in the player's data without waiting for the
    // server.
    EXPECT_EQ(Player()->PlayerAvatar(), "ball_2");
    Settle();
    SettleScreens();
    EXPECT_EQ(Sent("setPlayerAvatar"), 1u);
    EXPECT_EQ(Variable("avatar").ToString(), "ball_2");
    EXPECT_FALSE(Variable("avatar_modal_open").ToBool());
    EXPECT_EQ(ServerDocument("profile").Get("avatar").ToString(), "ball_2");
}

TEST_F(Settings, PagingPastTheLastLanguageWrapsAndComingBackChangesNothing) {
    auto& languages = *KW::Frontend::LocalizationParams::Instance();
    languages.m_supportedLanguages = {"en", "fr", "de"};
    languages.m_languageNames = {"English", "Français", "Deutsch"};
    Open();
    EXPECT_EQ(Variable("language").ToString(), "English");
    // The first step back from English wraps to Deutsch at the end of the list. Three more steps
    // end on Deutsch again, and the step forward after the loop wraps to English, so the screen is
    // left with the language it opened with.
    for (const char* expected : {"Deutsch", "Français", "English", "Deutsch"}) {
        Screen().OnLanguagePrev();
        EXPECT_EQ(Variable("language").ToString(), expected);
    }
    Screen().OnLanguageNext();
    Leave();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    EXPECT_FALSE(Screens().IsScreenOnStack("MessageDialog", true));
}

TEST_F(Settings, TheResourcesTabHidesProgramCashDuringTheKickoffProgramAlone) {
    // The player holds 5 of this resource in both rounds, so the difference in what shows comes
    // from the program alone.
    Push("setPlayerResources", ServerDocument("resources", {{"program_cash_a", 5}}));
    for (const auto& [program, shown] : {std::pair{"kickoff", false}, {"midseason", true}}) {
        Push("setSeasonalProgram", {{"program_id", program}});
        Open(eTabs::Inventory);
        EXPECT_EQ(Variable("show_program_cash_a").ToBool(), shown) << program;
        EXPECT_FALSE(Variable("show_program_cash_b").ToBool()) << program;
        Leave();
    }
}

TEST_F(Settings, TheThrowingChoiceAlwaysLogsAndCloses) {
    // The second `true` repeats the choice already in force; that round too must log one event and
    // return to the settings.
    for (const bool standard : {false, true, true}) {
        const bool invertedBefore = PlayerData::AreThrowControlsInverted();
        Open();
        Screen().GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_SELECT_CONTROL_SCHEME");
        SettleScreens();
        ASSERT_EQ(TopScreen(), "SelectControlSchemeDialog");
        auto& dialog = *SelectControlSchemeDialog::Instance();
        standard ? dialog.StandardSelected() : dialog.InvertedSelected();
        SettleScreens();
        EXPECT_EQ(TopScreen(), "SettingsScreen");
        EXPECT_EQ(PlayerData::AreThrowControlsInverted(), !standard) << invertedBefore;
        const auto logged = TakeLogged("control_scheme_selected");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged.at(0).Get("selected_scheme"), standard ? "Standard" : "Inverted");
        Leave();
    }
}

TEST_F(Settings, TheVolumeSlidersMoveTheMixAndAreKept) {
    Open(eTabs::Settings);
    for (const auto& [slider, key] : {std::pair{"MusicVolume", "AudioMixerManager_BootMusicVolume"},
                                      {"EffectsVolume", "AudioMixerManager_BootSFXVolume"}}) {
        // The search takes in inactive sliders and goes by object name. Reading the preference
        // with a default of 1 makes a value that was not stored fail against 0.25.
        Handle<Slider> found;
        for (const auto& candidate : Screen().GetComponentsInChildren<Slider>(true))
            if (candidate->GetSceneObject()->Name() == slider) found = candidate;
        ASSERT_TRUE(found) << slider;
        found->SetValue(0.25f);
        EXPECT_FLOAT_EQ(Preferences::GetFloat(key, 1), 0.25f) << key;
    }
}

TEST_F(Settings, DeletingTheAccountForgetsTheRememberedSignIn) {
    ProtectedStore::Set("fa_creds", R"({"e": "coach@example.com"})");
    std::vector<std::string> opened;
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    Open(eTabs::Settings);
    Screen().OnDeleteOrvaneAccount();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ConfirmationDialog");
    TapObject("Yes");
    SettleScreens();
    EXPECT_FALSE(ProtectedStore::Get("fa_creds").has_value());
    EXPECT_EQ(opened.size(), 1u) << "the support page, where the deletion is asked for";
}

TEST_F(Settings, TheMarketplacePartnersPromptAsksForALinkAndRunsItsCallerOnceWhenPutOff) {
    Open();
    // From the rewards button and from a caller of its own alike, an unlinked career gets the partner's own prompt.
    Screen().OnOpenAmazonMarketplaceRewards();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "AmazonMarketplaceLinkAccountDialog");
    TapObject("Later");
    TapObject("Skip");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "SettingsScreen");

    // The two taps, Later and then Skip, put the link off together; the callback must run once for
    // the pair and not for each tap.
    Object caller;
    int called = 0;
    AmazonMarketplaceLinkAccountDialog::Show({&caller, [&] { ++called; }});
    SettleScreens();
    ASSERT_EQ(TopScreen(), "AmazonMarketplaceLinkAccountDialog");
    TapObject("Later");
    TapObject("Skip");
    SettleScreens();
    EXPECT_EQ(TopScreen(), "SettingsScreen");
    EXPECT_EQ(called, 1);
}

/// Scripts the server's verdict on names.
class Naming : public Settings {
protected:
    void AnswerNames(const std::string& status) {
        // The scripted reply stays in force for later names too, until another status is set.
        m_server.Control("handler", {{"id", "setPlayerName"}, {"reply", Dictionary{{"status", status}}}});
    }
};

TEST_F(Naming, ARefusedNameGoesBackToTheStoredOneAndSaysWhy) {
    for (const char* status : {"NOT_PERMITTED", "NOT_AVAILABLE"}) {
        AnswerNames(status);
        Open();
        Screen().OnSetName("  Hopeful  ");
        // The trimmed name shows at once, before the server has answered; the refusal then
        // restores the stored one behind the message.
        EXPECT_EQ(Variable("name").ToString(), "Hopeful");
        Settle();
        SettleScreens();
        EXPECT_EQ(TopScreen(), "MessageDialog") << status;
        EXPECT_EQ(Variable("name").ToString(), Player()->PlayerName()) << status;
        TapObject("Confirm");
        Leave();
    }
    EXPECT_EQ(RequestsTo("api/setPlayerName").at(0).fields.Get("name").ToString(), "Hopeful");
}

TEST_F(Naming, TheSameNameOrBlanksSendNothing) {
    Open();
    // Trimming leaves nothing of the blanks, and the name on view is the one already stored, so
    // neither leads to a request.
    Screen().OnSetName("   ");
    Screen().OnSetName(Variable("name").ToString());
    Settle();
    EXPECT_EQ(Sent("setPlayerName"), 0u);
}

TEST_F(Naming, ANameThatNeedsConfirmingIsSentAgainOnlyWhenConfirmed) {
    AnswerNames("NAME_NEEDS_CONFIRM");
    Open();
    Screen().OnSetName("Rough Rider");
    Settle();
    SettleScreens();
    TapObject("No");
    SettleScreens();
    EXPECT_EQ(Variable("name").ToString(), "Coach");

    // Turning the question down dropped the name, so it is entered again and asked about again.
    // The server must be set to SUCCESS before Yes is tapped, or the repeated request would meet
    // the same question.
    Screen().OnSetName("Rough Rider");
    Settle();
    SettleScreens();
    AnswerNames("SUCCESS");
    TapObject("Yes");
    Settle();
    const auto sent = RequestsTo("api/setPlayerName");
    ASSERT_EQ(sent.size(), 3u);
    // The first two requests were answered with the question; the third is the confirmed one, and
    // it carries this flag turned off.
    EXPECT_EQ(sent.at(2).fields.Get("reject_bad_words"), false);
    EXPECT_EQ(Player()->PlayerName(), "Rough Rider");
}

}  // namespace
}  // namespace Tests
