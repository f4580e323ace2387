/*
 * Drives the screen that asks a nameless player for a name, and checks what reaches the server and
 * the player data. The fixture boots with an empty name and waits for that screen, so each test
 * starts on it. Tests call the screen's handlers directly, let the requests finish with Settle,
 * and then read the screen's variables and the requests received.
 */
#include <string>
#include <vector>

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/account/ForceSetNameScreen.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;

/// A new coach with no name: the front end asks for one before anything else.
class ForceSetName : public ClientTest {
protected:
    ForceSetName() : ClientTest({{"name", Value()}}) {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "ForceSetNameScreen"; }));
        SettleScreens();
    }

    static ForceSetNameScreen& Screen() {
        return *Screens().GetComponentOnScreen<ForceSetNameScreen>("ForceSetNameScreen");
    }
    static Value Variable(std::string_view name) {
        return Screen().GetComponent<UIDataDictionary>()->GetVariable(name);
    }
    size_t Asked() const { return RequestsTo("api/getPlayerNameSuggestions").size(); }
    // Replaces the server's reply to the suggestions request, so it has to be called before the
    // press that it is to answer.
    void AnswerSuggestions(const List& names) {
        m_server.Control("handler",
                         {{"id", "getPlayerNameSuggestions"}, {"reply", Dictionary{{"suggested_names", names}}}});
    }
};

TEST_F(ForceSetName, TheFieldStartsEmptyAndAnAcceptedNameLeadsOnToTheHub) {
    EXPECT_FALSE(Player()->IsPlayerNameSet());
    EXPECT_EQ(Variable("name").ToString(), "");
    EXPECT_EQ(Variable("is_name_set"), false);

    // The outer spaces are there to be trimmed: the request carries "Night Owl", with the inner
    // space kept.
    Screen().OnSetName("  Night Owl ");
    EXPECT_EQ(Variable("is_name_set"), true);
    Screen().OnSubmitName();
    Settle();
    EXPECT_EQ(RequestsTo("api/setPlayerName").at(0).fields.Get("name").ToString(), "Night Owl");
    EXPECT_EQ(Player()->PlayerName(), "Night Owl");
    EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
    EXPECT_EQ(ServerDocument("profile").Get("name").ToString(), "Night Owl");
}

TEST_F(ForceSetName, ARefusedNameKeepsThePlayerOnTheScreen) {
    m_server.Control("handler", {{"id", "setPlayerName"}, {"reply", Dictionary{{"status", "NOT_AVAILABLE"}}}});
    Screen().OnSetName("Taken");
    Screen().OnSubmitName();
    Settle();
    SettleScreens();
    EXPECT_EQ(TopScreen(), "MessageDialog");
    // The refusal is told in a dialog over the name screen, and confirming it uncovers that screen
    // again.
    TapObject("Confirm");
    EXPECT_EQ(TopScreen(), "ForceSetNameScreen");
    EXPECT_FALSE(Player()->IsPlayerNameSet());
    EXPECT_EQ(Variable("name").ToString(), KW::Frontend::Localization::Get("TEXT_DefaultPlayerName"))
        << "the field goes back to the default name, shown as a player reads it";
}

TEST_F(ForceSetName, FiveSuggestionsServeFivePressesBeforeTheServerIsAskedAgain) {
    Screen().OnGenerateRandomName();
    EXPECT_EQ(Variable("is_busy"), true);
    Settle();
    EXPECT_EQ(Variable("is_busy"), false);
    ASSERT_EQ(Asked(), 1u);
    std::vector<std::string> shown{Variable("name").ToString()};
    // The first press used one of the five names. The other four run with no Settle in between, so
    // each name has to come at once from those already received.
    for (int press = 1; press < 5; ++press) {
        Screen().OnGenerateRandomName();
        shown.push_back(Variable("name").ToString());
    }
    Settle();
    EXPECT_EQ(Asked(), 1u);
    std::ranges::sort(shown);
    // Sorting puts equal names side by side, so the tail that unique returns is empty only if no
    // two match.
    EXPECT_EQ(std::ranges::unique(shown).size(), 0u) << "each suggestion is shown once";
    EXPECT_TRUE(std::ranges::none_of(shown, &std::string::empty));
    EXPECT_EQ(RequestsTo("api/setPlayerName").size(), 0u) << "a suggestion is shown, not sent";

    Screen().OnGenerateRandomName();
    Settle();
    EXPECT_EQ(Asked(), 2u);
}

TEST_F(ForceSetName, AnAnswerWithNoNamesIsNotAskedAgainUntilTheNextPress) {
    // An empty list still has to end the busy state, and it must not set off another request by
    // itself.
    AnswerSuggestions({});
    Screen().OnGenerateRandomName();
    Settle();
    EXPECT_EQ(Asked(), 1u);
    EXPECT_EQ(Variable("is_busy"), false);
    EXPECT_EQ(Variable("name").ToString(), "");
    Screen().OnGenerateRandomName();
    Settle();
    EXPECT_EQ(Asked(), 2u);
}

}  // namespace
}  // namespace Tests
