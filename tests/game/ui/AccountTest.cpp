/*
 * Covers the screens that deal with a player's identity and record: the date of birth, the terms
 * of service, the account page and the achievements. The fixtures open a screen the way the game
 * does, call its handlers as its controls would, and read the result from the screen's data
 * dictionary. Where a request is involved, the tests also look at what was sent, at what the test
 * server holds, or at what was kept on the device. Replies and screen changes take frames, so the
 * tests settle both before they look.
 */
#include <map>

#include "engine/core/Json.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/encoding/Encryption.h"
#include "framework/frontend/binders/DD_SetDropdown.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/Achievement.h"
#include "game/playerdata/stats/CollectRequests.h"
#include "game/ui/shell/account/AccountScreen.h"
#include "game/ui/shell/account/AchievementDialog.h"
#include "game/ui/shell/account/BirthDate.h"
#include "game/ui/shell/account/TermsOfServiceDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/SharedDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/settings/SettingsScreen.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

// Parts that are out of range or unreadable are brought to the nearest usable value instead of
// being refused.
TEST(BirthDate, AFinishedDateIsClampedToARealDayNoLaterThanThisYear) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        std::string expected;
    };
    const int thisYear = BirthDate::Now().year;
    // The last valid day depends on the month and the year: 31 February becomes the 28th in 2001
    // and the 29th in 2000, a leap year. Day 0 and the unreadable "x" both become 1, month 13
    // becomes 12, and years are held between 1900 and the current one.
    for (const auto& [day, month, year, expected] : {Case{"31", "2", "2001", "2001-02-28"},
                                                     {"31", "2", "2000", "2000-02-29"},
                                                     {"0", "13", "1850", "1900-12-01"},
                                                     {"x", "4", "9999", std::to_string(thisYear) + "-04-01"}}) {
        BirthDate date;
        // The day is set before the month and the year that limit it, so 31 cannot be judged when
        // it arrives.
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
    // Below 28 the next day exists in every month, February included. On later days the check is
    // left out, since day + 1 might not be a date.
    const bool tomorrowIsThisMonth = today.day < 28;
    if (tomorrowIsThisMonth) EXPECT_FALSE(BirthDate::IsMinAge(today.day + 1, today.month, today.year - 13, 13));
    EXPECT_FALSE(BirthDate::IsMinAge(today.day, today.month, today.year - 12, 13));
}

class Terms : public ClientTest {
protected:
    Terms() {
        // The callback counts its calls, so a test can tell one confirmation from none or from
        // two.
        TermsOfServiceDialog::Show({&m_owner, [this] { ++m_confirmed; }});
        SettleScreens();
    }

    // Looked up at each call, because a test may close the dialog and show another.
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
    // With the range in force here a fraction of the slider counts in hundredths. 0.125 gives
    // 12.5, which rounds to the even 12; rounding up would give 13 and let the player through.
    // 0.145 gives 14.5 and so 14, not 15.
    for (const auto& [delta, age, underage] : {std::tuple{0.125f, 12, true}, {0.145f, 14, false}, {0.13f, 13, false}}) {
        Dialog().OnSelectAge(delta);
        EXPECT_EQ(Variable("slider_age_current").ToInt(), age) << delta;
        EXPECT_EQ(Variable("is_underage").ToBool(), underage) << delta;
    }
}

TEST_F(Terms, ADateOfBirthWithAPartMissingStaysUnderAge) {
    Dialog().OnSetBirthYear("1990");
    Dialog().OnSetBirthMonth("5");
    // The year alone would make the player old enough, but without a day there is no date to
    // judge.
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
    // After the confirmation a further move of the slider must leave the age at 30.
    Dialog().OnSelectAge(0.9f);
    EXPECT_EQ(Variable("slider_age_current").ToInt(), 30);
}

TEST_F(Terms, AnAgeBelowTheMinimumCannotBeConfirmedAndADateOfBirthGivesTheAgeKept) {
    Dialog().OnSelectAge(0.12f);
    Dialog().OnConfirmClicked();
    SettleScreens();
    // Confirming at 12 has no effect at all: no callback, no stored age, and the dialog stays on
    // top.
    EXPECT_EQ(m_confirmed, 0);
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey("player_age"));
    EXPECT_EQ(PlayerData::Instance()->DOB(), "") << "an age alone is no date of birth";
    EXPECT_EQ(TopScreen(), "TermsOfServiceDialog");

    // The first of January has come round on whatever day the test runs, so this date always gives
    // an age of exactly 30.
    const int year = BirthDate::Now().year - 30;
    Dialog().OnSetBirthDay("1");
    Dialog().OnSetBirthMonth("1");
    Dialog().OnSetBirthYear(std::to_string(year));
    Dialog().OnConfirmClicked();
    SettleScreens();
    EXPECT_EQ(m_confirmed, 1);
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("player_age"), 30);
    EXPECT_EQ(PlayerData::Instance()->DOB(), "1-1-" + std::to_string(year)) << "the account form offers it again";
}

TEST_F(Terms, EqualEndsOfTheRangePutTheSliderAtItsStart) {
    auto& tweaks = *ClientTweakParams::Instance();
    // With equal ends the range has no width, and working out the default's place in it would
    // divide by zero. The slider is expected at 0 instead.
    tweaks.m_ageSelectMin = tweaks.m_ageSelectMax = tweaks.m_ageSelectDefault = 18;
    // The dialog that the fixture opened was set up with the old range, so it is closed and a new
    // one is shown.
    Overlay::Close();
    SettleScreens();
    TermsOfServiceDialog::Show({});
    SettleScreens();
    EXPECT_EQ(Variable("slider_age_delta").ToFloat(), 0);
}

}  // namespace
}  // namespace Tests

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::FEScreen;

// Starts from the hub, because the way to the account page leads from there through the settings.
// The helpers fill in the pages and leave the sending to the test, except SignIn, which also sends
// and waits for the reply.
class Account : public ClientTest {
protected:
    Account() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }

    void Open() {
        QuickNav::Instance()->OnProfileClicked();
        SettleScreens();
        Screens().GetComponentOnScreen<SettingsScreen>("SettingsScreen")->OnLinkOrvaneAccount();
        SettleScreens();
        // ASSERT can only be used in a function that returns void, and a failure leaves this
        // function but not the test that called it.
        ASSERT_EQ(TopScreen(), "AccountScreen");
    }

    static AccountScreen& Screen() { return *Screens().GetComponentOnScreen<AccountScreen>("AccountScreen"); }
    static Value Variable(std::string_view name) {
        return Screen().GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name);
    }
    // The password goes straight into the input field without raising its change event. The caller
    // must therefore call the screen's own handler afterwards; it is passed an empty value, and
    // the screen takes the text from the field.
    static void SetPassword(const char* field, const std::string& password) {
        for (const auto& input : Screen().GetComponentsInChildren<InputField>(true))
            if (input->GetSceneObject()->Name() == field) input->SetTextWithoutNotify(password);
    }
    // The values are meant to need tidying: the address has spaces around it, and 31 February does
    // not exist. Agreeing is a toggle, so a test that calls OnAgreeTCs once more takes the
    // agreement back.
    void FillCreation(const std::string& password, const char* day = "31") {
        Screen().OnChooseCreate();
        Screen().OnSetCreateEmail(" coach@example.com ");
        SetPassword("CreatePassword", password);
        Screen().OnSetCreatePassword({});
        Screen().OnSetBirthDay(day);
        Screen().OnSetBirthMonth("2");
        Screen().OnSetBirthYear("2001");
        Screen().OnAgreeTCs();
    }
    void SignIn(const std::string& email, const std::string& password) {
        Screen().OnChooseLogin();
        Screen().OnSetLoginEmail(email);
        SetPassword("LoginPassword", password);
        Screen().OnSetLoginPassword({});
        Screen().OnLogin();
        // The reply has to arrive before the screens that it opens can settle.
        Settle();
        SettleScreens();
    }
    /// Back to the settings, and in again.
    void Reopen() {
        // Open cannot be used here, as it starts from the hub, while going back leads only as far
        // as the settings.
        Screen().GetComponent<FEScreen>()->SendFlowEvent("ON_BACK");
        SettleScreens();
        Screens().GetComponentOnScreen<SettingsScreen>("SettingsScreen")->OnLinkOrvaneAccount();
        SettleScreens();
    }
    /// The key of the message on top, which it dismisses.
    std::string TakeMessage() {
        SettleScreens();
        // With no message on top the result is empty, so a comparison with an expected key fails
        // instead of reading a dialog that is not there.
        if (TopScreen() != "MessageDialog") return "";
        const auto dialog = Screens().GetComponentOnScreen<MessageDialog>("MessageDialog");
        const std::string message =
            dialog->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("message").ToString();
        // The key was copied first, since the dialog goes away with this tap.
        TapObject("Confirm");
        SettleScreens();
        return message;
    }
    // The credentials travel as compressed JSON in a single field, so they are unpacked before a
    // test can look at them.
    static Dictionary SentCredentials(const WireRequest& request) {
        return ParsedJson(KW::Encryption::Decompress(request.fields.Get("creds").ToString())).AsDictionary();
    }
};

TEST_F(Account, ASevenCharacterPasswordIsRefusedOnEitherPageInItsOwnWords) {
    Open();
    SignIn("coach@example.com", "Sh0rt#7");
    EXPECT_EQ(TakeMessage(), "TEXT_IncorrectPassword");
    FillCreation("Sh0rt#7");
    Screen().OnCreateAccount();
    EXPECT_EQ(TakeMessage(), "TEXT_InvalidPassword");
    // Both passwords were refused on the client, so neither endpoint heard of them.
    EXPECT_TRUE(RequestsTo("api/loginFusionAuth").empty());
    EXPECT_TRUE(RequestsTo("api/createFusionAuthAccount").empty());
}

TEST_F(Account, NothingIsAgreedToUntilThePlayerSaysSo) {
    Open();
    Screen().OnChooseCreate();
    EXPECT_FALSE(Variable("agree_tcs").ToBool());
    EXPECT_FALSE(Variable("newsletter").ToBool());
    EXPECT_FALSE(Variable("can_create_account").ToBool());
    FillCreation("Secret#123");
    // FillCreation has already agreed once, so this second call withdraws the agreement.
    Screen().OnAgreeTCs();  // and back off
    Screen().OnCreateAccount();
    EXPECT_EQ(TakeMessage(), "TEXT_Account_AgreeTermsFirst");
    EXPECT_TRUE(RequestsTo("api/createFusionAuthAccount").empty());
}

TEST_F(Account, ANewAccountSendsARealBirthDateAndLinksTheCareer) {
    Open();
    FillCreation("Secret#123");
    Screen().OnCreateAccount();
    Settle();
    const auto sent = RequestsTo("api/createFusionAuthAccount");
    ASSERT_EQ(sent.size(), 1u);
    const Dictionary credentials = SentCredentials(sent.at(0));
    // The impossible 31 February was corrected and the spaces around the address were dropped
    // before sending.
    EXPECT_EQ(credentials.Get("b"), "2001-02-28");
    EXPECT_EQ(credentials.Get("e"), "coach@example.com");
    // A new player's starting blueprint goes with the career.
    EXPECT_EQ(TakeMessage(), "TEXT_AccountLinkSuccessWithNFTs");
    EXPECT_TRUE(Player()->IsLinked());
    EXPECT_EQ(TopScreen(), "SettingsScreen");
    // A policy for merging belongs to a conflict between two careers, and there is none here.
    EXPECT_FALSE(RequestsTo("api/linkAccount").at(0).fields.Has("merge_policy"));
}

TEST_F(Account, TheCountrySentIsThatOfTheEntryChosenInThePickerSortedByName) {
    Open();
    const auto* picker = Screen()
                             .GetComponent<KW::Frontend::UIDataDictionary>()
                             ->GetVariable("countries")
                             .Unbox<KW::Frontend::DD_SetDropdown::Data>();
    ASSERT_TRUE(picker);
    std::vector<std::string> names;
    for (const Value& name : picker->m_values.AsList()) names.push_back(name.ToString());
    ASSERT_EQ(names.size(), 229u);
    // Sorted by how the names read, Réunion comes before Romania, though its code comes after Rwanda's in the list.
    const auto reunion = std::ranges::find(names, "Réunion");
    const auto romania = std::ranges::find(names, "Romania");
    ASSERT_NE(reunion, names.end());
    EXPECT_LT(reunion, romania);
    // The picker reports a place in the sorted list. Were it used as an index into the unsorted
    // one, the account would get another country.
    Screen().OnCountryChanged(static_cast<int>(reunion - names.begin()));
    FillCreation("Secret#123");
    Screen().OnCreateAccount();
    Settle();
    const auto sent = RequestsTo("api/createFusionAuthAccount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentCredentials(sent.at(0)).Get("c"), "RE");
}

TEST_F(Account, RememberMeOffForgetsTheCredentialsOfAnEarlierSignIn) {
    // The career stays unlinked, so that the screen can be used again.
    m_server.Control("handler", {{"id", "linkAccount"}, {"reply", Dictionary{{"status", "UNKNOWN_PLAYER"}}}});
    Open();
    // Remembering is a toggle that starts switched off, so this call turns it on.
    Screen().OnSaveCredsChanged();
    FillCreation("Secret#123");
    Screen().OnCreateAccount();
    Settle();
    EXPECT_EQ(TakeMessage(), "TEXT_AccountLinkFail");
    ASSERT_TRUE(ProtectedStore::Get("fa_creds").has_value());
    // The address is kept, the password is not, even when the player asks to be remembered.
    EXPECT_FALSE(ParsedJson(*ProtectedStore::Get("fa_creds")).AsDictionary().Has("p"));

    Reopen();
    EXPECT_EQ(Variable("email"), "coach@example.com");
    EXPECT_TRUE(Variable("password").IsNull());
    // On the reopened screen the toggle stands at on because something was remembered, so the same
    // call now turns it off. The next sign-in must then erase what was stored.
    Screen().OnSaveCredsChanged();
    SignIn("coach@example.com", "Secret#123");
    EXPECT_EQ(TakeMessage(), "TEXT_AccountLinkFail");
    EXPECT_FALSE(ProtectedStore::Get("fa_creds").has_value());
    Reopen();
    EXPECT_TRUE(Variable("email").IsNull());
}

TEST_F(Account, APasswordThatAnOlderVersionRememberedIsErasedAndNotShown) {
    // The entry is written before the screen opens, since opening it is what reads and rewrites
    // the store.
    ProtectedStore::Set("fa_creds", R"({"e": "coach@example.com", "p": "Secret#123"})");
    Open();
    EXPECT_EQ(Variable("email"), "coach@example.com");
    EXPECT_TRUE(Variable("password").IsNull());
    // The whole stored text is compared, so nothing but the address may be left in it.
    EXPECT_EQ(*ProtectedStore::Get("fa_creds"), Json::Write(Dictionary{{"e", "coach@example.com"}}));
}

TEST_F(Account, PasswordsShowAsTypedOnlyWhileThePlayerAsks) {
    Open();
    // The field is searched for anew at each use, and an empty handle comes back if it is missing.
    const auto field = [] {
        for (const auto& input : Screen().GetComponentsInChildren<InputField>(true))
            if (input->GetSceneObject()->Name() == "LoginPassword") return input;
        return Handle<InputField>();
    };
    using enum InputField::eContentType;
    Screen().OnChooseLogin();
    EXPECT_EQ(field()->ContentType(), Password);
    Screen().OnRevealPasswords();
    EXPECT_EQ(field()->ContentType(), Standard);
    // The handler trims the spaces and the field shows the trimmed text, which must not switch it
    // back to hidden characters.
    SetPassword("LoginPassword", " Secret#123 ");
    Screen().OnSetLoginPassword({});
    EXPECT_EQ(field()->ContentType(), Standard);
    EXPECT_EQ(field()->GetText(), "Secret#123");
    Screen().OnRevealPasswords();
    EXPECT_EQ(field()->ContentType(), Password);
    // The passwords are revealed when the player leaves the page, so coming back proves that the
    // choice does not outlast the page.
    Screen().OnRevealPasswords();
    Screen().OnChooseCancel();
    Screen().OnChooseLogin();
    EXPECT_EQ(field()->ContentType(), Password);
}

TEST_F(Account, KeepingThisCareerInAConflictSendsNothingMoreAndLeavesItUnlinked) {
    // The conflict needs the id of a career, and the one that the test server's own account holds
    // is used.
    const Value other = m_server.Control("account").At("player_id");
    m_server.Control(
        "handler",
        {{"id", "linkAccount"},
         {"reply", Dictionary{{"status", "CONFLICT"}, {"conflict_id", other}, {"conflict_name", "Old Timer"}}}});
    Open();
    FillCreation("Secret#123");
    Screen().OnCreateAccount();
    Settle();
    SettleScreens();
    ASSERT_EQ(TopScreen(), "ConfirmationDialog");
    // "Yes" confirms keeping the present career, which amounts to giving up the link.
    TapObject("Yes");
    EXPECT_EQ(TakeMessage(), "TEXT_AccountLinkCanceled");
    Settle();
    // The single request is the attempt that ran into the conflict; the choice itself sends none.
    EXPECT_EQ(RequestsTo("api/linkAccount").size(), 1u);
    EXPECT_FALSE(Player()->IsLinked());
}

TEST_F(Account, ThePageForCollectibleOwnersOpensOnce) {
    // The wish is noted before the screen exists and used up by the first opening, so the second
    // one starts on the usual page.
    AccountScreen::OpenOnReceivedCollectibles();
    Open();
    EXPECT_EQ(Variable("current_page"), "RecievedNFT");
    Reopen();
    EXPECT_EQ(Variable("current_page"), "ChooseOption");
}

}  // namespace
}  // namespace Tests

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

// Opens the achievements from the hub, after a test has pushed the stats that the dialog is to
// show.
class Achievements : public ClientTest {
protected:
    Achievements() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
    }
    void Open() {
        QuickNav::Instance()->OnAchievementsClicked();
        SettleScreens();
        ASSERT_EQ(TopScreen(), "AchievementDialog");
    }
    static Value Variable(std::string_view name) {
        return AchievementDialog::Find()->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable(name);
    }
};

TEST_F(Achievements, ReadyOnesComeFirstThenHigherLevelsAndFinishedOnesLast) {
    // Three kinds are set up: a distance run that is ready to collect, a passing distance already
    // at level 2 but not ready, and a guild achievement that its one level finishes.
    Push("setPlayerStats",
         ServerDocument("stats", {{"total_distance_ran", 150},
                                  {"achievements", Dictionary{{"total_distance_passed", 2}, {"join_a_guild", 1}}}}));
    Open();
    std::vector<std::string> order;
    const Value achievements = Variable("achievements");
    for (const Value& achievement : achievements.AsList())
        order.push_back(EnumName(achievement.To<Ref<Achievement>>()->GetAchievementType()));
    // Stops the test before the places below are read from a list that is too short.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.at(0), "total_distance_ran");
    EXPECT_EQ(order.at(1), "total_distance_passed");
    EXPECT_EQ(order.back(), "join_a_guild");
    EXPECT_TRUE(Variable("achievement_available").ToBool());
    // No tasks were served, so these must read as false and the remaining time as 0.
    for (const char* empty : {"has_daily_tasks", "has_weekly_tasks", "daily_tasks_available"})
        EXPECT_FALSE(Variable(empty).ToBool()) << empty;
    EXPECT_EQ(Variable("daily_tasks_time_remaining").ToInt(), 0);
}

TEST_F(Achievements, AFinishedRowShowsThatEveryTargetIsReachedAndNoLevelLeftByAnotherRow) {
    Push("setPlayerStats", ServerDocument("stats", {{"achievements", Dictionary{{"join_a_guild", 1}}}}));
    Open();
    // The finished one comes last, on a row that showed another achievement before the list scrolled down to it.
    AchievementDialog::Find()->GetComponentInChildren<ScrollView>()->SetVerticalNormalizedPosition(0);
    Step(3);
    // The texts are gathered under the id that the row has now, so one left over from the row's
    // former achievement shows up under the wrong id.
    std::map<std::string, std::vector<std::string>> shown;
    for (const auto& dd : AchievementDialog::Find()->GetComponentsInChildren<KW::Frontend::UIDataDictionary>()) {
        const Value id = dd->GetVariable("id");
        // Dictionaries without an id in text form are not rows, and hidden rows may still hold old
        // content.
        if (!id.IsText() || !dd->GetSceneObject()->ActiveInHierarchy()) continue;
        for (const auto& text : dd->GetComponentsInChildren<Text>())
            if (text->GetSceneObject()->ActiveInHierarchy()) shown[id.AsText()].push_back(text->GetText());
    }
    const auto showsLevel = [&](const std::string& id) {
        return std::ranges::any_of(shown[id], [](const std::string& text) { return text.starts_with("Level"); });
    };
    ASSERT_TRUE(shown.contains("join_a_guild"));
    EXPECT_FALSE(showsLevel("join_a_guild")) << "Its row is given no level, and would show another's";
    EXPECT_TRUE(std::ranges::count(shown["join_a_guild"], "Every target reached"));
    // Another row does show a level, which proves that the search for one can succeed.
    EXPECT_TRUE(showsLevel("number_of_two_point_conversions"));
}

TEST_F(Achievements, ACollectionIsLoggedWithTheTierThatItsReplyLeaves) {
    Push("setPlayerStats", ServerDocument("stats", {{"total_touchdowns_scored", 1}}));
    Open();
    Handle<SceneObject> row;
    for (const auto& dd : AchievementDialog::Find()->GetComponentsInChildren<KW::Frontend::UIDataDictionary>())
        if (const Value id = dd->GetVariable("id"); id.IsText() && id.AsText() == "total_touchdowns_scored")
            row = dd->GetSceneObject();
    ASSERT_TRUE(row);
    // Takes away entries logged earlier, so the count below covers this collection alone.
    TakeLogged("achievement_collect");
    // The message goes to the row itself, and the assertion fails if nothing there receives it.
    ASSERT_TRUE(row->SendMessage("Collect"));
    Settle();
    const auto logged = TakeLogged("achievement_collect");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].At("achievement_id").AsText(), "total_touchdowns_scored");
    // The tier is the one after the collection: level 0 before, 1 once the reply is in. Logging
    // before the reply would give 0.
    EXPECT_EQ(logged[0].At("tier").ToInt(), 1);
    EXPECT_EQ(PlayerData::GetAccountStats()->GetAchievement(eAchievementType::total_touchdowns_scored)->Level(), 1);
}

TEST_F(Achievements, TheServerPaysATargetOnceAndOnlyWhenItIsReached) {
    // Both lambdas read the server's documents at each call, so they show what the server decided
    // and not what the client assumes.
    const auto gems = [this] { return ServerDocument("resources").Get("gems").ToInt(); };
    const auto level = [this] {
        const Value levels = ServerDocument("stats").Get("achievements");
        // Until something has been collected there may be no record of levels, which counts as
        // level 0.
        return levels.IsDictionary() ? levels.AsDictionary().Get("total_touchdowns_scored").ToInt() : 0;
    };
    const int before = gems();
    // The request is made directly, without the dialog, so the server alone has to turn it down
    // while no touchdown has been scored.
    Complete(Make<CollectAchievementLogic>(eAchievementType::total_touchdowns_scored));
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(level(), 0);

    Push("setPlayerStats", ServerDocument("stats", {{"total_touchdowns_scored", 1}}));
    Complete(Make<CollectAchievementLogic>(eAchievementType::total_touchdowns_scored));
    // One touchdown meets the first target, which pays 10 gems and raises the level to 1.
    EXPECT_EQ(gems(), before + 10);
    EXPECT_EQ(level(), 1);
    // The next target is 25 touchdowns.
    Complete(Make<CollectAchievementLogic>(eAchievementType::total_touchdowns_scored));
    // The one touchdown falls short of 25, so the repeated request pays nothing and the total
    // stays at 10 above the start.
    EXPECT_EQ(gems(), before + 10);
}

}  // namespace
}  // namespace Tests
