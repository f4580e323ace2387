#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/ui/shell/account/BirthDate.h"
#include "game/ui/shell/account/TermsOfServiceDialog.h"
#include "game/ui/shell/dialogs/SharedDialog.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

TEST(BirthDate, AFinishedDateIsClampedToARealDayNoLaterThanThisYear) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        std::string expected;
    };
    const int thisYear = BirthDate::Now().year;
    for (const auto& [day, month, year, expected] : {Case{"31", "2", "2001", "2001-02-28"},
                                                     {"31", "2", "2000", "2000-02-29"},
                                                     {"0", "13", "1850", "1900-12-01"},
                                                     {"x", "4", "9999", std::to_string(thisYear) + "-04-01"}}) {
        BirthDate date;
        date.SetDay(day);
        date.SetMonth(month);
        date.SetYear(year);
        EXPECT_EQ(date.ToIsoText(), expected) << day << "/" << month << "/" << year;
    }
}

TEST(BirthDate, TheMinimumAgeIsReachedOnTheBirthdayItself) {
    const BirthDate::Today today = BirthDate::Now();
    EXPECT_TRUE(BirthDate::IsMinAge(today.day, today.month, today.year - 13, 13));
    EXPECT_TRUE(BirthDate::IsMinAge(today.day, today.month, today.year - 14, 13));
    const bool tomorrowIsThisMonth = today.day < 28;
    if (tomorrowIsThisMonth) EXPECT_FALSE(BirthDate::IsMinAge(today.day + 1, today.month, today.year - 13, 13));
    EXPECT_FALSE(BirthDate::IsMinAge(today.day, today.month, today.year - 12, 13));
}

class Terms : public ClientTest {
protected:
    Terms() {
        TermsOfServiceDialog::Show({&m_owner, [this] { ++m_confirmed; }});
        SettleScreens();
    }

    static TermsOfServiceDialog& Dialog() {
        return *Screens().GetComponentOnScreen<TermsOfServiceDialog>("TermsOfServiceDialog");
    }
    static Value Variable(std::string_view name) {
        return Dialog().GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name);
    }

    int m_confirmed = 0;
};

TEST_F(Terms, TheSliderRoundsHalvesToEvenAndTheMinimumAgeItselfIsOldEnough) {
    EXPECT_TRUE(Variable("is_underage").ToBool());
    EXPECT_EQ(Variable("slider_age_delta").ToFloat(), 0);
    for (const auto& [delta, age, underage] : {std::tuple{0.125f, 12, true}, {0.145f, 14, false}, {0.13f, 13, false}}) {
        Dialog().OnSelectAge(delta);
        EXPECT_EQ(Variable("slider_age_current").ToInt(), age) << delta;
        EXPECT_EQ(Variable("is_underage").ToBool(), underage) << delta;
    }
}

TEST_F(Terms, ADateOfBirthWithAPartMissingStaysUnderAge) {
    Dialog().OnSetBirthYear("1990");
    Dialog().OnSetBirthMonth("5");
    EXPECT_TRUE(Variable("is_underage").ToBool());
    Dialog().OnSetBirthDay("20");
    EXPECT_FALSE(Variable("is_underage").ToBool());
}

TEST_F(Terms, ConfirmingStoresTheVersionAndAgeAndThenTheSliderCountsNoMore) {
    Dialog().OnSelectAge(0.3f);
    Dialog().OnConfirmClicked();
    SettleScreens();
    EXPECT_EQ(m_confirmed, 1);
    EXPECT_FALSE(PlayerData::ShouldShowTermsOfService());
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("player_age"), 30);
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("TermsOfServiceVersion"),
              ClientTweakParams::Instance()->m_termsOfServiceVersion);
    Dialog().OnSelectAge(0.9f);
    EXPECT_EQ(Variable("slider_age_current").ToInt(), 30);
}

TEST_F(Terms, EqualEndsOfTheRangePutTheSliderAtItsStart) {
    auto& tweaks = *ClientTweakParams::Instance();
    tweaks.m_ageSelectMin = tweaks.m_ageSelectMax = tweaks.m_ageSelectDefault = 18;
    Overlay::Close();
    SettleScreens();
    TermsOfServiceDialog::Show({});
    SettleScreens();
    EXPECT_EQ(Variable("slider_age_delta").ToFloat(), 0);
}

}  // namespace
}  // namespace Tests
