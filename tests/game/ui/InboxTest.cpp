#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/platform/OpenUrl.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/MailOverlayScreen.h"
#include "game/ui/social/Surveys.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Engine;
using Brim::DD_SetDateFromTimestamp;
using Brim::Survey;

Survey SurveyOf(bool multiple) {
    return Survey::Read(
        Dictionary{{"survey_id", "s1"}, {"options", List{"a", "b", "c", "d"}}, {"multi_options", multiple}});
}

void Choose(Survey& survey, std::initializer_list<int> taps) {
    // As the rows do: one answer replaces the last, several flip.
    for (const int index : taps) {
        if (survey.m_allowMultipleAnswers) {
            survey.m_optionsData[index]->ToggleSelected();
        } else {
            for (const auto& option : survey.m_optionsData) option->SetSelected(option->Index == index);
        }
    }
}

TEST(Surveys, AnswersAreTheChosenIndicesInOrderWithTheHighestAsIndex) {
    Survey one = SurveyOf(false);
    EXPECT_EQ(one.m_surveyId, "s1");
    EXPECT_EQ(one.Answers(), "");
    EXPECT_EQ(one.HighestIndex(-1), -1);
    EXPECT_EQ(one.HighestIndex(0), 0);
    Choose(one, {2, 0});
    EXPECT_EQ(one.Answers(), "0");
    EXPECT_EQ(one.HighestIndex(-1), 0);

    Survey several = SurveyOf(true);
    Choose(several, {3, 1});
    EXPECT_EQ(several.Answers(), "1,3");
    EXPECT_EQ(several.HighestIndex(-1), 3);
    Choose(several, {3});
    EXPECT_EQ(several.Answers(), "1");
    EXPECT_TRUE(several.AnySelected());
}

TEST(Surveys, AMailWithoutOptionsHasNone) {
    const Survey survey = Survey::Read(Dictionary{{"survey_id", "s2"}});
    EXPECT_TRUE(survey.m_optionsData.empty());
    EXPECT_FALSE(survey.AnySelected());
}

TEST(MailDates, TheDayTakesItsEnglishOrdinal) {
    using enum DD_SetDateFromTimestamp::eDateMode;
    constexpr double kDay = 24 * 3600;
    const double december1st2026 = 1796083200;
    const std::pair<int, const char*> days[] = {{1, "1st December"},   {2, "2nd December"},   {3, "3rd December"},
                                                {4, "4th December"},   {11, "11th December"}, {12, "12th December"},
                                                {13, "13th December"}, {21, "21st December"}, {22, "22nd December"},
                                                {23, "23rd December"}, {31, "31st December"}};
    for (const auto& [day, text] : days)
        EXPECT_EQ(DD_SetDateFromTimestamp::Format(december1st2026 + (day - 1) * kDay + 3600, NumericalDayStringMonth),
                  text);
    EXPECT_EQ(DD_SetDateFromTimestamp::Format(december1st2026 + 27 * kDay, ShortDate), "12/28/2026");
}

/// A mail shown on its own over the screen below, as an announcement at start is.
class MailOverlay : public ClientTest {
protected:
    ~MailOverlay() override { SetUrlHandler(nullptr); }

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
    SetUrlHandler([&](const std::string& url) { return opened.push_back(url), true; });
    for (const char* url : {"javascript:alert(1)", "intent://open", "https://example.org/news"})
        Showing(url)->OnLinkClicked();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "MessageDialog");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/news"});
}

}  // namespace
}  // namespace Tests
