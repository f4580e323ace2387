/*
 * Checks mail handling in the client, from reading survey answers and formatting dates to the
 * screens a mail brings up. The survey and date tests work on plain values, while the two fixtures
 * build on ClientTest and step a running client. There a mail has to reach the client's mailbox
 * before a screen or flow that looks for it is driven. Results are then read from the top screen,
 * the links that were opened and the server's own mail document.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/platform/OpenUrl.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/MailOverlayScreen.h"
#include "game/ui/social/MailboxScreen.h"
#include "game/ui/social/Surveys.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Engine;
using Brim::DD_SetDateFromTimestamp;
using Brim::Survey;

// The four options take the indices 0 to 3, which are what the tests tap and what the answers
// report.
Survey SurveyOf(bool multiple) {
    return Survey::Read(
        Dictionary{{"survey_id", "s1"}, {"options", List{"a", "b", "c", "d"}}, {"multi_options", multiple}});
}

// Taps apply in the order given, and each must be an index the survey has, since it subscripts the
// options directly.
void Choose(Survey& survey, std::initializer_list<int> taps) {
    // As the rows do: one answer replaces the last, several flip.
    for (const int index : taps) {
        if (survey.m_allowMultipleAnswers) {
            survey.m_optionsData[index]->ToggleSelected();
        } else {
            // Every option is written, so the one chosen before is cleared in the same pass.
            for (const auto& option : survey.m_optionsData) option->SetSelected(option->Index == index);
        }
    }
}

TEST(Surveys, AnswersAreTheChosenIndicesInOrderWithTheHighestAsIndex) {
    Survey one = SurveyOf(false);
    EXPECT_EQ(one.m_surveyId, "s1");
    EXPECT_EQ(one.Answers(), "");
    // The argument is the fallback when nothing is selected, so -1 and 0 each come back unchanged.
    EXPECT_EQ(one.HighestIndex(-1), -1);
    EXPECT_EQ(one.HighestIndex(0), 0);
    // The tap on 0 replaces the one on 2, leaving "0" rather than "0,2".
    Choose(one, {2, 0});
    EXPECT_EQ(one.Answers(), "0");
    EXPECT_EQ(one.HighestIndex(-1), 0);

    Survey several = SurveyOf(true);
    // Tapped as 3 then 1 but reported as "1,3": the order is that of the options, not of the taps.
    Choose(several, {3, 1});
    EXPECT_EQ(several.Answers(), "1,3");
    EXPECT_EQ(several.HighestIndex(-1), 3);
    // A second tap on 3 flips it off, and the earlier choice of 1 stays.
    Choose(several, {3});
    EXPECT_EQ(several.Answers(), "1");
    EXPECT_TRUE(several.AnySelected());
}

TEST(Surveys, AMailWithoutOptionsHasNone) {
    // A missing options list reads as an empty one, and asking for a selection is still valid.
    const Survey survey = Survey::Read(Dictionary{{"survey_id", "s2"}});
    EXPECT_TRUE(survey.m_optionsData.empty());
    EXPECT_FALSE(survey.AnySelected());
}

TEST(MailDates, TheDayTakesItsEnglishOrdinal) {
    using enum DD_SetDateFromTimestamp::eDateMode;
    constexpr double kDay = 24 * 3600;
    // Midnight UTC at the start of the month; the cases below count whole days from here.
    const double december1st2026 = 1796083200;
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21, 22, 23 and 31 go back to
    // the usual endings.
    const std::pair<int, const char*> days[] = {{1, "1st December"},   {2, "2nd December"},   {3, "3rd December"},
                                                {4, "4th December"},   {11, "11th December"}, {12, "12th December"},
                                                {13, "13th December"}, {21, "21st December"}, {22, "22nd December"},
                                                {23, "23rd December"}, {31, "31st December"}};
    // Day 1 adds no days, and day 3 adds two. The extra 3600 seconds put each time an hour into
    // its day, so the text can't depend on an exact midnight.
    for (const auto& [day, text] : days)
        EXPECT_EQ(DD_SetDateFromTimestamp::Format(december1st2026 + (day - 1) * kDay + 3600, NumericalDayStringMonth),
                  text);
    // 27 days after the 1st is the 28th, and the short form puts the month first.
    EXPECT_EQ(DD_SetDateFromTimestamp::Format(december1st2026 + 27 * kDay, ShortDate), "12/28/2026");
}

/// A mail shown on its own over the screen below, as an announcement at start is.
class MailOverlay : public ClientTest {
protected:
    // The test's handler captures a local vector by reference, so it must not stay installed for
    // later tests.
    ~MailOverlay() override { SetUrlHandler(nullptr); }

    // Delivers the mail as a server command would, then hands it to the overlay directly. All
    // calls use the tag "link", so the lookup has to return the mail just sent, not one from an
    // earlier call.
    static Handle<Brim::MailOverlayScreen> Showing(const std::string& url) {
        const Dictionary mail{{"screen_id", "MailOverlayScreen"},
                              {"locations", List{"popup"}},
                              {"tag", "link"},
                              {"data", Dictionary{{"url", url}}}};
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
            "SetMail", Json::Write(Dictionary{{"mail", List{mail}}}), nullptr);
        const auto overlay = Screens().FindScreen("MailOverlayScreen")->GetComponent<Brim::MailOverlayScreen>();
        overlay->SetMail(Brim::PlayerData::GetMailbox()->GetMailWithTag("link", false));
        return overlay;
    }
};

TEST_F(MailOverlay, OpensALinkOnlyOnTheWebOrInTheStore) {
    std::vector<std::string> opened;
    // The comma expression records the link and then returns true, so nothing is really opened.
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    for (const char* url : {"javascript:alert(1)", "intent://open", "https://example.org/news"})
        Showing(url)->OnLinkClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "MessageDialog");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/news"});
}

/// A prize that waits in a mail is handed over on the way to what won it: an event's as the event opens, a charter
/// league's as the player views that league. Reading it deletes it on the server.
class PrizeMail : public ClientTest {
protected:
    // Writes the mail on the server first, then fetches it and waits until the client holds it,
    // since a flow started sooner could miss the prize. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void Post(const std::string& tag, const std::string& screen, const std::string& location) {
        const Dictionary mail{{"tag", tag},
                              {"screen_id", screen},
                              {"locations", List{location}},
                              {"ts", 1},
                              {"data", Dictionary{{"title", "Well played"}, {"message", "Your prize"}}}};
        ServerDocument("mail", {{"mail", List{mail}}});
        Brim::PlayerData::GetMailbox()->FetchMail();
        ASSERT_TRUE(StepUntil([&] { return bool(Brim::PlayerData::GetMailbox()->GetMailWithTag(tag, false)); }));
    }
    /// The mailbox hands on to the mail's own page in the frame after it shows.
    void WaitForPage() {
        SettleScreens();
        // This also holds if the mailbox was never on top, so callers still assert which page they
        // reached.
        EXPECT_TRUE(StepUntil([] { return TopScreen() != "MailboxScreen"; }));
        SettleScreens();
    }
    // Reads the server's document rather than the client's mailbox, so a mail gone from here was
    // really deleted there.
    bool OnServer(const std::string& tag) {
        const Dictionary document = ServerDocument("mail");
        for (const Value& mail : document.Get("mail").AsList())
            if (mail.AsDictionary().Get("tag") == Value(tag)) return true;
        return false;
    }
    // Clicks the page's own component that removes the mail. The deletion reaches the server
    // later, so callers wait for OnServer to turn false.
    void Close(const std::string& page) {
        Screens().GetComponentOnScreen<KW::Frontend::RemoveCurrentMailOnClick>(page)->OnClick();
        SettleScreens();
    }
    static KW::Frontend::FEFlowController& Flows() { return *KW::Frontend::FEFlowController::Instance(); }
};

TEST_F(PrizeMail, AnEventWithItsPrizeWaitingShowsThePrizeFirstAndGoesOnToTheEventOnceItIsRead) {
    const auto& events = Brim::PlayerData::GetEventsData()->Events();
    ASSERT_FALSE(events.empty());
    const Ref<Brim::EventData> event = events.front();
    // The event's id in the tag is what ties the prize to this event.
    const std::string tag = "event_rewards:" + event->Id();
    Post(tag, "inbox_gift", "inbox");

    Flows().PushFlowFsm("LeagueEvent", "ON_ENTER", Brim::Navigation::TopStackName(),
                        Make<Brim::LeagueEventStateData>(event), {});
    WaitForPage();
    ASSERT_EQ(TopScreen(), "MailAnnouncementScreen");
    const auto page = Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("MailAnnouncementScreen");
    EXPECT_EQ(page->GetVariable("title"), Value("Well played"));

    Close("MailAnnouncementScreen");
    // Settled screens don't show that the deletion arrived, hence the wait on the server's
    // document.
    EXPECT_TRUE(StepUntil([&] { return !OnServer(tag); }));
    SettleScreens();
    // The mailbox was only a stop on the way and must not be left beneath the event.
    EXPECT_FALSE(Screens().IsScreenOnStack("MailboxScreen"));
    EXPECT_NE(TopScreen(), "MailAnnouncementScreen");
    EXPECT_FALSE(event->GetRewardsMail());
    // Once read, the event opens as it would have without it.
    const std::string shown = TopScreen();
    Flows().SendFlowEvent("ON_BACK");
    SettleScreens();
    Flows().PushFlowFsm("LeagueEvent", "ON_ENTER", Brim::Navigation::TopStackName(),
                        Make<Brim::LeagueEventStateData>(event), {});
    SettleScreens();
    EXPECT_EQ(TopScreen(), shown);
}

TEST_F(PrizeMail, ACharterLeaguesSeasonPrizeIsShownForTheLeagueViewedAndNoOther) {
    Flows().PushFlowFsm("Clan", "ON_ENTER", Brim::Navigation::TopStackName(), nullptr, {});
    SettleScreens();
    Flows().SendFlowEvent("ON_VIEW_OWNED");
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ViewOwnedClansScreen");
    // The league's id, rare_1, is part of both the tag and the location.
    Post("clan_rarity_season:rare_1", "inbox_gift", "clan_rarity_season:rare_1");

    // Another league's prize stays where it is.
    KW::Server::PlayerClanData::Instance()->CurrentViewedClanId = "rare_2";
    // The viewed league is rare_2, so the check finds no prize and must neither change the screen
    // nor delete the mail.
    Flows().SendFlowEvent("ON_CHECK_RARITY_REWARD_MAIL");
    SettleScreens();
    EXPECT_EQ(TopScreen(), "ViewOwnedClansScreen");
    EXPECT_TRUE(OnServer("clan_rarity_season:rare_1"));

    // Only the viewed id changes before the same event is sent again, so the id alone decides
    // whether the prize shows.
    KW::Server::PlayerClanData::Instance()->CurrentViewedClanId = "rare_1";
    Flows().SendFlowEvent("ON_CHECK_RARITY_REWARD_MAIL");
    WaitForPage();
    ASSERT_EQ(TopScreen(), "MailAnnouncementScreen");
    Close("MailAnnouncementScreen");
    EXPECT_TRUE(StepUntil([&] { return !OnServer("clan_rarity_season:rare_1"); }));
    SettleScreens();
    // Closing the prize returns to the league view, not to the mailbox.
    EXPECT_EQ(TopScreen(), "ViewOwnedClansScreen");
}

}  // namespace
}  // namespace Tests
