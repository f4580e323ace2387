/*
 * Exercises the hub as a signed-in player would: its menu, title bar, panels, offers and the
 * dialogs over it. The fixture waits for a settled hub, and its helpers read the variables that
 * the menu, the bar and a named panel show. Tests change state through server pushes, player data,
 * game data or stored preferences, refresh the interface where needed, and compare variables, the
 * top screen or logged events. TakeLogged and TakeErrors remove what they return, so a second call
 * counts only what came after the first.
 */
#include <map>
#include <optional>
#include <tuple>

#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/requests/SetPlayerAffiliationLogic.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/AppTrackingDialog.h"
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/shell/hub/MessageOfTheDay.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
namespace Localization = KW::Frontend::Localization;
using KW::Frontend::UIDataDictionary;

// The constructor waits for the hub to come on top and then for screens and requests to come to
// rest, so that what a test sees next follows from its own actions.
class Hub : public ClientTest {
protected:
    Hub() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        Settle();
    }

    static QuickNav& Menu() { return *QuickNav::Instance(); }
    static Value MenuVariable(const char* name) { return Menu().GetComponent<UIDataDictionary>()->GetVariable(name); }
    static UIDataDictionary& Bar() { return *TitleBar::Instance()->GetComponent<UIDataDictionary>(); }
    // Looks through the screen on top, hidden panels included, and returns the first dictionary
    // with that name. The handle is empty if there is none, so callers assert on it before use.
    // The hub has to be on top when this is called.
    static Handle<UIDataDictionary> HubPanel(std::string_view name) {
        for (const auto& dd : Screens().GetCurrentScreen()->GetComponentsInChildren<UIDataDictionary>(true))
            if (dd->GetName() == name) return dd;
        return {};
    }
};

// IsTransitioningFrom answers true for a screen that is still on a stack, even with no jump under
// way: the hub counts while at rest, and the shop counts until the jump home has taken it off.
TEST_F(Hub, AJumpHasLeftAScreenOnlyOnceItIsOffEveryStack) {
    EXPECT_TRUE(QuickNav::IsTransitioningFrom("GameHUBScreen"));
    EXPECT_FALSE(QuickNav::IsTransitioningFrom("ShopScreen"));
    Menu().OnShopClicked();
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "ShopScreen"; }));
    SettleScreens();
    EXPECT_TRUE(QuickNav::IsTransitioningFrom("ShopScreen"));
    Menu().OnHomeClicked();
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
    SettleScreens();
    EXPECT_FALSE(QuickNav::IsTransitioningFrom("ShopScreen"));
}

TEST_F(Hub, AHandlerHoldsBackTheNextJumpThatIsAllowed) {
    int held = 0;
    // The handler is given the jump in place of the menu running it. This one never calls the
    // jump, so nothing opens.
    Menu().SetFlowToExecute({&m_owner, [&held](QuickNav::Jump) { ++held; }});

    // A disabled menu refuses the press before the handler is asked, so the handler is not used up
    // and still waits for a jump that is allowed.
    Menu().EnableButton(false);
    Menu().OnHomeClicked();
    EXPECT_EQ(held, 0);

    // The tutorial's need outweighs the disabled button. The first press then reaches the handler
    // and uses it up, and the second finds no handler, which is why held stops at 1.
    Menu().SetTutorialRequiresQuicknav(true);
    Menu().OnHomeClicked();
    Menu().OnHomeClicked();
    EXPECT_EQ(held, 1);
    // One entry for each of the three presses, the refused one included.
    EXPECT_EQ(TakeLogged("quicknav").size(), 3u);
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

TEST_F(Hub, AHandlerInstalledWhileAJumpRunsIsKeptForTheNext) {
    int held = 0;
    // As a screen that the jump opens at once would do.
    Menu().SetFlowToExecute({&m_owner, [&](QuickNav::Jump jump) {
                                 // The handler installs its successor while it is itself running.
                                 // The menu therefore has to let go of the old handler before it
                                 // calls it; clearing it afterwards would throw the new one away.
                                 Menu().SetFlowToExecute({&m_owner, [&held](QuickNav::Jump) { ++held; }});
                                 jump();
                             }});
    Menu().OnHomeClicked();
    // The jump that was let through must not pass to the new handler as well; only the second
    // press does.
    EXPECT_EQ(held, 0);
    Menu().OnHomeClicked();
    EXPECT_EQ(held, 1);
}

TEST_F(Hub, OnlyTheNewsAndCraftingIgnoreADisabledMenu) {
    Menu().EnableButton(false);
    struct Case {
        const char* what;
        // A pointer to the member function lets the table hold the press itself, so the same steps
        // run for each button.
        void (QuickNav::*press)();
        // A refused press shows no dialog but still closes the panel, while the news puts its
        // dialog over a panel that stays open.
        bool opensDialog, staysOpen;
    };
    // The news and crafting are asked for their own reasons: with none to show, they say so over the open panel.
    for (const Case& c : {Case{"home", &QuickNav::OnHomeClicked, false, false},
                          Case{"training", &QuickNav::OnTrainingGroundClicked, false, false},
                          Case{"news", &QuickNav::OnMessageOfTheDayClicked, true, true}}) {
        Menu().OnOpen();
        (Menu().*c.press)();
        SettleScreens();
        EXPECT_EQ(TopScreen() == "MessageDialog", c.opensDialog) << c.what;
        EXPECT_EQ(Menu().IsOpen(), c.staysOpen) << c.what;
        // The dialog has to go before the next case, which looks at the top screen again.
        if (c.opensDialog) TapObject("Confirm");
        Menu().Close();
    }
    // A refused press is logged like one that works, so three cases give three entries.
    EXPECT_EQ(TakeLogged("quicknav").size(), 3u);
}

TEST_F(Hub, EachMessageOfTheDayThatComesIntoViewIsLoggedWithItsWayOnAndBack) {
    MessageOfTheDayScreen::Messages messages;
    for (const char* id : {"first", "second", "third"}) {
        messages.push_back(Make<PlayerMessageOfTheDayData::Message>());
        messages.back()->Id = id;
    }
    // The messages are handed over before the flow is pushed, so that the screen has them when it
    // opens and can log the first one.
    MessageOfTheDayScreen::InitScreen(messages);
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("MessageOfTheDay", "ON_ENTER", Navigation::TopStackName(),
                                                            nullptr);
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "MessageOfTheDayScreen"; }));
    SettleScreens();
    MessageOfTheDayScreen& screen = *Screens().GetCurrentScreen()->GetComponent<MessageOfTheDayScreen>();
    const UIDataDictionary& shown = *screen.GetComponent<UIDataDictionary>();
    // Takes the ids logged since the last call, so each comparison covers only the messages shown
    // in between.
    const auto logged = [this] {
        std::vector<std::string> ids;
        for (const Dictionary& event : TakeLogged("motd_open")) ids.push_back(event.At("id").ToString());
        return ids;
    };
    // The ways back and on, in that order. Of three messages, index 0 allows only the way on, and
    // index 1 allows both.
    const auto ways = [&] { return std::pair(shown.GetBool("enable_prev"), shown.GetBool("enable_next")); };
    EXPECT_EQ(logged(), std::vector<std::string>{"first"});
    EXPECT_EQ(ways(), std::pair(false, true));

    screen.OnSetMessage(2);
    screen.OnSetMessage(1);
    EXPECT_EQ(ways(), std::pair(true, true));
    screen.OnSetMessage(0);
    screen.OnSetMessage(3);  // There is no fourth.
    // Four calls give three entries, because index 3 is out of range and logs nothing. The order
    // is that of viewing, not that of the list.
    EXPECT_EQ(logged(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(shown.GetVariable("pips").AsList().Count(), 3);
}

TEST_F(Hub, TheHubFeaturesTheFirstRunningOffersByPriorityAndFewerToANewPlayer) {
    // Ahead of whatever the account offers, by priority; one of them has ended.
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const List packs;
    // The lowest number comes first. c would lead with -10 but ended ten seconds ago, so b (-9) is
    // first, then d and f, equal at -8 and in the order of this list. a (-7) and e (-6) fall
    // outside the three places.
    for (const auto& [id, priority, finish] : {std::tuple{"a", -7, 3600},
                                               {"d", -8, 3600},
                                               {"f", -8, 3600},
                                               {"c", -10, -10},
                                               {"b", -9, 3600},
                                               {"e", -6, 3600}})
        packs.Add(Dictionary{{"id", id},
                             {"def_id", id},
                             {"start_ts", now - 3600},
                             {"finish_ts", now + finish},
                             {"priority", priority},
                             {"offer_data", Dictionary{{"popup", "OfferPopupScreen"}}}});
    Push("setActivePacks", {{"packs", packs}});
    GameHUBScreen& hub = *Screens().GetCurrentScreen()->GetComponent<GameHUBScreen>();
    const auto featured = [&hub] {
        // The offers are rebuilt on each call, so that the result follows the latest push.
        hub.Refresh();
        std::vector<std::string> ids;
        const Value offers = hub.GetComponent<UIDataDictionary>()->GetVariable("featured_offers");
        for (const Value& entry : offers.AsList())
            if (const auto pack = entry.AsDictionary().Get("offer").AsRef<PackData>()) ids.push_back(pack->m_id);
        return ids;
    };
    Push("setPlayerIsNew", {{"is_new", false}});
    EXPECT_EQ(featured(), (std::vector<std::string>{"b", "d", "f"}));
    Push("setPlayerIsNew", {{"is_new", true}});
    // With the same packs on offer, a new player gets only the first of the three.
    EXPECT_EQ(featured(), std::vector<std::string>{"b"});
}

TEST_F(Hub, TheTeamButtonIsLoggedButDoesNothingWhileTheLineupIsEdited) {
    Menu().OnTeamClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "EditTeamScreen");
    // Clears the entry of the press that opened the editor, so that the count below is of the
    // second press alone.
    TakeLogged("quicknav");
    int held = 0;
    Menu().SetFlowToExecute({&m_owner, [&held](QuickNav::Jump) { ++held; }});
    Menu().OnTeamClicked();
    // The press is logged although it leads nowhere, so logging comes before the decision whether
    // there is a jump to make.
    EXPECT_EQ(TakeLogged("quicknav").size(), 1u);
    EXPECT_EQ(held, 0) << "the lineup editor's handler waits for a jump that goes somewhere";
}

TEST_F(Hub, TheTeamButtonEditsTheLineupOfTheModeOnTopNotOfAnEventBeneathIt) {
    const auto& events = Player()->GetEventsData()->Events();
    const auto open = std::ranges::find_if(events, [](const auto& event) { return event->CanEditLineup(); });
    // The test needs an event with a lineup that can be edited; without one there would be no
    // second lineup to confuse with the main one.
    ASSERT_NE(open, events.end());
    // Opens the menu to read the state as the player would see it, and closes it again so that the
    // next step starts from a closed menu.
    const auto teamState = [] {
        Menu().OnOpen();
        const std::string state = MenuVariable("team_state").ToString();
        Menu().Close();
        return state;
    };
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("LeagueEvent", "ON_ENTER", "game",
                                                            Make<LeagueEventStateData>(*open));
    SettleScreens();
    EXPECT_EQ(teamState(), "Event");

    // A quick match opened from the event plays with the main lineup.
    Menu().OnQuickPlayClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "QuickMatchScreen");
    // The event is still on the flow beneath the quick match, so a search for just any open event
    // would wrongly give "Event" here.
    EXPECT_EQ(teamState(), "Default");
    Menu().OnTeamClicked();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "EditTeamScreen");
    // The label alone is not enough: the payload handed to the editor has to name the main lineup
    // too, or the wrong team would be edited under the right title.
    const auto payload = KW::Frontend::FEFlowController::Instance()->FindFlowStateData<EditTeamScreenStateData>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->LineupId(), PlayerTeamData::DEFAULT_TEAM_ID);
}

TEST_F(Hub, EveryEntryOfTheMenuLeadsToItsScreen) {
    const std::map<std::string, std::string> expected{
        {"Achievements", "AchievementDialog"},
        {"ChainedOffers", "ChainedOfferScreen"},
        {"Exchange", "ExchangeStoreScreen"},
        {"Home", "GameHUBScreen"},
        {"Inbox", "InboxScreen"},
        // No calendar and no news run for this player: each says so.
        {"MenuCalendar", "MessageDialog"},
        {"MenuCampaign", "CampaignScreen"},
        {"MenuClan", "ClanPlayerOwnerSelectScreen"},
        {"MenuCollection", "InventoryMarketplaceScreen"},
        {"MenuCrafting", "CraftingOverviewScreen"},
        {"MenuCrates", "StadiumCratesSlotScreen"},
        {"MenuEvents", "EventsScreen"},
        {"MenuLeague", "LeagueDialog"},
        {"MenuMarket", "InventoryMarketplaceScreen"},
        {"MenuNews", "MessageDialog"},
        {"MenuSaga", "ProgramActivityScreen"},
        {"MenuSeasonCrafting", "ProgramScreen"},
        {"MenuSeasonPass", "ProgramLiveHubScreen"},
        {"MenuTasks", "ProgramLiveHubScreen"},
        {"MenuTraining", "TrainPlayerSlotScreen"},
        {"MenuXPRoad", "SettingsScreen"},
        {"Modes", "ModeSelectScreen"},
        {"Profile", "SettingsScreen"},
        {"QuickPlay", "QuickMatchScreen"},
        {"Shop", "ShopScreen"},
        {"Team", "EditTeamScreen"},
    };
    Menu().OnOpen();
    std::vector<Handle<Engine::Button>> entries;
    // The path picks out the buttons of the scrolling list; other buttons of the menu are not
    // entries and are left out.
    for (const auto& button : Menu().GetComponentsInChildren<Engine::Button>())
        if (button->GetSceneObject()->Path().find("/Entries/Viewport/Content/") != std::string::npos)
            entries.push_back(button);
    Menu().Close();

    // Pressed as the list holds them, scrolled into sight or not.
    std::map<std::string, std::string> leadsTo;
    for (const Handle<Engine::Button>& entry : entries) {
        Menu().OnOpen();
        entry->onClick.Raise();
        SettleScreens();
        // Results are gathered in a map and compared as a whole at the end, so an entry that is
        // missing from the menu fails the test just as one that leads to the wrong screen does.
        leadsTo[entry->GetName()] = TopScreen();
        if (TopScreen() == "MessageDialog") TapObject("Confirm");
        Menu().Close();
        // A screen may lie more than one step from the hub, so up to three steps back are tried.
        // The limit ends the loop if going back leads nowhere, and the assertion below then names
        // the entry.
        for (int back = 0; back < 3 && TopScreen() != "GameHUBScreen"; ++back) PressBack();
        // This has to stop the test, since each later entry counts on starting from the hub.
        ASSERT_EQ(TopScreen(), "GameHUBScreen") << "back from " << entry->GetName();
    }
    EXPECT_EQ(leadsTo, expected);
}

TEST_F(Hub, EveryButtonOfTheHubAndItsTitleBarLeadsToItsScreen) {
    const std::map<std::string, std::string> expected{
        // The featured event and offer are list items, named by their place.
        {"0", "EventPreviewScreen"},
        {"AllEvents", "EventsScreen"},
        {"Cash", "ResourceDialog"},
        {"Clan", "ClanPlayerOwnerSelectScreen"},
        {"Collection", "InventoryMarketplaceScreen"},
        {"Crafting", "CraftingOverviewScreen"},
        {"Crates", "StadiumCratesSlotScreen"},
        {"Events", "EventsScreen"},
        {"Gems", "ResourceDialog"},
        {"HubAchievements", "AchievementDialog"},
        {"HubInbox", "InboxScreen"},
        {"League", "LeagueDialog"},
        {"Market", "InventoryMarketplaceScreen"},
        {"MyTeam", "EditTeamScreen"},
        {"Offer(Clone)", "OfferPopupScreen"},
        {"OpenCardOnTap", "BrimPlayerCardDialog"},
        {"Pass", "ProgramLiveHubScreen"},
        {"PassRewards", "ProgramLiveHubScreen"},
        {"Play", "ModeSelectScreen"},
        {"Player", "SettingsScreen"},
        {"Quests", "ProgramLiveHubScreen"},
        {"Shop", "ShopScreen"},
        {"topbar_powerpass", "ProgramLiveHubScreen"},
        {"Training", "TrainPlayerSlotScreen"},
        {"XPRoad", "SettingsScreen"},
    };
    // The buttons are collected before any is pressed, because a press changes the current screen.
    // Those of the title bar are added separately, as the bar is not part of the hub screen.
    std::vector<Handle<Engine::Button>> buttons =
        Screens().GetCurrentScreen()->GetComponentsInChildren<Engine::Button>();
    for (const auto& button : TitleBar::Instance()->GetComponentsInChildren<Engine::Button>())
        buttons.push_back(button);

    std::map<std::string, std::string> leadsTo;
    for (const Handle<Engine::Button>& button : buttons) {
        button->onClick.Raise();
        SettleScreens();
        // Buttons that share a name share a key, and the one pressed last decides its value.
        leadsTo[button->GetName()] = TopScreen();
        for (int back = 0; back < 3 && TopScreen() != "GameHUBScreen"; ++back) PressBack();
        ASSERT_EQ(TopScreen(), "GameHUBScreen") << "back from " << button->GetName();
    }
    EXPECT_EQ(leadsTo, expected);
}

TEST_F(Hub, TheShopWearsTheRunningProgramsSkinUnderItsDefaultNames) {
    const PlayerSeasonalProgramData& program = *PlayerData::GetSeasonalProgramData();
    // With no program running the id would be empty, and the names expected below would have no
    // folder.
    ASSERT_FALSE(program.ProgramId().empty());
    const Handle<UIDataDictionary> shop = HubPanel("ShopPanel");
    ASSERT_TRUE(shop);
    // The program's id serves as the folder and the picture's name stays the same: with an id of
    // "kickoff" the background would be "kickoff/panel_gamehub_shop_background".
    EXPECT_EQ(shop->GetVariable("background_image"), program.ProgramId() + "/panel_gamehub_shop_background");
    EXPECT_EQ(shop->GetVariable("icon_image"), program.ProgramId() + "/panel_gamehub_shop_icon");
}

TEST_F(Hub, TheClubPanelsButtonsStayWithinItsPaddingAtEveryWindowShape) {
    Handle<RectTransform> club;
    for (const auto& rect : Screens().GetCurrentScreen()->GetComponentsInChildren<RectTransform>())
        if (rect->GetName() == "Club") club = rect;
    ASSERT_TRUE(club);
    const std::vector<Handle<Engine::Button>> buttons = club->GetComponentsInChildren<Engine::Button>();
    // Guards against the loops below passing because they found few buttons or none to measure.
    ASSERT_GE(buttons.size(), 7u);

    constexpr float kPadding = 16;  // Its sides' padding, in layout units of a 720-high screen.
    for (const auto [width, height] : {std::pair{1024, 768}, {1280, 720}, {2560, 1080}}) {
        Screen::SetSize(width, height);
        // The layout gets a few steps to follow the new size before any rectangle is read.
        Step(3);
        // The padding grows with the height: 16 units are 16 pixels at 720, about 17.1 at 768 and
        // 24 at 1080. Half a pixel is taken off so that rounding does not fail the test.
        const float inset = kPadding * static_cast<float>(height) / 720 - 0.5f;
        const Rect panel = club->ScreenRect({});
        for (const auto& button : buttons) {
            const Rect place = button->GetComponent<RectTransform>()->ScreenRect({});
            EXPECT_GE(place.x, panel.x + inset) << button->GetName() << " at " << width << "x" << height;
            EXPECT_LE(place.Max().x, panel.Max().x - inset) << button->GetName() << " at " << width << "x" << height;
        }
    }
    // The size is set through a static call and not by the fixture, so the test puts back the one
    // it expects others to use.
    Screen::SetSize(1280, 720);
}

TEST(QuickNavBadges, ACrateIsNamedWithoutItsTier) {
    // The tier goes together with the underscore before it, while an underscore within the name
    // stays, as in "crate_gold". A lone underscore at the end goes too, and a name with nothing to
    // cut comes back as it was, even an empty one.
    for (auto [id, name] : {std::pair{"gold_tier_2", "gold"},
                            {"gold_", "gold"},
                            {"crate_gold_tier_1", "crate_gold"},
                            {"gold", "gold"},
                            {"", ""}})
        EXPECT_EQ(QuickNavBadges::SanitiseCrateId(id), name) << id;
}

TEST_F(Hub, TheEventAndRecipeButtonsDoNothingWithoutAnEvent) {
    // Neither button has an event to lead to here, and neither may open a screen or leave the hub.
    Menu().OnEventClicked();
    Menu().OnCraftingRecipeClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

TEST_F(Hub, BackClosesTheMenu) {
    TapObject("MenuButton");
    ASSERT_TRUE(Menu().IsOpen());
    PressBack();
    EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(Hub, TheMenuCannotBeUsedUntilASpendIsAnswered) {
    ASSERT_TRUE(Menu().IsButtonEnabled());
    // The optional tells "not answered yet" apart from an answer of no, which a plain bool could
    // not.
    std::optional<bool> answer;
    SpendConfirmationDialog::Show("Spend?", {}, {&m_owner, [&answer](bool spend) { answer = spend; }});
    SettleScreens();
    EXPECT_FALSE(Menu().IsButtonEnabled());
    EXPECT_EQ(MenuVariable("button_state"), "Disabled");

    // A refusal is an answer as well: the menu has to come back whichever way the player decides.
    TapObject("Cancel");
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    // Waited for separately, since the menu need not be usable again in the same step as the
    // answer arrives.
    EXPECT_TRUE(StepUntil([] { return Menu().IsButtonEnabled(); }));
    EXPECT_NE(MenuVariable("button_state"), "Disabled");
}

TEST_F(Hub, TheTrackingQuestionAskedAgainWhileItShowsAnswersOnlyItsFirstCaller) {
    int first = 0;
    int second = 0;
    AppTrackingDialog::Show({&m_owner, [&first] { ++first; }});
    SettleScreens();
    ASSERT_TRUE(Screens().IsScreenOnStack("AppTrackingDialog", true));
    // Asked while the first dialog is still up. This caller is neither answered together with the
    // first nor kept for a second dialog.
    AppTrackingDialog::Show({&m_owner, [&second] { ++second; }});
    SettleScreens();

    TapObject("Confirm");
    EXPECT_TRUE(StepUntil([&first] { return first == 1; }));
    // The dialog has to be gone before second is checked, so that an answer given while it closes
    // would still be counted.
    EXPECT_TRUE(StepUntil([] { return !Screens().IsScreenOnStack("AppTrackingDialog", true); }));
    EXPECT_EQ(second, 0);
}

TEST_F(Hub, ContinueResumesOnlyWhatCanBeResumed) {
    // A quick match needs nothing but its name. The others also name a season, event or arena, and
    // as the player has none that match, the button falls back to "PlayNow" instead of leading to
    // something that is not there.
    for (auto [record, expected] : {std::pair{R"({"last_played_mode": "QuickMatch"})", "QuickMatch"},
                                    {R"({"last_played_mode": "TieredLeague", "season_id": 70000})", "PlayNow"},
                                    {R"({"last_played_mode": "Events", "event_id": "gone"})", "PlayNow"},
                                    {R"({"last_played_mode": "Campaign", "arena_id": "gone"})", "PlayNow"}}) {
        // The record is written straight to the preference that the menu reads, and UpdateCTA
        // makes it read the record again.
        KW::PerPlayerPrefs::SetString("quick_nav::last_played_mode", record);
        Menu().UpdateCTA();
        EXPECT_EQ(MenuVariable("continue").ToString(), expected) << record;
    }
}

TEST_F(Hub, AnUnreadableLastPlayedModeIsReportedOnceAndForgotten) {
    // Three ways to be unreadable: a mode that is not known, a mode that is not a string, and
    // valid JSON that is not an object.
    for (const char* record : {R"({"last_played_mode": "Scrimmage"})", R"({"last_played_mode": 3})", "[1, 2]"}) {
        KW::PerPlayerPrefs::SetString("quick_nav::last_played_mode", record);
        Menu().UpdateCTA();
        EXPECT_EQ(MenuVariable("continue").ToString(), "PlayNow") << record;
        EXPECT_EQ(TakeErrors("Failed to parse last played mode: "), 1) << record;
        // Removing the key is what keeps the error from coming back: the second update finds no
        // record, shows "PlayNow" and reports nothing.
        EXPECT_FALSE(KW::PerPlayerPrefs::HasKey("quick_nav::last_played_mode")) << record;
        Menu().UpdateCTA();
        EXPECT_EQ(TakeErrors("Failed to parse last played mode: "), 0) << record;
    }
}

TEST_F(Hub, ContinueLeadsBackIntoTheModePlayedLast) {
    // The league is resumed only for the season that is running, so the record is built from the
    // player's own data instead of a fixed number. The campaign's arena below is treated the same
    // way.
    const std::string season = std::to_string(PlayerData::GetTieredLeagueData()->SeasonIndex());
    struct Case {
        std::string record;
        const char* button;
        const char* screen;
    };
    for (const Case& c :
         {Case{"", "PlayNow", "ModeSelectScreen"},
          Case{R"({"last_played_mode": "QuickMatch"})", "Continue", "QuickMatchScreen"},
          Case{R"({"last_played_mode": "TieredLeague", "season_id": )" + season + "}", "ContinueLeague",
               "LeagueDialog"},
          Case{R"({"last_played_mode": "ProgramSaga"})", "ContinueSaga", "ProgramActivityScreen"},
          Case{R"({"last_played_mode": "Campaign", "arena_id": ")" + PlayerData::GetCampaignData()->ArenaId() + "\"}",
               "ContinueCampaign", "CampaignScreen"}}) {
        KW::PerPlayerPrefs::SetString("quick_nav::last_played_mode", c.record);
        // The menu is opened and its button tapped as a player would do it. The button's name
        // differs by mode, so tapping it also checks that the right one is on show.
        TapObject("MenuButton");
        TapObject(c.button);
        SettleScreens();
        EXPECT_EQ(TopScreen(), c.screen) << c.record;
        // Each case has to begin at the hub again, where the menu button is tapped.
        Menu().OnHomeClicked();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "GameHUBScreen");
    }
}

TEST_F(Hub, TheSeasonsOverlayShowsOnlyWhileItsSkinsRun) {
    const auto dd = Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>();
    // Joins the two variables into one text, so a single comparison checks both; " / " means that
    // neither is set.
    const auto shown = [&] {
        return dd->GetVariable("overlay_texture").ToString() + " / " + dd->GetVariable("overlay_particles").ToString();
    };
    EXPECT_EQ(shown(), "HubBunting / HubConfetti") << "the season of the game's own data";

    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Times are given in seconds from now: -10 to 100 is running, -100 to -10 is over, and 10 to
    // 100 is still to come.
    const auto skin = [&](const char* id, const char* value, double start, double finish) {
        return Dictionary{{"id", id}, {"value", value}, {"start_ts", now + start}, {"finish_ts", now + finish}};
    };
    struct Case {
        const char* what;
        List skins;
        const char* shown;
    };
    // The last two cases send only one skin, and it is not running, yet both variables have to be
    // empty. Reading game data must therefore replace the earlier skins and not add to them, or
    // "Snow / Flakes" would linger from the first case.
    for (const Case& c : {
             Case{"both running",
                  List{skin("gamehub_overlay", "Snow", -10, 100), skin("gamehub_particles", "Flakes", -10, 100)},
                  "Snow / Flakes"},
             Case{"the overlay over", List{skin("gamehub_overlay", "Snow", -100, -10)}, " / "},
             Case{"particles to come", List{skin("gamehub_particles", "Flakes", 10, 100)}, " / "},
         }) {
        KW::Frontend::SkinningParams::Instance()->ReadGameData({{"image", c.skins}});
        // The hub takes up the new skins when it refreshes, so this has to follow the read.
        Screens().GetCurrentScreen()->GetComponent<GameHUBScreen>()->Refresh();
        EXPECT_EQ(shown(), c.shown) << c.what;
    }
}

TEST_F(Hub, ACardOpenedFromTheHubIsTheStartOfItsQuickSale) {
    Push("setPlayerLevel", {{"level", 99}});
    // The sale is part of the marketplace, which the raised level has to have unlocked before the
    // tap.
    ASSERT_TRUE(Player()->IsFeatureUnlocked(eUnlockableFeature::Marketplace));
    // Drops whatever was logged on the way here, so that the one entry expected below is that of
    // the tap.
    TakeLogged("quick_sell_flow");
    TapObject("Best");
    ASSERT_EQ(TopScreen(), "BrimPlayerCardDialog");
    const std::vector<Dictionary> logged = TakeLogged("quick_sell_flow");
    // Has to stop the test on a wrong count, since the first entry is read next.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].Get("action"), Value("card_selected"));
    EXPECT_EQ(logged[0].Get("page_name"), Value("inventory_page"));
    // The starting cards are base cards, which the marketplace never lists.
    EXPECT_EQ(logged[0].Get("sale_price"), Value(0));
    EXPECT_EQ(logged[0].Get("items"), Value(List{}));
}

TEST_F(Hub, TheTradeWireRunsThroughInTheTimeTheGameDataGivesIt) {
    // The time is set before the hub refreshes, so that the tape is built with it.
    MarketplaceParams::Instance()->ReadGameData({{"trade_wire_loop_time", 20}});
    Push("setPlayerLevel", {{"level", 99}});
    Push("setTradeWireMessages", {{"messages", List{"Coach signed Haloway"}}});
    Screens().GetCurrentScreen()->GetComponent<GameHUBScreen>()->Refresh();
    Settle();
    const auto wire = HubPanel("TradeWire");
    // HubPanel also finds hidden panels, so being found is not enough: the wire has to be on show
    // as well.
    ASSERT_TRUE(wire && wire->GetSceneObject()->ActiveInHierarchy());
    const auto tape = wire->GetComponentInChildren<KW::Frontend::BaseTweener>(true);
    ASSERT_TRUE(tape);
    // The loop time of the game data reaches the tweener unchanged, as its duration.
    EXPECT_EQ(tape->m_duration, 20);
}

TEST_F(Hub, ModeSelectOffersFirstStepsOnlyWhileTheRookiePassRuns) {
    // Opens the mode screen afresh on each call, reads the flag while that screen is on top, and
    // goes home so that it can be called again.
    const auto firstSteps = [this] {
        Menu().OnModeSelectClicked();
        SettleScreens();
        EXPECT_EQ(TopScreen(), "ModeSelectScreen");
        const bool isShown = Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>()->GetBool("show_ftue");
        Menu().OnHomeClicked();
        SettleScreens();
        return isShown;
    };
    // Makes sure the pass runs to begin with, so that the change below can only come from the
    // level.
    ASSERT_TRUE(PlayerData::GetFtueTaskData()->ShowFtuePass());
    EXPECT_TRUE(firstSteps());
    // The limit itself is already past the rookie levels: the pass runs below m_newPlayerLevel and
    // not at it.
    Push("setPlayerLevel", {{"level", TutorialParams::Instance()->m_newPlayerLevel}});
    EXPECT_FALSE(firstSteps()) << "a coach past the rookie levels";
}

TEST_F(Hub, TheMenuListsOnlyTheThreeMostUrgentThings) {
    PlayerData::GetXPRoadData()->RewardsToCollect = 1;
    PlayerData::GetStadiumsModeData()->Crates = {Make<PlayerStadiumsModeData::CrateData>("silver_tier_2")};
    PlayerData::GetStadiumsModeData()->Crates.front()->State = "unlocked";
    Menu().UpdateCTA();
    // The tier is cut from the crate's id before it is shown, so "silver_tier_2" becomes "silver".
    EXPECT_EQ(MenuVariable("unlocked_crate_id"), "silver");
    EXPECT_TRUE(MenuVariable("show_level_up").ToBool() && MenuVariable("show_crate_unlocked").ToBool());
    // The reward to collect and the open crate take two of the three places, and the program's
    // reward road does not get the third.
    EXPECT_EQ(MenuVariable("cta_count"), 3);
    EXPECT_FALSE(MenuVariable("show_program_reward_road").ToBool());
}

TEST_F(Hub, UnreadMailIsBadgedOnlyWhereThePlayerWantsIt) {
    // The mail is a clan invitation wherever it lies, so only its location and the player's
    // setting differ between the cases.
    const auto unreadAt = [](const char* location) {
        return Dictionary{
            {"tag", "clan_invite"}, {"locations", List{location}}, {"read", false}, {"ts", 1}, {"expire_ts", 4e9}};
    };
    struct Case {
        const char* where;
        int invitesNotified;
        bool isBadged;
    };
    // Under "invites" the mail is badged only while the setting is 1. In the inbox it is badged
    // even at 0, so the setting governs the place and not the tag.
    for (const Case& c : {Case{"invites", 1, true}, Case{"invites", 0, false}, Case{"inbox", 0, true}}) {
        Push("SetMail", {{"mail", List{unreadAt(c.where)}}});
        KW::PerPlayerPrefs::SetInt("clan_invites_notif", c.invitesNotified);
        Menu().UpdateCTA();
        EXPECT_EQ(MenuVariable("show_inbox_message").ToBool(), c.isBadged) << c.where << " " << c.invitesNotified;
    }
}

TEST_F(Hub, ANewPlayerSeesWhatWaitsOnlyInsideTheMenu) {
    const Dictionary unread{
        {"tag", "welcome"}, {"locations", List{"inbox"}}, {"read", false}, {"ts", 1}, {"expire_ts", 4e9}};
    Push("SetMail", {{"mail", List{unread}}});
    // The mail stays the same for both rounds, so any difference comes from is_new alone.
    for (const bool isNew : {true, false}) {
        Push("setPlayerIsNew", {{"is_new", isNew}});
        Menu().UpdateCTA();
        EXPECT_TRUE(MenuVariable("show_inbox_message").ToBool()) << isNew;
        // The plain variable marks the mail inside the menu for both kinds of player. The one
        // ending in _cta, like the state of the menu button, draws attention from outside and is
        // held back for a new player.
        EXPECT_EQ(MenuVariable("show_inbox_message_cta").ToBool(), !isNew);
        EXPECT_EQ(MenuVariable("button_state"), isNew ? "Available" : "CTA");
    }
}

TEST_F(Hub, TheTitleBarCutsLongTitlesAndLists) {
    TitleBar::Instance()->SetTitle(std::string(32, 'a'));
    EXPECT_EQ(Bar().GetString("title"), std::string(32, 'a'));
    // 32 characters still fit. From 33 on the title is cut to 28 and three dots, 31 in all, so a
    // cut title is shorter than the longest whole one.
    TitleBar::Instance()->SetTitle(std::string(33, 'a'));
    EXPECT_EQ(Bar().GetString("title"), std::string(28, 'a') + "...");

    // Three currencies are given with a limit of two, and the bar may show no more than the limit.
    TitleBar::Instance()->SetMultipleCurrencies({eResourceType::gems, eResourceType::cash, eResourceType::token}, 2);
    Step();
    EXPECT_EQ(Bar().GetVariable("resources").AsList().Count(), 2);
}

TEST_F(Hub, ACrateUnlocksWhileTheHubIsShown) {
    // The finish time of 1 is long past, so nothing but the state still says that the crate is
    // locked.
    const Dictionary crate{{"id", "silver"}, {"state", "unlocking"}, {"open_finish_ts", 1}};
    // The crate is set up on the server as well as in the player data, so that both sides agree on
    // it when the wait begins.
    ServerDocument("stadiums", {{"crates", List{crate}}});
    auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    crates = {Make<PlayerStadiumsModeData::CrateData>("silver")};
    crates.front()->State = "unlocking";
    // The reference is to the player data's own list, and the crate is looked up anew at each
    // step, so the wait still works if an update replaces the crates.
    EXPECT_TRUE(StepUntil([&] { return crates.at(0)->State == "unlocked"; }, 40));
}

TEST_F(Hub, AChangeOfClubIsNotRewardedWhateverTheClientSays) {
    const auto request = Make<SetPlayerAffiliationLogic>(BrimStructure::eTeam::hive, false);
    request->Submit();
    Settle();
    // The change of club itself goes through; it is only the rewards that have to be empty.
    EXPECT_EQ(PlayerData::GetTeamData()->PlayerTeam, BrimStructure::eTeam::hive);
    EXPECT_TRUE(request->GetRewards().m_items.empty());
}

TEST_F(Hub, AnXPRoadWithNothingLeftShowsNoReward) {
    const auto shown = TitleBar::Instance()->GetComponentsInChildren<UIDataDictionary>(true);
    const auto profile = std::ranges::find_if(shown, [](const auto& dd) { return dd->GetName() == "Player"; });
    ASSERT_NE(profile, shown.end());
    // This is the game's own road and not a copy, so clearing it below changes what the title bar
    // sees.
    auto& road = XPRewardRoadParams::Instance()->m_road;
    ASSERT_TRUE((*profile)->GetBool("show_reward", false));

    // As many rewards are collected as the road has, so there is no next one to show.
    Push("setPlayerXPRoadData", {{"rewards_collected", std::ssize(road)}});
    Player()->SignalPlayerDetailsUpdated();
    // The default is the opposite of what is expected, here as in the other checks, so a variable
    // that was never set fails the test too.
    EXPECT_FALSE((*profile)->GetBool("show_reward", true)) << "every reward collected";

    // Back to none collected, so that the empty road is tested by itself. A count of 0 on a road
    // of 0 also has no next reward, and nothing may be read from the road.
    Push("setPlayerXPRoadData", {{"rewards_collected", 0}});
    road.clear();
    Player()->SignalPlayerDetailsUpdated();
    EXPECT_FALSE((*profile)->GetBool("show_reward", true)) << "an empty road";
}

TEST_F(Hub, TheCoachsLevelIsShownCountedFromOne) {
    const auto shown = TitleBar::Instance()->GetComponentsInChildren<UIDataDictionary>(true);
    const auto bar = std::ranges::find_if(shown, [](const auto& dd) { return dd->GetName() == "Player"; });
    ASSERT_NE(bar, shown.end());
    const auto pill = HubPanel("Experience");
    ASSERT_TRUE(pill);
    ASSERT_EQ(Player()->Level(), 0) << "a new coach";
    // The level is stored from zero and shown from one: 0 reads "1" here, and 3 reads "4" below.
    EXPECT_EQ((*bar)->GetString("level"), "1");
    EXPECT_EQ(pill->GetString("level"), "1");

    Push("setPlayerLevel", {{"level", 3}});
    // No refresh is asked for after the push, so both places have to follow the change of level by
    // themselves.
    EXPECT_EQ((*bar)->GetString("level"), "4");
    EXPECT_EQ(pill->GetString("level"), "4");
}

TEST_F(Hub, TheSeasonPassCountsTowardsItsNextReward) {
    const auto pass = HubPanel("Pass");
    ASSERT_TRUE(pass);
    const Dictionary reward{{"items", List{Dictionary{{"type", "resource"}, {"resource_type", "cash"}, {"num", 10}}}}};
    // The points of the tiers do not rise in order: the third asks for 300 after the second asked
    // for 1,400.
    const List road{Dictionary{{"points", 200}, {"reward", reward}}, Dictionary{{"points", 1400}, {"reward", reward}},
                    Dictionary{{"points", 300}, {"reward", reward}}};
    const Dictionary program{{"id", "kickoff"}, {"duration_days", 28}, {"reward_road", road}};
    // Sends the program to the game while it runs, so that the panel counts along this road and
    // not the one it started with.
    m_server.Control("gamedata", {{"id", "seasonal_programs"},
                                  {"set", Dictionary{{"programs", Dictionary{{"kickoff", program}}}}},
                                  {"push", true}});

    struct Case {
        const char* what;
        int points, collected;
        float progress;
        std::string text;
    };
    const std::string collect = Localization::Get("TEXT_Program_Panel_Collect");
    for (const Case& c : {
             // Nothing collected yet: the first reward is counted from no points at all.
             Case{"nothing collected", 50, 0, 0.25f, "50/200"},
             // The second tier is collected, so the third counts from 1,400 points and is already due, although
             // the road ends before any tier asks for as many.
             Case{"a later tier asks for fewer points", 840, 0b0100'0000, 1, collect},
         }) {
        Push("setSeasonalProgram", {{"points", c.points}, {"collected_reward_tiers", List{c.collected}}});
        EXPECT_FLOAT_EQ(pass->GetVariable("program_progress_float").ToFloat(), c.progress) << c.what;
        EXPECT_EQ(pass->GetString("program_progress_string"), c.text) << c.what;
    }
}

/// A player who knows the game, on a device where he has not yet read what the market says of itself.
class HubOnANewDevice : public BootTest {
protected:
    HubOnANewDevice() {
        // Has to come before StartGame, since the explanation is due as soon as the hub is
        // reached.
        m_explanationsRead = false;
        StartGame();
        WaitForFrontend();
    }
    /// The message on top, which it dismisses.
    std::string TakeMessage() {
        SettleScreens();
        // Returns an empty text if no dialog is on top, and then taps nothing, so it can also be
        // used to check that nothing was said.
        if (TopScreen() != "MessageDialog") return "";
        const auto dialog = Screens().GetComponentOnScreen<UIDataDictionary>("MessageDialog");
        // The text is copied out before the tap, because confirming takes the dialog away.
        const std::string message = dialog->GetVariable("message").ToString();
        TapObject("Confirm");
        return message;
    }
};

TEST_F(HubOnANewDevice, TheMarketSaysOnceWhatSellingAndTradingOnItDo) {
    // The message explains quick trading, so the test means something only while that is unlocked.
    ASSERT_TRUE(MarketplaceParams::Instance()->GetQuickTradeUnlocked());
    EXPECT_EQ(TakeMessage(), "TEXT_MarketplaceSellingAndTradingTutorialPopupTextV2");
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
    // The preference is what remembers that the message was shown; it has to outlast the new
    // sign-in below for the market to stay quiet.
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("marketplace::seen_marketplace_trading_tutorial"), 1);

    // Signed in again: nothing more to say.
    Manager()->RebootPlayer();
    WaitForFrontend();
    EXPECT_EQ(TakeMessage(), "");
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

}  // namespace
}  // namespace Tests
